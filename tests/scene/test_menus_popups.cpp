/*
 * Lays popups over a bare game scene that logs the calls it receives, then taps their buttons and
 * checks that log, the codes sent, the play state and the layer on top. showGame comes first in a
 * test: it sets the play state, makes the recording game and empties the codes, and showPause and
 * showNotice attach to the m_game it leaves. The play state decides which buttons a pause shows
 * and where a forfeit leads, so many tests run through a table of states. Each pass gets a new
 * game with an empty log, which lets whole logs be compared in order.
 */
#include <string>
#include <vector>

#include "engine/Menu.h"
#include "games/GameSceneActions.h"
#include "menus/CompleteNoticeLayer.h"
#include "menus/MainMenuScene.h"
#include "menus/NoticeLayer.h"
#include "menus/PauseLayer.h"
#include "menus/SubMenuScene.h"
#include "menus/WarningLayer.h"
#include "menus/itemHelpLayer.h"
#include "stage/StageSelectScene.h"
#include "test_menus_fixture.h"

namespace {

// A game scene that records what the popups ask of it.
class RecordingGame : public engine::Layer, public GameSceneActions {
public:
    // The constructor is private and the destructor protected, so a game is made here and held by
    // reference. Making one also registers it as the running game scene.
    static engine::RefPtr<RecordingGame> create(_cardGameKind game)
    {
        return engine::RefPtr<RecordingGame>(new RecordingGame(game));
    }

    _cardGameKind cardGame() const override { return m_game; }
    // The application's side changes and the driver's dump are not what these tests look at.
    void onAppBackground() override { }
    void onAppForeground() override { }
    nlohmann::json dumpGame() const override { return nullptr; }
    int gamePhase() const override { return -1; }
    void startNewGameInsteadOfSaved() override { record("startNewGameInsteadOfSaved"); }
    void continueSavedGame() override { record("continueSavedGame"); }
    void retrySameDeal() override { record("retrySameDeal"); }
    void startNextDeal() override { record("startNextDeal"); }
    void resetInfoPanel() override { record("resetInfoPanel"); }
    void saveBeforeLeaving() override { record("saveBeforeLeaving"); }
    // Logs the first call alone, since m_paused starts true and is cleared here. A log with this
    // entry shows that play was resumed, but not how many times it was asked for.
    void resumeFromPause() override
    {
        if (m_paused) {
            m_paused = false;
            record("resumeFromPause");
        }
    }
    void clearHints() override { record("clearHints"); }
    // Logs on and off under different names, so a test can check which one came and where it
    // stands among the other calls.
    void setBackKeyEnabled(bool enabled) override { record(enabled ? "backKeyOn" : "backKeyOff"); }
    // Gives up the registration at once instead of waiting for the destructor. The object itself
    // lives on while the fixture holds it, so its log can still be read after the scene has
    // changed.
    void releaseScene() override
    {
        record("releaseScene");
        setRunningGameScene(nullptr);
    }
    bool isSuitLevelChoiceShown() const override { return m_levelChoice; }
    void acceptAutoComplete() override { record("acceptAutoComplete"); }
    void declineAutoComplete() override { record("declineAutoComplete"); }
    void autoCompleteQuestionGone() override { record("autoCompleteQuestionGone"); }

    // Calls in the order they came, which tests compare as a whole where the order matters.
    std::vector<std::string> m_log;
    bool m_paused = true;
    // Set by a test to act as if the suit level choice were on screen.
    bool m_levelChoice = false;

protected:
    // Clears the registration only if it is still its own. When showGame replaces a game, the new
    // one registers in its constructor before the old one is destroyed, and an unconditional reset
    // would wipe out the new entry.
    ~RecordingGame() override
    {
        if (runningGameScene() == this) {
            setRunningGameScene(nullptr);
        }
    }

private:
    explicit RecordingGame(_cardGameKind game)
        : m_game(game)
    {
        setRunningGameScene(this);
    }
    void record(const char* what) { m_log.emplace_back(what); }
    _cardGameKind m_game;
};

// Falls back to eCardGame_Solitaire for a state that maps to no card game, so the recording game
// never reports eCardGame_None.
_cardGameKind gameOf(_nowPlayGameKind state)
{
    const _cardGameKind game = hGameControl::getGameKind(state);
    return game == eCardGame_None ? eCardGame_Solitaire : game;
}

} // namespace

class PopupTest : public MenusTest {
protected:
    // A running game scene in the given play state, as the sub-menu or the stage select leave it.
    RecordingGame* showGame(_nowPlayGameKind state)
    {
        // Launches on the first call of a test only. Later calls in a loop swap the scene under
        // the same director, so settings changed by an earlier pass can still be in force.
        if (!engine::Director::instance().getRunningScene()) {
            launchToMainMenu();
        }
        hGameControl::shareInstance()->m_nowPlayGameKind = state;
        auto scene = engine::Scene::create();
        auto game = RecordingGame::create(gameOf(state));
        // Held here as well as by the scene, so the game and its log outlive the scene once a
        // popup has left it.
        m_game = game;
        scene->addChild(game);
        engine::Director::instance().replaceScene(scene);
        // Lets the scene change take effect before its codes, and those of a launch, are thrown
        // away. A test then begins with none.
        frames(1);
        takeCodes();
        return game.get();
    }
    // Attaches the notice under the tag and order of a confirmation, so that tests can find it
    // with kConfirmTag and see it gone after an answer. The returned pointer does not own the
    // notice and must not be used once it has been removed.
    NoticeLayer* showNotice(noticeType type, _nationWord word)
    {
        auto notice = NoticeLayer::createWithNotice(type, word);
        m_game->addChild(notice, NoticeLayer::kConfirmZOrder, NoticeLayer::kConfirmTag);
        frames(1);
        return notice.get();
    }
    PauseLayer* showPause()
    {
        auto pause = PauseLayer::create();
        m_game->addChild(pause, PauseLayer::kZOrderFromHud);
        frames(1);
        return pause.get();
    }
    static bool onScreen(const char* picture) { return visibleCount(picture) > 0; }

    // The game of the latest showGame call, kept alive until the next call or the end of the test.
    engine::RefPtr<RecordingGame> m_game;
};

// Classic play offers retry, stage play offers the stage select in its place, and a match offers
// neither these nor sound, menu or new game. The close button is there in each state of the table.
TEST_F(PopupTest, PauseShowsTheButtonsOfThePlayState)
{
    struct Case {
        _nowPlayGameKind state;
        bool levelChoice;
        std::vector<const char*> shown;
        std::vector<const char*> absent;
    };
    const char* sound = "menu/option_btn_soundon.webp";
    const char* menu = "game/gamepause_btn_menu.webp";
    const char* newGame = "game/gamepause_btn_newgame.webp";
    const char* retry = "game/gamepause_btn_retry.webp";
    const char* stageSelect = "game/gamepause_btn_stageselect.webp";
    const Case cases[] = {
        {eNowPlay_SolitaireClassic, false, {sound, menu, newGame, retry}, {stageSelect}},
        {eNowPlay_FreecellClassic, false, {sound, menu, newGame, retry}, {stageSelect}},
        {eNowPlay_SpiderClassic, false, {sound, menu, newGame, retry}, {stageSelect}},
        {eNowPlay_SolitaireStage, false, {sound, menu, stageSelect, newGame}, {retry}},
        {eNowPlay_FreecellStage, false, {sound, menu, stageSelect, newGame}, {retry}},
        {eNowPlay_SpiderStage, false, {sound, menu, stageSelect, newGame}, {retry}},
        {eNowPlay_SolitaireMulti, false, {}, {sound, menu, newGame, retry, stageSelect}},
    };
    for (const Case& testCase : cases) {
        RecordingGame* game = showGame(testCase.state);
        showPause();
        EXPECT_TRUE(sent(takeCodes(), 80)) << testCase.state;
        // Opening the pause clears the hints once and asks nothing else of the game. The exact
        // comparison would also catch an early resume.
        EXPECT_EQ(game->m_log, std::vector<std::string>{"clearHints"}) << testCase.state;
        EXPECT_TRUE(onScreen("global/global_btn_close.webp")) << testCase.state;
        for (const char* picture : testCase.shown) {
            EXPECT_TRUE(onScreen(picture)) << testCase.state << " " << picture;
        }
        for (const char* picture : testCase.absent) {
            EXPECT_FALSE(onScreen(picture)) << testCase.state << " " << picture;
        }
    }
    // The column top to bottom in classic play.
    showGame(eNowPlay_SolitaireClassic);
    showPause();
    // Larger than any position on screen, so the first button passes. World y grows upwards, so
    // each following button must lie strictly below the one before.
    float lastY = 1e9f;
    for (const char* picture : {sound, menu, newGame, retry}) {
        const float y = engine::findVisibleNodesWithImage(m_game.get(), picture).front()->getWorldBoundingBox().midY();
        EXPECT_LT(y, lastY) << picture;
        lastY = y;
    }
}

TEST_F(PopupTest, PauseCloseResumesAndSoundToggleStaysOpen)
{
    RecordingGame* game = showGame(eNowPlay_SolitaireClassic);
    showPause();
    ASSERT_TRUE(tapImage("menu/option_btn_soundon.webp"));
    EXPECT_FALSE(hSound::sharedInstand()->m_bSoundOn);
    EXPECT_TRUE(onScreen("menu/option_btn_soundoff.webp"));
    EXPECT_FALSE(onScreen("menu/option_btn_soundon.webp"));
    EXPECT_TRUE(onScreen("game/gamepause_btn_menu.webp")) << "the popup stays open";
    ASSERT_TRUE(tapImage("menu/option_btn_soundoff.webp"));
    EXPECT_TRUE(hSound::sharedInstand()->m_bSoundOn);
    ASSERT_TRUE(tapImage("menu/option_btn_soundon.webp"));
    // The sound is left off before the restart, so finding it off afterwards shows that the
    // setting was kept and not reset to on.
    restartToMainMenu();
    EXPECT_FALSE(hSound::sharedInstand()->m_bSoundOn);

    // The restart has replaced the scene, so a new game is needed, and its log is empty again.
    game = showGame(eNowPlay_SpiderStage);
    showPause();
    takeCodes();
    ASSERT_TRUE(tapImage("global/global_btn_close.webp"));
    // The first entry comes from opening the pause, the second from closing it.
    EXPECT_EQ(game->m_log, (std::vector<std::string>{"clearHints", "resumeFromPause"}));
    EXPECT_TRUE(sent(takeCodes(), 81));
    EXPECT_FALSE(onScreen("game/gamepause_btn_menu.webp"));
}

// A pause button does not act at once but replaces the pause with a question. The word passed on
// matters, because the answer is later carried out by that word: GiveupNowGame2 leads to the
// sub-menu and GiveupNowGame to the stage select.
TEST_F(PopupTest, PauseActionsAskForConfirmationWithTheirWord)
{
    struct Case {
        _nowPlayGameKind state;
        const char* picture;
        _nationWord word;
    };
    const Case cases[] = {
        {eNowPlay_SolitaireClassic, "game/gamepause_btn_retry.webp", eNationWord_GiveupRetry},
        {eNowPlay_SolitaireClassic, "game/gamepause_btn_newgame.webp", eNationWord_GiveupNewGame},
        {eNowPlay_FreecellClassic, "game/gamepause_btn_menu.webp", eNationWord_GiveupNowGame2},
        {eNowPlay_SpiderStage, "game/gamepause_btn_stageselect.webp", eNationWord_GiveupNowGame},
    };
    for (const Case& testCase : cases) {
        showGame(testCase.state);
        showPause();
        takeCodes();
        ASSERT_TRUE(tapImage(testCase.picture)) << testCase.picture;
        frames(1);
        // The question hangs on the game and not on the pause, which is gone by now.
        auto* notice = dynamic_cast<NoticeLayer*>(m_game->getChildByTag(NoticeLayer::kConfirmTag));
        ASSERT_NE(notice, nullptr) << testCase.picture;
        EXPECT_EQ(notice->nationWord(), testCase.word);
        EXPECT_EQ(notice->getLocalZOrder(), NoticeLayer::kConfirmZOrder);
        EXPECT_FALSE(onScreen(testCase.picture)) << "the pause popup is gone";
        // The 81 belongs to the pause closing and the 80 to the question opening.
        const auto codes = takeCodes();
        EXPECT_TRUE(sent(codes, 81));
        EXPECT_TRUE(sent(codes, 80));
        EXPECT_TRUE(onScreen("global/global_btn_smallyes.webp"));
        EXPECT_TRUE(onScreen("global/global_btn_smallno.webp"));
    }
}

// While the suit level is being chosen, new game and retry can be tapped but raise no question and
// leave the pause open. The menu button skips the question too, and leaves for the sub-menu
// straight away.
TEST_F(PopupTest, PauseOnTheSpiderSuitLevelChoice)
{
    RecordingGame* game = showGame(eNowPlay_SpiderClassic);
    game->m_levelChoice = true;
    showPause();
    ASSERT_TRUE(tapImage("game/gamepause_btn_newgame.webp"));
    ASSERT_TRUE(tapImage("game/gamepause_btn_retry.webp"));
    EXPECT_EQ(m_game->getChildByTag(NoticeLayer::kConfirmTag), nullptr);
    EXPECT_TRUE(onScreen("game/gamepause_btn_retry.webp"));
    ASSERT_TRUE(tapImage("game/gamepause_btn_menu.webp"));
    frames(1);
    // Looks at the last entry alone, since opening the pause has already logged clearHints.
    EXPECT_EQ(game->m_log.back(), "releaseScene");
    EXPECT_NE(topLayer<SubMenuScene>(), nullptr);
    EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SpiderMenu);
}

// Covers the answers after which the game stays on screen; a yes to either GiveupNowGame word
// leaves the scene and is tested separately. Retry and new game must deal first and reset the info
// panel second. A no to any of the four giving-up words just resumes play.
TEST_F(PopupTest, QuestionAnswersActOnTheGame)
{
    struct Case {
        _nationWord word;
        int button;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {eNationWord_ContinueGame, NoticeLayer::kYes, {"startNewGameInsteadOfSaved"}},
        {eNationWord_ContinueGame, NoticeLayer::kNo, {"continueSavedGame"}},
        {eNationWord_GiveupRetry, NoticeLayer::kYes, {"retrySameDeal", "resetInfoPanel"}},
        {eNationWord_GiveupNewGame, NoticeLayer::kYes, {"startNextDeal", "resetInfoPanel"}},
        {eNationWord_GiveupNowGame, NoticeLayer::kNo, {"resumeFromPause"}},
        {eNationWord_GiveupNowGame2, NoticeLayer::kNo, {"resumeFromPause"}},
        {eNationWord_GiveupRetry, NoticeLayer::kNo, {"resumeFromPause"}},
        {eNationWord_GiveupNewGame, NoticeLayer::kNo, {"resumeFromPause"}},
    };
    const char* pictures[] = {"global/global_btn_smallyes.webp", "global/global_btn_smallno.webp"};
    // Three states by eight cases make 24 games, each with its own log, so the answers are shown
    // not to depend on which classic game is running.
    for (_nowPlayGameKind state : {eNowPlay_SolitaireClassic, eNowPlay_FreecellClassic, eNowPlay_SpiderClassic}) {
        for (const Case& testCase : cases) {
            RecordingGame* game = showGame(state);
            showNotice(eNotice_YesNo, testCase.word);
            takeCodes();
            ASSERT_TRUE(tapImage(pictures[testCase.button == NoticeLayer::kYes ? 0 : 1]));
            frames(1);
            EXPECT_EQ(game->m_log, testCase.calls) << state << " word " << testCase.word;
            EXPECT_EQ(m_game->getChildByTag(NoticeLayer::kConfirmTag), nullptr);
            EXPECT_TRUE(sent(takeCodes(), 81)) << state << " word " << testCase.word;
            EXPECT_EQ(topLayer<RecordingGame>(), game) << "the game stays";
        }
    }
}

// Classic play is saved on the way out and stage play is not. In this test the scene changes
// within one frame of the answer.
TEST_F(PopupTest, ForfeitToTheMenuSavesClassicPlayAndLeavesForTheSubMenu)
{
    struct Case {
        _nowPlayGameKind state;
        _nowPlayGameKind menu;
        bool saves;
    };
    const Case cases[] = {
        {eNowPlay_SolitaireClassic, eNowPlay_SolitaireMenu, true},
        {eNowPlay_FreecellClassic, eNowPlay_FreecellMenu, true},
        {eNowPlay_SpiderClassic, eNowPlay_SpiderMenu, true},
        {eNowPlay_SolitaireStage, eNowPlay_SolitaireMenu, false},
        {eNowPlay_SpiderStage, eNowPlay_SpiderMenu, false},
    };
    for (const Case& testCase : cases) {
        RecordingGame* game = showGame(testCase.state);
        showNotice(eNotice_YesNo, eNationWord_GiveupNowGame2);
        ASSERT_TRUE(tapImage("global/global_btn_smallyes.webp"));
        frames(1);
        // Built up in the order the calls must come: the Back key goes off first, so that it
        // cannot interfere while leaving, and any saving is done before the scene is released.
        std::vector<std::string> expected{"backKeyOff"};
        if (testCase.saves) {
            expected.emplace_back("saveBeforeLeaving");
        }
        expected.emplace_back("releaseScene");
        EXPECT_EQ(game->m_log, expected) << testCase.state;
        EXPECT_NE(topLayer<SubMenuScene>(), nullptr) << testCase.state;
        EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, testCase.menu);
    }
}

TEST_F(PopupTest, ForfeitWaitsForTheAdvertisementOnceTheReviewWasAsked)
{
    showGame(eNowPlay_SolitaireClassic);
    // Set after showGame, because the launch inside it could otherwise put another value in its
    // place.
    hGameControl::shareInstance()->m_reviewState = 4;
    RecordingGame* game = m_game.get();
    showNotice(eNotice_YesNo, eNationWord_GiveupNowGame2);
    ASSERT_TRUE(tapImage("global/global_btn_smallyes.webp"));
    wait(0.3f);
    EXPECT_EQ(topLayer<RecordingGame>(), game);
    // The game is already saved and its Back key is off, but releaseScene is still missing: the
    // leaving has begun and waits. It is over by the second check, so the change falls between 0.3
    // and 0.6 s after the answer.
    EXPECT_EQ(game->m_log, (std::vector<std::string>{"backKeyOff", "saveBeforeLeaving"}));
    // A second press while waiting is not a second answer.
    tap(240, 400);
    wait(0.3f);
    EXPECT_NE(topLayer<SubMenuScene>(), nullptr);
    EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SolitaireMenu);
}

// The word GiveupNowGame leads to the stage select that belongs to the game being played, and
// nothing is saved on the way.
TEST_F(PopupTest, ForfeitToTheStageSelectSetsItsState)
{
    struct Case {
        _nowPlayGameKind state;
        _nowPlayGameKind stageSelect;
    };
    const Case cases[] = {
        {eNowPlay_SolitaireStage, eNowPlay_SolitaireStageSelect},
        {eNowPlay_FreecellStage, eNowPlay_FreecellStageSelect},
        {eNowPlay_SpiderStage, eNowPlay_SpiderStageSelect},
    };
    for (const Case& testCase : cases) {
        RecordingGame* game = showGame(testCase.state);
        showNotice(eNotice_YesNo, eNationWord_GiveupNowGame);
        ASSERT_TRUE(tapImage("global/global_btn_smallyes.webp"));
        frames(2);
        EXPECT_EQ(game->m_log, (std::vector<std::string>{"backKeyOff", "releaseScene"})) << testCase.state;
        EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, testCase.stageSelect);
        EXPECT_NE(topLayer<StageSelectScene>(), nullptr) << testCase.state;
    }
}

TEST_F(PopupTest, OpponentLeavingReturnsToTheMainMenu)
{
    // With review state 0 the main menu comes up within a frame, while with 5 the game stays on
    // top for a while first.
    for (int review : {0, 5}) {
        RecordingGame* game = showGame(eNowPlay_SolitaireMulti);
        hGameControl::shareInstance()->m_reviewState = review;
        showNotice(eNotice_Ok, eNationWord_EnemyExit);
        ASSERT_TRUE(tapImage("global/global_btn_smallok.webp"));
        frames(1);
        if (review == 5) {
            // The advertisement is asked for first, then half a second passes.
            EXPECT_EQ(topLayer<RecordingGame>(), game);
            wait(0.6f);
        }
        EXPECT_NE(topLayer<MainMenuScene>(), nullptr) << review;
        // The game has left the screen, but m_game still holds it, so its log can be read.
        EXPECT_EQ(game->m_log, std::vector<std::string>{"releaseScene"});
        // Whether 81 was sent at all would not be enough here, so the occurrences are counted; at
        // least two must have gone out since showGame emptied the codes.
        int closed = 0;
        for (const auto& code : takeCodes()) {
            closed += code.first == 81 ? 1 : 0;
        }
        EXPECT_GE(closed, 2) << review;
    }
}

TEST_F(PopupTest, InvitationNoticeAnswers)
{
    // Over a game: ok leaves it for the main menu and accepts.
    RecordingGame* game = showGame(eNowPlay_FreecellClassic);
    const signed char invitation[] = {'i'};
    hNetworkMessage::SharedInstance()->RiceiveGooglePlayMsg(invitation, 1);
    wait(0.2f);
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    // The invitation hangs on the scene itself and not on the game or menu layer, which is how the
    // same notice can come up over either of them.
    engine::Node* notice = scene->getChildByTag(hNetworkMessage::kInviteNoticeTag);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getLocalZOrder(), hNetworkMessage::kInviteNoticeZOrder);
    EXPECT_TRUE(onScreen("global/global_btn_close.webp"));
    takeCodes();
    ASSERT_TRUE(tapImage("global/global_btn_smallok.webp"));
    frames(1);
    auto codes = takeCodes();
    EXPECT_TRUE(sent(codes, 81));
    // Accepting sends 64 and declining sends 57; both also send 81 for the notice that closes.
    EXPECT_TRUE(sent(codes, 64));
    EXPECT_EQ(game->m_log, std::vector<std::string>{"releaseScene"});
    EXPECT_NE(topLayer<MainMenuScene>(), nullptr);

    // On the main menu: close declines, and the menu stays.
    hNetworkMessage::SharedInstance()->RiceiveGooglePlayMsg(invitation, 1);
    wait(0.2f);
    takeCodes();
    ASSERT_TRUE(tapImage("global/global_btn_close.webp"));
    frames(1);
    // Emptied before the tap on close, so the 64 from the first half cannot be mistaken for an
    // answer to this invitation.
    codes = takeCodes();
    EXPECT_TRUE(sent(codes, 81));
    EXPECT_TRUE(sent(codes, 57));
    EXPECT_FALSE(sent(codes, 64));
    EXPECT_EQ(
        engine::Director::instance().getRunningScene()->getChildByTag(hNetworkMessage::kInviteNoticeTag), nullptr);
}

TEST_F(PopupTest, TwoWarningsInQuickSuccessionEachFadeOnTheirOwnClock)
{
    showGame(eNowPlay_SolitaireClassic);
    // Throws away earlier sounds, because the warning sound is counted exactly below.
    m_sounds->takeEvents();
    auto first = WarningLayer::createWithWarningMsg(eWarning_DontMove);
    m_game->addChild(first, 400);
    wait(0.5f);
    auto second = WarningLayer::createWithWarningMsg(eWarning_NotHint);
    m_game->addChild(second, 400);
    const auto sounds = m_sounds->takeEvents();
    EXPECT_EQ(std::count_if(sounds.begin(), sounds.end(),
                  [](const engine::AudioEvent& event) { return event.path == "sound/05.ogg"; }),
        2);
    // The second warning does not push the first one out, even though both sit at the same order
    // in the same game.
    EXPECT_EQ(first->getParent(), m_game.get());
    EXPECT_EQ(second->getParent(), m_game.get());
    wait(0.75f);
    // 1.25 s: the first is fading, the second is still whole.
    EXPECT_LT(first->getOpacity(), 255);
    EXPECT_EQ(second->getOpacity(), 255);
    // At 1.55 s the first warning is gone, while the second is 1.05 s old and still there. The
    // last wait brings the second to 1.55 s, the same age at which the first had gone.
    wait(0.3f);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), m_game.get());
    wait(0.5f);
    EXPECT_EQ(second->getParent(), nullptr);
}

TEST_F(PopupTest, WarningTextsAndAnUnknownValue)
{
    showGame(eNowPlay_SolitaireClassic);
    // Asks for the text in the language now set, so the test does not depend on one wording.
    const std::string dontMove = hGameControl::shareInstance()->getNationWord(eNationWord_DontMove);
    auto warning = WarningLayer::createWithWarningMsg(eWarning_DontMove);
    auto tree = engine::dumpNodeTree(warning.get()).dump();
    // The tree is dumped as JSON, so the text is passed through the same dump. Quotes and escaped
    // characters then match, where the plain string might not be found.
    EXPECT_NE(tree.find(nlohmann::json(dontMove).dump()), std::string::npos);
    // An unknown value still gives a layer that can be used, with one child in it.
    auto unknown = WarningLayer::createWithWarningMsg(static_cast<_warningmsg>(9));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->getChildrenCount(), 1u);
}

// A no removes the question and tells the game that it is gone. A yes only hides it: it stays a
// child of the game, and autoCompleteQuestionGone is not logged at that point.
TEST_F(PopupTest, AutoCompleteQuestion)
{
    RecordingGame* game = showGame(eNowPlay_SolitaireClassic);
    {
        auto question = CompleteNoticeLayer::create();
        m_game->addChild(question, 503);
        frames(1);
        ASSERT_TRUE(tapImage("global/global_btn_smallno.webp"));
        EXPECT_EQ(question->getParent(), nullptr);
    }
    // Read after the block has let go of its reference to the question, so an entry made as late
    // as its destruction would be counted too.
    EXPECT_EQ(game->m_log, (std::vector<std::string>{"declineAutoComplete", "autoCompleteQuestionGone"}));
    game->m_log.clear();
    auto question = CompleteNoticeLayer::create();
    m_game->addChild(question, 503);
    frames(1);
    ASSERT_TRUE(tapImage("global/global_btn_smallyes.webp"));
    EXPECT_TRUE(hGameControl::shareInstance()->m_bAutoCompleting);
    EXPECT_EQ(game->m_log, std::vector<std::string>{"acceptAutoComplete"});
    EXPECT_EQ(question->getParent(), m_game.get());
    EXPECT_FALSE(question->isVisible());
    // Unseen, it no longer takes touches.
    EXPECT_FALSE(tapImage("global/global_btn_smallyes.webp"));
}

TEST_F(PopupTest, ItemHelpPicturesAndOk)
{
    struct Case {
        _itemHelpType type;
        const char* picture;
        float okY;
    };
    // The heights are fractions of a screen 800 high: 0.386 gives 308.8, 0.33 gives 264 and 0.417
    // gives 333.6. Each picture has its ok button at a different height.
    const Case cases[] = {
        {eItemHelp_Get, "game/game_img_itemget.webp", 0.386f * 800},
        {eItemHelp_Condition, "game/game_img_getcondition.webp", 0.33f * 800},
        {eItemHelp_CoolTime, "game/game_img_itemcooltime.webp", 0.417f * 800},
    };
    showGame(eNowPlay_SolitaireClassic);
    for (const Case& testCase : cases) {
        auto help = itemHelpLayer::createWithItemHelp(testCase.type);
        m_game->addChild(help, 600);
        frames(1);
        EXPECT_TRUE(onScreen(testCase.picture));
        // The shine belongs to the received item alone; the other two types must not show it.
        EXPECT_EQ(onScreen("game/game_img_shineeffect.webp"), testCase.type == eItemHelp_Get);
        // Searches below this popup only, so that an ok button elsewhere in the scene could not be
        // measured by mistake.
        const auto ok = engine::findVisibleNodesWithImage(help.get(), "global/global_btn_smallok.webp");
        ASSERT_EQ(ok.size(), 1u);
        EXPECT_FLOAT_EQ(ok.front()->getWorldBoundingBox().midY(), testCase.okY);
        ASSERT_TRUE(tapImage("global/global_btn_smallok.webp"));
        EXPECT_EQ(help->getParent(), nullptr);
    }
    // An unknown type gives null here, unlike WarningLayer, which still returns a layer. The
    // result has to be checked before it is added to a parent.
    EXPECT_EQ(itemHelpLayer::createWithItemHelp(static_cast<_itemHelpType>(3)), nullptr);
}
