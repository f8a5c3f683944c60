// The card-table base on its own, under a small FreeCell-kind table that only records what the
// base asks of it: the registration as the running game, the lifecycle defaults by mode, and the
// new / retry / next branching over classic, stage and two-player.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CardTableFixture.h"
#include "app/AppDelegate.h"
#include "app/GameDump.h"
#include "app/RunningGame.h"
#include "games/CardTableScene.h"

// Stands in for a real game. The overrides the base calls for dealing, saving and clearing just
// append a text to calls, so a test can compare both what was asked and in which order. The friend
// line lets the base template reach the protected constructor and overrides.
class RecordingTable : public CardTableSceneOf<RecordingTable, engine::Sprite> {
public:
    enum class Phase { Ready, Playing, Paused, Result };

    // Gives up with false as soon as initTable fails. Because startFirstGame runs inside init,
    // whatever the base asks for on opening is already in calls when a test first sees the table;
    // tests that look at later requests clear the list first.
    bool init() override
    {
        if (!initTable()) {
            return false;
        }
        setGameUI();
        startFirstGame();
        return true;
    }

    // Makes the FreeCell play states this table's own. The lifecycle test relies on that when it
    // sets a Spider state and expects no reaction.
    _cardGameKind cardGame() const override { return eCardGame_Freecell; }
    nlohmann::json dumpGame() const override { return {{"game", "Recording"}, {"calls", calls}}; }
    int gamePhase() const override { return static_cast<int>(phase); }
    bool isGamePlaying() const override { return phase == Phase::Playing; }
    bool isGamePaused() const override { return phase == Phase::Paused; }
    bool isGameResult() const override { return phase == Phase::Result; }
    void setGamePlaying() override { phase = Phase::Playing; }
    void setGamePaused() override { phase = Phase::Paused; }
    void setGameResult() override { phase = Phase::Result; }
    // One flag answers both this and isButtonPressBlocked, so a test can make the table look busy
    // without running an animation.
    bool isAnyCardMoving() const override { return moving; }
    bool isButtonPressBlocked() override { return moving; }
    void saveClassicGameInProgress() override { record("save"); }
    void HintButtonCallback() override { record("hint"); }
    void UndoButtonCallback() override { record("undo"); }
    // The recorded text differs from the method's name here and in continueSavedGame, so an
    // expected list has to use the text.
    void useItem() override { record("firstItemUseCallback"); }
    void continueSavedGame() override { record("classicLoadGameStart"); }
    void setTableLayout() override { }
    void openResult(engine::RefPtr<engine::Node> popup) { showResultPopup(std::move(popup)); }

    Phase phase = Phase::Ready;
    bool moving = false;
    std::vector<std::string> calls;
    // Static because the answer is needed before a test can hold a table: init already starts the
    // first game, which depends on hasSavedClassicGame. It outlives the table, so TearDown puts it
    // back to false.
    inline static bool s_savedGame = false;

protected:
    friend class CardTableSceneOf<RecordingTable, engine::Sprite>;
    RecordingTable() = default;

    bool onTouchBegan(engine::Touch&) override { return false; }
    void onTouchMoved(engine::Touch&) override { }
    void onTouchEnded(engine::Touch&) override { }
    void returnSelection() override { record("returnSelection"); }
    void clearGameTable() override { record("clearGameTable"); }
    bool hasSavedClassicGame() const override { return s_savedGame; }
    void startNewClassicGame() override { record("startNewClassicGame"); }
    // The flag becomes part of the text: true records "startStageGame first", false records
    // "startStageGame", which lets one string comparison tell an opening game from a following
    // one.
    void startStageGame(bool first) override { record(first ? "startStageGame first" : "startStageGame"); }
    void dealRetryTable() override { record("dealRetryTable"); }
    void startRaceGame(bool first) override { record(first ? "startRaceGame first" : "startRaceGame"); }

private:
    void record(const char* what) { calls.emplace_back(what); }
};

namespace {
class CardTableBaseTest : public CardTableTest<RecordingTable> {
protected:
    void TearDown() override
    {
        RecordingTable::s_savedGame = false;
        CardTableTest<RecordingTable>::TearDown();
    }
    // This table deals no cards, so there are no pictures to compare and the fixture is told that
    // they agree.
    std::string picturesDisagree() const override { return ""; }
    static std::vector<std::string> calls() { return game()->calls; }
};
} // namespace

TEST_F(CardTableBaseTest, TheTableIsTheRunningGameWhileOnScreen)
{
    openGame(eNowPlay_FreecellClassic);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(runningGame(), static_cast<RunningGame*>(game()));
    EXPECT_EQ(dumpRunningGame()["game"], "Recording");
    engine::Director::instance().replaceScene(engine::Scene::create());
    // Gives the scene change time to take effect, so that the old table is gone before the
    // registration is read.
    frames(2);
    EXPECT_EQ(runningGame(), nullptr);
    EXPECT_TRUE(dumpRunningGame().is_null());
}

TEST_F(CardTableBaseTest, TheFirstGameOfEachMode)
{
    // A classic game with a save expects an empty call list: the notice is on screen and nothing
    // is dealt until the player answers it. The other rows deal at once and show no notice.
    const struct {
        _nowPlayGameKind state;
        bool saved;
        std::vector<std::string> calls;
        bool notice;
    } cases[] = {
        {eNowPlay_FreecellClassic, false, {"clearGameTable", "startNewClassicGame"}, false},
        {eNowPlay_FreecellClassic, true, {}, true},
        {eNowPlay_FreecellStage, false, {"startStageGame first"}, false},
        {eNowPlay_FreecellMulti, false, {"startRaceGame first"}, false},
    };
    launch();
    for (const auto& c : cases) {
        // Has to come before openGame, since the table decides between notice and deal while it is
        // being initialised.
        RecordingTable::s_savedGame = c.saved;
        openGame(c.state, true);
        ASSERT_NE(game(), nullptr);
        EXPECT_EQ(calls(), c.calls) << c.state << " saved " << c.saved;
        EXPECT_EQ(hasChild(GameUI::kTagSavedGameNotice), c.notice) << c.state;
    }
}

TEST_F(CardTableBaseTest, NextAndRetryClearTheTableFirst)
{
    openGame(eNowPlay_FreecellStage);
    RecordingTable& table = *game();
    // The undo entry and the two counters get values a fresh game would not have, so the checks
    // below show a real reset. Only the length of the list matters here, hence the null arguments.
    table.m_pUndoList.push_back(StackGameData::createWithUndoData(nullptr, nullptr));
    table.m_nMove = 7;
    table.m_nBack = 2;
    table.calls.clear();
    table.retrySameDeal();
    EXPECT_EQ(table.calls, (std::vector<std::string>{"clearGameTable", "dealRetryTable"}));
    EXPECT_TRUE(table.m_pUndoList.empty());
    EXPECT_EQ(table.m_nMove, 0);
    EXPECT_EQ(table.m_nBack, 0);
    // Empties the list between the two requests; otherwise the retry's entries would stand in
    // front of those of the next deal.
    table.calls.clear();
    table.startNextDeal();
    EXPECT_EQ(table.calls, (std::vector<std::string>{"clearGameTable", "startStageGame"}));
}

TEST_F(CardTableBaseTest, LifecycleDefaultsByMode)
{
    enum class Side { Background, Foreground };
    // A save is expected in one row alone: a classic state of this game, playing, with no card
    // moving. The neighbouring rows change one of these conditions at a time. A race neither saves
    // nor pauses; it goes to the menu from either side.
    const struct {
        const char* name;
        _nowPlayGameKind state;
        bool playing;
        bool moving;
        Side side;
        bool saved;
        bool paused;
        bool leftForMenu;
    } cases[] = {
        {"classic at rest is saved", eNowPlay_FreecellClassic, true, false, Side::Background, true, false, false},
        {"classic moving is not", eNowPlay_FreecellClassic, true, true, Side::Background, false, false, false},
        {"classic not playing is not", eNowPlay_FreecellClassic, false, false, Side::Background, false, false, false},
        {"stage stores nothing", eNowPlay_FreecellStage, true, false, Side::Background, false, false, false},
        {"race is left", eNowPlay_FreecellMulti, true, false, Side::Background, false, false, true},
        {"classic pauses on return", eNowPlay_FreecellClassic, true, false, Side::Foreground, false, true, false},
        {"stage pauses on return", eNowPlay_FreecellStage, true, false, Side::Foreground, false, true, false},
        {"no pause when not playing", eNowPlay_FreecellStage, false, false, Side::Foreground, false, false, false},
        {"race is left on return", eNowPlay_FreecellMulti, true, false, Side::Foreground, false, false, true},
        {"another game's state does nothing", eNowPlay_SpiderClassic, true, false, Side::Background, false, false,
            false},
    };
    launch();
    for (const auto& c : cases) {
        openGame(c.state, true);
        RecordingTable* table = game();
        ASSERT_NE(table, nullptr) << c.name;
        table->phase = c.playing ? RecordingTable::Phase::Playing : RecordingTable::Phase::Ready;
        table->moving = c.moving;
        table->calls.clear();
        // The registration answers for the scene whatever the play state says.
        hGameControl::shareInstance()->m_nowPlayGameKind = c.state;
        if (c.side == Side::Background) {
            AppDelegate::instance().applicationDidEnterBackground();
            AppDelegate::instance().applicationWillEnterForeground();
            // Undo the foreground's own effect: only the background is looked at here.
            table->unschedule(CardTableScene::kSetGameOnStopKey);
        } else {
            AppDelegate::instance().applicationWillEnterForeground();
        }
        // Read straight after the lifecycle calls, before the wait can add anything to the list.
        // The empty check comes first because front() on an empty vector is undefined.
        const bool saved = !table->calls.empty() && table->calls.front() == "save";
        EXPECT_EQ(saved, c.saved) << c.name;
        table->moving = false;
        // The pause after a return is scheduled rather than immediate, so the popup and the phase
        // can be judged only after some time has passed.
        wait(0.2f);
        if (!c.leftForMenu) {
            // Asserted before the pointer is used again: the checks below read through table,
            // which is valid only while the same scene is still running. The menu branch does not
            // touch it for the same reason.
            ASSERT_EQ(game(), table) << c.name;
            EXPECT_EQ(hasChild(GameUI::kTagPausePopup), c.paused) << c.name;
            EXPECT_EQ(table->phase == RecordingTable::Phase::Paused, c.paused) << c.name;
        } else {
            EXPECT_EQ(game(), nullptr) << c.name << ": the main menu replaced the table";
        }
    }
}

TEST_F(CardTableBaseTest, AResultOpensOnceAndEntersTheResultPhase)
{
    openGame(eNowPlay_FreecellClassic);
    RecordingTable& table = *game();
    table.phase = RecordingTable::Phase::Playing;
    // Puts a card in the player's hand so that opening the result has something to give back.
    table.m_pSelectCards.push_back(engine::Sprite::create("card/card.webp"));
    table.calls.clear();
    table.resumeFromPause();
    EXPECT_EQ(table.phase, RecordingTable::Phase::Playing) << "resuming a game that is not paused changes nothing";
    auto first = engine::Node::create();
    auto second = engine::Node::create();
    table.openResult(first);
    // The second popup must be turned away: the tag still finds the first one, and returnSelection
    // is recorded once, not twice.
    table.openResult(second);
    EXPECT_EQ(table.getChildByTag(GameUI::kTagResultPopup), first.get());
    EXPECT_EQ(table.phase, RecordingTable::Phase::Result);
    EXPECT_EQ(table.calls, (std::vector<std::string>{"returnSelection"})) << "the picked-up cards went back once";
    // The override of returnSelection only records, so it is the base itself that empties the
    // selection.
    EXPECT_TRUE(table.m_pSelectCards.empty());
}
