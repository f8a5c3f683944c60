#pragma once
// The logical Klondike table: four home piles, the stock, the waste and seven field columns.
#include <array>
#include <vector>

#include "engine/Ref.h"
#include "model/CardInfo_Solitaire.h"

class PosInfo_Solitaire : public engine::Ref {
public:
    static constexpr int kHomePiles = 4;
    static constexpr int kHomeLevels = 13;
    static constexpr int kColumns = 7;
    static constexpr int kRows = 22;
    static constexpr int kDefaultFieldGap = 26;

    static engine::RefPtr<PosInfo_Solitaire> create();

    void resetPosInfo();
    // Copies the cards by value; gaps return to the default and the stock count is not copied.
    void setPosInfo(const PosInfo_Solitaire* other);

    // Every card of the table, each once, in range, 52 in all; an empty table also passes.
    bool isDeckIntact() const;
    int cardCount() const;

    // The home and field card objects are made once and only overwritten, so a scene may keep
    // pointers to them.
    std::array<std::array<engine::RefPtr<CardInfo_Solitaire>, kHomeLevels>, kHomePiles> m_CHomeCell;
    // Stock, face down; the last element is the top card.
    std::vector<engine::RefPtr<CardInfo_Solitaire>> m_aDisDeck;
    // Waste, face up; the last element is the only playable card.
    std::vector<engine::RefPtr<CardInfo_Solitaire>> m_aEnDeck;
    // Row 0 first; the first empty row ends a column.
    std::array<std::array<engine::RefPtr<CardInfo_Solitaire>, kRows>, kColumns> m_CFieldCell;
    std::array<int, kColumns> m_nFieldGap{};
    int m_nDisDeckCount = 0;

protected:
    PosInfo_Solitaire();
    ~PosInfo_Solitaire() override = default;
};
