#include "persist/UndoFormat.h"

#include "persist/RecordText.h"

namespace persist {

engine::PlistDictionary encodeUndoStack(const UndoStack& stack, const UndoRecordWriter& writeRecord)
{
    engine::PlistDictionary dictionary;
    // Entries are numbered without gaps: reading stops at the first number without records, so an
    // empty entry in the middle would otherwise cut off every entry after it.
    int written = 0;
    for (const auto& data : stack) {
        if (data == nullptr) {
            continue;
        }
        const auto& aList = data->m_aACardPostionInfo;
        const auto& bList = data->m_aBCardPostionInfo;
        int index = 0;
        for (; index < static_cast<int>(aList.size()) && index < static_cast<int>(bList.size()); ++index) {
            const auto aText = writeRecord(*aList[static_cast<std::size_t>(index)]);
            const auto bText = writeRecord(*bList[static_cast<std::size_t>(index)]);
            if (!aText || !bText) {
                break;
            }
            dictionary[keyName("m_aACardPostionInfo[%d][%d]", written, index)] = *aText;
            dictionary[keyName("m_aBCardPostionInfo[%d][%d]", written, index)] = *bText;
        }
        written += index > 0 ? 1 : 0;
    }
    return dictionary;
}

std::optional<UndoStack> decodeUndoStack(const engine::PlistDictionary& dictionary, const UndoRecordReader& readRecord)
{
    UndoStack stack;
    // Every entry holds at least one key, so the size of the file bounds the entries.
    for (int entry = 0; entry <= static_cast<int>(dictionary.size()); ++entry) {
        if (dictionary.count(keyName("m_aACardPostionInfo[%d][0]", entry)) == 0) {
            break;
        }
        StackGameData::RecordList a;
        StackGameData::RecordList b;
        for (int index = 0;; ++index) {
            const auto aValues = readIntList(dictionary, keyName("m_aACardPostionInfo[%d][%d]", entry, index));
            const auto bValues = readIntList(dictionary, keyName("m_aBCardPostionInfo[%d][%d]", entry, index));
            if (!aValues || !bValues) {
                break;
            }
            auto aRecord = readRecord(*aValues);
            auto bRecord = readRecord(*bValues);
            if (aRecord == nullptr || bRecord == nullptr) {
                return std::nullopt;
            }
            a.push_back(std::move(aRecord));
            b.push_back(std::move(bRecord));
        }
        stack.push_back(StackGameData::createWithUndoData(&a, &b));
    }
    return stack;
}

} // namespace persist
