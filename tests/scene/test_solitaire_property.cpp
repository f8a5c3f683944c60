/*
 * Plays random but repeatable games and checks the table after each round of actions, then undoes
 * the whole game and expects the deal again. One seed drives both the shared generator that deals
 * and the test's own generator that picks the actions. After a round the cards settle and stray
 * popups are closed, because the checks need a table at rest and in play. A game that reaches the
 * result popup ends there, without the undo half.
 */
#include <filesystem>
#include <random>

#include "persist/SolitaireUndoFit.h"
#include "test_solitaire_fixture.h"

namespace {

class SolitairePropertyTest : public SolitaireSceneTest {
protected:
    // Separate from the shared generator, so the choice of actions takes no numbers from the game.
    std::mt19937 m_rng;

    // Gives 0 to count - 1. The count must be above zero, because it is the divisor.
    int pick(int count) { return static_cast<int>(m_rng() % static_cast<unsigned>(count)); }

    // Anywhere below the top bar: the pause button there would lead off the table.
    engine::Vec2 randomPoint() { return {static_cast<float>(pick(480)), static_cast<float>(pick(660))}; }

    // A place a player would put a finger on: a face-up field card, the waste, a home pile, the stock.
    engine::Vec2 randomCardPoint()
    {
        switch (pick(4)) {
        case 0: {
            const int column = pick(7);
            const int count = columnCount(column);
            if (count > 0) {
                // Reaches up to four cards from the end of the column. With two cards the limit is
                // 2, so the row is 1 or 0 and cannot fall below zero.
                return grabPoint(column, count - 1 - pick(std::min(count, 4)));
            }
            return cellPoint(column, 0);
        }
        case 1:
            // wasteTopPoint needs a card on the waste, so an empty waste falls back to the stock.
            return table().m_aEnDeck.empty() ? stockPoint() : wasteTopPoint();
        case 2:
            return homePoint(pick(4));
        default:
            return stockPoint();
        }
    }

    engine::Vec2 randomTargetPoint()
    {
        // One target in five is a home pile. The rest aim at the upper strip of a column's last
        // card, or at row 0 of an empty column.
        if (pick(5) == 0) {
            return homePoint(pick(4));
        }
        const int column = pick(7);
        const int count = columnCount(column);
        return cellPoint(column, std::max(0, count - 1)) + engine::Vec2(0, cardHeight() / 2 - 4);
    }

    static std::string childrenNames()
    {
        std::string names;
        for (const auto& child : game()->getChildren()) {
            // Plain sprites are left out, which keeps the failure message down to popups and other
            // special children.
            if (std::string(child->typeName()) != "Sprite") {
                names += std::to_string(child->getTag()) + ":" + child->typeName() + " ";
            }
        }
        return names;
    }

    // The popups are looked for one after another, since closing one can leave another open behind
    // it. If none is open, nothing is tapped.
    void closePopupsInTheWay()
    {
        // The line-up item waits for a touch on the table; a touch on a button leaves it waiting.
        if (hasChild(GameUI::kTagLineUpDimmer)) {
            tap(240, 780);
            frames(1);
        }
        // A stray tap on the item button with no item left opens the item help.
        while (visibleCount("game/game_img_itemcooltime.webp") > 0 && tapImage("global/global_btn_smallok.webp")) {
            frames(2);
        }
        // The pause popup's confirmation, reached by a stray tap: "no" goes back to the game.
        if (hasChild(GameUI::kTagPauseNotice)) {
            tapImage("global/global_btn_smallno.webp");
            frames(2);
        }
        if (hasChild(GameUI::kTagPausePopup)) {
            keyBack();
            frames(2);
        }
        // The prompt can be present but hidden, and then it needs no answer.
        if (hasChild(GameUI::kTagAutoCompletePrompt)
            && game()->getChildByTag(GameUI::kTagAutoCompletePrompt)->isVisible()) {
            tapImage("global/global_btn_smallno.webp");
            frames(2);
        }
    }

    // One player action; returns its name for the failure message.
    const char* act()
    {
        engine::Director& director = engine::Director::instance();
        const int roll = pick(100);
        if (roll < 12) {
            const engine::Vec2 point = stockPoint();
            tap(point.x, point.y);
            return "tap stock";
        }
        if (roll < 32) {
            const engine::Vec2 point = randomCardPoint();
            tap(point.x, point.y);
            return "tap card";
        }
        if (roll < 62) {
            drag(randomCardPoint(), randomTargetPoint(), 1 + pick(8));
            return "drag card";
        }
        if (roll < 72) {
            tapImage("game/game_btn_undo.webp");
            return "undo";
        }
        if (roll < 77) {
            tapImage("game/game_btn_hint.webp");
            return "hint";
        }
        if (roll < 82) {
            // Without an item the button would open the help instead, so the turn is given up.
            if (hGameControl::shareInstance()->m_itemNum < 1) {
                return "no item";
            }
            tapImage("game/game_btn_item.webp");
            frames(1);
            const int column = pick(7);
            const int count = columnCount(column);
            // The item is aimed at the last card of a column. An empty column has none, so a
            // random point is used.
            const engine::Vec2 point = count > 0 ? cellPoint(column, count - 1) : randomPoint();
            tap(point.x, point.y);
            return "line-up item";
        }
        if (roll < 86) {
            AppDelegate::instance().applicationDidEnterBackground();
            frames(3);
            AppDelegate::instance().applicationWillEnterForeground();
            frames(10);
            return "background and back";
        }
        if (roll < 90) {
            // A touch the system takes away half way.
            director.injectTouch(engine::TouchPhase::Began, 0, randomCardPoint());
            frames(2);
            director.injectTouch(engine::TouchPhase::Moved, 0, randomTargetPoint());
            frames(1);
            director.injectTouch(engine::TouchPhase::Cancelled, 0, randomTargetPoint());
            return "cancelled drag";
        }
        const engine::Vec2 point = randomPoint();
        tap(point.x, point.y);
        return "stray tap";
    }
};

TEST_F(SolitairePropertyTest, RandomPlayKeepsEveryCardOnceAndUndoFindsTheDeal)
{
    for (unsigned seed : {11u, 12u, 13u, 101u, 123u, 130u, 213u}) {
        // A seed starts with a new scene and an empty save folder, so its result does not depend
        // on the seeds before it.
        SolitaireGameScene::destroyInstance();
        resetServices();
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        launch();
        engine::seedSharedRandom(seed);
        m_rng.seed(seed);
        openKlondike(eNowPlay_SolitaireClassic, true);
        settle();
        // Confirms the starting point that the undo half must return to.
        ASSERT_EQ(differsFromDeal(), "") << seed;

        int steps = 0;
        for (; steps < 300 && !hasChild(GameUI::kTagResultPopup); ++steps) {
            // Sometimes a fast player acts again before the cards have landed.
            const int burst = pick(4) == 0 ? 3 : 1;
            std::string actions;
            for (int k = 0; k < burst; ++k) {
                // Up to two frames pass between the actions of a burst, so a later one can meet
                // cards in flight.
                actions += act();
                actions += "; ";
                frames(pick(3));
            }
            settle();
            // Moves can start after the first cards have landed, such as automatic ones to the
            // home piles. The pause and the second settle let those finish too.
            wait(0.3f);
            settle();
            closePopupsInTheWay();
            settle();
            ASSERT_EQ(tableMismatch(), "") << "seed " << seed << " step " << steps << ": " << actions;
            ASSERT_TRUE(game()->m_pSelectCards.empty()) << "seed " << seed << " step " << steps << ": " << actions;
            // Nothing leaves the game paused with no popup to answer.
            ASSERT_EQ(game()->m_gameOrder, eSolitaireOrder_Playing)
                << "seed " << seed << " step " << steps << ": " << actions << childrenNames();
        }
        if (hasChild(GameUI::kTagResultPopup)) {
            continue;
        }
        // The check a continued game makes on its undo file agrees with what the table recorded.
        persist::SolitaireFieldFaces faces{};
        for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
            for (int row = 0; row < PosInfo_Solitaire::kRows; ++row) {
                const ImgInfo_Solitaire* img = game()->imgOf(table().m_CFieldCell[column][row].get());
                // A cell without a picture counts as face down.
                faces[column][row] = img != nullptr && img->m_bFlip;
            }
        }
        EXPECT_TRUE(persist::solitaireUndoFits(
            table(), faces, game()->m_pUndoList, hGameControl::shareInstance()->m_pRetryClassic_Solitaire.get()))
            << "seed " << seed;
        const int backBefore = game()->m_nBack;
        // The list length is taken before undoing begins. With 40 entries and 3 undos made during
        // play, the counter must end at 43.
        const int entries = static_cast<int>(game()->m_pUndoList.size());
        // The limit of 2000 bounds the loop, and a list that does not get shorter stops the test
        // sooner.
        for (int undo = 0; undo < 2000 && !game()->m_pUndoList.empty(); ++undo) {
            closePopupsInTheWay();
            const std::size_t before = game()->m_pUndoList.size();
            ASSERT_TRUE(tapImage("game/game_btn_undo.webp"));
            settle();
            ASSERT_LT(game()->m_pUndoList.size(), before)
                << "seed " << seed << ": " << childrenNames() << " order " << game()->m_gameOrder << " moving "
                << game()->isAnyCardMoving() << " sel " << game()->m_pSelectCards.size();
            // Checked after each undo, so a wrong step is reported where it happens and not at the
            // end.
            ASSERT_EQ(tableMismatch(), "") << "undo " << undo << ", seed " << seed;
        }
        EXPECT_TRUE(game()->m_pUndoList.empty()) << seed;
        EXPECT_EQ(game()->m_nBack, backBefore + entries) << "every undo counts once, seed " << seed;
        // Everything the random play did, recycles and automatic moves included, must have been
        // taken back, faces as well.
        EXPECT_EQ(differsFromDeal(), "") << "after " << steps << " steps, seed " << seed;
        EXPECT_EQ(tableMismatch(), "") << seed;
    }
}

} // namespace
