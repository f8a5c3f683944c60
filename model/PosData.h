#pragma once
// Where a Spider card is: the kind of row, the row and the place in it.
#include "engine/Ref.h"

enum _posData {
    // The card stays where it is; used for turning a card in place.
    ePosData_None = -1,
    ePosData_Deck = 0,
    ePosData_Field = 11,
    ePosData_Home = 21,
    // Undo only: the place a card had before the line-up item sorted its column.
    ePosData_ItemSort = 100,
};

class PosData : public engine::Ref {
public:
    static engine::RefPtr<PosData> create();
    static engine::RefPtr<PosData> createWithPosData(_posData kind, int row, int index);

    bool initWithPosData(_posData kind, int row, int index);
    // A null position makes this one "none".
    void setPosData(const PosData* other);
    void setPosInfoZero();
    bool isPosData() const;
    bool isEqualInfo(const PosData* other) const;

    _posData m_posKind = ePosData_None;
    int m_row = -1;
    int m_index = -1;

protected:
    PosData() = default;
    ~PosData() override = default;
};
