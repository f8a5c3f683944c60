/*
 * Plays Freecell through a running scene and checks the grid, the pictures, the undo list and the
 * saved game. The usual path opens the game, settles it, swaps in a hand-built table, taps or
 * drags, settles again and reads grid() back. Cards are {suit, rank}: suits 0 and 3 are black, 1
 * and 2 red, rank 0 is the ace and 12 the king. Row 0 holds the free cells in columns 0 to 3 and
 * suit s's home cell in column 4 + s; columns start at row 1. The shared hGameControl holds the
 * saved game.
 */
#include <set>

#include "engine/TreeDump.h"
#include "menus/PauseLayer.h"
#include "results/ResultLayer.h"
#include "rules/FreecellRecords.h"
#include "stage/StageTimePannelLayer.h"
#include "test_freecell_fixture.h"

namespace {

using freecell_test::FreecellSolver;

// Every column's row 1 holds a card that takes nothing useful, so no column is empty.
FreecellTable fullColumns()
{
    // Row 1 runs from the black kings in columns 0 and 1 down to the black tens in columns 6 and
    // 7: column 5 gets {3, 12 - 5 / 2} = {3, 10}. Being all black, these cards never stack on each
    // other, and they accept only a red card of rank 8 to 11, so a low card added by a test finds
    // no unplanned place.
    FreecellTable table;
    for (int column = 0; column < 8; ++column) {
        table.at(column, 1) = {column % 2 == 0 ? 0 : 3, 12 - column / 2};
    }
    return table;
}

// The deal reveals cards by making their pictures visible, so this is the number dealt so far. The
// Freecell scene must be the running one, since the cast result is used directly.
int visibleCards()
{
    int count = 0;
    for (const auto& suit : dynamic_cast<FreeCellGameScene*>(runningGameScene())->m_pCardSprite) {
        for (const auto& sprite : suit) {
            count += sprite->isVisible() ? 1 : 0;
        }
    }
    return count;
}

TEST_F(FreecellSceneTest, AClassicDealLaysOneCardEveryFiftyMillisecondsAndIsSavedWhenDone)
{
    openFreecell();
    EXPECT_EQ(visibleCards(), 1);
    // Three frames at 60 a second are the 0.05 s between two cards; the 30 frames below are
    // another 0.5 s, so ten more cards: 2 + 10 = 12.
    frames(3);
    EXPECT_EQ(visibleCards(), 2) << "the next card 0.05 s later";
    frames(30);
    EXPECT_EQ(visibleCards(), 12);
    EXPECT_FALSE(game()->m_bSettled) << "the table is not settled while dealing";
    settle();
    EXPECT_TRUE(game()->m_bSettled);
    EXPECT_EQ(game()->m_gameOrder, eFreecellOrder_Playing);
    // 4 * 7 + 4 * 6 = 52, the whole deck, so nothing is left over for row 0.
    const int lengths[] = {7, 7, 7, 7, 6, 6, 6, 6};
    for (int column = 0; column < 8; ++column) {
        EXPECT_EQ(FreecellRules::columnLength(grid(), column), lengths[column]);
        EXPECT_FALSE(grid().at(column, 0).isCard());
    }
    EXPECT_EQ(pictureMismatch(), "");
    // The new deal replaces whatever was saved, with no undo entries.
    hGameControl* control = hGameControl::shareInstance();
    EXPECT_EQ(freecell::fromGrid(control->m_freecellCardPos), grid());
    EXPECT_TRUE(control->m_pFreecellUndo.empty());
    EXPECT_TRUE(engine::Files::exists(path("SaveKind_NowClassicMode_Freecell.plist")));
}

TEST_F(FreecellSceneTest, AStageDealsItsShapeWithItsHomeCardsAtHome)
{
    launch();
    hGameControl* control = hGameControl::shareInstance();
    // The first eight numbers are column lengths, the next four the top home rank of suits 0 to 3
    // with -1 for an empty home, and the last three the stage times. Ranks count from 0, so 4
    // means five cards at home and 12 means thirteen: 34 dealt + 5 + 13 = 52. The row has to be in
    // place before stage 0 opens.
    control->m_pStageList_Freecell[0] = {5, 5, 5, 5, 5, 5, 4, 0, 4, -1, 12, -1, 200, 80, 40};
    openFreecell(eNowPlay_FreecellStage, true, 0);
    settle();
    EXPECT_EQ(grid().at(4, 0), (FreecellCard{0, 4}));
    EXPECT_EQ(grid().at(6, 0), (FreecellCard{2, 12}));
    const int lengths[] = {5, 5, 5, 5, 5, 5, 4, 0};
    for (int column = 0; column < 8; ++column) {
        EXPECT_EQ(FreecellRules::columnLength(grid(), column), lengths[column]);
    }
    EXPECT_EQ(pictureMismatch(), "") << "the cards under the home tops lie in their home cells";
    EXPECT_EQ(game()->m_stageTimes, (std::array<int, 3>{200, 80, 40}));
    EXPECT_NE(game()->getChildByTag(GameUI::kTagStageTimePannel), nullptr);
    EXPECT_FALSE(engine::Files::exists(path("SaveKind_NowClassicMode_Freecell.plist"))) << "stages are not saved";
}

TEST_F(FreecellSceneTest, TappingTheLastCardTriesTheColumnsToItsRightThenWrapsThenAFreeCell)
{
    openFreecell();
    settle();
    FreecellTable table = fullColumns();
    table.at(2, 2) = {1, 4}; // red 5 in column 2
    table.at(0, 1) = {0, 5}; // black 6 in column 0
    table.at(6, 1) = {3, 5}; // and in column 6
    showTable(table);
    // The search begins one column to the right of the tapped card. From 2 it passes 3, 4 and 5
    // and stops at 6, though column 0 holds an equally good black 6.
    tapCard(2, 2);
    settle();
    EXPECT_EQ(grid().at(6, 2), (FreecellCard{1, 4})) << "columns 3 to 7 come before column 0";
    tapCard(6, 2);
    settle();
    EXPECT_EQ(grid().at(0, 2), (FreecellCard{1, 4})) << "from column 6 the search wraps to 0";
    tapCard(0, 2);
    settle();
    EXPECT_EQ(grid().at(6, 2), (FreecellCard{1, 4}));

    // No column takes the black 6 of column 0: it goes to the first free cell.
    tapCard(0, 1);
    settle();
    EXPECT_EQ(grid().at(0, 0), (FreecellCard{0, 5})) << "the black 6 went to free cell 0";
    EXPECT_EQ(game()->m_pUndoList.size(), 4u);
    // The hand-built table lacks most of the deck, so only a report naming the moved card counts
    // here, not the whole text.
    EXPECT_EQ(pictureMismatch().find("card 1,4"), std::string::npos);
}

TEST_F(FreecellSceneTest, DraggingALongRunWorksWithinTheLimitAndTheEmptyColumnLimitShowsWarningTwo)
{
    openFreecell();
    settle();
    // One free cell and one empty column (7): four cards may go onto a card, two into the column.
    FreecellTable table = fullColumns();
    table.at(7, 1) = {};
    for (int index = 0; index < 4; ++index) {
        // Builds red queen, black jack, red ten, black nine on the black king of column 0: ranks
        // 11, 10, 9, 8. Column 1 starts with the other black king, so the same run fits there.
        table.at(0, 2 + index) = {index % 2 == 0 ? 1 : 3, 11 - index};
    }
    // Leaves only free cell 0 open. That allows (1 + 1) * 2 = 4 cards onto a card; when the empty
    // column is itself the target it no longer doubles the count, so 1 + 1 = 2 may go there and
    // the run of four is refused.
    for (int cell = 1; cell < 4; ++cell) {
        table.at(cell, 0) = {2, cell};
    }
    showTable(table);
    const FreecellTable before = grid();

    dragCard(0, 2, 7, 1);
    frames(2);
    EXPECT_EQ(warningText(), "FreeCell or blank lines are more required.");
    settle();
    EXPECT_EQ(grid(), before) << "the run flew back";
    EXPECT_TRUE(game()->m_pUndoList.empty());
    EXPECT_TRUE(game()->m_bSettled);

    wait(2.0f);
    dragCard(0, 2, 1, 1);
    settle();
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(grid().at(1, 2 + index), (FreecellCard{index % 2 == 0 ? 1 : 3, 11 - index}));
    }
    EXPECT_EQ(game()->m_pUndoList.size(), 1u);
    EXPECT_EQ(game()->m_nMove, 1);
}

TEST_F(FreecellSceneTest, ADropThatFitsNowhereSaysSoAndTheCardsFlyBack)
{
    openFreecell();
    settle();
    FreecellTable table = fullColumns();
    table.at(3, 2) = {1, 4};
    showTable(table);
    const FreecellTable before = grid();
    const engine::Vec2 from = grabPoint(3, 2);
    // A red 5 needs a black 6 and the columns offer only kings to tens, so none can take it. A
    // free cell could, which is why the drag must not end on one.
    drag(from, from + engine::Vec2(0, -150), 12);
    frames(2);
    EXPECT_EQ(warningText(), "That can not be moved.");
    settle();
    EXPECT_EQ(grid(), before);
    EXPECT_EQ(pictureMismatch().find("card 1,4 "), std::string::npos);
    EXPECT_EQ(game()->m_pSelectCards.size(), 0u);
}

TEST_F(FreecellSceneTest, HomeCardsAndCardsOverAnOutOfOrderRunCannotBePickedUp)
{
    openFreecell();
    settle();
    FreecellTable table = fullColumns();
    // A run must alternate colours down to the column's last card. {1, 7} is one rank below {1,
    // 8}, but red lies on red, so the card in row 2 cannot be lifted.
    table.at(2, 2) = {1, 8};
    table.at(2, 3) = {1, 7}; // same colour: column 2 from row 2 is no run
    table.at(4, 0) = {0, 0};
    showTable(table);
    const FreecellTable before = grid();
    tapCard(2, 2);
    settle();
    EXPECT_EQ(grid(), before);
    EXPECT_EQ(warningText(), "") << "nothing was picked up, so nothing failed";
    dragCard(4, 0, 5, 2);
    settle();
    EXPECT_EQ(grid(), before);
    EXPECT_FALSE(game()->m_bTouchBusy);
}

TEST_F(FreecellSceneTest, ATouchBeforeTheTableHasSettledMovesNothingAndLeavesNothingPickedUp)
{
    openFreecell();
    settle();
    FreecellTable table = fullColumns();
    // The red 5 has a legal place on the black 6 of column 6, so the tap and the drag would both
    // move it on a settled table. An unchanged grid therefore shows that m_bSettled stopped them.
    table.at(2, 2) = {1, 4};
    table.at(6, 1) = {3, 5};
    showTable(table);
    const FreecellTable before = grid();
    // Between two automatic home moves no picture moves, but the table has not settled.
    game()->m_bSettled = false;
    tapCard(2, 2);
    frames(1);
    dragCard(2, 2, 6, 1);
    frames(1);
    EXPECT_EQ(grid(), before);
    EXPECT_TRUE(game()->m_pSelectCards.empty());
    EXPECT_FALSE(game()->m_bTouchBusy);
    EXPECT_TRUE(game()->isButtonPressBlocked());
    game()->m_bSettled = true;
    EXPECT_FALSE(game()->isButtonPressBlocked()) << "nothing picked up is left to block the buttons";
}

TEST_F(FreecellSceneTest, AnAceGoesHomeAfterTheNextMoveFollowedByItsTwoAndThree)
{
    openFreecell();
    settle();
    FreecellTable table = fullColumns();
    table.at(3, 1) = {1, 5}; // red 6
    table.at(5, 2) = {2, 2}; // red 3 of suit 2
    table.at(5, 3) = {2, 1}; // red 2
    table.at(5, 4) = {2, 0}; // red ace at the end
    table.at(0, 2) = {0, 3}; // a black 4 that waits
    table.at(2, 2) = {3, 4}; // black 5 to move onto the red 6
    showTable(table);
    EXPECT_EQ(grid().at(5, 4), (FreecellCard{2, 0})) << "nothing goes home by itself before a move";
    // This move starts the chain. Column 5 ends in three, two, ace, so each card that goes home
    // uncovers the next one, which by then fits on suit 2's home cell.
    dragCard(2, 2, 3, 1);
    // 0.15 s falls before the ace's 0.21 s delay. The next wait makes 0.25 s, when the ace is home
    // but the two has not followed.
    wait(0.15f);
    EXPECT_FALSE(grid().at(6, 0).isCard()) << "the ace waits 0.21 s";
    wait(0.1f);
    EXPECT_EQ(grid().homeRank(2), 0);
    settle();
    EXPECT_EQ(grid().homeRank(2), 2) << "the two and the three followed";
    EXPECT_EQ(grid().at(0, 2), (FreecellCard{0, 3})) << "a four stays while a home cell is empty";
    EXPECT_EQ(game()->m_pUndoList.size(), 4u) << "each home move is its own entry";
    EXPECT_EQ(pictureMismatch().find("card 2,"), std::string::npos);

    // One undo takes back only the last home move; the player's move needs its own.
    ASSERT_TRUE(tapImage("game/game_btn_undo.webp"));
    settle();
    EXPECT_EQ(grid().homeRank(2), 1);
    EXPECT_EQ(grid().at(5, 2), (FreecellCard{2, 2}));
    EXPECT_EQ(game()->m_nBack, 1);
    // The undo counts as a move as well: four moves and one undo make 5, while m_nBack counts the
    // undo alone.
    EXPECT_EQ(game()->m_nMove, 3 + 2);
    ASSERT_TRUE(tapImage("game/game_btn_undo.webp"));
    settle();
    ASSERT_TRUE(tapImage("game/game_btn_undo.webp"));
    settle();
    EXPECT_FALSE(grid().at(6, 0).isCard()) << "undo of the ace's move empties the home cell";
    EXPECT_EQ(grid().at(5, 4), (FreecellCard{2, 0}));
    ASSERT_TRUE(tapImage("game/game_btn_undo.webp"));
    settle();
    EXPECT_EQ(grid().at(2, 2), (FreecellCard{3, 4}));
    EXPECT_EQ(grid().at(5, 4), (FreecellCard{2, 0})) << "undo never sends a card home";
}

TEST_F(FreecellSceneTest, HintsPlayInTurnAndNothingToHintSaysSo)
{
    openFreecell();
    settle();
    FreecellTable table = fullColumns();
    const FreecellCard blackTwosAndThrees[] = {{0, 1}, {0, 2}, {3, 1}, {3, 2}};
    // Four low black cards fill the free cells. None fits on the black columns, none can go home
    // before its ace, and no cell or column is open, so no move is left to hint.
    for (int cell = 0; cell < 4; ++cell) {
        table.at(cell, 0) = blackTwosAndThrees[cell];
    }
    showTable(table);
    ASSERT_TRUE(tapImage("game/game_btn_hint.webp"));
    frames(1);
    EXPECT_EQ(warningText(), "Not any more hints ");

    wait(2.0f);
    // The red 5 can go on the black 6 of column 4 or of column 5, which makes the two hints;
    // neither black 6 finds a red 7.
    table.at(3, 2) = {1, 4};
    table.at(4, 2) = {0, 5};
    table.at(5, 2) = {3, 5};
    showTable(table);
    ASSERT_TRUE(tapImage("game/game_btn_hint.webp"));
    frames(1);
    EXPECT_EQ(game()->m_pHintList.size(), 1u) << "the first of two hints plays, the second waits";
    const engine::Node* ghost = nullptr;
    for (const auto& child : game()->getChildren()) {
        if (child->getTag() == FreeCellGameScene::kTagHintPicture && child->imageName() == "card/card_1_4.webp") {
            ghost = child.get();
        }
    }
    ASSERT_NE(ghost, nullptr);
    // By now the picture has reached row 3 of column 4, the first open row there, because the
    // black 6 lies in row 2.
    wait(1.05f);
    EXPECT_NEAR(ghost->getPositionX(), cellPoint(4, 3).x, 0.5f);
    EXPECT_NEAR(ghost->getPositionY(), cellPoint(4, 3).y, 0.5f);
    wait(0.5f);
    EXPECT_TRUE(game()->m_pHintList.empty()) << "the second hint is playing";
    // A touch clears what is left.
    tapCard(0, 1);
    frames(1);
    EXPECT_FALSE(hasChild(FreeCellGameScene::kTagHintPicture));
}

TEST_F(FreecellSceneTest, TheLineUpItemSortsTheTouchedColumnAndUndoPutsItBack)
{
    openFreecell();
    settle();
    hGameControl* control = hGameControl::shareInstance();
    // Kept for comparison: using the item lowers the count by one, and undoing the sort further
    // down does not give it back.
    const int items = control->m_itemNum;
    const FreecellTable dealt = grid();
    ASSERT_TRUE(tapImage("game/game_btn_item.webp"));
    frames(1);
    ASSERT_TRUE(hasChild(FreeCellGameScene::kTagItemLayer));
    EXPECT_EQ(visibleCount("game/game_img_lineup.webp"), 8u);
    tapCard(5, 6);
    settle();
    EXPECT_FALSE(hasChild(FreeCellGameScene::kTagItemLayer));
    EXPECT_EQ(control->m_itemNum, items - 1);
    // The last pair compared is rows 5 and 6. Equal ranks pass, since two suits can bring the same
    // rank into one column.
    for (int row = 1; row < 6; ++row) {
        EXPECT_GE(grid().at(5, row).rank, grid().at(5, row + 1).rank) << "row " << row;
    }
    EXPECT_EQ(pictureMismatch(), "");
    ASSERT_FALSE(game()->m_pUndoList.empty());
    // The sort may leave more than one entry, so undo is pressed until the list is empty.
    while (!game()->m_pUndoList.empty()) {
        ASSERT_TRUE(tapImage("game/game_btn_undo.webp"));
        settle();
    }
    EXPECT_EQ(grid(), dealt);

    // A touch on no card withdraws the offer and keeps the item.
    ASSERT_TRUE(tapImage("game/game_btn_item.webp"));
    frames(1);
    tap(240, 150);
    frames(1);
    EXPECT_FALSE(hasChild(FreeCellGameScene::kTagItemLayer));
    EXPECT_EQ(control->m_itemNum, items - 1);
}

TEST_F(FreecellSceneTest, TheLastKingHomeEmptiesTheSaveAndOpensTheClassicResult)
{
    openFreecell();
    settle();
    // Suits 0 to 2 are complete at rank 12, suit 3 stops at its queen, and the missing king {3,
    // 12} lies in column 2. Its home is column 4 + 3 = 7, so one drag wins.
    FreecellTable table;
    for (int suit = 0; suit < 4; ++suit) {
        table.at(4 + suit, 0) = {suit, suit == 3 ? 11 : 12};
    }
    table.at(2, 1) = {3, 12};
    showTable(table);
    m_calls->takeCalls();
    dragCard(2, 1, 7, 0);
    settle();
    wait(0.5f);
    EXPECT_TRUE(FreecellRules::isWon(grid()));
    ASSERT_TRUE(hasChild(GameUI::kTagResultPopup));
    EXPECT_NE(dynamic_cast<ResultLayer*>(game()->getChildByTag(GameUI::kTagResultPopup)), nullptr);
    EXPECT_EQ(game()->getChildByTag(GameUI::kTagResultPopup)->getLocalZOrder(), FreeCellGameScene::kZResult);
    EXPECT_EQ(game()->m_gameOrder, eFreecellOrder_Result);
    EXPECT_FALSE(game()->m_bViewEnabled);
    EXPECT_TRUE(isFreecellNothingSaved(hGameControl::shareInstance()->m_freecellCardPos));
}

TEST_F(FreecellSceneTest, TheClockSavesTheClassicGameAtFiveFifteenAndTwentyFiveSeconds)
{
    openFreecell();
    settle();
    hGameControl* control = hGameControl::shareInstance();
    EXPECT_EQ(control->m_savedTime_Freecell, 0) << "the deal is saved as it ends";
    std::vector<int> saves;
    int lastSaved = control->m_savedTime_Freecell;
    // 27 * 60 frames are 27 s, looked at one frame at a time so that no change is skipped. Only a
    // changed value is recorded; a repeated save within the same second would not show.
    for (int frame = 0; frame < 27 * 60; ++frame) {
        frames(1);
        if (control->m_savedTime_Freecell != lastSaved) {
            lastSaved = control->m_savedTime_Freecell;
            saves.push_back(lastSaved);
        }
    }
    EXPECT_EQ(saves, (std::vector<int>{5, 15, 25}));
    EXPECT_EQ(game()->m_nTime, 27);
}

TEST_F(FreecellSceneTest, ARetryWhileANewDealIsStillComingInShowsEveryCardAtItsCell)
{
    openFreecell();
    settle();
    // A new game from the pause popup, then, with the cards still arriving, retry.
    game()->CardReset();
    // 20 frames are a third of a second, while a full deal takes about 52 * 0.05 = 2.6 s. The
    // assertion below makes sure that the retry really interrupts the deal, without which the test
    // would prove nothing.
    frames(20);
    ASSERT_FALSE(game()->isAtRest());
    game()->RetryGame();
    settle();
    EXPECT_EQ(pictureMismatch(), "");
    EXPECT_TRUE(game()->m_bSettled);
    EXPECT_EQ(game()->m_gameOrder, eFreecellOrder_Playing);
}

TEST_F(FreecellSceneTest, WinningAStageKeepsTheClassicGameSavedForLater)
{
    openFreecell();
    settle();
    const auto solution = FreecellSolver::solve(grid());
    ASSERT_TRUE(solution);
    play((*solution)[0]);
    const FreecellGrid saved = hGameControl::shareInstance()->m_freecellCardPos;
    ASSERT_FALSE(isFreecellNothingSaved(saved));

    openFreecell(eNowPlay_FreecellStage, true, 0);
    settle();
    FreecellTable table;
    for (int suit = 0; suit < 4; ++suit) {
        table.at(4 + suit, 0) = {suit, suit == 1 ? 11 : 12};
    }
    table.at(0, 1) = {1, 12};
    showTable(table);
    dragCard(0, 1, 5, 0);
    settle();
    wait(0.5f);
    ASSERT_TRUE(hasChild(GameUI::kTagResultPopup));
    EXPECT_EQ(hGameControl::shareInstance()->m_freecellCardPos, saved);
    // The instance is fetched anew after the restart, so the comparison covers what was stored and
    // not just what was in memory.
    restartProcess();
    EXPECT_EQ(hGameControl::shareInstance()->m_freecellCardPos, saved);
}

TEST_F(FreecellSceneTest, NextStageFromTheResultDealsTheNextShapeWithItsClock)
{
    openFreecell(eNowPlay_FreecellStage, false, 0);
    settle();
    FreecellTable table;
    for (int suit = 0; suit < 4; ++suit) {
        table.at(4 + suit, 0) = {suit, suit == 2 ? 11 : 12};
    }
    table.at(3, 1) = {2, 12};
    showTable(table);
    dragCard(3, 1, 6, 0);
    settle();
    wait(4.0f);
    ASSERT_TRUE(hasChild(GameUI::kTagResultPopup));
    ASSERT_TRUE(tapImage("result/result_btn_next.webp"));
    frames(1);
    EXPECT_FALSE(hasChild(GameUI::kTagResultPopup));
    settle();
    hGameControl* control = hGameControl::shareInstance();
    EXPECT_EQ(control->m_stageIndex, 1);
    // This row has the same layout as that of stage 0: column lengths at 0 to 7, then the limit,
    // three-star and two-star times at 12, 13 and 14.
    const std::vector<int> row = control->m_pStageList_Freecell[1];
    EXPECT_EQ(game()->m_stageTimes, (std::array<int, 3>{row[12], row[13], row[14]}));
    auto* panel = dynamic_cast<StageTimePannelLayer*>(game()->getChildByTag(GameUI::kTagStageTimePannel));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->limitTime, row[12]);
    EXPECT_EQ(panel->threeStarTime, row[13]);
    EXPECT_EQ(panel->twoStarTime, row[14]);
    for (int column = 0; column < 8; ++column) {
        EXPECT_EQ(FreecellRules::columnLength(grid(), column), row[static_cast<std::size_t>(column)]);
    }
    EXPECT_EQ(game()->m_gameOrder, eFreecellOrder_Playing);
    EXPECT_EQ(game()->m_nMove, 0);
    EXPECT_EQ(pictureMismatch(), "");
}

TEST_F(FreecellSceneTest, EveryPauseOfTheTableStandsAtSixHundred)
{
    openFreecell();
    settle();
    ASSERT_TRUE(tapImage("game/game_btn_pause.webp"));
    frames(1);
    engine::Node* pause = game()->getChildByTag(GameUI::kTagPausePopup);
    ASSERT_NE(dynamic_cast<PauseLayer*>(pause), nullptr);
    EXPECT_EQ(pause->getLocalZOrder(), FreeCellGameScene::kZOwnPause);
    EXPECT_EQ(game()->m_gameOrder, eFreecellOrder_Paused);
    keyBack();
    frames(1);
    EXPECT_FALSE(hasChild(GameUI::kTagPausePopup));
    EXPECT_EQ(game()->m_gameOrder, eFreecellOrder_Playing);

    // A trip to the background and back has to end in the same paused state as the button. The
    // earlier popup is already closed, so the one found below is new.
    AppDelegate::instance().applicationDidEnterBackground();
    AppDelegate::instance().applicationWillEnterForeground();
    wait(0.2f);
    pause = game()->getChildByTag(GameUI::kTagPausePopup);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getLocalZOrder(), FreeCellGameScene::kZOwnPause);
    EXPECT_EQ(game()->m_gameOrder, eFreecellOrder_Paused);
}

TEST_F(FreecellSceneTest, EveryMoveOfAClassicGameIsSavedAndTheBackgroundSavesTheClock)
{
    openFreecell();
    settle();
    const auto solution = FreecellSolver::solve(grid());
    ASSERT_TRUE(solution);
    for (std::size_t index = 0; index < 5; ++index) {
        play((*solution)[index]);
        hGameControl* control = hGameControl::shareInstance();
        EXPECT_EQ(freecell::fromGrid(control->m_freecellCardPos), grid()) << "move " << index;
        EXPECT_EQ(control->m_pFreecellUndo.size(), game()->m_pUndoList.size()) << "move " << index;
    }
    // No card moves in these 3 s, so the clock runs on past the last move's save, and entering the
    // background must store the current second.
    wait(3.0f);
    AppDelegate::instance().applicationDidEnterBackground();
    EXPECT_EQ(hGameControl::shareInstance()->m_savedTime_Freecell, game()->m_nTime);
    EXPECT_GT(game()->m_nTime, 2);
}

} // namespace
