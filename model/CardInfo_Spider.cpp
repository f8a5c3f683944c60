/*
 * Stores a Spider card and compares cards by identity or by their order in a run. Setting, copying
 * and clearing go through initWithCardInfo, which checks nothing; isValidCard is the separate
 * range test.
 */
#include "model/CardInfo_Spider.h"

engine::RefPtr<CardInfo_Spider> CardInfo_Spider::create()
{
    return engine::RefPtr<CardInfo_Spider>(new CardInfo_Spider());
}

engine::RefPtr<CardInfo_Spider> CardInfo_Spider::createWithCardInfo(int id, int suit, int number, bool open)
{
    engine::RefPtr<CardInfo_Spider> card(new CardInfo_Spider());
    if (!card->initWithCardInfo(id, suit, number, open)) {
        return nullptr;
    }
    return card;
}

bool CardInfo_Spider::initWithCardInfo(int id, int suit, int number, bool open)
{
    m_cardId = id;
    m_suit = suit;
    m_number = number;
    m_bOpen = open;
    return true;
}

void CardInfo_Spider::setCardInfo(const CardInfo_Spider* other)
{
    if (other == nullptr) {
        setCardInfoZero();
        return;
    }
    initWithCardInfo(other->m_cardId, other->m_suit, other->m_number, other->m_bOpen);
}

void CardInfo_Spider::setCardInfoZero()
{
    initWithCardInfo(-1, -1, -1, false);
}

bool CardInfo_Spider::isCardInfo() const
{
    return m_suit != -1 || m_number != -1;
}

bool CardInfo_Spider::isNextCard(const CardInfo_Spider* other) const
{
    // Without the two isCardInfo tests an ace (0) would count as one above an empty card (-1).
    return other != nullptr && isCardInfo() && other->isCardInfo() && m_number == other->m_number + 1;
}

bool CardInfo_Spider::isNextCard_Color(const CardInfo_Spider* other) const
{
    // isNextCard must run before the suit test, as it rules out a null `other`.
    return m_bOpen && isNextCard(other) && m_suit == other->m_suit;
}

bool CardInfo_Spider::isEqualCardInfo(const CardInfo_Spider* other) const
{
    // The deck repeats suit and rank pairs, so the identity is what tells two such cards apart.
    return other != nullptr && m_cardId == other->m_cardId && m_suit == other->m_suit && m_number == other->m_number;
}

int CardInfo_Spider::suitForLevel(int cardId, int level)
{
    // Card 45 is in block 3: level 2 gives suit 3 & 1 = 1, level 3 gives 3 & 3 = 3, and other
    // levels give 0.
    const int block = cardId / 13;
    switch (level) {
    case 2:
        return block & 1;
    case 3:
        return block & 3;
    default:
        return 0;
    }
}

bool CardInfo_Spider::isValidCard(int id, int suit, int number)
{
    return id >= 0 && id < kCardCount && number == id % 13 && suit >= 0 && suit <= 3;
}
