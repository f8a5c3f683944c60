/*
 * Wins seeded classic Spider games by sending taps and drags to the running scene and checks the
 * table after each move. A solver works out a whole winning line from the dealt table, and
 * playLine carries it out while applying the same moves to a second table that has no screen. The
 * two tables must agree after each step, so a gesture that lands elsewhere is caught at the move
 * that went wrong. The shared random generator has to be seeded before the level is chosen,
 * because the deal follows from that choice. After the win come the stored records and, for two
 * suits, the retry of the same deal.
 */
#include "spider_solver.h"
#include "test_spider_fixture.h"

namespace {

class SpiderScenarioTest : public SpiderSceneTest {
protected:
    // Plays the line through the screen: a tap when the tap target is the line's target, a drag
    // otherwise; the stock by a tap on its top pile.
    void playLine(const std::vector<spidertest::SolverMove>& line)
    {
        // A copy of the table taken before the first move. It is advanced by the rules alone, so
        // it shows where the screen's table should stand.
        auto expected = PosInfo_Spider::create();
        expected->setPosInfo(&table());
        SpiderMoves::UndoList expectedUndo;
        int step = 0;
        for (const auto& move : line) {
            SCOPED_TRACE("move " + std::to_string(step++));
            ASSERT_NE(game(), nullptr);
            const int movesBefore = game()->m_nMove;
            if (move.fromColumn < 0) {
                ASSERT_TRUE(tapStock());
            } else if (SpiderRules::tapTarget(table(), move.fromColumn, move.fromPlace) == move.toColumn) {
                tapCard(move.fromColumn, move.fromPlace);
            } else {
                dragRun(move.fromColumn, move.fromPlace, move.toColumn);
            }
            settle();
            // An accepted move raises the counter by exactly one. A refused gesture leaves it as
            // it was, and the test stops here before the two tables drift apart.
            ASSERT_EQ(game()->m_nMove, movesBefore + 1) << "the move was refused";
            expectedUndo.push_back(move.fromColumn < 0
                    ? SpiderMoves::dealStock(*expected)
                    : SpiderMoves::moveRun(*expected, move.fromColumn, move.fromPlace, move.toColumn));
            spidertest::settleTable(*expected, expectedUndo);
            ASSERT_EQ(spidertest::shapeOf(table()), spidertest::shapeOf(*expected)) << "the move went elsewhere";
            // The winning move ends the line. The pictures are not compared with the table once
            // the result is up.
            if (game()->m_gameOrder == eSpiderOrder_Result) {
                return;
            }
            ASSERT_EQ(tableMismatch(), "");
        }
    }
};

// A seeded deal at `level`, solved and played through the screen to its result.
TEST_F(SpiderScenarioTest, SeededOneSuitAndTwoSuitClassicGamesAreWonThroughTapsAndDrags)
{
    launch();
    hGameControl* control = hGameControl::shareInstance();
    for (const int level : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        openSpider(eNowPlay_SpiderClassic, 0, true);
        ASSERT_TRUE(game()->isSuitLevelChoiceShown());
        engine::seedSharedRandom(5);
        chooseLevel(level);
        ASSERT_EQ(game()->m_gameOrder, eSpiderOrder_Playing);
        ASSERT_EQ(game()->m_level, level);
        ASSERT_EQ(tableMismatch(), "");
        const auto dealt = spidertest::shapeOf(table());

        spidertest::SpiderSolver solver(400000);
        const auto line = solver.solve(table());
        ASSERT_TRUE(line) << "the seeded deal has a winning line";
        playLine(*line);
        // A failed ASSERT inside playLine leaves only playLine, so the end of the game is checked
        // again here.
        ASSERT_EQ(game()->m_gameOrder, eSpiderOrder_Result);
        EXPECT_NE(game()->getChildByTag(GameUI::kTagResultPopup), nullptr);
        for (const auto& home : table().m_aHomeCell) {
            EXPECT_EQ(home->count(), 13);
        }
        const int moves = game()->m_nMove;
        EXPECT_EQ(moves, static_cast<int>(line->size()));
        wait(12);
        // The records are stored by level from index 0: level 1 is at 0, level 2 at 1 and four
        // suits at 2.
        const auto index = static_cast<std::size_t>(level - 1);
        EXPECT_EQ(control->m_spiderBestMove[index], moves) << "the record is kept at the level played";
        EXPECT_LT(control->m_spiderBestTime[index], 999);
        EXPECT_EQ(control->m_spiderBestScore[index], 0) << "no undo used";
        EXPECT_EQ(control->m_spiderBestMove[2], 999) << "four suits untouched";
        EXPECT_FALSE(control->isPosInfo_Spider(eSaveKind_NowClassicMode_Spider)) << "a won game is not offered again";

        // The result's retry deals the won game again, from its start.
        if (level == 2) {
            // Popups lying over the result are closed one after another until no close button is
            // found, so the retry button can be reached.
            while (tapImage("global/global_btn_close.webp")) {
                frames(2);
            }
            ASSERT_TRUE(tapImage("result/result_btn_retry.webp"));
            frames(1);
            settle();
            ASSERT_EQ(game()->m_gameOrder, eSpiderOrder_Playing);
            EXPECT_EQ(spidertest::shapeOf(table()), dealt);
            EXPECT_EQ(game()->m_level, 2);
            EXPECT_EQ(game()->m_nMove, 0);
            EXPECT_TRUE(game()->m_pUndoList.empty());
        }
    }
}

} // namespace
