// The result popup as the Klondike scene opens it: a saved classic game one card from the end,
// continued through the menus and won with the player's own taps.
#include "menus/ReviewLayer.h"
#include "menus/SubMenuScene.h"
#include "test_result_fixture.h"

namespace {

// Both tests write a save before winTheSavedGame() launches the game, because the submenu offers
// to continue it. The result layer is then reached through ordinary taps, so its move and undo
// counts come from the saved game plus whatever is played here.
class KlondikeResultTest : public ResultSceneTest {
protected:
    // Every card home but the king of suit 0, which lies face up alone in the first column.
    void saveGameOneCardFromTheEnd(int time, int move, int undo)
    {
        engine::PlistDictionary save;
        // Home cells are keyed by suit and number and hold the same pair as text: [2][5] becomes
        // "2,5". Only [0][12], the king left out, gets "-1,-1", the mark that empty cells carry.
        for (int suit = 0; suit < 4; ++suit) {
            for (int number = 0; number < 13; ++number) {
                const bool left = suit == 0 && number == 12;
                save["m_CHomeCell[" + std::to_string(suit) + "][" + std::to_string(number) + "]"]
                    = left ? std::string("-1,-1") : std::to_string(suit) + "," + std::to_string(number);
            }
        }
        // Blanks all 7 columns of 22 rows first, so the save names each field cell explicitly.
        for (int column = 0; column < 7; ++column) {
            for (int row = 0; row < 22; ++row) {
                save["m_CFieldCell[" + std::to_string(column) + "][" + std::to_string(row) + "]"]
                    = std::string("-1,-1");
            }
        }
        // Must follow the loop above, which would otherwise overwrite the king with "-1,-1". The
        // flip entry repeats the card for the same cell.
        save["m_CFieldCell[0][0]"] = std::string("0,12");
        save["FrontFlipInfo[0][0]"] = std::string("0,12");
        save["time"] = std::to_string(time);
        save["move"] = std::to_string(move);
        save["undo"] = std::to_string(undo);
        // A fatal assertion leaves only this helper, not the test that called it, and it compiles
        // here because the helper returns void.
        ASSERT_TRUE(engine::writePlistFile(path("SaveKind_NowClassicMode_Solitaire.plist"), save));
    }

    // Depth-first search that tests a node before its children and returns the first match.
    // Accepting null lets shownResult() be called while no scene is running.
    static ResultLayer* findResult(engine::Node* node)
    {
        if (node == nullptr) {
            return nullptr;
        }
        if (auto* layer = dynamic_cast<ResultLayer*>(node)) {
            return layer;
        }
        for (const auto& child : node->getChildren()) {
            if (ResultLayer* found = findResult(child.get())) {
                return found;
            }
        }
        return nullptr;
    }
    static ResultLayer* shownResult() { return findResult(engine::Director::instance().getRunningScene()); }

    // Main menu, Klondike, classic, continue the saved game, play its last card.
    ResultLayer* winTheSavedGame()
    {
        launch();
        wait(2.1f);
        // These checks are EXPECT because ASSERT cannot be used in a function that returns a
        // value. A missed tap is recorded and the steps go on; the caller then finds out from a
        // null result.
        EXPECT_TRUE(tapImage("menu/mainmenu_btn_solitaire.webp"));
        wait(0.5f);
        EXPECT_TRUE(tapImage("menu/submenu_btn_classic.webp"));
        wait(1.0f);
        // The "no" button is the one that continues the saved game.
        EXPECT_TRUE(tapImage("global/global_btn_smallno.webp")) << "the saved game is offered";
        wait(3.0f);
        EXPECT_TRUE(tapImage("card/card_0_12.webp"));
        // Polls for at most 40 ticks of 0.25 s, about 10 s, and stops as soon as the result
        // appears. A "yes" button that turns up meanwhile is tapped; if the result never comes,
        // null is returned.
        for (int tick = 0; tick < 40 && shownResult() == nullptr; ++tick) {
            if (visibleCount("global/global_btn_smallyes.webp") > 0) {
                tapImage("global/global_btn_smallyes.webp");
            }
            wait(0.25f);
        }
        return shownResult();
    }
};

TEST_F(KlondikeResultTest, AWonClassicGameEndsOnTheResultWithItsRecordsAndNewGameDealsAgain)
{
    saveGameOneCardFromTheEnd(143, 97, 2);
    {
        // The records are chosen around the save: 143 s is below 168 and 2 undos are below 4, but
        // 97 moves already exceed 91. They have to be on disk before the launch inside
        // winTheSavedGame().
        engine::PlistDictionary settings;
        settings["eSaveKind_Review"] = std::string("5");
        settings["eSaveKind_ClassicBestTime_Solitaire"] = std::string("168");
        settings["eSaveKind_ClassicBestMove_Solitaire"] = std::string("91");
        settings["eSaveKind_ClassicBestBack_Solitaire"] = std::string("4");
        ASSERT_TRUE(engine::writePlistFile(path("etcGameData.txt"), settings));
    }
    ResultLayer* result = winTheSavedGame();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getTag(), ResultLayer::kTag);
    // 97 saved moves plus the king's move home make 98.
    EXPECT_EQ(result->moveCount, 98) << "the last card was a move";
    EXPECT_EQ(result->backCount, 2);
    EXPECT_EQ(result->bestTime, 168);
    ASSERT_TRUE(waitForImage("result/result_btn_newgame.webp", 30));

    // Time and undos beat their records; the moves do not.
    EXPECT_EQ(control()->m_solitaireBestTime, result->playTime);
    // The clock runs on from the saved 143 s, so the exact time is not fixed. The taps and waits
    // have 25 s to spare before the record would stand.
    EXPECT_LT(result->playTime, 168);
    EXPECT_EQ(settingsValue("eSaveKind_ClassicBestTime_Solitaire"), std::to_string(result->playTime));
    EXPECT_EQ(settingsValue("eSaveKind_ClassicBestMove_Solitaire"), "91");
    EXPECT_EQ(settingsValue("eSaveKind_ClassicBestBack_Solitaire"), "2");
    // One badge for the time and one for the undos; 98 moves against a best of 91 earn none.
    EXPECT_EQ(visibleCount("result/result_img_new.webp"), 2u);

    wait(0.4f);
    ASSERT_TRUE(tapImage("result/result_btn_newgame.webp"));
    frames(2);
    EXPECT_EQ(shownResult(), nullptr);
    EXPECT_EQ(control()->m_nowPlayGameKind, eNowPlay_SolitaireClassic);
    wait(3.0f);
    EXPECT_GT(visibleCount("card/card.webp"), 10u) << "a new deal lies on the table";
}

TEST_F(KlondikeResultTest, BackKeyOnTheResultClosesTheReviewFirstThenLeavesForTheMenu)
{
    // Unlike the test above, no review state is written to the settings, and the review popup
    // appears.
    saveGameOneCardFromTheEnd(60, 40, 0);
    ResultLayer* result = winTheSavedGame();
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(waitForImage("result/result_btn_newgame.webp", 30));
    ASSERT_NE(dynamic_cast<ReviewLayer*>(result->getChildByTag(ResultLayer::kTagReviewPopup)), nullptr)
        << "the first result asks for a review";

    // The first back key may remove only the popup; the same result layer has to remain on screen.
    keyBack();
    frames(1);
    EXPECT_EQ(result->getChildByTag(ResultLayer::kTagReviewPopup), nullptr);
    EXPECT_EQ(shownResult(), result);

    // With no popup left, the key leaves the game. The wait covers the delay before the scene is
    // replaced.
    keyBack();
    wait(0.6f);
    frames(1);
    EXPECT_NE(runningLayer<SubMenuScene>(), nullptr);
    EXPECT_EQ(control()->m_nowPlayGameKind, eNowPlay_SolitaireMenu);
}

} // namespace
