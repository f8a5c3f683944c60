/*
 * Converts FreeCell tables and moves between plain values and the saved grid and undo records. A
 * table cell maps to the point (suit, rank) at the same column and row, and an entry's pairs
 * become two parallel lists, A and B, where equal positions belong together. Reading back drops
 * cells and pairs it cannot use instead of reporting them, so a result can hold less than its
 * source.
 */
#include "rules/FreecellRecords.h"

namespace freecell {

FreecellGrid toGrid(const FreecellTable& table)
{
    // The whole grid starts as the empty marker, so the loop writes only where there is a card.
    FreecellGrid grid = makeFreecellGrid(kFreecellEmptyCell);
    for (int column = 0; column < FreecellTable::kColumns; ++column) {
        for (int row = 0; row < FreecellTable::kRows; ++row) {
            const FreecellCard card = table.at(column, row);
            if (card.isCard()) {
                grid[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)]
                    = engine::Vec2(static_cast<float>(card.suit), static_cast<float>(card.rank));
            }
        }
    }
    return grid;
}

FreecellTable fromGrid(const FreecellGrid& grid)
{
    FreecellTable table;
    for (int column = 0; column < FreecellTable::kColumns; ++column) {
        for (int row = 0; row < FreecellTable::kRows; ++row) {
            const engine::Vec2 cell = grid[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
            const FreecellCard card{static_cast<int>(cell.x), static_cast<int>(cell.y)};
            // The cast cuts off fractions, and comparing back catches them: a rank of 3.5 becomes
            // 3, differs from the cell, and the table cell stays empty.
            if (card.isCard() && static_cast<float>(card.suit) == cell.x && static_cast<float>(card.rank) == cell.y) {
                table.at(column, row) = card;
            }
        }
    }
    return table;
}

engine::RefPtr<CardInfo_Freecell> toCardInfo(const FreecellRecord& record)
{
    return CardInfo_Freecell::createWithCardInfo(record.suit, record.number, record.column, record.row);
}

FreecellRecord fromCardInfo(const CardInfo_Freecell& card)
{
    return {card.m_suit, card.m_number, card.m_column, card.m_row};
}

engine::RefPtr<StackGameData> toStackGameData(const FreecellEntry& entry)
{
    std::vector<engine::RefPtr<CardInfo_Freecell>> a;
    std::vector<engine::RefPtr<CardInfo_Freecell>> b;
    for (const FreecellPair& pair : entry) {
        a.push_back(toCardInfo(pair.a));
        b.push_back(toCardInfo(pair.b));
    }
    return StackGameData::createWithUndoData(a, b);
}

FreecellEntry fromStackGameData(const StackGameData& data)
{
    FreecellEntry entry;
    // The A list sets the count, so B records beyond its end are not read.
    for (std::size_t index = 0; index < data.m_aACardPostionInfo.size(); ++index) {
        const auto* a = data.recordA<CardInfo_Freecell>(index);
        const auto* b = data.recordB<CardInfo_Freecell>(index);
        if (a != nullptr && b != nullptr) {
            entry.push_back({fromCardInfo(*a), fromCardInfo(*b)});
        }
    }
    return entry;
}

std::vector<engine::RefPtr<StackGameData>> toUndoList(const std::vector<FreecellEntry>& entries)
{
    std::vector<engine::RefPtr<StackGameData>> list;
    list.reserve(entries.size());
    for (const FreecellEntry& entry : entries) {
        list.push_back(toStackGameData(entry));
    }
    return list;
}

std::vector<FreecellEntry> fromUndoList(const std::vector<engine::RefPtr<StackGameData>>& list)
{
    std::vector<FreecellEntry> entries;
    for (const auto& data : list) {
        // A null record is skipped, so later entries move up and their index no longer matches the
        // list's.
        if (data) {
            entries.push_back(fromStackGameData(*data));
        }
    }
    return entries;
}

} // namespace freecell
