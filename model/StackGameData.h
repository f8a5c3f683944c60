#pragma once
// One undo entry of any game (and a Klondike hint): two lists of move records, A and B.
#include <cstddef>
#include <vector>

#include "engine/Ref.h"

class StackGameData : public engine::Ref {
public:
    // Each game decides what its records are; they are shared, not copied.
    using RecordList = std::vector<engine::RefPtr<engine::Ref>>;

    // A null list gives an empty one; copying stops at the first null element.
    static engine::RefPtr<StackGameData> createWithUndoData(const RecordList* a, const RecordList* b);
    template <typename A, typename B>
    static engine::RefPtr<StackGameData> createWithUndoData(
        const std::vector<engine::RefPtr<A>>& a, const std::vector<engine::RefPtr<B>>& b)
    {
        const RecordList aRecords(a.begin(), a.end());
        const RecordList bRecords(b.begin(), b.end());
        return createWithUndoData(&aRecords, &bRecords);
    }

    bool initWithCardInfo(const RecordList* a, const RecordList* b);

    // The record at `index` as the game's type; null when out of range or of another type.
    template <typename T> T* recordA(std::size_t index) const
    {
        return index < m_aACardPostionInfo.size() ? dynamic_cast<T*>(m_aACardPostionInfo[index].get()) : nullptr;
    }
    template <typename T> T* recordB(std::size_t index) const
    {
        return index < m_aBCardPostionInfo.size() ? dynamic_cast<T*>(m_aBCardPostionInfo[index].get()) : nullptr;
    }

    RecordList m_aACardPostionInfo;
    RecordList m_aBCardPostionInfo;

protected:
    StackGameData() = default;
    ~StackGameData() override = default;
};
