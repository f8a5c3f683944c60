#pragma once
// Spider tables for the rule tests: columns top first, each card a suit, a rank and a face.
#include <array>
#include <initializer_list>

#include "model/PosInfo_Spider.h"

namespace spidertest {

struct C {
    int suit = 0;
    int rank = 0;
    bool open = true;
};
inline C up(int suit, int rank)
{
    return {suit, rank, true};
}
inline C down(int suit, int rank)
{
    return {suit, rank, false};
}

// Gives each card the first identity of its rank not yet used, so cards can be found by identity.
class TableBuilder {
public:
    engine::RefPtr<CardInfo_Spider> card(const C& c)
    {
        const int block = used[static_cast<std::size_t>(c.rank)]++;
        return CardInfo_Spider::createWithCardInfo(13 * block + c.rank, c.suit, c.rank, c.open);
    }
    void fill(CardRowInfo& row, std::initializer_list<C> cards)
    {
        for (const C& c : cards) {
            row.m_pCards.push_back(card(c));
        }
    }

private:
    std::array<int, 13> used{};
};

inline engine::RefPtr<PosInfo_Spider> makeTable(
    std::initializer_list<std::initializer_list<C>> columns, std::initializer_list<std::initializer_list<C>> stock = {})
{
    auto table = PosInfo_Spider::create();
    TableBuilder builder;
    std::size_t column = 0;
    for (const auto& cards : columns) {
        builder.fill(*table->m_CFieldCell[column++], cards);
    }
    std::size_t row = 0;
    for (const auto& cards : stock) {
        builder.fill(*table->m_aDeckCell[row++], cards);
    }
    return table;
}

// Appends the face-up run from rank `high` down to rank `low` of one suit.
inline void appendRun(PosInfo_Spider& table, TableBuilder& builder, int column, int suit, int high, int low)
{
    for (int rank = high; rank >= low; --rank) {
        table.m_CFieldCell[static_cast<std::size_t>(column)]->m_pCards.push_back(builder.card(up(suit, rank)));
    }
}

} // namespace spidertest
