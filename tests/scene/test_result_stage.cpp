/*
 * Exercises the result of a cleared stage from the star rating to the buttons that lead on.
 * prepareStages() opens a stage game, fills its table and the earlier results, and must run before
 * clearStage(), which sets the stage index and shows the layer for a play time. Saving, bonus
 * items and the review state are settled as the layer opens, while stars, buttons, popups and
 * advertisements follow on a timeline that depends on the star count. Several tests therefore
 * derive their waits from buttonsAt() and check shortly before or after a step. Loops over cases
 * reset the services, and remove or rewrite a saved file where the last row could influence the
 * next.
 */
#include "engine/ParticleSystem.h"
#include "menus/ReviewLayer.h"
#include "menus/SubMenuScene.h"
#include "menus/itemHelpLayer.h"
#include "test_result_fixture.h"

namespace {

constexpr const char* kStar = "game/game_img_star.webp";
constexpr const char* kMenu = "result/result_btn_menu.webp";
constexpr const char* kRetry = "result/result_btn_retry.webp";
constexpr const char* kNext = "result/result_btn_next.webp";
constexpr const char* kBadge = "result/result_img_new.webp";

class StageResultTest : public ResultSceneTest {
protected:
    // A Klondike stage table of `count` stages, each with L = 300, T3 = 200, T2 = 100, and the
    // first `cleared` stages already cleared (3 stars at `clearTime`).
    void prepareStages(int count, int cleared, int clearTime = 50)
    {
        // The table comes first because it opens the game; the results are then emptied and
        // refilled so that exactly `cleared` entries exist.
        openStageTable(count);
        auto& results = control()->m_stageResults[eCardGame_Solitaire];
        results.clear();
        // Results are stored by stage index. Clearing the stage whose index equals `cleared` is
        // thus a first clear, and a lower index is a repeat.
        for (int stage = 0; stage < cleared; ++stage) {
            results.push_back(StageClearInfo::createStageClearInfo(3, clearTime));
        }
    }

    // The same stage table, over whatever results the start-up read.
    void openStageTable(int count)
    {
        openGame(eNowPlay_SolitaireStage);
        // Only the three time entries of the line matter to these tests; the others stay 0. All
        // stages share this line, so the star times do not depend on the index.
        persist::StageLine line(14, 0);
        line[11] = 100; // two-star margin
        line[12] = 200; // three-star margin
        line[13] = 300; // limit
        control()->m_pStageList_Solitaire.assign(static_cast<std::size_t>(count), line);
    }

    ResultLayer* clearStage(int stageIndex, int playTime)
    {
        // The index counts from 0 and has to be set before the layer is created, which rates and
        // saves the result for that stage.
        control()->m_stageIndex = stageIndex;
        return show(ResultLayer::createWithStageMode(playTime));
    }

    // Seconds until the buttons appear: 0.7 for each star plus 0.5, which gives 1.2, 1.9 and 2.6
    // for one, two and three stars.
    static float buttonsAt(int stars) { return 0.7f * static_cast<float>(stars) + 0.5f; }

    // Searches the direct children only; the star effects are expected there.
    std::vector<engine::ParticleSystem*> particles() const
    {
        std::vector<engine::ParticleSystem*> found;
        for (const auto& child : result()->getChildren()) {
            if (auto* system = dynamic_cast<engine::ParticleSystem*>(child.get())) {
                found.push_back(system);
            }
        }
        return found;
    }
};

TEST_F(StageResultTest, StarsFromThePlayTimeAgainstBothStarTimes)
{
    struct Case {
        int playTime, stars;
    };
    // The margins are taken from the limit: three stars up to 300 - 200 = 100 and two up to 300 -
    // 100 = 200, both ends included. Anything slower still earns one star, even 400, which is past
    // the limit.
    for (const Case& c : {Case{100, 3}, Case{101, 2}, Case{200, 2}, Case{201, 1}, Case{400, 1}}) {
        resetServices();
        std::filesystem::remove(path("GameResultSave1.txt"));
        prepareStages(5, 0);
        ResultLayer* layer = clearStage(0, c.playTime);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getStarCount(), c.stars) << c.playTime;
        // Taking the effects here also clears them, so the star sounds counted at the end are
        // those played from now on.
        EXPECT_EQ(takeEffects().front(), "sound/07.ogg");

        wait(0.75f);
        // At 0.75 s only the first star has landed whatever the rating, so this check is the same
        // for all rows.
        ASSERT_EQ(particles().size(), 1u) << "the first star has landed";
        EXPECT_FLOAT_EQ(particles().front()->getPositionX(), 240 - 80);
        EXPECT_FLOAT_EQ(particles().front()->getPositionY(), 800 * 0.549f);

        // Waits until 0.05 s before the buttons are due, and the next wait ends 0.05 s after. For
        // one star that is 1.2 - 0.75 - 0.05 = 0.4 s.
        wait(buttonsAt(c.stars) - 0.75f - 0.05f);
        EXPECT_EQ(visibleCount(kMenu), 0u) << c.playTime;
        wait(0.1f);
        EXPECT_EQ(visibleCount(kMenu), 1u) << c.playTime;
        wait(1.5f);
        EXPECT_EQ(visibleCount(kStar), static_cast<std::size_t>(c.stars)) << "the flashes are gone, the stars stay";
        EXPECT_EQ(countOf(takeEffects(), "sound/12.ogg"), c.stars) << c.playTime;

        const auto saved = engine::readPlistFile(path("GameResultSave1.txt"));
        ASSERT_TRUE(saved.has_value());
        // A result is saved as stars and time, so the first row gives "3,100".
        EXPECT_EQ(engine::plistString(*saved, "stage[0]"), std::to_string(c.stars) + "," + std::to_string(c.playTime));
    }
}

TEST_F(StageResultTest, TheSavedResultIsReportedAndHandedToTheCloud)
{
    hNetworkMessage::SharedInstance()->m_bSignedIn = true;
    // The earlier stage holds 3 stars, and 90 s earns 3 more on the second, making the total of 6
    // that is reported below.
    prepareStages(5, 1);
    clearStage(1, 90);
    const Calls calls = takeCalls();
    EXPECT_EQ(control()->m_totalStars[eCardGame_Solitaire], 6);
    EXPECT_TRUE(calls.sent(78, 0)) << "six stars reach the first star achievement";
    EXPECT_EQ(calls.boards, (std::vector<std::pair<int, int>>{{74, 6}}));
    EXPECT_EQ(calls.savedGames, std::vector<std::string>{"Solitaire_Result_Standby"});
    EXPECT_EQ(countOf(calls.events, "RESULT/VIEW/RESULT_VIEW"), 1);
}

TEST_F(StageResultTest, BonusItemOnTheFirstClearOfTheTenthStage)
{
    struct Case {
        const char* name;
        int cleared, stageIndex, items;
        int itemsAfter, delayAfter;
        bool popup;
    };
    // The bonus needs a first clear, with the index equal to `cleared`, of stage 10 or 20 in these
    // rows. It fills an empty stock to 1 and ends the delay. A stock of 3 stays at 3 with its
    // delay running, and 150 is cut to 99; the popup appears all the same.
    const Case cases[] = {
        {"stage 10, empty stock", 9, 9, 0, 1, 0, true},
        {"stage 10, three in stock", 9, 9, 3, 3, 120, true},
        {"stage 10 again", 10, 9, 0, 0, 120, false},
        {"stage 9 first", 8, 8, 0, 0, 120, false},
        {"stage 20, over the cap", 19, 19, 150, 99, 120, true},
    };
    for (const Case& c : cases) {
        resetServices();
        std::filesystem::remove(path("etcGameData.txt"));
        prepareStages(30, c.cleared);
        // State 5 keeps the review popup out of the way, so only the item popup is in question.
        control()->m_reviewState = 5;
        control()->m_itemNum = c.items;
        control()->m_itemDelayTime = 120;
        // 150 s is worth two stars, which is why the wait below uses buttonsAt(2).
        ResultLayer* layer = clearStage(c.stageIndex, 150);
        EXPECT_EQ(layer->isItemBonus, c.popup) << c.name;
        EXPECT_EQ(control()->m_itemNum, c.itemsAfter) << c.name;
        EXPECT_EQ(control()->m_itemDelayTime, c.delayAfter) << c.name;
        // The stock is written to the settings only when the bonus applies. Otherwise the entry
        // must be missing, which can be told because the file was removed above.
        EXPECT_EQ(settingsValue("eSaveKind_ItemNum"),
            c.popup ? std::optional<std::string>(std::to_string(c.itemsAfter)) : std::nullopt)
            << c.name;
        EXPECT_EQ(layer->getChildByTag(ResultLayer::kTagItemHelpPopup), nullptr) << "it waits for the buttons";
        wait(buttonsAt(2) + 0.05f);
        auto* help = dynamic_cast<itemHelpLayer*>(layer->getChildByTag(ResultLayer::kTagItemHelpPopup));
        EXPECT_EQ(help != nullptr, c.popup) << c.name;
        if (help != nullptr) {
            EXPECT_EQ(help->helpType(), eItemHelp_Get);
            EXPECT_EQ(help->getLocalZOrder(), ResultLayer::kZItemHelpPopup);
        }
    }
}

TEST_F(StageResultTest, BestRowCountsToTheOldBestUnlessBeaten)
{
    struct Case {
        const char* name;
        int cleared, recorded, playTime;
        int bestShown;
        bool badge;
    };
    // Stage index 2 is a first clear when 2 stages are cleared and a repeat when 3 are. An equal
    // time does not count as beaten, and a record of -5 is treated as no record, so 60 becomes the
    // best.
    const Case cases[] = {
        {"first clear", 2, 0, 95, 95, true},
        {"equal to the record", 3, 80, 80, 80, false},
        {"slower", 3, 80, 95, 80, false},
        {"faster", 3, 80, 60, 60, true},
        {"negative record", 3, -5, 60, 60, true},
    };
    for (const Case& c : cases) {
        resetServices();
        std::filesystem::remove(path("GameResultSave1.txt"));
        prepareStages(5, c.cleared, c.recorded);
        control()->m_reviewState = 5;
        clearStage(2, c.playTime);
        // Long enough for both displays to finish counting, since getIntValue() would otherwise
        // return a number on the way.
        wait(5.0f);
        // The displays come in child order: this game's time first, the best time second.
        const auto times = displays<MyTimeNumberLayer>();
        ASSERT_EQ(times.size(), 2u) << c.name;
        EXPECT_EQ(times[0]->getIntValue(), c.playTime) << c.name;
        EXPECT_FLOAT_EQ(times[0]->getScale(), 0.8f);
        EXPECT_EQ(times[1]->getIntValue(), c.bestShown) << c.name;
        EXPECT_FLOAT_EQ(times[1]->getPositionY(), 800 * 0.24f);
        const auto badges = engine::findVisibleNodesWithImage(engine::Director::instance().getRunningScene(), kBadge);
        ASSERT_EQ(badges.size(), c.badge ? 1u : 0u) << c.name;
        if (c.badge) {
            // Expected at 480 * 0.6 - 30 = 258 and 800 * 0.36 + 79 = 367.
            EXPECT_FLOAT_EQ(badges.front()->getPositionX(), 480 * 0.6f - 30);
            EXPECT_FLOAT_EQ(badges.front()->getPositionY(), 800 * 0.36f + 79);
        }
    }
}

TEST_F(StageResultTest, AStoredTimeThatIsNotPositiveIsNoRecordOnScreenOrInTheFile)
{
    struct Case {
        const char* name;
        const char* stored;
        int playTime;
        const char* kept;
    };
    // Stored entries read "stars,time". In the second row 250 s earns one star, the same as
    // stored, so the new time must replace the zero without any gain in stars.
    const Case cases[] = {
        {"negative time, the same stars", "3,-5", 60, "3,60"},
        {"zero time, the same stars", "1,0", 250, "1,250"},
        {"negative time, more stars", "1,-5", 60, "3,60"},
    };
    for (const Case& c : cases) {
        resetServices();
        // An old or damaged results file, read at start-up.
        engine::writePlistFile(path("GameResultSave1.txt"),
            {{"resultGameCount", std::string("2")}, {"stage[0]", std::string("3,50")},
                {"stage[1]", std::string(c.stored)}});
        // The launch reads the results file, so the file has to be written before it.
        launch();
        // The entry with the bad time must still be loaded; if it were dropped, stage index 1
        // would become a first clear and the test would prove nothing.
        ASSERT_EQ(control()->m_stageResults[eCardGame_Solitaire].size(), 2u) << c.name;
        // prepareStages() would not do here, because it clears the results just read from the
        // file.
        openStageTable(5);
        control()->m_reviewState = 5;
        clearStage(1, c.playTime);
        wait(5.0f);
        const auto badges = engine::findVisibleNodesWithImage(engine::Director::instance().getRunningScene(), kBadge);
        EXPECT_EQ(badges.size(), 1u) << c.name;
        const auto times = displays<MyTimeNumberLayer>();
        ASSERT_EQ(times.size(), 2u) << c.name;
        EXPECT_EQ(times[1]->getIntValue(), c.playTime) << c.name << ": the best row counts to the new time";
        const auto file = engine::readPlistFile(path("GameResultSave1.txt"));
        ASSERT_TRUE(file.has_value()) << c.name;
        EXPECT_EQ(std::get<std::string>(file->at("stage[1]")), c.kept) << c.name << ": the file keeps what was shown";
        EXPECT_EQ(control()->m_stageResults[eCardGame_Solitaire][1]->m_clearTime, c.playTime) << c.name;
    }
}

TEST_F(StageResultTest, AdvertisementAndReviewProgressByStage)
{
    struct Case {
        int stageIndex, review;
        bool advert;
        int reviewAfter;
        bool reviewPopup;
    };
    // At index 29 the state swaps between 4 and 5, and the advertisement comes only with 5. At
    // index 30 it comes with either, and the state stays. States 2 and 3 bring the review popup
    // instead, 2 moving on to 3.
    const Case cases[] = {
        {29, 4, false, 5, false},
        {30, 4, true, 4, false},
        {29, 5, true, 4, false},
        {30, 5, true, 5, false},
        {0, 2, false, 3, true},
        {40, 3, false, 3, true},
    };
    for (const Case& c : cases) {
        resetServices();
        prepareStages(50, c.stageIndex);
        control()->m_reviewState = c.review;
        ResultLayer* layer = clearStage(c.stageIndex, 150); // two stars
        // The state has already changed when the layer opens, before any time has passed.
        EXPECT_EQ(control()->m_reviewState, c.reviewAfter) << "stage " << c.stageIndex + 1 << " R " << c.review;
        seedNextAdvertisement(true);
        // Two stars take 2 * 0.7 = 1.4 s, so the request must be absent at 1.35 s and present at
        // 1.45 s.
        wait(1.35f);
        EXPECT_FALSE(takeCalls().sent(84)) << "not before the stars have landed";
        wait(0.1f);
        EXPECT_EQ(takeCalls().sent(84), c.advert) << "stage " << c.stageIndex + 1 << " R " << c.review;
        // Brings the total to 1.95 s, just past the 1.9 s at which the buttons appear with two
        // stars.
        wait(0.5f);
        EXPECT_EQ(
            dynamic_cast<ReviewLayer*>(layer->getChildByTag(ResultLayer::kTagReviewPopup)) != nullptr, c.reviewPopup)
            << "stage " << c.stageIndex + 1 << " R " << c.review;
    }
}

TEST_F(StageResultTest, NextStageOnlyWhileTheTableHasOneAndItMovesOn)
{
    prepareStages(3, 2);
    control()->m_reviewState = 5;
    // Index 2 is the last of three stages, so only menu and retry are offered.
    clearStage(2, 50);
    wait(buttonsAt(3) + 0.4f);
    EXPECT_EQ(visibleCount(kNext), 0u) << "the last stage has no next";
    EXPECT_EQ(visibleCount(kMenu), 1u);
    EXPECT_EQ(visibleCount(kRetry), 1u);

    // The same table with one stage fewer cleared: index 1 now has a stage after it.
    prepareStages(3, 1);
    control()->m_reviewState = 5;
    clearStage(1, 50);
    wait(buttonsAt(3) + 0.4f);
    ASSERT_EQ(visibleCount(kNext), 1u);
    // The search finds the picture; the button around it, its parent, carries the opacity and the
    // pulsing action.
    engine::Node* next
        = engine::findVisibleNodesWithImage(engine::Director::instance().getRunningScene(), kNext).front()->getParent();
    EXPECT_EQ(next->getOpacity(), 255) << "shown at once";
    EXPECT_GT(next->getNumberOfRunningActions(), 0) << "and pulsing";
    takeCalls();
    ASSERT_TRUE(tapImage(kNext));
    // The index moves from 1 to 2, and the running game deals the new stage without a change of
    // scene.
    EXPECT_EQ(control()->m_stageIndex, 2);
    EXPECT_EQ(m_game->m_calls, (std::vector<std::string>{"startNextDeal", "resetInfoPanel"}));
    EXPECT_EQ(result(), nullptr);
}

TEST_F(StageResultTest, RetryAndMenuButtons)
{
    prepareStages(5, 0);
    control()->m_reviewState = 5;
    clearStage(0, 50);
    wait(buttonsAt(3) + 0.4f);
    takeCalls();
    ASSERT_TRUE(tapImage(kRetry));
    EXPECT_TRUE(takeCalls().sent(81));
    // Retry repeats the same deal, whereas the next button asks for a new one.
    EXPECT_EQ(m_game->m_calls, (std::vector<std::string>{"retrySameDeal", "resetInfoPanel"}));
    EXPECT_EQ(result(), nullptr);

    prepareStages(5, 1);
    control()->m_reviewState = 5;
    clearStage(0, 50);
    wait(buttonsAt(3) + 0.4f);
    ASSERT_TRUE(tapImage(kMenu));
    wait(0.5f);
    frames(1);
    EXPECT_NE(runningLayer<SubMenuScene>(), nullptr);
    EXPECT_EQ(control()->m_nowPlayGameKind, eNowPlay_SolitaireMenu);
    // The exact list shows that the retry calls from the first half are gone and that leaving only
    // releases the game.
    EXPECT_EQ(m_game->m_calls, std::vector<std::string>{"releaseScene"});
    // Code 57 goes out when a race is left; a stage game must not send it.
    EXPECT_FALSE(takeCalls().sent(57));
}

TEST_F(StageResultTest, BackKeyClosesTheItemHelpThenTheReviewThenActsAsTheMenu)
{
    // Nine stages cleared and index 9 make this the first clear of stage 10, which brings the item
    // popup, while state 2 brings the review popup. Both are therefore open at once.
    prepareStages(20, 9);
    control()->m_reviewState = 2;
    ResultLayer* layer = clearStage(9, 50);
    wait(buttonsAt(3) + 0.1f);
    ASSERT_NE(layer->getChildByTag(ResultLayer::kTagItemHelpPopup), nullptr);
    ASSERT_NE(layer->getChildByTag(ResultLayer::kTagReviewPopup), nullptr);

    // Each call closes one popup, item help before review, and returns true if it did. False means
    // nothing was left to close, and only then is the menu action due.
    EXPECT_TRUE(layer->isDestroyPopup());
    EXPECT_EQ(layer->getChildByTag(ResultLayer::kTagItemHelpPopup), nullptr);
    EXPECT_NE(layer->getChildByTag(ResultLayer::kTagReviewPopup), nullptr);
    EXPECT_TRUE(layer->isDestroyPopup());
    EXPECT_EQ(layer->getChildByTag(ResultLayer::kTagReviewPopup), nullptr);
    EXPECT_FALSE(layer->isDestroyPopup());

    layer->callbackMainMenu();
    // Gives the delayed scene change its half second; the extra frame lets the new scene take
    // over.
    wait(0.5f);
    frames(1);
    EXPECT_NE(runningLayer<SubMenuScene>(), nullptr);
}

} // namespace
