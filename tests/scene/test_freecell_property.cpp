/*
 * Plays FreeCell with seeded random input and checks the table after every step. The input helpers
 * aim by the live grid, so a run follows from the seed and from how the game has answered so far.
 * The same number seeds the engine's shared generator before the game opens and the test's own
 * generator for the input. After at most 300 steps the whole undo list is played back to the deal.
 */
#include <algorithm>
#include <filesystem>
#include <random>

#include "test_freecell_fixture.h"

namespace {

// Random taps, drags to anywhere, undo, hint and the line-up item, sometimes before the last
// input has settled: the 52 cards stay once each, the pictures at rest stand at their cells, and
// undoing everything gives back the dealt grid.
class FreecellPropertyTest : public FreecellSceneTest {
protected:
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    engine::Vec2 anyCardPoint()
    {
        // A pick of 0 takes the cell in row 0, 1 to 6 the last card and 7 to 9 any card of the
        // column. In a column of five, 3 gives row 5 and 8 gives a row from 1 to 5. An empty
        // column uses row 0, so uniform is never asked for the range 1 to 0.
        const int column = uniform(0, 7);
        const int length = FreecellRules::columnLength(grid(), column);
        // Mostly the last card of a column, which can always be picked up.
        const int pick = uniform(0, 9);
        const int row = pick == 0 || length == 0 ? 0 : pick < 7 ? length : uniform(1, length);
        return grabPoint(column, row);
    }

    engine::Vec2 anyTarget()
    {
        if (uniform(0, 4) == 0) {
            return {static_cast<float>(uniform(0, 480)), static_cast<float>(uniform(100, 700))};
        }
        const int column = uniform(0, 7);
        const int length = FreecellRules::columnLength(grid(), column);
        // An empty column has length 0; the maximum turns that into row 1, its first place.
        return cellPoint(column, uniform(0, 2) == 0 ? 0 : std::max(length, 1));
    }

    void input()
    {
        // A roll out of 100: 5 undo, 4 hint, 2 item, 39 tap and 50 drag. With no item left, rolls
        // 9 and 10 fall through to a tap.
        const int kind = uniform(0, 99);
        if (kind < 5) {
            tapImage("game/game_btn_undo.webp");
        } else if (kind < 9) {
            tapImage("game/game_btn_hint.webp");
        } else if (kind < 11 && hGameControl::shareInstance()->m_itemNum > 0) {
            tapImage("game/game_btn_item.webp");
            frames(1);
            const engine::Vec2 point = anyCardPoint();
            tap(point.x, point.y);
        } else if (kind < 50) {
            const engine::Vec2 point = anyCardPoint();
            tap(point.x, point.y);
        } else {
            const engine::Vec2 from = anyCardPoint();
            drag(from, anyTarget(), uniform(1, 12));
        }
        if (uniform(0, 3) > 0) {
            settle();
        } else {
            frames(uniform(1, 10));
        }
    }

    std::mt19937 m_random;
};

TEST_F(FreecellPropertyTest, RandomInputKeepsTheDeckThePicturesAndTheWayBackToTheDeal)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        // The old scene and files go before the launch, so no seed finds the previous one's saved
        // game.
        FreeCellGameScene::destroyInstance();
        resetServices();
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        launch();
        engine::seedSharedRandom(seed);
        m_random.seed(seed);
        openFreecell(eNowPlay_FreecellClassic, true);
        settle();
        const FreecellTable dealt = grid();
        std::size_t deepest = 0;
        for (int step = 0; step < 300 && !hasChild(GameUI::kTagResultPopup); ++step) {
            input();
            ASSERT_TRUE(FreecellRules::isDeckIntact(grid())) << "seed " << seed << " step " << step;
            deepest = std::max(deepest, game()->m_pUndoList.size());
            // Pictures in flight rightly stand away from their cells, so they are compared only at
            // rest.
            if (game()->isAtRest() && game()->m_bSettled) {
                ASSERT_EQ(pictureMismatch(), "") << "seed " << seed << " step " << step;
            }
        }
        settle();
        ASSERT_EQ(pictureMismatch(), "") << "seed " << seed;
        EXPECT_GT(deepest, 8u) << "seed " << seed << ": the play went somewhere";
        // Ends only if undoing keeps shortening the list.
        while (!game()->m_pUndoList.empty()) {
            game()->UndoButtonCallback();
            settle();
        }
        EXPECT_EQ(grid(), dealt) << "seed " << seed;
        EXPECT_EQ(pictureMismatch(), "") << "seed " << seed;
    }
}

} // namespace
