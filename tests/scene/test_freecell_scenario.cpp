/*
 * Plays whole FreeCell games through the screen and checks what they leave behind: records, stars,
 * unlocked stages and the saved game. A solver plans from the grid on screen, and its moves are
 * then carried out as taps and drags, with the grid compared along the way. The order matters: the
 * shared generator is seeded before the game opens, so that the deal repeats, and the table
 * settles before its grid is read for planning. Some tests then restart the process or reopen the
 * screen to see what was really stored.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "rules/FreecellRecords.h"
#include "stage/StageCardLayer.h"
#include "stage/StageSelectScene.h"
#include "test_freecell_fixture.h"

namespace {

using freecell_test::FreecellSolver;
using freecell_test::SolverMove;

class FreecellScenarioTest : public FreecellSceneTest {
protected:
    // Plays the solver's answer from the table on screen, each move as a tap when a tap would
    // make it, otherwise as a drag; after each one the grid must be where the solver expects.
    bool playToTheEnd()
    {
        // Follows the solver's plan independently of the screen, while the copies in the loop are
        // taken afresh from the live grid.
        FreecellTable expected = grid();
        const auto solution = FreecellSolver::solve(expected);
        EXPECT_TRUE(solution) << "no solution found";
        if (!solution) {
            return false;
        }
        int taps = 0;
        for (std::size_t index = 0; index < solution->size(); ++index) {
            const SolverMove& move = (*solution)[index];
            // The tap is tried on copies of the grid and of the last-moved record, so working out
            // where it would lead leaves the running game as it is.
            FreecellTable byTap = grid();
            FreecellRecord lastMoved = game()->m_pLastMoved;
            const auto tapped = FreecellRules::tapMove(
                byTap, FreecellRules::pickUp(byTap, move.from.column, move.from.row), lastMoved);
            FreecellTable bySolver = grid();
            FreecellSolver::apply(bySolver, move);
            // Applying a solver move includes the automatic home moves that follow it, so the
            // tapped copy needs them as well before the two can be compared.
            FreecellSolver::settleHome(byTap);
            // A tap lets the game choose the target. When that is not the solver's target, the
            // move has to be a drag, which names its cell.
            if (tapped && byTap == bySolver) {
                tapCard(move.from.column, move.from.row);
                settle();
                ++taps;
            } else {
                play(move);
            }
            FreecellSolver::apply(expected, move);
            // Stops at the first difference, because the remaining moves were planned for another
            // table.
            if (grid() != expected) {
                ADD_FAILURE() << "move " << index << " left another table";
                return false;
            }
            EXPECT_EQ(picturesDisagree(), "") << "after move " << index;
        }
        // Without this a run made of drags alone would pass and the tap path would go untested.
        EXPECT_GT(taps, 0) << "some moves were taps";
        wait(1.0f);
        return hasChild(GameUI::kTagResultPopup);
    }

    static std::string readFile(const std::string& name)
    {
        // A file that cannot be opened gives an empty string, in which the search for a number
        // finds nothing.
        std::ifstream in(name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static StageSelectScene* stageSelect()
    {
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        // Gives null when there is no scene, when it is empty, or when its first child is
        // something else, so a test can assert that the stage list is really showing.
        return scene && scene->getChildrenCount() ? dynamic_cast<StageSelectScene*>(scene->getChildren().front().get())
                                                  : nullptr;
    }
    static StageCardLayer* cardOf(int stageNumber)
    {
        // A table cell holds four stages: stages 1 to 4 are in cell 0, and stage 5 gives (5 - 1) /
        // 4 = 1. The stage list must be on screen, and the result is null when the table has no
        // such cell at the moment.
        engine::TableViewCell* cell = stageSelect()->tableView->cellAtIndex((stageNumber - 1) / 4);
        if (cell == nullptr) {
            return nullptr;
        }
        for (const auto& child : cell->getChildren()) {
            if (auto* card = dynamic_cast<StageCardLayer*>(child.get()); card && card->stageNumber == stageNumber) {
                return card;
            }
        }
        return nullptr;
    }
};

TEST_F(FreecellScenarioTest, SeededClassicGamesAreWonThroughTapsAndDrags)
{
    for (unsigned seed : {3u, 8u, 22u}) {
        FreeCellGameScene::destroyInstance();
        resetServices();
        // Empty storage also means no earlier records, which is why the best figures below can be
        // expected to equal those of this one game.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        launch();
        engine::seedSharedRandom(seed);
        openFreecell(eNowPlay_FreecellClassic, true);
        settle();
        ASSERT_TRUE(playToTheEnd()) << "seed " << seed;
        EXPECT_TRUE(FreecellRules::isWon(grid()));
        EXPECT_EQ(game()->m_gameOrder, eFreecellOrder_Result);
        const int moves = game()->m_nMove;
        const int seconds = game()->m_nTime;
        EXPECT_EQ(moves, static_cast<int>(game()->m_pUndoList.size())) << "no undo: one move per entry";
        EXPECT_GT(moves, 52) << seed;
        // The classic result counts up and writes the records; the save says nothing is saved.
        wait(12.0f);
        hGameControl* control = hGameControl::shareInstance();
        EXPECT_EQ(control->m_freecellBestMove, moves) << seed;
        EXPECT_EQ(control->m_freecellBestTime, seconds) << seed;
        EXPECT_EQ(control->m_freecellBestBack, 0) << seed;
        EXPECT_NE(readFile(path("etcGameData.txt")).find(std::to_string(moves)), std::string::npos) << seed;
        EXPECT_TRUE(isFreecellNothingSaved(control->m_freecellCardPos)) << seed;
        // From here on the values come from storage. The control is fetched again rather than
        // through the pointer taken before the restart.
        restartProcess();
        EXPECT_TRUE(isFreecellNothingSaved(hGameControl::shareInstance()->m_freecellCardPos)) << seed;
        EXPECT_EQ(hGameControl::shareInstance()->m_freecellBestMove, moves) << seed;
    }
}

TEST_F(FreecellScenarioTest, AStageIsClearedFromTheMainMenuWithItsStarsAndTheNextUnlocks)
{
    launch();
    wait(2.5f);
    ASSERT_TRUE(tapImage("menu/mainmenu_btn_freecell.webp"));
    wait(1.0f);
    ASSERT_TRUE(tapImage("menu/submenu_btn_stage.webp"));
    wait(0.5f);
    ASSERT_NE(stageSelect(), nullptr);
    ASSERT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_FreecellStageSelect);
    StageCardLayer* first = cardOf(1);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(cardOf(2)->cardItem->isEnabled()) << "stage 2 starts locked";
    const engine::Rect box = first->cardItem->getWorldBoundingBox();
    tap(box.midX(), box.midY());
    frames(1);
    ASSERT_NE(game(), nullptr);
    settle();
    ASSERT_EQ(game()->m_gameOrder, eFreecellOrder_Playing);
    EXPECT_EQ(hGameControl::shareInstance()->m_stageIndex, 0);
    // Entries 8 to 11 of the row are the home ranks the stage starts with, one per suit; 12 is the
    // time limit, and 13 and 14 are the seconds that must remain for three and for two stars.
    const std::vector<int> row = hGameControl::shareInstance()->m_pStageList_Freecell[0];
    for (int suit = 0; suit < 4; ++suit) {
        EXPECT_EQ(grid().homeRank(suit), row[static_cast<std::size_t>(8 + suit)]);
    }
    ASSERT_TRUE(playToTheEnd());
    const int time = game()->m_nTime;
    // With a limit of 300, thresholds of 100 and 50 and a time of 220, 80 seconds remain: fewer
    // than 100 but at least 50, so two stars. Anything below the second threshold still earns one.
    const int remaining = row[12] - time;
    const int stars = remaining >= row[13] ? 3 : remaining >= row[14] ? 2 : 1;
    // The stars are looked up only after the result has had time to store them.
    wait(4.0f);
    hGameControl* control = hGameControl::shareInstance();
    ASSERT_EQ(control->m_stageResults[eCardGame_Freecell].size(), 1u);
    EXPECT_EQ(control->m_stageResults[eCardGame_Freecell][0]->m_starCount, stars);
    EXPECT_EQ(control->m_totalStars[eCardGame_Freecell], stars);
    EXPECT_FALSE(engine::Files::exists(path("SaveKind_NowClassicMode_Freecell.plist")));

    ASSERT_TRUE(tapImage("result/result_btn_menu.webp"));
    wait(0.6f);
    ASSERT_TRUE(tapImage("menu/submenu_btn_stage.webp"));
    wait(0.5f);
    ASSERT_NE(stageSelect(), nullptr);
    // The cards are looked up again because the stage list was opened anew. Clearing stage 1 opens
    // stage 2 and no further one.
    EXPECT_TRUE(cardOf(2)->cardItem->isEnabled()) << "stage 2 is open now";
    EXPECT_TRUE(cardOf(1)->cardItem->isEnabled());
    EXPECT_FALSE(cardOf(3)->cardItem->isEnabled());
}

TEST_F(FreecellScenarioTest, BackgroundRestartContinueAndUndoAllTheWayFindTheDealtGrid)
{
    launch();
    engine::seedSharedRandom(11);
    openFreecell(eNowPlay_FreecellClassic, true);
    settle();
    const FreecellTable dealt = grid();
    const auto solution = FreecellSolver::solve(dealt);
    ASSERT_TRUE(solution);
    // The seed has to give a solution of at least 20 moves, as the index is not checked against
    // its length.
    for (std::size_t index = 0; index < 20; ++index) {
        play((*solution)[index]);
    }
    wait(3.0f);
    settle();
    // Twenty solver moves leave more than twenty entries because the automatic home moves are
    // entered in the undo list as well.
    ASSERT_GT(game()->m_pUndoList.size(), 20u) << "home moves among them";
    // Taken before the restart ends this scene; the restored game is compared with it key by key.
    const nlohmann::json before = game()->dumpGame();
    AppDelegate::instance().applicationDidEnterBackground();

    restartProcess();
    openFreecell(eNowPlay_FreecellClassic, true);
    ASSERT_TRUE(hasChild(GameUI::kTagSavedGameNotice)) << "the saved game is offered";
    // The notice asks about starting afresh, so "no" is the answer that continues the saved game.
    ASSERT_TRUE(tapImage("global/global_btn_smallno.webp"));

    // The cards come back one by one in scan order; a home cell brings its whole suit at once.
    std::vector<std::vector<int>> arrivals;
    std::set<int> seen;
    // Looks once per frame for cards that have just stopped being marked as not dealt. Those found
    // in the same frame form one group, and frames without news are skipped, so the order is
    // compared but not the pace. The limit of 400 frames ends the loop if some card never arrives.
    for (int frame = 0; frame < 400 && seen.size() < 52; ++frame) {
        std::vector<int> now;
        for (int suit = 0; suit < 4; ++suit) {
            for (int number = 0; number < 13; ++number) {
                // Numbers the cards from 0 to 51: suit 2, number 5 becomes 31.
                const int card = suit * 13 + number;
                if (game()->spriteOf(suit, number)->getUserData() != FreeCellGameScene::kNotDealt
                    && !seen.count(card)) {
                    now.push_back(card);
                    seen.insert(card);
                }
            }
        }
        if (!now.empty()) {
            arrivals.push_back(now);
        }
        frames(1);
    }
    std::vector<std::vector<int>> scanOrder;
    for (int rowIndex = 0; rowIndex < 20; ++rowIndex) {
        for (int column = 0; column < 8; ++column) {
            const FreecellCard card = grid().at(column, rowIndex);
            if (!card.isCard()) {
                continue;
            }
            std::vector<int> group;
            // A home cell shows only its top card but stands for all below it. Suit 1 with rank 3
            // on top gives the group 13, 14, 15, 16; any other cell gives just its own card.
            for (int number = FreecellTable::isHomeCell(column, rowIndex) ? 0 : card.rank; number <= card.rank;
                 ++number) {
                group.push_back(card.suit * 13 + number);
            }
            scanOrder.push_back(group);
        }
    }
    EXPECT_EQ(arrivals, scanOrder);
    settle();
    const nlohmann::json after = game()->dumpGame();
    for (const char* key : {"m_grid", "undo", "m_nTime", "m_nMove", "m_nBack"}) {
        EXPECT_EQ(after[key], before[key]) << key;
    }
    EXPECT_EQ(game()->m_gameOrder, eFreecellOrder_Playing);
    EXPECT_EQ(picturesDisagree(), "");

    // Read before the loop because every undo shortens the list.
    const std::size_t entries = game()->m_pUndoList.size();
    for (std::size_t undo = 0; undo < entries; ++undo) {
        ASSERT_TRUE(tapImage("game/game_btn_undo.webp"));
        settle();
        ASSERT_EQ(picturesDisagree(), "") << "undo " << undo;
    }
    EXPECT_TRUE(game()->m_pUndoList.empty());
    EXPECT_EQ(grid(), dealt);
    EXPECT_EQ(game()->m_nBack, before["m_nBack"].get<int>() + static_cast<int>(entries));
    // An undo counts as a move too. With 25 entries and no earlier undo, 25 moves and 25 undos
    // give 50 moves and 25 steps back.
    EXPECT_EQ(game()->m_nMove, 2 * game()->m_nBack);
}

TEST_F(FreecellScenarioTest, RetryThroughThePausePopupDealsTheSameCardsAgain)
{
    launch();
    engine::seedSharedRandom(4);
    openFreecell(eNowPlay_FreecellClassic, true);
    settle();
    const FreecellTable dealt = grid();
    const auto solution = FreecellSolver::solve(dealt);
    ASSERT_TRUE(solution);
    for (std::size_t index = 0; index < 15; ++index) {
        play((*solution)[index]);
    }
    // Retry is reached through the pause popup and a confirmation. The frame after each tap lets
    // the next popup appear before its button is looked for.
    ASSERT_TRUE(tapImage("game/game_btn_pause.webp"));
    frames(1);
    ASSERT_TRUE(tapImage("game/gamepause_btn_retry.webp"));
    frames(1);
    ASSERT_TRUE(tapImage("global/global_btn_smallyes.webp"));
    frames(1);
    settle();
    // The dealt table, with what the automatic home moves take at once after a retry.
    FreecellTable expected = dealt;
    FreecellSolver::settleHome(expected);
    EXPECT_EQ(grid(), expected);
    EXPECT_EQ(picturesDisagree(), "");
    EXPECT_EQ(game()->m_nBack, 0);
    EXPECT_LE(game()->m_nTime, 1) << "the clock starts again";
    EXPECT_EQ(game()->m_gameOrder, eFreecellOrder_Playing);
    // The automatic home moves after the retry are counted and can be undone, so the two numbers
    // agree even when neither is zero.
    EXPECT_EQ(game()->m_pUndoList.size(), static_cast<std::size_t>(game()->m_nMove));
}

TEST_F(FreecellScenarioTest, TheBackKeyOnTheContinueQuestionContinuesAndYesDealsAfresh)
{
    launch();
    engine::seedSharedRandom(6);
    openFreecell(eNowPlay_FreecellClassic, true);
    settle();
    const auto solution = FreecellSolver::solve(grid());
    ASSERT_TRUE(solution);
    play((*solution)[0]);
    play((*solution)[1]);
    const FreecellTable played = grid();

    // Opened again without a trip to the background, and the two moves must still be found in the
    // save.
    openFreecell(eNowPlay_FreecellClassic, true);
    ASSERT_TRUE(hasChild(GameUI::kTagSavedGameNotice));
    // The back key has the same effect as "no" in this question: the game goes on.
    keyBack();
    frames(1);
    EXPECT_FALSE(hasChild(GameUI::kTagSavedGameNotice));
    settle();
    EXPECT_EQ(grid(), played);

    openFreecell(eNowPlay_FreecellClassic, true);
    ASSERT_TRUE(tapImage("global/global_btn_smallyes.webp"));
    frames(1);
    settle();
    // The generator is not seeded again, so this deal comes from further along its sequence and
    // differs from the first.
    EXPECT_NE(grid(), played);
    EXPECT_TRUE(game()->m_pUndoList.empty());
    EXPECT_EQ(freecell::fromGrid(hGameControl::shareInstance()->m_freecellCardPos), grid())
        << "the new deal replaced the save once dealt";
}

} // namespace
