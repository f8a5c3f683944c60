/*
 * Stores a Klondike card as suit and rank and decides whether one card may be laid on another. The
 * setters accept any integers, so isNextCard validates both cards itself before it compares rank
 * and colour class.
 */
#include "model/CardInfo_Solitaire.h"

engine::RefPtr<CardInfo_Solitaire> CardInfo_Solitaire::create()
{
    return engine::RefPtr<CardInfo_Solitaire>(new CardInfo_Solitaire());
}

engine::RefPtr<CardInfo_Solitaire> CardInfo_Solitaire::createWithCardInfo(int suit, int number)
{
    engine::RefPtr<CardInfo_Solitaire> card(new CardInfo_Solitaire());
    if (!card->initWithCardInfo(suit, number)) {
        return nullptr;
    }
    return card;
}

bool CardInfo_Solitaire::initWithCardInfo(int suit, int number)
{
    m_suit = suit;
    m_number = number;
    return true;
}

bool CardInfo_Solitaire::isCardInfo() const
{
    return !(m_suit == -1 && m_number == -1);
}

void CardInfo_Solitaire::setCardInfoZero()
{
    m_suit = -1;
    m_number = -1;
}

void CardInfo_Solitaire::setInfo(const CardInfo_Solitaire* other)
{
    if (other == nullptr) {
        setCardInfoZero();
        return;
    }
    m_suit = other->m_suit;
    m_number = other->m_number;
}

bool CardInfo_Solitaire::isEqualCardInfo(const CardInfo_Solitaire* other) const
{
    // Two empty slots compare equal, because both hold (-1, -1).
    return other != nullptr && m_suit == other->m_suit && m_number == other->m_number;
}

bool CardInfo_Solitaire::isNextCard(const CardInfo_Solitaire* other) const
{
    // Both cards must be real: an empty slot would otherwise pass as "one below an ace".
    if (other == nullptr || !isValidCard(m_suit, m_number) || !isValidCard(other->m_suit, other->m_number)) {
        return false;
    }
    // Rank 5 of suit 1 takes rank 4 of suit 0, since 5 == 4 + 1 and the classes differ; rank 4 of
    // suit 2 is refused.
    return m_number == other->m_number + 1 && !isSameColourClass(m_suit, other->m_suit);
}

bool CardInfo_Solitaire::isSameColourClass(int suitA, int suitB)
{
    // Any other value, -1 included, falls in the class of 0 and 3, so validity has to be checked
    // beforehand.
    const auto redClass = [](int suit) { return suit == 1 || suit == 2; };
    return redClass(suitA) == redClass(suitB);
}

bool CardInfo_Solitaire::isValidCard(int suit, int number)
{
    return suit >= 0 && suit <= 3 && number >= 0 && number <= 12;
}
