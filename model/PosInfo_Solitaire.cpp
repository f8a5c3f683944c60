/*
 * Owns the card objects of a Klondike table and clears, copies, counts and checks them. Home and
 * field slots are fixed objects whose contents change, while the stock and waste are lists that
 * grow and shrink. An unused slot therefore holds an empty card, not a null pointer, and the
 * methods dereference slots without testing them.
 */
#include "model/PosInfo_Solitaire.h"

#include <bitset>

engine::RefPtr<PosInfo_Solitaire> PosInfo_Solitaire::create()
{
    return engine::RefPtr<PosInfo_Solitaire>(new PosInfo_Solitaire());
}

PosInfo_Solitaire::PosInfo_Solitaire()
{
    // Every slot needs its object now, since resetPosInfo and setPosInfo only write into existing
    // ones.
    for (auto& pile : m_CHomeCell) {
        for (auto& slot : pile) {
            slot = CardInfo_Solitaire::create();
        }
    }
    for (auto& column : m_CFieldCell) {
        for (auto& slot : column) {
            slot = CardInfo_Solitaire::create();
        }
    }
    m_nFieldGap.fill(kDefaultFieldGap);
}

void PosInfo_Solitaire::resetPosInfo()
{
    for (auto& pile : m_CHomeCell) {
        for (auto& slot : pile) {
            // Blanks the card without replacing the object, which keeps pointers held elsewhere
            // pointing at this slot.
            slot->setCardInfoZero();
        }
    }
    for (auto& column : m_CFieldCell) {
        for (auto& slot : column) {
            slot->setCardInfoZero();
        }
    }
    m_nFieldGap.fill(kDefaultFieldGap);
    m_nDisDeckCount = 0;
    // Unlike the slots, deck entries are dropped from the list, so the next deal or copy brings
    // its own objects.
    m_aEnDeck.clear();
    m_aDisDeck.clear();
}

void PosInfo_Solitaire::setPosInfo(const PosInfo_Solitaire* other)
{
    resetPosInfo();
    if (other == nullptr || other == this) {
        return;
    }
    for (int pile = 0; pile < kHomePiles; ++pile) {
        for (int level = 0; level < kHomeLevels; ++level) {
            // Writes into this table's own slot object, so the two tables never share a card.
            m_CHomeCell[pile][level]->setInfo(other->m_CHomeCell[pile][level].get());
        }
    }
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            m_CFieldCell[column][row]->setInfo(other->m_CFieldCell[column][row].get());
        }
    }
    for (const auto& card : other->m_aEnDeck) {
        // New objects are made here because the list was emptied by the reset; pushing the other
        // table's pointer would tie both tables to one card.
        m_aEnDeck.push_back(CardInfo_Solitaire::createWithCardInfo(card->m_suit, card->m_number));
    }
    for (const auto& card : other->m_aDisDeck) {
        m_aDisDeck.push_back(CardInfo_Solitaire::createWithCardInfo(card->m_suit, card->m_number));
    }
}

int PosInfo_Solitaire::cardCount() const
{
    // Deck entries count by list size alone, whereas slots count only when they hold a card.
    int count = static_cast<int>(m_aDisDeck.size() + m_aEnDeck.size());
    for (const auto& pile : m_CHomeCell) {
        for (const auto& slot : pile) {
            count += slot->isCardInfo() ? 1 : 0;
        }
    }
    for (const auto& column : m_CFieldCell) {
        for (const auto& slot : column) {
            count += slot->isCardInfo() ? 1 : 0;
        }
    }
    return count;
}

bool PosInfo_Solitaire::isDeckIntact() const
{
    std::bitset<52> seen;
    int count = 0;
    // Empty slots are allowed on the home piles and the field; every deck entry must be a card.
    const auto take = [&](const CardInfo_Solitaire& card, bool emptyAllowed) {
        if (!card.isCardInfo()) {
            return emptyAllowed;
        }
        // The range check has to come before the bit test, since std::bitset::test throws for a
        // position outside the set.
        if (!CardInfo_Solitaire::isValidCard(card.m_suit, card.m_number)) {
            return false;
        }
        // Suit 3, rank 12 gives 3 * 13 + 12 = 51, the last bit.
        const int identity = card.m_suit * 13 + card.m_number;
        if (seen.test(identity)) {
            return false;
        }
        seen.set(identity);
        ++count;
        return true;
    };
    for (const auto& pile : m_CHomeCell) {
        for (const auto& slot : pile) {
            if (!take(*slot, true)) {
                return false;
            }
        }
    }
    for (const auto& column : m_CFieldCell) {
        for (const auto& slot : column) {
            if (!take(*slot, true)) {
                return false;
            }
        }
    }
    for (const auto* deck : {&m_aDisDeck, &m_aEnDeck}) {
        for (const auto& card : *deck) {
            if (card == nullptr || !take(*card, false)) {
                return false;
            }
        }
    }
    // Duplicates were refused above, so 52 means each card is present once; a partial table, say
    // 51 cards, fails.
    return count == 0 || count == 52;
}
