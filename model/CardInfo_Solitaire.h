#pragma once
// One Klondike card identity (suit 0-3, number 0 ace to 12 king), or the empty slot (-1, -1).
#include "engine/Ref.h"

class CardInfo_Solitaire : public engine::Ref {
public:
    static engine::RefPtr<CardInfo_Solitaire> create();
    static engine::RefPtr<CardInfo_Solitaire> createWithCardInfo(int suit, int number);

    bool initWithCardInfo(int suit, int number);
    // Only the pair (-1, -1) is empty.
    bool isCardInfo() const;
    void setCardInfoZero();
    void setInfo(const CardInfo_Solitaire* other);
    bool isEqualCardInfo(const CardInfo_Solitaire* other) const;
    // Whether `other` may lie on this card in a field column: one lower and of the other colour.
    bool isNextCard(const CardInfo_Solitaire* other) const;

    // Suits 0 and 3 form one colour class, 1 and 2 the other (FreeCell uses the same pairing).
    static bool isSameColourClass(int suitA, int suitB);
    static bool isValidCard(int suit, int number);

    int m_suit = -1;
    int m_number = -1;

protected:
    CardInfo_Solitaire() = default;
    ~CardInfo_Solitaire() override = default;
};
