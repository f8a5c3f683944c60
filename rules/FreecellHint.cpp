/*
 * Lists possible moves as entries of card and target pairs, without changing the table. findHints
 * matches each column's last card with the other columns, then has addRunHints grow a run upwards
 * from that same card; the free cells come after all columns. FreecellRules decides both what fits
 * and how long a run may be.
 */
#include "rules/FreecellHint.h"

#include "rules/FreecellRules.h"

std::vector<FreecellEntry> FreecellHint::findHints(const FreecellTable& table)
{
    std::vector<FreecellEntry> hints;
    for (int from = 0; from < FreecellTable::kColumns; ++from) {
        const FreecellRecord last = FreecellRules::lastCard(table, from);
        if (!last.card().isCard()) {
            continue;
        }
        for (int to = 0; to < FreecellTable::kColumns; ++to) {
            const FreecellRecord target = FreecellRules::lastCard(table, to);
            if (to != from && FreecellRules::fits(last.card(), target.card())) {
                hints.push_back({{last, target}});
            }
        }
        addRunHints(table, last, hints);
    }
    for (int cell = 0; cell < FreecellTable::kFreeCells; ++cell) {
        const FreecellCard card = table.at(cell, 0);
        for (int to = 0; to < FreecellTable::kColumns; ++to) {
            const FreecellRecord target = FreecellRules::lastCard(table, to);
            // An empty free cell or an empty column gives no card here, and fits refuses both, so
            // neither needs its own test.
            if (FreecellRules::fits(card, target.card())) {
                hints.push_back({{{card.suit, card.rank, cell, 0}, target}});
            }
        }
    }
    return hints;
}

// The run grows from the bottom: element 0 is the column's last card and the back is the highest
// card reached. The first pair out of order ends the search, since no longer run could be ordered.
void FreecellHint::addRunHints(
    const FreecellTable& table, const FreecellRecord& last, std::vector<FreecellEntry>& hints)
{
    const int intoEmptyLimit = FreecellRules::maxMoveCardNumber(table, true);
    const int limit = FreecellRules::maxMoveCardNumber(table, false);
    std::vector<FreecellRecord> run{last};
    for (int row = last.row; row >= 2; --row) {
        const FreecellRecord top = run.back();
        const FreecellCard above = table.at(top.column, top.row - 1);
        const FreecellRecord upper{above.suit, above.rank, top.column, top.row - 1};
        run.push_back(upper);
        if (!FreecellRules::fits(top.card(), above)) {
            return;
        }
        const int length = static_cast<int>(run.size());
        // A run that would empty its column is held to the stricter limit.
        if (length > (upper.row == 1 ? intoEmptyLimit : limit)) {
            continue;
        }
        for (int to = 0; to < FreecellTable::kColumns; ++to) {
            const FreecellRecord target = FreecellRules::lastCard(table, to);
            if (to == top.column || !FreecellRules::fits(above, target.card())) {
                continue;
            }
            FreecellEntry hint;
            for (int index = 0; index < length; ++index) {
                // Rows count down because the bottom card comes first: three cards onto a target
                // in row 5 get B rows 7, 6 and 5, and land in rows 8, 7 and 6.
                hint.push_back({run[static_cast<std::size_t>(index)],
                    {target.suit, target.number, target.column, target.row + length - 1 - index}});
            }
            hints.push_back(hint);
        }
    }
}
