#pragma once
// The FreeCell screen on the headless clock, with input aimed through the scene's own cell points
// and a check that the grid and its pictures agree.
#include <cmath>
#include <sstream>
#include <string>

#include "CardTableFixture.h"
#include "engine/Label.h"
#include "freecell_solver.h"
#include "games/FreeCellGameScene.h"

class FreecellSceneTest : public CardTableTest<FreeCellGameScene> {
protected:
    // Launches (unless running) and opens the FreeCell screen in the given play state.
    void openFreecell(_nowPlayGameKind state = eNowPlay_FreecellClassic, bool alreadyLaunched = false, int stage = 0)
    {
        if (!alreadyLaunched) {
            launch();
        }
        hGameControl::shareInstance()->m_stageIndex = stage;
        openGame(state, true);
    }

    static FreecellTable& grid() { return game()->m_grid; }
    static void settle(int limit = 2400) { CardTableTest<FreeCellGameScene>::settle(limit); }

    std::string picturesDisagree() const override { return pictureMismatch(); }

    static engine::Vec2 cellPoint(int column, int row) { return game()->cellPoint(column, row); }
    static float cardHeight()
    {
        return game()->m_pCardSprite[0][0]->getContentSize().height * FreeCellGameScene::kCardScale;
    }
    // A point of the card at (column, row) that no other card covers: its top strip in a column.
    static engine::Vec2 grabPoint(int column, int row)
    {
        if (row == 0 || FreecellRules::columnLength(grid(), column) == row) {
            return cellPoint(column, row);
        }
        return cellPoint(column, row) + engine::Vec2(0, cardHeight() / 2 - 4);
    }
    static void tapCard(int column, int row)
    {
        const engine::Vec2 point = grabPoint(column, row);
        tap(point.x, point.y);
    }
    // Drags the card at (column, row), with whatever it carries, so that it lands centred on the
    // point of cell (toColumn, toRow).
    static void dragCard(int column, int row, int toColumn, int toRow)
    {
        const engine::Vec2 grab = grabPoint(column, row);
        const engine::Vec2 centre = cellPoint(column, row);
        drag(grab, cellPoint(toColumn, toRow) + (grab - centre), 12);
    }
    // A solver move as a player's drag: onto the target's last card, into the empty column, or
    // onto the free or home cell.
    static void play(const freecell_test::SolverMove& move)
    {
        FreecellTable expected = grid();
        freecell_test::FreecellSolver::apply(expected, move);
        const int toRow = move.row < 0 ? 0 : move.row == 0 ? 1 : move.row;
        dragCard(move.from.column, move.from.row, move.column, toRow);
        settle();
        EXPECT_EQ(grid(), expected) << "the drag of " << move.from.suit << "," << move.from.number << " from "
                                    << move.from.column << "," << move.from.row << " to " << move.column << ","
                                    << move.row;
    }

    // Puts a table of the test's making on the screen, as if it had been dealt, and lets it rest.
    static void showTable(const FreecellTable& table)
    {
        FreeCellGameScene& scene = *game();
        scene.m_grid = table;
        scene.m_pUndoList.clear();
        scene.m_pHintList.clear();
        scene.m_pLastMoved = {};
        for (int suit = 0; suit < 4; ++suit) {
            const int home = table.homeRank(suit);
            for (int number = 0; number < 13; ++number) {
                engine::Sprite* sprite = scene.spriteOf(suit, number);
                sprite->stopAllActions();
                sprite->setVisible(true);
                sprite->setScale(FreeCellGameScene::kCardScale);
                // Cards under a home cell's top lie there; the rest fly from wherever they were.
                const int homeCell = FreeCellGameScene::cellData(FreecellTable::kHomeColumn + suit, 0);
                sprite->setUserData(number < home ? homeCell : -2);
                if (number < home) {
                    sprite->setPosition(cellPoint(FreecellTable::kHomeColumn + suit, 0));
                }
            }
        }
        scene.CardMove(false, false);
        for (const auto& suit : scene.m_pCardSprite) {
            for (const auto& sprite : suit) {
                if (sprite->getUserData() == -2) {
                    sprite->setVisible(false);
                    sprite->setUserData(FreeCellGameScene::kNotDealt);
                }
            }
        }
        settle();
        scene.m_pUndoList.clear();
        scene.m_nMove = 0;
    }

    // Empty when the grid holds the 52 cards once each and every picture rests at its cell.
    static std::string pictureMismatch()
    {
        std::ostringstream out;
        FreeCellGameScene& scene = *game();
        if (!FreecellRules::isDeckIntact(grid())) {
            out << "deck not intact; ";
        }
        const auto expectAt = [&](int suit, int number, int column, int row) {
            const engine::Sprite* sprite = scene.spriteOf(suit, number);
            const engine::Vec2 point = cellPoint(column, row);
            const engine::Vec2 stands = sprite->getPosition();
            if (sprite->getUserData() != FreeCellGameScene::cellData(column, row) || !sprite->isVisible()
                || sprite->getNumberOfRunningActions() > 0 || std::fabs(stands.x - point.x) > 0.01f
                || std::fabs(stands.y - point.y) > 0.01f
                || std::fabs(sprite->getScale() - FreeCellGameScene::kCardScale) > 0.001f) {
                out << "card " << suit << "," << number << " shows cell " << sprite->getUserData() << " at ("
                    << stands.x << ", " << stands.y << ") instead of " << FreeCellGameScene::cellData(column, row)
                    << "; ";
            }
        };
        for (int column = 0; column < FreecellTable::kColumns; ++column) {
            for (int row = 0; row < FreecellTable::kRows; ++row) {
                const FreecellCard card = grid().at(column, row);
                if (!card.isCard()) {
                    continue;
                }
                if (FreecellTable::isHomeCell(column, row)) {
                    for (int number = 0; number <= card.rank; ++number) {
                        expectAt(card.suit, number, column, row);
                    }
                } else {
                    expectAt(card.suit, card.rank, column, row);
                }
            }
        }
        return out.str();
    }

    static std::string warningText()
    {
        engine::Node* warning = game()->getChildByTag(FreeCellGameScene::kTagWarning);
        if (warning == nullptr) {
            return {};
        }
        return findText(warning);
    }

    static std::string findText(engine::Node* node)
    {
        if (auto* label = dynamic_cast<engine::Label*>(node)) {
            return label->getString();
        }
        for (const auto& child : node->getChildren()) {
            if (std::string text = findText(child.get()); !text.empty()) {
                return text;
            }
        }
        return {};
    }
};
