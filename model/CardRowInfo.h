#pragma once
// One ordered row of Spider cards: a column (top first), a home row (ace first) or a stock row.
#include <vector>

#include "engine/Ref.h"
#include "model/CardInfo_Spider.h"

class CardRowInfo : public engine::Ref {
public:
    static engine::RefPtr<CardRowInfo> create();

    // Appends a copy of `card`.
    void addCardInfo(const CardInfo_Spider* card);
    // Inserts the object itself, not a copy; an index past the end appends.
    void insertCardInfo(const engine::RefPtr<CardInfo_Spider>& card, int index);
    // Removes the first card equal to `card` (identity, suit, rank).
    void removeCardInfo(const CardInfo_Spider* card);
    // Null when `index` is negative or not below the count.
    CardInfo_Spider* getCardInfo(int index) const;
    CardInfo_Spider* lastCardInfo() const;
    int count() const { return static_cast<int>(m_pCards.size()); }
    void removeAllCardInfo();
    // Copies the other row's cards; the layout fields stay as they are.
    void setCardRowInfo(const CardRowInfo* other);

    std::vector<engine::RefPtr<CardInfo_Spider>> m_pCards;
    int m_laidOutCount = 0;
    bool m_bFolded = false;

protected:
    CardRowInfo() = default;
    ~CardRowInfo() override = default;
};
