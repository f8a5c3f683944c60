/*
 * Fills an undo entry from two record lists, each handled by the same helper. Records are shared
 * pointers to the caller's objects, so a later change to a record shows in the entry too.
 */
#include "model/StackGameData.h"

namespace {

void appendUntilNull(StackGameData::RecordList& target, const StackGameData::RecordList* source)
{
    if (source == nullptr) {
        return;
    }
    for (const auto& record : *source) {
        if (record == nullptr) {
            // Given r1, r2, null, r3, only r1 and r2 are kept.
            break;
        }
        target.push_back(record);
    }
}

} // namespace

engine::RefPtr<StackGameData> StackGameData::createWithUndoData(const RecordList* a, const RecordList* b)
{
    engine::RefPtr<StackGameData> entry(new StackGameData());
    if (!entry->initWithCardInfo(a, b)) {
        return nullptr;
    }
    return entry;
}

bool StackGameData::initWithCardInfo(const RecordList* a, const RecordList* b)
{
    // Clearing first makes a repeated call replace the old records instead of adding to them.
    m_aACardPostionInfo.clear();
    m_aBCardPostionInfo.clear();
    appendUntilNull(m_aACardPostionInfo, a);
    appendUntilNull(m_aBCardPostionInfo, b);
    return true;
}
