/*
 * Answers what the Klondike table allows and sends cards home on its own. Questions about a column
 * rest on columnCount, which takes the first gap as the column's end, so columns must stay packed
 * from row 0. Drops, runs and hints share fieldTakes, and the two home passes share homeLimit and
 * locate. A card's number doubles as its home level, ace 0 to king 12. Functions that depend on
 * faces ask a callback for them.
 */
#include "rules/SolitaireRules.h"

#include "rules/LineUpOrder.h"

#include <algorithm>

namespace {
constexpr int kKing = 12;
constexpr int kAce = 0;

bool holdsCard(const engine::RefPtr<CardInfo_Solitaire>& slot)
{
    return slot && slot->isCardInfo();
}

void sendHome(PosInfo_Solitaire& table, int suit, int number)
{
    table.m_CHomeCell[suit][number]->initWithCardInfo(suit, number);
}
} // namespace

int SolitaireRules::columnCount(const PosInfo_Solitaire& table, int column)
{
    int row = 0;
    while (row < PosInfo_Solitaire::kRows && holdsCard(table.m_CFieldCell[column][row])) {
        ++row;
    }
    return row;
}

int SolitaireRules::columnGap(int count)
{
    // Longer columns close up so that 22 rows still fit above the buttons.
    if (count <= 12) {
        return 32;
    }
    if (count <= 15) {
        return 30;
    }
    if (count <= 18) {
        return 26;
    }
    // A 22-card column has 21 gaps, 462 in all at this spacing, against 442 for 18 cards at 26 and
    // 352 for 12 at 32.
    return 22;
}

// The lower card is the one already in the column and the upper the one laid on it, so the
// arguments cannot be swapped. Runs are judged by the same test as drops.
bool SolitaireRules::fieldTakes(const CardInfo_Solitaire& lower, const CardInfo_Solitaire& upper)
{
    return lower.isNextCard(&upper);
}

bool SolitaireRules::emptyColumnTakes(const CardInfo_Solitaire& card)
{
    return card.m_number == kKing && CardInfo_Solitaire::isValidCard(card.m_suit, card.m_number);
}

// Judges the lead card and the room for that one card only; whether a longer run fits is settled
// by targetRow in applyMove. A lead from the waste can pass -1 as leadColumn, which matches no
// column.
bool SolitaireRules::columnTakes(
    const PosInfo_Solitaire& table, int column, const CardInfo_Solitaire& lead, int leadColumn)
{
    if (column == leadColumn) {
        return false;
    }
    const int count = columnCount(table, column);
    if (count == 0) {
        return emptyColumnTakes(lead);
    }
    return count < PosInfo_Solitaire::kRows && fieldTakes(*table.m_CFieldCell[column][count - 1], lead);
}

// Faces are not asked, and the column's last card alone counts as a run.
bool SolitaireRules::isOrderedRun(const PosInfo_Solitaire& table, int column, int row)
{
    const int count = columnCount(table, column);
    if (row < 0 || row >= count) {
        return false;
    }
    for (int below = row + 1; below < count; ++below) {
        if (!fieldTakes(*table.m_CFieldCell[column][below - 1], *table.m_CFieldCell[column][below])) {
            return false;
        }
    }
    return true;
}

bool SolitaireRules::isHomeCellCardPaste(const PosInfo_Solitaire& table, const CardInfo_Solitaire& card)
{
    if (!CardInfo_Solitaire::isValidCard(card.m_suit, card.m_number)) {
        return false;
    }
    const auto& pile = table.m_CHomeCell[card.m_suit];
    if (holdsCard(pile[card.m_number])) {
        return false;
    }
    return card.m_number == kAce || holdsCard(pile[card.m_number - 1]);
}

// Gives the first number that may not yet go home by itself. An empty pile holds it at 2, so only
// aces and twos go; with the lowest pile topped by number 4 it is 6, which lets number 5 go.
int SolitaireRules::homeLimit(const PosInfo_Solitaire& table)
{
    int lowestTop = PosInfo_Solitaire::kHomeLevels;
    for (const auto& pile : table.m_CHomeCell) {
        if (!holdsCard(pile[0])) {
            return 2;
        }
        int top = 0;
        while (top + 1 < PosInfo_Solitaire::kHomeLevels && holdsCard(pile[top + 1])) {
            ++top;
        }
        // A pile holding only its ace counts as 1.
        lowestTop = std::min(lowestTop, std::max(top, 1));
    }
    return std::min(lowestTop + 2, PosInfo_Solitaire::kHomeLevels);
}

// True when each covered field card is face up and no card lies on a lower one; equal neighbours
// pass. Stock and waste are not looked at, which fits applyAutoCompletePass, since that takes
// cards from any depth of both.
bool SolitaireRules::isGameOver(const PosInfo_Solitaire& table, const std::function<bool(int, int)>& faceUp)
{
    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        const int count = columnCount(table, column);
        for (int row = 0; row + 1 < count; ++row) {
            if (!faceUp(column, row)
                || table.m_CFieldCell[column][row]->m_number < table.m_CFieldCell[column][row + 1]->m_number) {
                return false;
            }
        }
    }
    return true;
}

bool SolitaireRules::allKingsHome(const PosInfo_Solitaire& table)
{
    return std::all_of(
        table.m_CHomeCell.begin(), table.m_CHomeCell.end(), [](const auto& pile) { return holdsCard(pile[kKing]); });
}

int SolitaireRules::cardsNotHome(const PosInfo_Solitaire& table)
{
    int home = 0;
    for (const auto& pile : table.m_CHomeCell) {
        for (const auto& slot : pile) {
            // Counts up from the ace and stops at the first gap, so a card above a gap is still
            // reported as not home.
            if (!holdsCard(slot)) {
                break;
            }
            ++home;
        }
    }
    return kCards - home;
}

// Hints come column by column, each run from its last card upwards, home before columns, and the
// waste last.
std::vector<SolitaireHint> SolitaireRules::findHints(
    const PosInfo_Solitaire& table, const std::function<bool(int, int)>& faceUp)
{
    std::vector<SolitaireHint> hints;
    const auto lastRow = [&](int column) { return columnCount(table, column) - 1; };
    const auto addToColumns
        = [&](const CardInfo_Solitaire& card, _cellType fromCell, int fromX, int fromY, bool kingMayMove) {
              for (int target = 0; target < PosInfo_Solitaire::kColumns; ++target) {
                  if (fromCell == eCellType_FieldCell && target == fromX) {
                      continue;
                  }
                  const int last = lastRow(target);
                  if (last >= 0) {
                      // A full column has no cell left to suggest.
                      if (last + 1 < PosInfo_Solitaire::kRows && fieldTakes(*table.m_CFieldCell[target][last], card)) {
                          hints.push_back({fromCell, fromX, fromY, eCellType_FieldCell, target, last + 1});
                      }
                  } else if (emptyColumnTakes(card) && kingMayMove) {
                      hints.push_back({fromCell, fromX, fromY, eCellType_FieldCell, target, 0});
                  }
              }
          };

    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        const int count = columnCount(table, column);
        for (int row = count - 1; row >= 0; --row) {
            const CardInfo_Solitaire& card = *table.m_CFieldCell[column][row];
            if (!faceUp(column, row)) {
                break;
            }
            const bool isLast = row == count - 1;
            if (!isLast && !fieldTakes(card, *table.m_CFieldCell[column][row + 1])) {
                break;
            }
            if (isLast) {
                const auto& pile = table.m_CHomeCell[card.m_suit];
                if (card.m_number == kAce && !holdsCard(pile[0])) {
                    hints.push_back({eCellType_FieldCell, column, row, eCellType_HomeCell, card.m_suit, 0});
                } else if (card.m_number > kAce && holdsCard(pile[card.m_number - 1])
                    && !holdsCard(pile[card.m_number])) {
                    hints.push_back({eCellType_FieldCell, column, row, eCellType_HomeCell, card.m_suit, card.m_number});
                }
            }
            // A king already at the top of its column gains nothing from an empty one.
            addToColumns(card, eCellType_FieldCell, column, row, row != 0);
        }
    }

    if (!table.m_aEnDeck.empty()) {
        const CardInfo_Solitaire& top = *table.m_aEnDeck.back();
        // Waste hints carry the card count as their row, one more than the index of the top card:
        // 5 cards give 5, not 4.
        const int wasteCount = static_cast<int>(table.m_aEnDeck.size());
        if (isHomeCellCardPaste(table, top)) {
            hints.push_back({eCellType_EnDeck, -1, wasteCount, eCellType_HomeCell, top.m_suit, top.m_number});
        }
        addToColumns(top, eCellType_EnDeck, -1, wasteCount, true);
    }
    return hints;
}

std::vector<int> SolitaireRules::lineUpOrder(const PosInfo_Solitaire& table, int column)
{
    std::vector<int> numbers;
    for (int row = 0; row < columnCount(table, column); ++row) {
        numbers.push_back(table.m_CFieldCell[column][row]->m_number);
    }
    // Numbers 4, 9, 4, 12 give 3, 1, 0, 2: the king's old row first, and the two equal cards in
    // their old order.
    return kingFirstOrder(numbers);
}

// Field cells are searched to the last row without stopping at a gap. For waste and stock y is the
// index from the bottom, and a card found nowhere gives a default Place.
SolitaireRules::Place SolitaireRules::locate(const PosInfo_Solitaire& table, int suit, int number)
{
    const auto same = [&](const engine::RefPtr<CardInfo_Solitaire>& card) {
        return card && card->m_suit == suit && card->m_number == number;
    };
    for (int pile = 0; pile < PosInfo_Solitaire::kHomePiles; ++pile) {
        for (int level = 0; level < PosInfo_Solitaire::kHomeLevels; ++level) {
            if (same(table.m_CHomeCell[pile][level])) {
                return {eCellType_HomeCell, pile, level};
            }
        }
    }
    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        for (int row = 0; row < PosInfo_Solitaire::kRows; ++row) {
            if (same(table.m_CFieldCell[column][row])) {
                return {eCellType_FieldCell, column, row};
            }
        }
    }
    for (std::size_t index = 0; index < table.m_aEnDeck.size(); ++index) {
        if (same(table.m_aEnDeck[index])) {
            return {eCellType_EnDeck, -1, static_cast<int>(index)};
        }
    }
    for (std::size_t index = 0; index < table.m_aDisDeck.size(); ++index) {
        if (same(table.m_aDisDeck[index])) {
            return {eCellType_DisDeck, -1, static_cast<int>(index)};
        }
    }
    return {};
}

std::vector<SolitaireHomeMove> SolitaireRules::applyAutoHome(PosInfo_Solitaire& table)
{
    std::vector<SolitaireHomeMove> moves;
    // Fixed for the whole pass, though cards sent home may raise it; higher numbers wait for the
    // next call.
    const int limit = homeLimit(table);
    for (int suit = 0; suit < PosInfo_Solitaire::kHomePiles; ++suit) {
        for (int number = 0; number < limit; ++number) {
            if (number > 0 && !holdsCard(table.m_CHomeCell[suit][number - 1])) {
                continue;
            }
            // A card already home is found there and matches neither branch, so the loop moves on
            // to the next number.
            const Place place = locate(table, suit, number);
            if (place.cell == eCellType_EnDeck) {
                // A buried waste card stays; the numbers above it then fail the test on the level
                // below.
                if (place.y != static_cast<int>(table.m_aEnDeck.size()) - 1) {
                    continue;
                }
                moves.push_back({suit, number, eCellType_EnDeck, -1, place.y});
                sendHome(table, suit, number);
                table.m_aEnDeck.pop_back();
                break;
            }
            if (place.cell == eCellType_FieldCell) {
                // A covered field card blocks its suit, since the higher ones need it home first.
                if (place.y + 1 < PosInfo_Solitaire::kRows && holdsCard(table.m_CFieldCell[place.x][place.y + 1])) {
                    break;
                }
                moves.push_back({suit, number, eCellType_FieldCell, place.x, place.y});
                sendHome(table, suit, number);
                table.m_CFieldCell[place.x][place.y]->setCardInfoZero();
            }
        }
    }
    return moves;
}

// Unlike applyAutoHome, this takes waste and stock cards from any depth. A pass goes only as far
// as homeLimit, so finishing takes repeated calls: with all piles topped by number 4 the limit is
// 6 and only number 5 can go from each suit.
std::vector<SolitaireHomeMove> SolitaireRules::applyAutoCompletePass(PosInfo_Solitaire& table)
{
    std::vector<SolitaireHomeMove> moves;
    const int limit = homeLimit(table);
    for (int suit = 0; suit < PosInfo_Solitaire::kHomePiles; ++suit) {
        for (int number = 0; number < limit; ++number) {
            if (holdsCard(table.m_CHomeCell[suit][number])) {
                continue;
            }
            const Place place = locate(table, suit, number);
            if (place.cell == eCellType_EnDeck) {
                // The index is kept in the move below, and applyUndoRecord can insert a card at
                // such an index again.
                table.m_aEnDeck.erase(table.m_aEnDeck.begin() + place.y);
            } else if (place.cell == eCellType_DisDeck) {
                table.m_aDisDeck.erase(table.m_aDisDeck.begin() + place.y);
            } else if (place.cell == eCellType_FieldCell) {
                // Going on past a covered card would send a higher one of the suit home over the
                // missing level.
                if (place.y + 1 < PosInfo_Solitaire::kRows && holdsCard(table.m_CFieldCell[place.x][place.y + 1])) {
                    break;
                }
                table.m_CFieldCell[place.x][place.y]->setCardInfoZero();
            } else {
                continue;
            }
            moves.push_back({suit, number, place.cell, place.x, place.y});
            sendHome(table, suit, number);
        }
    }
    return moves;
}
