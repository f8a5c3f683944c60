#include "persist/UndoFormat.h"

#include <algorithm>
#include <string_view>

#include "persist/RecordText.h"

namespace persist {

engine::PlistDictionary encodeUndoStack(const UndoStack& stack, const UndoRecordWriter& writeRecord)
{
    // The texts of A[j] and B[j] of every entry that has records. Entries are numbered without
    // gaps: reading stops at the first number without records, so an empty entry in the middle
    // would otherwise cut off every entry after it.
    std::vector<std::vector<std::pair<std::string, std::string>>> entries;
    for (const auto& data : stack) {
        if (data == nullptr) {
            continue;
        }
        std::vector<std::pair<std::string, std::string>> records;
        const auto& aList = data->m_aACardPostionInfo;
        const auto& bList = data->m_aBCardPostionInfo;
        for (std::size_t index = 0; index < aList.size() && index < bList.size(); ++index) {
            auto aText = writeRecord(*aList[index]);
            auto bText = writeRecord(*bList[index]);
            if (!aText || !bText) {
                break;
            }
            records.emplace_back(std::move(*aText), std::move(*bText));
        }
        if (!records.empty()) {
            entries.push_back(std::move(records));
        }
    }

    // Keys go in in the dictionary's own text order, each at the end, so a save of hundreds of
    // steps costs no tree search per key. The closing bracket sorts after the digits: "[10]"
    // comes before "[1]", and "[1]" before "[2]".
    const auto textOrder = [](std::size_t count) {
        std::vector<std::pair<std::string, int>> numbers;
        for (std::size_t number = 0; number < count; ++number) {
            numbers.emplace_back(std::to_string(number) + "]", static_cast<int>(number));
        }
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    };
    engine::PlistDictionary dictionary;
    const auto entryOrder = textOrder(entries.size());
    for (const char* family : {"m_aACardPostionInfo[%d][%d]", "m_aBCardPostionInfo[%d][%d]"}) {
        const bool familyA = family[3] == 'A';
        for (const auto& [entryText, entry] : entryOrder) {
            auto& records = entries[static_cast<std::size_t>(entry)];
            for (const auto& [indexText, index] : textOrder(records.size())) {
                auto& texts = records[static_cast<std::size_t>(index)];
                // Each text is used once: the A family takes the first, the B family the second.
                dictionary.emplace_hint(
                    dictionary.end(), keyName(family, entry, index), std::move(familyA ? texts.first : texts.second));
            }
        }
    }
    return dictionary;
}

namespace {

constexpr std::string_view kFamilyA = "m_aACardPostionInfo[";
constexpr std::string_view kFamilyB = "m_aBCardPostionInfo[";

// A decimal number as the writer prints it (no sign, no leading zero), below `limit`.
bool takeNumber(std::string_view& text, std::size_t limit, std::size_t& number)
{
    std::size_t length = 0;
    number = 0;
    while (length < text.size() && text[length] >= '0' && text[length] <= '9') {
        number = number * 10 + static_cast<std::size_t>(text[length] - '0');
        if (number >= limit) {
            return false;
        }
        ++length;
    }
    if (length == 0 || (length > 1 && text[0] == '0')) {
        return false;
    }
    text.remove_prefix(length);
    return true;
}

// "m_aACardPostionInfo[e][j]" or its B twin, exactly as written.
bool parseUndoKey(std::string_view key, std::size_t limit, bool& familyA, std::size_t& entry, std::size_t& index)
{
    if (key.starts_with(kFamilyA)) {
        familyA = true;
    } else if (key.starts_with(kFamilyB)) {
        familyA = false;
    } else {
        return false;
    }
    key.remove_prefix(kFamilyA.size());
    if (!takeNumber(key, limit, entry) || !key.starts_with("][")) {
        return false;
    }
    key.remove_prefix(2);
    return takeNumber(key, limit, index) && key == "]";
}

using ValueTable = std::vector<std::vector<const engine::PlistValue*>>;

const engine::PlistValue* valueAt(const ValueTable& table, std::size_t entry, std::size_t index)
{
    return entry < table.size() && index < table[entry].size() ? table[entry][index] : nullptr;
}

} // namespace

std::optional<UndoStack> decodeUndoStack(const engine::PlistDictionary& dictionary, const UndoRecordReader& readRecord)
{
    // One pass over the keys into an [entry][index] table: looking thousands of formatted names
    // up one by one costs more than the rest of the load. Numbers as large as the file cannot be
    // reached, since entries and records are read without gaps.
    const std::size_t limit = dictionary.size() + 1;
    ValueTable aValues;
    ValueTable bValues;
    for (const auto& [key, value] : dictionary) {
        bool familyA = false;
        std::size_t entry = 0;
        std::size_t index = 0;
        if (!parseUndoKey(key, limit, familyA, entry, index)) {
            continue;
        }
        ValueTable& table = familyA ? aValues : bValues;
        if (table.size() <= entry) {
            table.resize(entry + 1);
        }
        if (table[entry].size() <= index) {
            table[entry].resize(index + 1, nullptr);
        }
        table[entry][index] = &value;
    }

    UndoStack stack;
    for (std::size_t entry = 0; valueAt(aValues, entry, 0) != nullptr; ++entry) {
        StackGameData::RecordList a;
        StackGameData::RecordList b;
        for (std::size_t index = 0;; ++index) {
            const auto* aValue = valueAt(aValues, entry, index);
            const auto* bValue = valueAt(bValues, entry, index);
            const auto* aText = aValue != nullptr ? std::get_if<std::string>(aValue) : nullptr;
            const auto* bText = bValue != nullptr ? std::get_if<std::string>(bValue) : nullptr;
            if (aText == nullptr || bText == nullptr) {
                break;
            }
            auto aRecord = readRecord(parseIntList(*aText));
            auto bRecord = readRecord(parseIntList(*bText));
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
