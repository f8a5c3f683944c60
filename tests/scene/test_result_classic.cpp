/*
 * Checks the classic result popup from its count to its buttons: the records it beats, the badges
 * and numbers it shows, what it stores, and what its buttons ask of the game scene. A test opens a
 * recording game scene, sets the review state and old records on the shared control, then creates
 * the popup from undo count, play time and move count. The popup counts its values up, and the
 * button row appears when that is over. Results are read from the node tree, the control, the
 * settings file and the recorded sounds and calls, which each take empties.
 */
#include "menus/ReviewLayer.h"
#include "menus/SubMenuScene.h"
#include "results/ResultLayerParts.h"
#include "test_result_fixture.h"

namespace {

constexpr const char* kBadge = "result/result_img_new.webp";
// Also the sign that the count is over: the tests wait for this picture before they read final
// values.
constexpr const char* kNewGame = "result/result_btn_newgame.webp";
constexpr const char* kRetry = "result/result_btn_retry.webp";
constexpr const char* kMenu = "result/result_btn_menu.webp";
constexpr const char* kShare = "result/result_btn_share.png";

class ClassicResultTest : public ResultSceneTest {
protected:
    // The classic popup until its buttons are up.
    ResultLayer* finishGame(int backCount, int playTime, int moveCount)
    {
        // The arguments run undo count, time, moves, so (2, 120, 100) is two undos, 120 seconds
        // and 100 moves.
        ResultLayer* layer = show(ResultLayer::createWithClassicMode(backCount, playTime, moveCount));
        EXPECT_NE(layer, nullptr);
        // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT.
        // The limit is 60 seconds on the test clock, not real time.
        EXPECT_TRUE(waitForImage(kNewGame, 60)) << "the buttons never came";
        return layer;
    }

    // Time has a display class of its own, so both classes are tried. A missing tag gives a null
    // node, fails both casts and ends in a test failure with -1, a value no test expects.
    int shownValue(int tag) const
    {
        engine::Node* display = result()->getChildByTag(tag);
        if (auto* time = dynamic_cast<MyTimeNumberLayer*>(display)) {
            return time->getIntValue();
        }
        if (auto* number = dynamic_cast<MyCommaNumberLayer*>(display)) {
            return number->getIntValue();
        }
        ADD_FAILURE() << "no number display with tag " << tag;
        return -1;
    }

    // Gives the height of each visible badge, lowest first. Sorting makes the result independent
    // of the order in which the search finds the nodes; the size alone tells how many records
    // fell.
    std::vector<float> badgeRows() const
    {
        std::vector<float> rows;
        for (engine::Node* badge :
            engine::findVisibleNodesWithImage(engine::Director::instance().getRunningScene(), kBadge)) {
            rows.push_back(badge->getPositionY());
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

// The first game meets no earlier records, so all three values win. The second, (2, 130, 90), is
// slower than 120 and ties on undos, so only its 90 moves beat the old 100.
TEST_F(ClassicResultTest, FirstGameSetsAllThreeRecordsASecondOnlyTheOneItBeats)
{
    openGame(eNowPlay_SolitaireClassic);
    control()->m_bAutoCompleting = true;
    ResultLayer* layer = show(ResultLayer::createWithClassicMode(2, 120, 100));
    ASSERT_NE(layer, nullptr);
    // Read right after the popup is shown: the auto-complete flag must be down before the count
    // has run at all.
    EXPECT_FALSE(control()->m_bAutoCompleting);
    EXPECT_EQ(layer->aniState, ResultLayer::kAniTime);
    EXPECT_EQ(visibleCount(kNewGame), 0u) << "buttons wait for the count";
    ASSERT_TRUE(waitForImage(kNewGame, 60));

    EXPECT_EQ(layer->aniState, ResultLayer::kAniDone);
    // The comparison is exact, so the heights are written as the products of screen height and
    // fraction, not as rounded numbers. The middle one, 800 * 0.522, is the moves row, as the
    // second game shows.
    EXPECT_EQ(badgeRows(), (std::vector<float>{800 * 0.393f, 800 * 0.522f, 800 * 0.652f}));
    EXPECT_EQ(control()->m_solitaireBestTime, 120);
    EXPECT_EQ(control()->m_solitaireBestMove, 100);
    EXPECT_EQ(control()->m_solitaireBestBack, 2);
    EXPECT_EQ(settingsValue("eSaveKind_ClassicBestTime_Solitaire"), "120");
    EXPECT_EQ(settingsValue("eSaveKind_ClassicBestMove_Solitaire"), "100");
    EXPECT_EQ(settingsValue("eSaveKind_ClassicBestBack_Solitaire"), "2");
    struct Shown {
        int tag, value;
    };
    // With no earlier record, the value of this game and the best value beside it must be equal in
    // all three rows.
    for (const Shown& shown : {Shown{ResultLayer::kTagTime, 120}, Shown{ResultLayer::kTagBestTime, 120},
             Shown{ResultLayer::kTagMove, 100}, Shown{ResultLayer::kTagBestMove, 100}, Shown{ResultLayer::kTagBack, 2},
             Shown{ResultLayer::kTagBestBack, 2}}) {
        EXPECT_EQ(shownValue(shown.tag), shown.value) << "display " << shown.tag;
    }

    const auto effects = takeEffects();
    // Must stop the test when empty, because front() on the next line needs an element.
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.front(), "sound/07.ogg");
    EXPECT_GT(countOf(effects, "sound/13.wav"), 10);
    const Calls calls = takeCalls();
    EXPECT_TRUE(calls.sent(78, 7)) << "a 120 s win reaches the three-minute achievement";
    EXPECT_FALSE(calls.sent(78, 6));
    EXPECT_TRUE(calls.boards.empty()) << "the classic score has no board";
    EXPECT_EQ(countOf(calls.events, "RESULT/VIEW/RESULT_VIEW"), 1);
    // First result: the review request is due and shows with the buttons.
    EXPECT_NE(dynamic_cast<ReviewLayer*>(layer->getChildByTag(ResultLayer::kTagReviewPopup)), nullptr);
    EXPECT_EQ(control()->m_reviewState, 4);
    EXPECT_FALSE(calls.sent(84)) << "no advertisement on the screen that asks for a review";

    // The first popup has to go before the next is shown, because result() finds the popup by its
    // tag.
    layer->removeFromParent();
    layer = finishGame(2, 130, 90);
    EXPECT_EQ(badgeRows(), (std::vector<float>{800 * 0.522f}));
    EXPECT_EQ(shownValue(ResultLayer::kTagBestTime), 120) << "the old best stays on show";
    EXPECT_EQ(shownValue(ResultLayer::kTagBestMove), 90);
    EXPECT_EQ(shownValue(ResultLayer::kTagBestBack), 2);
    EXPECT_EQ(control()->m_solitaireBestMove, 90);

    // After a restart the records come from the settings file, so this shows that the better moves
    // were saved and the slower time was not.
    restart();
    EXPECT_EQ(control()->m_solitaireBestTime, 120);
    EXPECT_EQ(control()->m_solitaireBestMove, 90);
    EXPECT_EQ(control()->m_solitaireBestBack, 2);
}

// Lower is better in all three rows and a tie is no record. A best of 0 means "none yet" for time
// and moves, but is unbeatable for undos.
TEST_F(ClassicResultTest, StoredZeroTimeOrMovesIsBeatenByAnythingAndAnEqualValueByNothing)
{
    struct Case {
        const char* name;
        int best;
        int value;
        std::size_t badges;
        // An empty optional means that the key must be absent from the file, not that it holds an
        // empty text.
        std::optional<std::string> stored;
        std::optional<std::string> storedBack;
    };
    const Case cases[] = {
        // No game is won in 0 seconds or 0 moves, but 0 undos is a real best.
        {"stored zero", 0, 50, 2, "50", std::nullopt},
        {"equal", 50, 50, 0, std::nullopt, std::nullopt},
        {"worse", 40, 50, 0, std::nullopt, std::nullopt},
        {"better", 60, 50, 3, "50", "50"},
    };
    for (const Case& c : cases) {
        // The old bests are set in memory only and the file is removed, so a key found afterwards
        // was written by this popup.
        std::filesystem::remove(path("etcGameData.txt"));
        openGame(eNowPlay_FreecellClassic);
        // In state 5 the popup appears without the review request.
        control()->m_reviewState = 5;
        control()->m_freecellBestTime = c.best;
        control()->m_freecellBestMove = c.best;
        control()->m_freecellBestBack = c.best;
        finishGame(c.value, c.value, c.value);
        EXPECT_EQ(badgeRows().size(), c.badges) << c.name;
        EXPECT_EQ(settingsValue("eSaveKind_ClassicBestTime_Freecell"), c.stored) << c.name;
        EXPECT_EQ(settingsValue("eSaveKind_ClassicBestMove_Freecell"), c.stored) << c.name;
        EXPECT_EQ(settingsValue("eSaveKind_ClassicBestBack_Freecell"), c.storedBack) << c.name;
        EXPECT_EQ(control()->m_freecellBestTime, c.stored ? c.value : c.best) << c.name;
        EXPECT_EQ(control()->m_freecellBestBack, c.storedBack ? c.value : c.best) << c.name;
    }
}

// Neither a worse count (2) nor an equal one (0) may replace a stored best of 0. Time 120 against
// 100 and moves 100 against 90 lose as well, so no badge is expected at all.
TEST_F(ClassicResultTest, APerfectUndoRecordFromTheFileStands)
{
    struct Case {
        const char* name;
        int backCount;
    };
    for (const Case& c : {Case{"a win with two undos", 2}, Case{"another win without undo", 0}}) {
        resetServices();
        // The file has to be in place before launch(), which loads the records from it. The check
        // after launch() makes sure that the 0 really came in.
        engine::writePlistFile(path("etcGameData.txt"),
            {{"eSaveKind_ClassicBestBack_Solitaire", std::string("0")},
                {"eSaveKind_ClassicBestTime_Solitaire", std::string("100")},
                {"eSaveKind_ClassicBestMove_Solitaire", std::string("90")}, {"eSaveKind_Review", std::string("5")}});
        launch();
        ASSERT_EQ(control()->m_solitaireBestBack, 0) << c.name;
        openGame(eNowPlay_SolitaireClassic);
        finishGame(c.backCount, 120, 100);
        EXPECT_TRUE(badgeRows().empty()) << c.name << ": no row beats its record";
        EXPECT_EQ(shownValue(ResultLayer::kTagBestBack), 0) << c.name;
        EXPECT_EQ(control()->m_solitaireBestBack, 0) << c.name;
        EXPECT_EQ(settingsValue("eSaveKind_ClassicBestBack_Solitaire"), "0") << c.name;
        result()->removeFromParent();
    }
}

// Compares the file's full list of keys, so a record written under another game's or another
// level's key fails the test too.
TEST_F(ClassicResultTest, EachGameWritesItsOwnRecordKeys)
{
    struct Case {
        _nowPlayGameKind state;
        int spiderLevel;
        const char* timeKey;
        const char* moveKey;
        const char* backKey;
    };
    const Case cases[] = {
        {eNowPlay_SolitaireClassic, 1, "eSaveKind_ClassicBestTime_Solitaire", "eSaveKind_ClassicBestMove_Solitaire",
            "eSaveKind_ClassicBestBack_Solitaire"},
        {eNowPlay_FreecellClassic, 1, "eSaveKind_ClassicBestTime_Freecell", "eSaveKind_ClassicBestMove_Freecell",
            "eSaveKind_ClassicBestBack_Freecell"},
        {eNowPlay_SpiderClassic, 2, "eSaveKind_ClassicBestTime2", "eSaveKind_ClassicBestMove2",
            "eSaveKind_ClassicBestScore2"},
    };
    for (const Case& c : cases) {
        resetServices();
        // A fresh file for each case keeps the keys of the game before out of the comparison.
        std::filesystem::remove(path("etcGameData.txt"));
        openGame(c.state);
        control()->m_reviewState = 5;
        control()->m_savedLevel_Spider = c.spiderLevel;
        finishGame(4, 200, 150);
        EXPECT_EQ(settingsValue(c.timeKey), "200") << c.timeKey;
        EXPECT_EQ(settingsValue(c.moveKey), "150") << c.moveKey;
        EXPECT_EQ(settingsValue(c.backKey), "4") << c.backKey;
        const auto settings = engine::readPlistFile(path("etcGameData.txt"));
        ASSERT_TRUE(settings.has_value());
        std::vector<std::string> keys;
        for (const auto& entry : *settings) {
            keys.push_back(entry.first);
        }
        // The review key belongs in the list because the popup also saves the review state, which
        // moves from 5 to 4. Sorting brings the list into the order in which the settings are read
        // back.
        std::vector<std::string> expected{c.timeKey, c.moveKey, c.backKey, "eSaveKind_Review"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(keys, expected) << "only the records of the game played, at its level";
    }
    // Spider runs last, so the control still holds its records. Level 2 is index 1, and index 0
    // keeps 999, the value of a record not yet set.
    EXPECT_EQ(control()->m_spiderBestTime[1], 200);
    EXPECT_EQ(control()->m_spiderBestScore[1], 4);
    EXPECT_EQ(control()->m_spiderBestTime[0], 999);
}

TEST_F(ClassicResultTest, OnceTheReviewWasShownTheCountEndsOnAnAdvertisementAndTheButtonsFollow)
{
    openGame(eNowPlay_SolitaireClassic);
    control()->m_reviewState = 5;
    ResultLayer* layer = show(ResultLayer::createWithClassicMode(1, 30, 20));
    // Seeded after the popup is created, so that draws made during creation cannot use up the
    // passing number.
    seedNextAdvertisement(true);
    // Steps frame by frame to the end of the count, to catch the moment after the advertisement
    // request and before the buttons. It relies on the count unscheduling itself.
    while (layer->isScheduled(result_parts::kCountKey)) {
        frames(1);
    }
    EXPECT_TRUE(takeCalls().sent(84));
    EXPECT_EQ(control()->m_reviewState, 4);
    EXPECT_EQ(settingsValue("eSaveKind_Review"), "4");
    EXPECT_EQ(visibleCount(kNewGame), 0u);
    // The buttons are still missing after 0.35 seconds and present after 0.45, so the pause after
    // the request lies between the two.
    wait(0.35f);
    EXPECT_EQ(visibleCount(kNewGame), 0u);
    wait(0.1f);
    EXPECT_EQ(visibleCount(kNewGame), 1u);
    EXPECT_EQ(layer->getChildByTag(ResultLayer::kTagReviewPopup), nullptr);
}

TEST_F(ClassicResultTest, ButtonRowAndShareButtonFadeInTogether)
{
    openGame(eNowPlay_SolitaireClassic);
    control()->m_reviewState = 3;
    ResultLayer* layer = show(ResultLayer::createWithClassicMode(0, 10, 10));
    ASSERT_NE(layer->shareMenu, nullptr);
    ASSERT_EQ(layer->shareMenu->getChildrenCount(), 1u) << "in place from the start";
    // A borrowed pointer, usable while the share menu keeps its child.
    const engine::Node* share = layer->shareMenu->getChildren().front().get();
    EXPECT_FLOAT_EQ(share->getPositionX(), 480 * 0.76f);
    EXPECT_FLOAT_EQ(share->getPositionY(), 800 * 0.82f);
    EXPECT_EQ(layer->shareMenu->getOpacity(), 0);
    EXPECT_EQ(visibleCount(kShare), 0u) << "transparent until the buttons come";
    ASSERT_TRUE(waitForImage(kNewGame, 30));
    // Gives the fade time to finish; the opacity must then have gone from 0 to the full 255.
    wait(0.35f);
    EXPECT_EQ(layer->shareMenu->getOpacity(), 255);

    // Measures the button, the parent of the picture, since the gaps below are between button
    // edges.
    auto boxOf = [](const char* image) {
        return engine::findVisibleNodesWithImage(engine::Director::instance().getRunningScene(), image)
            .front()
            ->getParent()
            ->getWorldBoundingBox();
    };
    const engine::Rect menu = boxOf(kMenu);
    const engine::Rect newGame = boxOf(kNewGame);
    const engine::Rect retry = boxOf(kRetry);
    EXPECT_LT(menu.midX(), newGame.midX());
    EXPECT_LT(newGame.midX(), retry.midX());
    EXPECT_FLOAT_EQ(newGame.minX() - menu.maxX(), 25);
    EXPECT_FLOAT_EQ(retry.minX() - newGame.maxX(), 25);
    // The row is centred on the 480 wide screen: 480 / 2 = 240. Its height is 800 * 0.23 = 184.
    EXPECT_FLOAT_EQ(newGame.midX(), 240);
    EXPECT_FLOAT_EQ(newGame.midY(), 800 * 0.23f);
    EXPECT_EQ(engine::findVisibleNodesWithImage(engine::Director::instance().getRunningScene(), kRetry)
                  .front()
                  ->getParent()
                  ->getDisplayedOpacity(),
        255);
}

// Each case states the calls expected on the game scene, in order, the codes that must be among
// those sent, and whether the popup goes away.
TEST_F(ClassicResultTest, ButtonsAct)
{
    struct Case {
        const char* name;
        const char* picture;
        std::vector<std::string> gameCalls;
        std::vector<int> codes;
        bool closes;
        bool leavesToSubMenu;
    };
    const Case cases[] = {
        {"new game", kNewGame, {"startNextDeal", "resetInfoPanel"}, {}, true, false},
        {"retry", kRetry, {"retrySameDeal", "resetInfoPanel"}, {81}, true, false},
        {"menu", kMenu, {"releaseScene"}, {}, true, true},
        {"share", kShare, {}, {92}, false, false},
    };
    for (const Case& c : cases) {
        resetServices();
        openGame(eNowPlay_SolitaireClassic);
        control()->m_reviewState = 3;
        finishGame(0, 10, 10);
        // State 3 brings the review popup along with the buttons. It is taken off so that the tap
        // reaches the row beneath.
        result()->removeChildByTag(ResultLayer::kTagReviewPopup);
        wait(0.35f);
        // Drops the sounds and calls of the count, so that the checks below see only the tap.
        takeEffects();
        takeCalls();
        ASSERT_TRUE(tapImage(c.picture)) << c.name;
        EXPECT_EQ(takeEffects(), std::vector<std::string>{"sound/03.ogg"}) << c.name;
        if (c.leavesToSubMenu) {
            EXPECT_NE(result(), nullptr) << "the menu waits half a second";
            wait(0.5f);
            frames(1);
            EXPECT_NE(runningLayer<SubMenuScene>(), nullptr) << c.name;
            EXPECT_EQ(control()->m_nowPlayGameKind, eNowPlay_SolitaireMenu);
        }
        // The fixture still holds the game scene after the menu case has replaced it on screen, so
        // its list can be read. openGame() makes a new scene per case, so the list starts empty.
        EXPECT_EQ(m_game->m_calls, c.gameCalls) << c.name;
        const Calls calls = takeCalls();
        for (const int code : c.codes) {
            EXPECT_TRUE(calls.sent(code)) << c.name << " " << code;
        }
        EXPECT_FALSE(calls.sent(57)) << "a classic game has no room to leave";
        EXPECT_EQ(result() == nullptr, c.closes) << c.name;
        if (std::string(c.name) == "share") {
            EXPECT_EQ(countOf(calls.events, "RESULT/CLICK/RESULT_SHARED"), 1);
        }
    }
}

// Chooses the menu by calling callbackMainMenu() directly, then presses retry during the half
// second before the scene changes. The only game call may be releaseScene; a retrySameDeal in the
// list would mean that the second press got through.
TEST_F(ClassicResultTest, BackKeyActsAsTheMenuButtonAndALeavingPopupTakesNoOtherPress)
{
    openGame(eNowPlay_SpiderClassic);
    control()->m_reviewState = 5;
    finishGame(0, 10, 10);
    wait(0.35f);
    takeEffects();
    result()->callbackMainMenu();
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"sound/03.ogg"});
    // The retry button is still on screen and can be found; what has to be missing is its sound
    // and its effect.
    ASSERT_TRUE(tapImage(kRetry));
    EXPECT_TRUE(takeEffects().empty()) << "a press after leaving was chosen does nothing";
    wait(0.5f);
    frames(1);
    EXPECT_NE(runningLayer<SubMenuScene>(), nullptr);
    EXPECT_EQ(control()->m_nowPlayGameKind, eNowPlay_SpiderMenu);
    EXPECT_EQ(m_game->m_calls, std::vector<std::string>{"releaseScene"});
}

// The count begins with the time row, so closing after three frames leaves moves uncounted. 150
// would have beaten the 999 of an unset record, and neither the file nor the control may show it.
TEST_F(ClassicResultTest, ClosingMidCountStopsTheCountAndSavesNothingMore)
{
    openGame(eNowPlay_SolitaireClassic);
    ResultLayer* layer = show(ResultLayer::createWithClassicMode(3, 200, 150));
    frames(3);
    // Keeps the popup alive after its removal, so that a count still scheduled would have an
    // object to run on and be noticed.
    engine::RefPtr<ResultLayer> kept(layer);
    layer->removeFromParent();
    // Throws away the sounds of the first three frames; any effect in the next five seconds would
    // come from the closed popup.
    takeEffects();
    wait(5);
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_FALSE(settingsValue("eSaveKind_ClassicBestMove_Solitaire").has_value());
    EXPECT_EQ(control()->m_solitaireBestMove, 999);
}

} // namespace
