#include <random>

#include "spider_solver.h"
#include "test_spider_fixture.h"

namespace {

class SpiderPropertyTest : public SpiderSceneTest { };

// Random taps, drags, stock deals, undos, hints and line-ups at each level: the deck stays whole,
// every picture at rest stands where the table says, and undoing everything finds the deal.
TEST_F(SpiderPropertyTest, RandomPlayKeepsTheDeckAndThePicturesAndUndoFindsTheDeal)
{
    launch();
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // The last level's game was saved as it went; start on the level choice.
        hGameControl::shareInstance()->removeDataFile_Spider();
        openSpider(eNowPlay_SpiderClassic, 0, true);
        engine::seedSharedRandom(static_cast<unsigned>(40 + level));
        chooseLevel(level);
        ASSERT_EQ(game()->m_gameOrder, eSpiderOrder_Playing);
        const auto dealt = spidertest::shapeOf(table());
        std::mt19937 random(static_cast<unsigned>(level));
        const auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        int forward = 0;
        for (int step = 0; step < 400; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const int roll = below(100);
            const int backsBefore = game()->m_nBack;
            const int movesBefore = game()->m_nMove;
            const int from = below(10);
            const int count = column(from).count();
            const auto hints = SpiderHintSearch::findHints(table(), level);
            if (roll < 25 && !hints.empty()) {
                // Mostly legal moves, so the table gets deep into the game.
                const auto& hint = hints[static_cast<std::size_t>(below(static_cast<int>(hints.size())))];
                dragRun(hint.fromColumn, hint.fromPlace, hint.toColumn);
            } else if (roll < 40 && count > 0) {
                const int place = below(count);
                if (column(from).getCardInfo(place)->m_bOpen) {
                    dragRun(from, place, below(10));
                }
            } else if (roll < 60 && count > 0) {
                tapCard(from, count - 1 - below(std::min(count, 3)));
            } else if (roll < 68) {
                tapStock();
            } else if (roll < 74) {
                tapImage("game/game_btn_undo.webp");
            } else if (roll < 85) {
                tapImage("game/game_btn_hint.webp");
                wait(0.2f);
                tap(240, 300);
            } else if (roll < 88 && count > 1) {
                game()->ItemButtonCallback();
                tapCard(from, count - 1);
            } else {
                tap(static_cast<float>(below(480)), static_cast<float>(below(800)));
            }
            settle();
            forward += game()->m_nBack == backsBefore && game()->m_nMove > movesBefore ? 1 : 0;
            // A stray tap may have paused the game; play on.
            if (game()->m_gameOrder == eSpiderOrder_Paused) {
                game()->resumeFromPause();
                while (game()->getChildByTag(GameUI::kTagPausePopup)) {
                    game()->removeChildByTag(GameUI::kTagPausePopup);
                }
            }
            ASSERT_NE(game()->m_gameOrder, eSpiderOrder_Result);
            ASSERT_EQ(tableMismatch(), "");
        }
        int presses = 0;
        while (!game()->m_pUndoList.empty() && presses < 1000) {
            game()->UndoButtonCallback();
            settle();
            ++presses;
        }
        EXPECT_GT(forward, 30) << "the walk made moves";
        EXPECT_EQ(spidertest::shapeOf(table()), dealt);
        EXPECT_EQ(tableMismatch(), "");
    }
}

} // namespace
