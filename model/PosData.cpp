/*
 * Stores a Spider position as kind, row and index, and copies, clears and compares it. Values are
 * taken unchecked, and a cleared position has kind ePosData_None with -1 in both numbers.
 */
#include "model/PosData.h"

engine::RefPtr<PosData> PosData::create()
{
    return engine::RefPtr<PosData>(new PosData());
}

engine::RefPtr<PosData> PosData::createWithPosData(_posData kind, int row, int index)
{
    engine::RefPtr<PosData> position(new PosData());
    if (!position->initWithPosData(kind, row, index)) {
        return nullptr;
    }
    return position;
}

bool PosData::initWithPosData(_posData kind, int row, int index)
{
    m_posKind = kind;
    m_row = row;
    m_index = index;
    return true;
}

void PosData::setPosData(const PosData* other)
{
    if (other == nullptr) {
        setPosInfoZero();
        return;
    }
    initWithPosData(other->m_posKind, other->m_row, other->m_index);
}

void PosData::setPosInfoZero()
{
    initWithPosData(ePosData_None, -1, -1);
}

bool PosData::isPosData() const
{
    // The kind is not consulted: a position with a row and an index counts even when its kind is
    // ePosData_None.
    return m_row != -1 && m_index != -1;
}

bool PosData::isEqualInfo(const PosData* other) const
{
    return other != nullptr && m_posKind == other->m_posKind && m_row == other->m_row && m_index == other->m_index;
}
