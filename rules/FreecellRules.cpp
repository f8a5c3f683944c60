/*
 * Decides which FreeCell moves are allowed and plays them on the caller's table, keeping no state
 * of its own. pickUp gives the run that tapMove or dropMove tries on one destination after
 * another; moveRun checks its length and room, builds the entry and plays it through applyMove.
 * That entry is all applyUndo needs, provided the latest move is undone first. autoHomeMove only
 * proposes an entry, which the caller has to apply. The lastMoved record belongs to the caller and
 * must be passed from move to move, because tapMove and moveRun both read and change it.
 */
#include "rules/FreecellRules.h"

#include "rules/LineUpOrder.h"

#include <algorithm>
#include <bitset>

namespace {
constexpr int kKing = 12;
constexpr int kLastRow = FreecellTable::kRows - 1;

bool cellInside(const FreecellRecord& record)
{
    return FreecellTable::inside(record.column, record.row);
}

FreecellRecord at(const FreecellCard& card, int column, int row)
{
    return {card.suit, card.rank, column, row};
}
} // namespace

int FreecellRules::colourOf(int suit)
{
    return suit == 1 || suit == 2 ? 1 : 0;
}

// `upper` is the card laid on top, one row further down the column, and `lower` the card it
// covers: a red 6 (rank 5) goes on a black 7 (rank 6). The isCard tests matter because colourOf
// gives an empty cell's suit the colour of spades and clubs. Empty columns never fit, so callers
// handle them apart.
bool FreecellRules::fits(FreecellCard upper, FreecellCard lower)
{
    return upper.isCard() && lower.isCard() && colourOf(upper.suit) != colourOf(lower.suit)
        && lower.rank == upper.rank + 1;
}

// Counts from row 1 to the first gap, so the result is also the row of the last card, and 0 for an
// empty column.
int FreecellRules::columnLength(const FreecellTable& table, int column)
{
    int row = 1;
    while (row < FreecellTable::kRows && table.at(column, row).isCard()) {
        ++row;
    }
    return row - 1;
}

FreecellRecord FreecellRules::lastCard(const FreecellTable& table, int column)
{
    const int length = columnLength(table, column);
    if (length == 0) {
        // The record still names the column, but its suit and number of -1 make fits refuse it.
        return {-1, -1, column, 1};
    }
    return at(table.at(column, length), column, length);
}

int FreecellRules::emptyFreeCells(const FreecellTable& table)
{
    int count = 0;
    for (int cell = 0; cell < FreecellTable::kFreeCells; ++cell) {
        count += table.at(cell, 0).isCard() ? 0 : 1;
    }
    return count;
}

int FreecellRules::emptyColumns(const FreecellTable& table)
{
    int count = 0;
    for (int column = 0; column < FreecellTable::kColumns; ++column) {
        // Row 1 alone decides, as columns fill from there without gaps.
        count += table.at(column, 1).isCard() ? 0 : 1;
    }
    return count;
}

int FreecellRules::moveLimit(int emptyFreeCellCount, int emptyColumnCount, bool toEmptyColumn)
{
    // Returning here also keeps the shift below from going negative when there is no empty column
    // and the destination is said to be one.
    if (emptyColumnCount <= 0) {
        return emptyFreeCellCount + 1;
    }
    // The destination, when it is an empty column, is one of the counted columns.
    const int doublings = toEmptyColumn ? emptyColumnCount - 1 : emptyColumnCount;
    // Each spare empty column doubles the run, as a part of it can be parked there. With 2 free
    // cells and 2 empty columns the limit is 3 * 4 = 12 cards onto a card, but 3 * 2 = 6 into one
    // of the empty columns.
    return (emptyFreeCellCount + 1) << doublings;
}

int FreecellRules::maxMoveCardNumber(const FreecellTable& table, bool toEmptyColumn)
{
    return moveLimit(emptyFreeCells(table), emptyColumns(table), toEmptyColumn);
}

// The run is ordered from the picked card downwards, so its front is the card that must fit the
// destination. Everything below the picked card has to come along, so one pair out of order makes
// the whole pick fail with an empty run.
FreecellRun FreecellRules::pickUp(const FreecellTable& table, int column, int row)
{
    if (!FreecellTable::inside(column, row) || FreecellTable::isHomeCell(column, row)
        || !table.at(column, row).isCard()) {
        return {};
    }
    FreecellRun run{at(table.at(column, row), column, row)};
    if (row == 0) {
        return run; // a free-cell card moves alone
    }
    for (int below = row + 1; below <= kLastRow; ++below) {
        const FreecellCard next = table.at(column, below);
        if (!next.isCard()) {
            break;
        }
        if (!fits(next, run.back().card())) {
            return {};
        }
        run.push_back(at(next, column, below));
    }
    return run;
}

bool FreecellRules::homeTakes(const FreecellTable& table, FreecellCard card)
{
    return card.isCard() && card.rank == table.homeRank(card.suit) + 1;
}

// `row` is the row of the card to land on, and the run starts one below it: 0 means an empty
// column and -1 a cell of the top row. Whether the cards fit is not tested here; callers do that
// first. On refusal the table and lastMoved stay as they were.
std::optional<FreecellEntry> FreecellRules::moveRun(
    FreecellTable& table, const FreecellRun& run, int column, int row, FreecellRecord& lastMoved)
{
    const int count = static_cast<int>(run.size());
    if (count == 0 || !FreecellTable::inside(column, row + 1) || row + count > kLastRow
        || count > maxMoveCardNumber(table, row == 0)) {
        return std::nullopt;
    }
    // Only a new leading card is recorded. Moving the same card again keeps the place it was first
    // put, unless tapMove has cleared the record.
    if (run.front().card() != lastMoved.card()) {
        lastMoved = {run.front().suit, run.front().number, column, row + 1};
    }
    FreecellEntry entry;
    entry.reserve(run.size());
    for (int index = 0; index < count; ++index) {
        const FreecellRecord& card = run[static_cast<std::size_t>(index)];
        // A holds the card and its new cell, B the old cell with -1 for suit and number, the empty
        // state that applyUndo writes back into A's cell.
        entry.push_back({{card.suit, card.number, column, row + 1 + index}, {-1, -1, card.column, card.row}});
    }
    applyMove(table, entry);
    return entry;
}

std::optional<FreecellEntry> FreecellRules::moveToFreeCell(FreecellTable& table, const FreecellRecord& card)
{
    for (int cell = 0; cell < FreecellTable::kFreeCells; ++cell) {
        if (!table.at(cell, 0).isCard()) {
            FreecellEntry entry{{{card.suit, card.number, cell, 0}, {-1, -1, card.column, card.row}}};
            applyMove(table, entry);
            return entry;
        }
    }
    return std::nullopt;
}

// Takes the first destination that accepts the run, and a free cell only when no column does. Home
// cells are not tried.
std::optional<FreecellEntry> FreecellRules::tapMove(
    FreecellTable& table, const FreecellRun& run, FreecellRecord& lastMoved)
{
    if (run.empty()) {
        return std::nullopt;
    }
    const FreecellRecord& first = run.front();
    const int count = static_cast<int>(run.size());
    // The columns to the right of the card's own first, wrapping round; a free-cell card tries all.
    std::vector<int> order;
    if (first.row == 0) {
        for (int column = 0; column < FreecellTable::kColumns; ++column) {
            order.push_back(column);
        }
    } else {
        // Step 0 would be the card's own column and is left out: from column 5 the order is 6, 7,
        // 0, 1, 2, 3, 4.
        for (int step = 1; step < FreecellTable::kColumns; ++step) {
            order.push_back((first.column + step) % FreecellTable::kColumns);
        }
    }
    for (const int column : order) {
        const int length = columnLength(table, column);
        if (length > 0) {
            if (length + count > kLastRow || !fits(first.card(), table.at(column, length))) {
                continue;
            }
            // Clearing the record makes moveRun store this card's new place even if the same card
            // was the last one moved.
            if (lastMoved.sameCell(column, length + 1)) {
                lastMoved = {};
            }
            if (auto entry = moveRun(table, run, column, length, lastMoved)) {
                return entry;
            }
            continue;
        }
        // A column that took the last moved card and has emptied since is passed over once.
        if (lastMoved.sameCell(column, 2)) {
            lastMoved = {};
            continue;
        }
        if (auto entry = moveRun(table, run, column, 0, lastMoved)) {
            return entry;
        }
    }
    // Only a single card from a column may go to a free cell; one already in a free cell would
    // just change cells.
    if (count == 1 && first.row > 0) {
        return moveToFreeCell(table, first);
    }
    return std::nullopt;
}

// Tries the overlapped cards, then the top row, then empty columns, and stops at the first that
// accepts. cellUnderCard tells whether the dropped card covers a given column and row.
FreecellDropOutcome FreecellRules::dropMove(FreecellTable& table, const FreecellRun& run,
    const std::vector<FreecellRecord>& overlappedCards, const std::function<bool(int, int)>& cellUnderCard,
    FreecellRecord& lastMoved)
{
    FreecellDropOutcome outcome;
    if (run.empty()) {
        return outcome;
    }
    const FreecellRecord& first = run.front();
    const int count = static_cast<int>(run.size());
    const auto tryMove = [&](int column, int row) {
        outcome.entry = moveRun(table, run, column, row, lastMoved);
        // Room and fit are tested before tryMove, so a refusal means the run is too long. The flag
        // stays set even if a later destination accepts; `entry` tells whether a move was made.
        outcome.limitRefused = outcome.limitRefused || !outcome.entry;
        return outcome.entry.has_value();
    };

    for (const FreecellRecord& target : overlappedCards) {
        // The row test must come before the next check, which reads the cell below the target.
        if (target.card() == first.card() || !cellInside(target) || target.row + count > kLastRow) {
            continue;
        }
        // A card already below the target rules it out, since the run would overwrite it.
        if (!table.at(target.column, target.row + 1).isCard() && fits(first.card(), target.card())
            && tryMove(target.column, target.row)) {
            return outcome;
        }
    }
    for (int cell = 0; cell < FreecellTable::kColumns; ++cell) {
        if (count != 1 || !cellUnderCard(cell, 0)) {
            continue;
        }
        const bool freeCellTakes = cell < FreecellTable::kHomeColumn && !table.at(cell, 0).isCard();
        const bool homeCellTakes = cell >= FreecellTable::kHomeColumn && first.suit == cell - FreecellTable::kHomeColumn
            && homeTakes(table, first.card());
        // Row -1 makes moveRun place the card in row 0.
        if ((freeCellTakes || homeCellTakes) && tryMove(cell, -1)) {
            return outcome;
        }
    }
    for (int column = 0; column < FreecellTable::kColumns; ++column) {
        // Any run may start an empty column, so only the length limit can refuse it.
        if (cellUnderCard(column, 1) && columnLength(table, column) == 0 && tryMove(column, 0)) {
            return outcome;
        }
    }
    return outcome;
}

// Finds one move at a time: the caller applies the entry and asks again until nothing comes back.
std::optional<FreecellEntry> FreecellRules::autoHomeMove(const FreecellTable& table)
{
    int lowest = kKing;
    for (int suit = 0; suit < 4; ++suit) {
        lowest = std::min(lowest, table.homeRank(suit));
    }
    for (int suit = 0; suit < 4; ++suit) {
        const int top = table.homeRank(suit);
        // A suit waits once it is more than two ranks ahead of the lowest. With home ranks 4, 1, 3
        // and 2 the lowest is 1, so the first suit waits while the other three may take their next
        // card.
        if (top > lowest + 2 || top >= kKing) {
            continue;
        }
        const FreecellCard wanted{suit, top + 1};
        const FreecellRecord home{suit, top + 1, FreecellTable::kHomeColumn + suit, 0};
        for (int cell = 0; cell < FreecellTable::kFreeCells; ++cell) {
            if (table.at(cell, 0) == wanted) {
                return FreecellEntry{{home, {-1, -1, cell, 0}}};
            }
        }
        for (int column = 0; column < FreecellTable::kColumns; ++column) {
            const FreecellRecord last = lastCard(table, column);
            if (last.card() == wanted) {
                return FreecellEntry{{home, {-1, -1, column, last.row}}};
            }
        }
    }
    return std::nullopt;
}

// Reorders a column by kingFirstOrder, whose result gives for each new position the old index,
// counted from 0. All cards are read into the entry before any is written, so no card is lost to
// overwriting.
FreecellEntry FreecellRules::lineUp(FreecellTable& table, int column)
{
    std::vector<int> numbers;
    const int length = columnLength(table, column);
    for (int row = 1; row <= length; ++row) {
        numbers.push_back(table.at(column, row).rank);
    }
    FreecellEntry entry;
    const std::vector<int> order = kingFirstOrder(numbers);
    for (std::size_t index = 0; index < order.size(); ++index) {
        const int oldRow = order[index] + 1;
        const FreecellCard card = table.at(column, oldRow);
        // The keep mark stops applyMove from clearing old rows. If two cards swapped rows 1 and 2,
        // clearing for the second pair would wipe the card the first had just placed.
        entry.push_back({{card.suit, card.rank, column, static_cast<int>(index) + 1},
            {kFreecellSuitKeep, kFreecellSuitKeep, column, oldRow}});
    }
    applyMove(table, entry);
    return entry;
}

void FreecellRules::applyMove(FreecellTable& table, const FreecellEntry& entry)
{
    for (const FreecellPair& pair : entry) {
        // A pair with either cell outside the grid is skipped whole, so no card is cleared without
        // being placed.
        if (!cellInside(pair.a) || !cellInside(pair.b)) {
            continue;
        }
        if (pair.b.suit != kFreecellSuitKeep) {
            table.at(pair.b.column, pair.b.row) = {};
        }
        table.at(pair.a.column, pair.a.row) = pair.a.card();
    }
}

// Reverses applyMove from the entry alone: each A card returns to its B cell. Pairs with the keep
// mark clear nothing, because the entry's other pairs rewrite the rows of the column.
void FreecellRules::applyUndo(FreecellTable& table, const FreecellEntry& entry)
{
    for (const FreecellPair& pair : entry) {
        if (!cellInside(pair.a) || !cellInside(pair.b)) {
            continue;
        }
        if (pair.b.suit != kFreecellSuitKeep) {
            FreecellCard& cell = table.at(pair.a.column, pair.a.row);
            if (FreecellTable::isHomeCell(pair.a.column, pair.a.row)) {
                // The cards under a home cell's top are implied: the next lower rank shows again.
                cell = pair.a.number > 0 ? FreecellCard{pair.a.suit, pair.a.number - 1} : FreecellCard{};
            } else {
                cell = pair.b.card();
            }
        }
        table.at(pair.b.column, pair.b.row) = pair.a.card();
    }
}

bool FreecellRules::isWon(const FreecellTable& table)
{
    for (int suit = 0; suit < 4; ++suit) {
        if (table.homeRank(suit) != kKing) {
            return false;
        }
    }
    return true;
}

// An undo takes one entry away, so it counts double to cover both the move and the undo itself.
// Ten moves with one undone leave 9 entries, and 9 + 2 = 11.
int FreecellRules::moveCount(int undoEntries, int undoUses)
{
    return undoEntries + 2 * undoUses;
}

// True when each of the 52 cards is present exactly once and no column has a gap.
bool FreecellRules::isDeckIntact(const FreecellTable& table)
{
    std::bitset<FreecellTable::kCards> seen;
    const auto take = [&seen](int suit, int rank) {
        const auto identity = static_cast<std::size_t>(suit * 13 + rank);
        if (seen.test(identity)) {
            return false;
        }
        seen.set(identity);
        return true;
    };
    for (int column = 0; column < FreecellTable::kColumns; ++column) {
        for (int row = 0; row < FreecellTable::kRows; ++row) {
            const FreecellCard card = table.at(column, row);
            // Only the exact empty card passes as an empty cell; any other value that is no card
            // fails the check.
            if (card == FreecellCard{}) {
                continue;
            }
            if (!card.isCard()) {
                return false;
            }
            if (FreecellTable::isHomeCell(column, row)) {
                if (card.suit != column - FreecellTable::kHomeColumn) {
                    return false;
                }
                // A home cell shows only its top card, so rank 4 counts as five cards, ranks 0 to
                // 4. A copy of one of them elsewhere is then found as a duplicate.
                for (int below = 0; below <= card.rank; ++below) {
                    if (!take(card.suit, below)) {
                        return false;
                    }
                }
            } else if (!take(card.suit, card.rank)) {
                return false;
            }
        }
    }
    // The tableau fills its rows without gaps.
    for (int column = 0; column < FreecellTable::kColumns; ++column) {
        // columnLength stops at the first gap, so a card found after it hangs loose.
        for (int row = columnLength(table, column) + 1; row < FreecellTable::kRows; ++row) {
            if (table.at(column, row).isCard()) {
                return false;
            }
        }
    }
    return seen.all();
}
