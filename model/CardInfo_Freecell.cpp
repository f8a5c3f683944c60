/*
 * Keeps a card and its grid cell as four integers, with -1 in all of them for an empty record.
 * Setting, clearing and copying all pass through initWithCardInfo, which stores whatever it is
 * given without a range check.
 */
#include "model/CardInfo_Freecell.h"

engine::RefPtr<CardInfo_Freecell> CardInfo_Freecell::create()
{
    return engine::RefPtr<CardInfo_Freecell>(new CardInfo_Freecell());
}

engine::RefPtr<CardInfo_Freecell> CardInfo_Freecell::createWithCardInfo(int suit, int number, int column, int row)
{
    engine::RefPtr<CardInfo_Freecell> card(new CardInfo_Freecell());
    if (!card->initWithCardInfo(suit, number, column, row)) {
        return nullptr;
    }
    return card;
}

bool CardInfo_Freecell::initWithCardInfo(int suit, int number, int column, int row)
{
    m_suit = suit;
    m_number = number;
    m_column = column;
    m_row = row;
    return true;
}

void CardInfo_Freecell::removeCardInfo_Freecell()
{
    // Clears in place, so the object stays usable and everyone holding a pointer to it sees the
    // empty record.
    initWithCardInfo(-1, -1, -1, -1);
}

bool CardInfo_Freecell::isCardInfo_Freecell() const
{
    return m_suit != -1 || m_number != -1 || m_column != -1 || m_row != -1;
}

void CardInfo_Freecell::resetCardInfo_Freecell(const CardInfo_Freecell* other)
{
    if (other == nullptr) {
        removeCardInfo_Freecell();
        return;
    }
    // The values are passed by copy, so resetting a card from itself leaves it unchanged.
    initWithCardInfo(other->m_suit, other->m_number, other->m_column, other->m_row);
}

bool CardInfo_Freecell::equals(const CardInfo_Freecell* other) const
{
    return other != nullptr && m_suit == other->m_suit && m_number == other->m_number && m_column == other->m_column
        && m_row == other->m_row;
}
