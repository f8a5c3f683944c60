#pragma once
// The whole Spider table: ten columns, the home rows of completed runs and the stock rows.
#include <array>
#include <vector>

#include "engine/Ref.h"
#include "model/CardRowInfo.h"

class PosInfo_Spider : public engine::Ref {
public:
    static constexpr int kColumns = 10;
    static constexpr int kHomeRows = 8;
    static constexpr int kStockRows = 11;

    static engine::RefPtr<PosInfo_Spider> create();

    // Empties every row; the row lists keep their rows.
    void resetPosInfo();
    // Copies the columns, and replaces the home and stock lists so they end with the other's row counts.
    void setPosInfo(const PosInfo_Spider* other);

    // All 104 identities once each, with matching ranks and suits 0-3; an empty table also passes.
    bool isDeckIntact() const;
    int cardCount() const;

    std::vector<engine::RefPtr<CardRowInfo>> m_aHomeCell;
    std::array<engine::RefPtr<CardRowInfo>, kColumns> m_CFieldCell;
    std::vector<engine::RefPtr<CardRowInfo>> m_aDeckCell;

protected:
    PosInfo_Spider();
    ~PosInfo_Spider() override = default;
};
