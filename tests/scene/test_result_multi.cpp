/*
 * Covers the result of a two-player race: sounds, texts, win count, gauges, names, flags, and the
 * ways out of it. finishRace() opens the race and shows the layer, after which the tests move time
 * forward and compare what is visible with what was recorded. takeCalls() and takeEffects() hand
 * over what has gathered so far, so they are also called just before a tap to leave only its
 * consequences. The buttons appear after 1.2 s, and tests that tap them wait 1.5 s first.
 */
#include "menus/MainMenuScene.h"
#include "menus/SubMenuScene.h"
#include "results/scoreGaugeLayer.h"
#include "test_result_fixture.h"

namespace {

constexpr const char* kMainMenu = "result/result_btn_menu.webp";
constexpr const char* kRematch = "result/result_btn_retry.webp";
constexpr const char* kWinText = "result/result_text_win.webp";
constexpr const char* kLoseText = "result/result_text_lose.webp";
constexpr const char* kDrawText = "result/result_text_draw.webp";

class MultiResultTest : public ResultSceneTest {
protected:
    // The default scores serve tests in which only the outcome matters. The race is opened first,
    // because the layer is created for the current game state.
    ResultLayer* finishRace(_gameResult outcome, int myScore = 10, int enemyScore = 30)
    {
        openGame(eNowPlay_SolitaireMulti);
        return show(ResultLayer::createWithMultiGameMode(outcome, myScore, enemyScore));
    }

    // Finds visible nodes only, so a text that exists but is still transparent is not counted. The
    // timing checks depend on that.
    std::vector<engine::Node*> shown(const char* image) const
    {
        return engine::findVisibleNodesWithImage(engine::Director::instance().getRunningScene(), image);
    }
};

TEST_F(MultiResultTest, OutcomesPlayTheirSoundShowTheirTextsAndCountWins)
{
    // The text counts include the large text. A win shows "win" twice, once large and once small,
    // and "lose" once; a draw shows its text three times, one large and two small.
    struct Case {
        _gameResult outcome;
        const char* sound;
        const char* large;
        std::size_t winTexts, loseTexts, drawTexts;
        int winsAfter;
        bool rematch;
        int reviewAfter; // from 0
    };
    // An opponent leaving counts as a win, with the same sound and texts, but offers no rematch
    // and leaves the review state at 0.
    const Case cases[] = {
        {eGameResult_Win, "sound/08.ogg", kWinText, 2, 1, 0, 1, true, 3},
        {eGameResult_EnemyLeave, "sound/08.ogg", kWinText, 2, 1, 0, 1, false, 0},
        {eGameResult_Lose, "sound/09.ogg", kLoseText, 1, 2, 0, 0, true, 0},
        {eGameResult_Draw, "sound/11.ogg", kDrawText, 0, 0, 3, 0, true, 0},
    };
    for (const Case& c : cases) {
        resetServices();
        // Two rows expect a saved win count of 1. Without removing the file, the first row's win
        // could be read back and added to.
        std::filesystem::remove(path("etcGameData.txt"));
        ResultLayer* layer = finishRace(c.outcome);
        ASSERT_NE(layer, nullptr) << c.outcome;
        // Comparing the whole list also proves that no second sound was played.
        EXPECT_EQ(takeEffects(), std::vector<std::string>{c.sound}) << c.outcome;
        EXPECT_TRUE(shown(kWinText).empty() && shown(kLoseText).empty() && shown(kDrawText).empty())
            << "texts start transparent";
        engine::Node* large = nullptr;
        for (const auto& child : layer->getChildren()) {
            // The small texts use the same picture, so scale 1 is what tells the large one apart.
            if (child->imageName() == c.large && child->getScale() == 1.0f) {
                large = child.get();
            }
        }
        ASSERT_NE(large, nullptr) << c.outcome;
        EXPECT_FLOAT_EQ(large->getPositionY(), 800 * 0.69f);

        EXPECT_EQ(control()->m_multiWinCount, c.winsAfter) << c.outcome;
        const Calls calls = takeCalls();
        // A win is both saved and reported to a board with the new count. Other outcomes must do
        // neither, and the setting must be absent, not merely 0.
        if (c.winsAfter > 0) {
            EXPECT_EQ(settingsValue("eSaveKind_MultiWinCount"), "1") << c.outcome;
            EXPECT_EQ(calls.boards, (std::vector<std::pair<int, int>>{{75, 1}})) << c.outcome;
        } else {
            EXPECT_FALSE(settingsValue("eSaveKind_MultiWinCount").has_value()) << c.outcome;
            EXPECT_TRUE(calls.boards.empty()) << c.outcome;
        }
        EXPECT_EQ(control()->m_reviewState, c.reviewAfter) << c.outcome;
        EXPECT_EQ(layer->shareMenu, nullptr) << "no share button in a race";

        // The checks fall at 0.45 s, 1.0 s and 1.25 s: just before the small texts start, after
        // they are in but before the buttons, and just after the 1.2 s mark.
        wait(0.45f);
        EXPECT_GT(large->getOpacity(), 200) << c.outcome;
        EXPECT_EQ(shown(c.large).size(), 1u) << "the small texts wait half a second";
        wait(0.55f);
        EXPECT_EQ(large->getOpacity(), 255) << c.outcome;
        EXPECT_EQ(shown(kWinText).size(), c.winTexts) << c.outcome;
        EXPECT_EQ(shown(kLoseText).size(), c.loseTexts) << c.outcome;
        EXPECT_EQ(shown(kDrawText).size(), c.drawTexts) << c.outcome;
        EXPECT_EQ(shown(kMainMenu).size(), 0u) << "buttons come after 1.2 s";
        wait(0.25f);
        EXPECT_EQ(shown(kMainMenu).size(), 1u) << c.outcome;
        // The menu button is there for each outcome, while the rematch button depends on the row.
        EXPECT_EQ(shown(kRematch).size(), c.rematch ? 1u : 0u) << c.outcome;
    }
}

TEST_F(MultiResultTest, GaugesNamesAndFlagsOfBothPlayers)
{
    // Names and nations are set before the race ends, so the layer is created with them. "zz"
    // stands for a nation that has no flag picture.
    hNetworkMessage::SharedInstance()->m_pMe->setNation("kr");
    hNetworkMessage::SharedInstance()->m_pEnemy->setNation("zz");
    hNetworkMessage::SharedInstance()->m_pEnemy->setName("Rival77");
    finishRace(eGameResult_Lose, 7, 0);
    wait(1.0f);

    // Gauges come in child order, own player first. Their places, 160.8 and 319.2, lie equally far
    // from the middle at 240.
    const auto gauges = displays<scoreGaugeLayer>();
    ASSERT_EQ(gauges.size(), 2u);
    EXPECT_EQ(gauges[0]->getScore(), 7);
    EXPECT_EQ(gauges[1]->getScore(), 0);
    EXPECT_FLOAT_EQ(gauges[0]->getPositionX(), 480 * 0.335f);
    EXPECT_FLOAT_EQ(gauges[1]->getPositionX(), 480 * 0.665f);
    EXPECT_EQ(gauges[0]->maxScore, 52);

    ASSERT_EQ(shown("flag/kr.webp").size(), 1u);
    EXPECT_FLOAT_EQ(shown("flag/kr.webp").front()->getPositionX(), 240 - 130);
    ASSERT_EQ(shown("flag/none.webp").size(), 1u) << "a flag without a picture falls back";
    EXPECT_FLOAT_EQ(shown("flag/none.webp").front()->getPositionX(), 240 + 32);

    // Collects the labels among the direct children in order, so the comparison checks both who
    // comes first and that there is no further label.
    std::vector<std::string> texts;
    for (const auto& child : result()->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child.get())) {
            texts.push_back(label->getString());
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Me", "Rival77"}));
}

TEST_F(MultiResultTest, RematchRestartsTheRaceAndTellsTheJavaSide)
{
    finishRace(eGameResult_Draw);
    wait(1.5f);
    // Empties the records of the opening phase, so the exact lists below hold only what the
    // rematch tap caused.
    takeCalls();
    takeEffects();
    ASSERT_TRUE(tapImage(kRematch));
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"sound/03.ogg"});
    const Calls calls = takeCalls();
    // The order counts as well: 81 has to be sent before 56.
    EXPECT_EQ(calls.codes, (std::vector<std::pair<int, int>>{{81, 0}, {56, 0}}));
    EXPECT_EQ(m_game->m_calls, (std::vector<std::string>{"startNextDeal", "resetInfoPanel"}));
    EXPECT_EQ(result(), nullptr);
}

TEST_F(MultiResultTest, MainMenuLeavesTheRoomAsksForAnAdvertisementAndReplacesTheRaceAfterHalfASecond)
{
    finishRace(eGameResult_EnemyLeave);
    wait(1.5f);
    takeCalls();
    // Makes an advertisement available before the tap, since the request is made at once and not
    // when the scene changes.
    seedNextAdvertisement(true);
    ASSERT_TRUE(tapImage(kMainMenu));
    const Calls calls = takeCalls();
    EXPECT_EQ(calls.codes, (std::vector<std::pair<int, int>>{{57, 0}, {84, 0}}));
    EXPECT_EQ(control()->m_reviewState, 4);
    EXPECT_EQ(settingsValue("eSaveKind_Review"), "4");
    // Checks at 0.4 s and 0.55 s enclose the half-second delay. The game is released only when the
    // scene is replaced, so its call list is still empty at the first check.
    wait(0.4f);
    EXPECT_EQ(runningLayer<MainMenuScene>(), nullptr);
    EXPECT_TRUE(m_game->m_calls.empty());
    wait(0.15f);
    EXPECT_NE(runningLayer<MainMenuScene>(), nullptr);
    EXPECT_EQ(m_game->m_calls, std::vector<std::string>{"releaseScene"});
}

TEST_F(MultiResultTest, BackKeyInARaceLeavesForTheSubMenuWithTheAdvertisementOnlyAfterTheReview)
{
    struct Case {
        int review;
        bool advert;
        int reviewAfter;
    };
    // With review state 3 no advertisement is requested and the state stays; with 5 it is
    // requested and the state drops to 4.
    for (const Case& c : {Case{3, false, 3}, Case{5, true, 4}}) {
        resetServices();
        finishRace(eGameResult_Lose);
        // Set after the layer has been created, so the value under test is the one that leaving
        // the race finds.
        control()->m_reviewState = c.review;
        wait(1.5f);
        takeCalls();
        seedNextAdvertisement(true);
        // Calls the handler directly instead of tapping. Unlike the button in the test above, this
        // way ends in the submenu.
        result()->callbackMainMenu();
        const Calls calls = takeCalls();
        EXPECT_TRUE(calls.sent(57)) << c.review;
        EXPECT_EQ(calls.sent(84), c.advert) << c.review;
        EXPECT_EQ(control()->m_reviewState, c.reviewAfter) << c.review;
        wait(0.5f);
        frames(1);
        EXPECT_NE(runningLayer<SubMenuScene>(), nullptr) << c.review;
        EXPECT_EQ(control()->m_nowPlayGameKind, eNowPlay_SolitaireMenu) << c.review;
    }
}

} // namespace
