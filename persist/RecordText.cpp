#include "persist/RecordText.h"

#include <cstdio>

#include "persist/StageTableFormat.h"

namespace persist {

std::vector<int> parseIntList(std::string_view text)
{
    std::vector<int> values;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        values.push_back(parseLeadingInt(text.substr(start, comma == std::string_view::npos ? comma : comma - start)));
        if (comma == std::string_view::npos) {
            return values;
        }
        start = comma + 1;
    }
}

int intAt(const std::vector<int>& values, std::size_t index)
{
    return index < values.size() ? values[index] : 0;
}

std::string formatIntList(std::initializer_list<int> values)
{
    std::string text;
    for (const int value : values) {
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(value);
    }
    return text;
}

std::optional<int> readInt(const engine::PlistDictionary& dictionary, const std::string& key)
{
    const auto found = dictionary.find(key);
    if (found == dictionary.end()) {
        return std::nullopt;
    }
    if (const auto* text = std::get_if<std::string>(&found->second)) {
        return parseLeadingInt(*text);
    }
    return 0;
}

std::optional<std::vector<int>> readIntList(const engine::PlistDictionary& dictionary, const std::string& key)
{
    const auto text = engine::plistString(dictionary, key);
    if (!text) {
        return std::nullopt;
    }
    return parseIntList(*text);
}

std::string keyName(const char* format, int first)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, first);
    return buffer;
}

std::string keyName(const char* format, int first, int second)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, first, second);
    return buffer;
}

} // namespace persist
