/*
 * Checks how a Klondike table is dealt, spaced, animated, saved and paused. A test opens the
 * screen through the fixture, lets the cards come to rest with settle, then compares the scene's
 * table with its pictures, the save files and the state held by hGameControl. The check placed
 * before the first settle looks at a deal still in progress. Tests that need a seed or a stage
 * list launch first and then open the game with the launched flag set, so the opening does not
 * launch again.
 */
#include <filesystem>

#include "test_solitaire_fixture.h"

namespace {

using SolitaireDealTest = SolitaireSceneTest;

TEST_F(SolitaireDealTest, ClassicNewGameDealsTheStandardLayoutAndStartsPlay)
{
    openKlondike();
    EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Ready) << "no play while the cards fly in";
    settle();
    ASSERT_EQ(game()->m_gameOrder, eSolitaireOrder_Playing);
    for (int column = 0; column < 7; ++column) {
        ASSERT_EQ(columnCount(column), column + 1);
        for (int row = 0; row <= column; ++row) {
            // The last card of a column is the one face up: in column 3, rows 0 to 2 are down and
            // row 3 is up.
            EXPECT_EQ(game()->imgOf(table().m_CFieldCell[column][row].get())->m_bFlip, row == column)
                << column << "," << row;
        }
        EXPECT_EQ(table().m_nFieldGap[static_cast<std::size_t>(column)], 32) << "spacing after the deal";
    }
    // The columns take 1 + 2 + ... + 7 = 28 cards, which leaves 52 - 28 = 24 for the stock.
    EXPECT_EQ(table().m_aDisDeck.size(), 24u);
    EXPECT_EQ(table().m_nDisDeckCount, 24);
    EXPECT_TRUE(table().m_aEnDeck.empty());
    EXPECT_EQ(SolitaireRules::cardsNotHome(table()), 52);
    EXPECT_EQ(tableMismatch(), "");
    EXPECT_EQ(differsFromDeal(), "") << "the retry copy is the dealt table";
    EXPECT_TRUE(std::filesystem::exists(path("SaveKind_RetryClassicMode_Solitaire.plist")));
    EXPECT_TRUE(hGameControl::shareInstance()->isPosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire))
        << "a classic game is saved as it starts";
}

TEST_F(SolitaireDealTest, TheSharedGeneratorReplaysADeal)
{
    // Each round starts from nothing: the scene is destroyed and the save folder emptied, so a
    // game saved by the previous round cannot be picked up in place of a new deal.
    const auto dealWithSeed = [this](unsigned seed) {
        SolitaireGameScene::destroyInstance();
        resetServices();
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        launch();
        // Seeded after launch and before the deal, so whatever launch draws from the shared
        // generator cannot shift the cards.
        engine::seedSharedRandom(seed);
        openKlondike(eNowPlay_SolitaireClassic, true);
        settle();
        return game()->dumpGame();
    };
    const auto first = dealWithSeed(7);
    EXPECT_EQ(dealWithSeed(7)["field"], first["field"]);
    EXPECT_EQ(dealWithSeed(7)["stock"], first["stock"]);
    EXPECT_NE(dealWithSeed(8)["stock"], first["stock"]);
}

TEST_F(SolitaireDealTest, RaceDealWaitsForTheStartAndSortsTheLastColumn)
{
    openKlondike(eNowPlay_SolitaireMulti);
    settle();
    EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Ready);
    EXPECT_EQ(columnCount(6), 7);
    // Numbers may repeat but must not rise down the column. The last pair compared is rows 5 and
    // 6.
    for (int row = 0; row + 1 < 7; ++row) {
        EXPECT_GE(table().m_CFieldCell[6][row]->m_number, table().m_CFieldCell[6][row + 1]->m_number) << row;
    }
    // Nothing is dealt yet: every picture waits at the deal origin.
    EXPECT_EQ(game()->imgOf(table().m_CFieldCell[0][0].get())->m_nCardPos, -1);
}

TEST_F(SolitaireDealTest, StageHomeCountsGoHomeBeforeTheColumnsAreDealt)
{
    launch();
    hGameControl* control = hGameControl::shareInstance();
    // The first four numbers are the home counts, the next seven the column counts and the last
    // three the stage times. Here pile 0 starts with 3 cards and the columns take 28, so 52 - 3 -
    // 28 = 21 stay in the stock.
    control->m_pStageList_Solitaire = {{3, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 100, 150, 300}};
    control->m_stageIndex = 0;
    openKlondike(eNowPlay_SolitaireStage, true);
    settle();
    for (int level = 0; level < 3; ++level) {
        EXPECT_TRUE(table().m_CHomeCell[0][level]->isCardInfo()) << level;
    }
    EXPECT_FALSE(table().m_CHomeCell[0][3]->isCardInfo());
    EXPECT_EQ(table().m_aDisDeck.size(), 52u - 3u - 28u);
    EXPECT_EQ(game()->m_stageTimes, (std::array<int, 3>{100, 150, 300}));
    EXPECT_EQ(tableMismatch(), "");
}

TEST_F(SolitaireDealTest, ColumnsRespaceAsTheyGrow)
{
    openKlondike();
    settle();
    // Stack cards straight into column 0 and let the re-layout find the bands.
    const struct {
        int count;
        int gap;
    } steps[] = {{12, 32}, {13, 30}, {16, 26}, {19, 22}, {12, 32}};
    // Column 0 starts with one card, so the growing steps borrow 11, 1, 3 and 3 cards, 18 of the
    // 24 in the stock. The last step shrinks the column again to show that the spacing widens back
    // to 32.
    for (const auto& step : steps) {
        auto& column = table().m_CFieldCell[0];
        for (int row = 0; row < 22; ++row) {
            if (row >= step.count) {
                column[row]->setCardInfoZero();
            } else if (!column[row]->isCardInfo()) {
                // Borrowed from the stock so the deck stays whole.
                column[row]->setInfo(table().m_aDisDeck.back().get());
                table().m_aDisDeck.pop_back();
            }
        }
        game()->setFieldPosY(0);
        EXPECT_EQ(table().m_nFieldGap[0], step.gap) << step.count << " cards";
        // Row 1 lies one gap below row 0, whose y is 528: with 12 cards it is at 496, with 19
        // cards at 506.
        EXPECT_FLOAT_EQ(cellPoint(0, 1).y, 528.0f - static_cast<float>(step.gap)) << step.count << " cards";
    }
}

TEST_F(SolitaireDealTest, CardMoveWaitsForAMovingPictureAndDeckMoveInterruptsIt)
{
    openKlondike();
    settle();
    const CardInfo_Solitaire* card = table().m_aDisDeck.front().get();
    ImgInfo_Solitaire* img = game()->imgOf(card);
    // No frame runs between this call and the next two, so both find the picture still on its way.
    game()->cardMove(card, SolitaireGameScene::kWasteSlot, true, 1.0f, false);
    ASSERT_TRUE(img->isMoving());
    game()->cardMove(card, SolitaireGameScene::kWasteSlot + 1, true, 0, false);
    EXPECT_EQ(img->m_nMovePos, SolitaireGameScene::kWasteSlot) << "a second cardMove is refused";
    game()->cardDeckMove(card, SolitaireGameScene::kStockPos, false, 0, 0, false);
    EXPECT_EQ(img->m_nMovePos, SolitaireGameScene::kStockPos) << "cardDeckMove takes over";
    wait(0.5f);
    EXPECT_EQ(img->m_nCardPos, SolitaireGameScene::kStockPos);
    EXPECT_FALSE(img->m_bFlip);
}

TEST_F(SolitaireDealTest, TheGameInProgressIsSavedAtFiveSecondsPastEachTen)
{
    openKlondike();
    settle();
    const engine::Vec2 stock = stockPoint();
    tap(stock.x, stock.y);
    settle();
    hGameControl* control = hGameControl::shareInstance();
    // The save made as play started holds time 0 and the table before the tap.
    const struct {
        int second;
        int savedTime;
        std::size_t waste;
    } moments[] = {{4, 0, 0}, {5, 5, 1}, {14, 5, 1}, {15, 15, 1}};
    for (const auto& moment : moments) {
        // Stepping one frame at a time stops at the first frame of the wanted second, before a
        // later save could blur the result.
        while (game()->m_nTime < moment.second) {
            frames(1);
        }
        // Reads back what was last saved, not the live table. At second 14 it still gives time 5,
        // and at 15 it gives 15.
        control->loadPosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire);
        EXPECT_EQ(control->m_savedTime_Solitaire, moment.savedTime) << moment.second;
        EXPECT_EQ(control->m_pNowClassic_Solitaire->m_aEnDeck.size(), moment.waste) << moment.second;
    }
    ASSERT_TRUE(control->loadUndoInfo_Solitaire().has_value());
    EXPECT_EQ(control->loadUndoInfo_Solitaire()->size(), 1u) << "the undo file goes with the table";
}

TEST_F(SolitaireDealTest, PausingTwiceOpensOnePopup)
{
    openKlondike();
    settle();
    game()->setGameOnStop();
    // The second call comes before a frame has run, and the third one below comes when the game is
    // already paused.
    game()->setGameOnStop();
    wait(0.2f);
    ASSERT_EQ(game()->m_gameOrder, eSolitaireOrder_Paused);
    game()->setGameOnStop();
    wait(0.2f);
    int popups = 0;
    for (const auto& child : game()->getChildren()) {
        popups += child->getTag() == GameUI::kTagPausePopup ? 1 : 0;
    }
    EXPECT_EQ(popups, 1);
}

} // namespace
