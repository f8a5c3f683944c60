/*
 * Owns the rows of a Spider table and clears, copies, counts and checks them. The columns are a
 * fixed array whose row objects stay in place, while the home and stock rows sit in lists that
 * setPosInfo replaces outright. The methods dereference each row without a test, so the lists and
 * the array must hold no null rows.
 */
#include "model/PosInfo_Spider.h"

#include <bitset>

engine::RefPtr<PosInfo_Spider> PosInfo_Spider::create()
{
    return engine::RefPtr<PosInfo_Spider>(new PosInfo_Spider());
}

PosInfo_Spider::PosInfo_Spider()
{
    for (int row = 0; row < kHomeRows; ++row) {
        m_aHomeCell.push_back(CardRowInfo::create());
    }
    for (auto& column : m_CFieldCell) {
        column = CardRowInfo::create();
    }
    for (int row = 0; row < kStockRows; ++row) {
        m_aDeckCell.push_back(CardRowInfo::create());
    }
}

void PosInfo_Spider::resetPosInfo()
{
    for (auto& row : m_aHomeCell) {
        // Emptying a row also resets its laid-out count and fold flag.
        row->removeAllCardInfo();
    }
    for (auto& row : m_aDeckCell) {
        row->removeAllCardInfo();
    }
    for (auto& column : m_CFieldCell) {
        column->removeAllCardInfo();
    }
}

void PosInfo_Spider::setPosInfo(const PosInfo_Spider* other)
{
    // Must precede the reset, which would otherwise wipe the table being copied from.
    if (other == this) {
        return;
    }
    resetPosInfo();
    if (other == nullptr) {
        return;
    }
    for (int column = 0; column < kColumns; ++column) {
        // The column object survives and gets copies of the cards. Its laid-out count stays 0 and
        // its fold flag false after the reset, as setCardRowInfo does not carry them over.
        m_CFieldCell[column]->setCardRowInfo(other->m_CFieldCell[column].get());
    }
    // Builds new rows with copied cards, so pointers to this table's former home and stock rows no
    // longer refer to its current ones. If the other table has 5 stock rows, this one ends with 5,
    // whatever it had before.
    const auto copyRows = [](const std::vector<engine::RefPtr<CardRowInfo>>& from) {
        std::vector<engine::RefPtr<CardRowInfo>> rows;
        for (const auto& source : from) {
            auto row = CardRowInfo::create();
            row->setCardRowInfo(source.get());
            rows.push_back(row);
        }
        return rows;
    };
    m_aHomeCell = copyRows(other->m_aHomeCell);
    m_aDeckCell = copyRows(other->m_aDeckCell);
}

int PosInfo_Spider::cardCount() const
{
    int count = 0;
    for (const auto& column : m_CFieldCell) {
        count += column->count();
    }
    for (const auto* rows : {&m_aHomeCell, &m_aDeckCell}) {
        for (const auto& row : *rows) {
            count += row->count();
        }
    }
    return count;
}

bool PosInfo_Spider::isDeckIntact() const
{
    std::bitset<CardInfo_Spider::kCardCount> seen;
    const auto takeRow = [&seen](const CardRowInfo& row) {
        for (const auto& card : row.m_pCards) {
            // The order matters: null is ruled out before the card is read, and the identity is
            // known to be in range before it indexes the bitset.
            if (card == nullptr || !CardInfo_Spider::isValidCard(card->m_cardId, card->m_suit, card->m_number)
                || seen.test(static_cast<std::size_t>(card->m_cardId))) {
                return false;
            }
            seen.set(static_cast<std::size_t>(card->m_cardId));
        }
        // An empty row passes, so unused home and stock rows do no harm.
        return true;
    };
    for (const auto& column : m_CFieldCell) {
        if (!takeRow(*column)) {
            return false;
        }
    }
    for (const auto* rows : {&m_aHomeCell, &m_aDeckCell}) {
        for (const auto& row : *rows) {
            if (!takeRow(*row)) {
                return false;
            }
        }
    }
    // One card too few leaves a bit clear and fails, since some bits are set but not all.
    return seen.none() || seen.all();
}
