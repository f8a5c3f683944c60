#pragma once
// One Spider card: identity 0-103 (block = id / 13, rank = id % 13), suit, rank and face.
#include "engine/Ref.h"

class CardInfo_Spider : public engine::Ref {
public:
    static constexpr int kCardCount = 104;

    static engine::RefPtr<CardInfo_Spider> create();
    static engine::RefPtr<CardInfo_Spider> createWithCardInfo(int id, int suit, int number, bool open);

    bool initWithCardInfo(int id, int suit, int number, bool open);
    void setCardInfo(const CardInfo_Spider* other);
    void setCardInfoZero();
    bool isCardInfo() const;
    // One rank above `other`, any suit, any face.
    bool isNextCard(const CardInfo_Spider* other) const;
    // One rank above `other`, same suit, and this (the upper) card face up.
    bool isNextCard_Color(const CardInfo_Spider* other) const;
    // Identity, suit and rank; the face is not compared.
    bool isEqualCardInfo(const CardInfo_Spider* other) const;

    // The suit of a card of block `cardId / 13` at suit level 1, 2 or 3.
    static int suitForLevel(int cardId, int level);
    // Identity in range, rank that matches it, suit 0-3.
    static bool isValidCard(int id, int suit, int number);

    int m_cardId = -1;
    int m_suit = -1;
    int m_number = -1;
    bool m_bOpen = false;

protected:
    CardInfo_Spider() = default;
    ~CardInfo_Spider() override = default;
};
