// The FreeCell table as the driver's `dump game` prints it.
#include <cmath>

#include "games/FreeCellGameScene.h"
#include "rules/FreecellRecords.h"

namespace {
using nlohmann::json;

// Points to a tenth, so the dump reads 34.8 rather than 34.79998779296875.
double tenth(float value)
{
    // Widened to double before the arithmetic, so the quotient is the double nearest to the tenth:
    // 34.79998779296875 becomes 347.9998..., rounds to 348 and gives 34.8.
    return std::round(static_cast<double>(value) * 10.0) / 10.0;
}

// The order is fixed as suit, number, column, row; the array carries no names, so a reader of the
// dump depends on it.
json recordJson(const FreecellRecord& record)
{
    return json::array({record.suit, record.number, record.column, record.row});
}

// Serves the undo list and the hints alike. Each entry becomes two arrays of equal length, where
// the same index in `a` and `b` belongs to the same pair.
json entriesJson(const std::vector<engine::RefPtr<StackGameData>>& list)
{
    json out = json::array();
    for (const auto& data : list) {
        json a = json::array();
        json b = json::array();
        for (const FreecellPair& pair : freecell::fromStackGameData(*data)) {
            a.push_back(recordJson(pair.a));
            b.push_back(recordJson(pair.b));
        }
        out.push_back({{"a", a}, {"b", b}});
    }
    return out;
}
} // namespace

// Reports the rules' view and the screen's view side by side: m_grid gives the cells, the sprites
// give their own positions and marks. The two can differ while cards fly. It is const and changes
// nothing, so it can be taken in the middle of a deal.
nlohmann::json FreeCellGameScene::dumpGame() const
{
    // A card with the cell it lies in and that cell's point on screen, where a tap on it lands.
    const auto cardJson = [this](FreecellCard card, int column, int row) -> json {
        if (!card.isCard()) {
            return nullptr;
        }
        const engine::Vec2 point = cellPoint(column, row);
        return {{"suit", card.suit}, {"number", card.rank}, {"column", column}, {"row", row}, {"x", tenth(point.x)},
            {"y", tenth(point.y)}};
    };
    // The raw grid, column first and then row, with empty cells kept so that the indexes stay
    // those of m_grid.
    json grid = json::array();
    for (int column = 0; column < FreecellTable::kColumns; ++column) {
        json cells = json::array();
        for (int row = 0; row < FreecellTable::kRows; ++row) {
            const FreecellCard card = m_grid.at(column, row);
            cells.push_back(json::array({card.suit, card.rank}));
        }
        grid.push_back(cells);
    }
    json freeCells = json::array();
    json homeCells = json::array();
    for (int cell = 0; cell < FreecellTable::kColumns; ++cell) {
        json entry = cardJson(m_grid.at(cell, 0), cell, 0);
        // An empty cell is still listed, with -1 for suit and number, because a tap may be aimed
        // at it and needs its point. It also keeps both lists at full length.
        if (entry.is_null()) {
            const engine::Vec2 point = cellPoint(cell, 0);
            entry = {{"suit", -1}, {"number", -1}, {"column", cell}, {"row", 0}, {"x", tenth(point.x)},
                {"y", tenth(point.y)}};
        }
        (cell < FreecellTable::kHomeColumn ? freeCells : homeCells).push_back(entry);
    }
    json columns = json::array();
    for (int column = 0; column < FreecellTable::kColumns; ++column) {
        json cards = json::array();
        // Row 0 belongs to the free and home cells, so a column's cards start at row 1: a length
        // of 7 means rows 1 to 7.
        const int length = FreecellRules::columnLength(m_grid, column);
        for (int row = 1; row <= length; ++row) {
            cards.push_back(cardJson(m_grid.at(column, row), column, row));
        }
        columns.push_back(cards);
    }
    json picked = json::array();
    for (const FreecellRecord& card : selectedRun()) {
        picked.push_back(recordJson(card));
    }
    json moving = json::array();
    json pictures = json::array();
    for (int suit = 0; suit < 4; ++suit) {
        for (int number = 0; number < 13; ++number) {
            const engine::Sprite* sprite = spriteOf(suit, number);
            if (sprite == nullptr) {
                continue;
            }
            // The same test as isAnyCardMoving, but naming the pictures, so this list is empty
            // exactly when that method returns false.
            if (sprite->getNumberOfRunningActions() > 0) {
                moving.push_back(sprite->imageName());
            }
            // The position at this moment, which in mid-flight is not yet the point of the cell in
            // "cell". That value is column * 100 + row, or -1 for a card not dealt.
            const engine::Vec2 at = sprite->getPosition();
            pictures.push_back({{"suit", suit}, {"number", number}, {"cell", sprite->getUserData()}, {"x", tenth(at.x)},
                {"y", tenth(at.y)}, {"visible", sprite->isVisible()}});
        }
    }
    // The two move limits are worked out for the grid as it stands now, and keys starting with m_
    // repeat the member's name.
    return {{"game", "FreeCell"}, {"m_gameOrder", static_cast<int>(m_gameOrder)}, {"m_nTime", m_nTime},
        {"m_nMove", m_nMove}, {"m_nBack", m_nBack}, {"m_bSettled", m_bSettled}, {"m_bTouchBusy", m_bTouchBusy},
        {"m_bViewEnabled", m_bViewEnabled}, {"m_bTap", m_bTap}, {"m_stageTimes", m_stageTimes},
        {"moveLimit", {{"onto a card", MaxMoveCardNumber(false)}, {"into an empty column", MaxMoveCardNumber(true)}}},
        {"freeCells", freeCells}, {"homeCells", homeCells}, {"columns", columns}, {"m_grid", grid},
        {"m_pSelectCards", picked}, {"m_pLastMoved", recordJson(m_pLastMoved)}, {"undo", entriesJson(m_pUndoList)},
        {"hints", entriesJson(m_pHintList)}, {"moving", moving}, {"pictures", pictures}};
}
