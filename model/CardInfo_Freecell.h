#pragma once
// A FreeCell card in a grid cell: suit, rank, column and row (-1 = none).
#include "engine/Ref.h"

class CardInfo_Freecell : public engine::Ref {
public:
    static engine::RefPtr<CardInfo_Freecell> create();
    static engine::RefPtr<CardInfo_Freecell> createWithCardInfo(int suit, int number, int column, int row);

    bool initWithCardInfo(int suit, int number, int column, int row);
    void removeCardInfo_Freecell();
    // True when any field is set: an empty column's last-card record (-1, -1, column, 1) counts.
    bool isCardInfo_Freecell() const;
    void resetCardInfo_Freecell(const CardInfo_Freecell* other);
    // Card and cell both equal.
    bool equals(const CardInfo_Freecell* other) const;

    int m_suit = -1;
    int m_number = -1;
    int m_column = -1;
    int m_row = -1;

protected:
    CardInfo_Freecell() = default;
    ~CardInfo_Freecell() override = default;
};
