/*
 * Turns integers into the text held by dictionary files and back, and builds the numbered key
 * names they are stored under. Reading is lenient: a bad or missing field becomes 0, while an
 * absent key stays distinguishable as nullopt. The savers and loaders use the same key builder,
 * which keeps their names in step.
 */
#include "persist/RecordText.h"

#include <charconv>
#include <cstring>

#include "persist/StageTableFormat.h"

namespace persist {

// The result has one value more than the text has commas, so it is never empty: "" gives {0} and
// "5," gives {5, 0}.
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
    // to_chars rather than a stream or printf: a save writes thousands of these.
    char buffer[16 * 12];
    // An int takes at most 11 characters and a comma one more, so the buffer has room for sixteen
    // values.
    char* end = buffer;
    for (const int value : values) {
        // Nothing has been written only before the first value, which therefore gets no comma.
        if (end != buffer) {
            *end++ = ',';
        }
        end = std::to_chars(end, buffer + sizeof buffer, value).ptr;
    }
    return std::string(buffer, end);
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

namespace {

// Each "%d" of `format` takes the next number; the rest is copied as it stands.
std::string formatKey(const char* format, std::initializer_list<int> numbers)
{
    std::string key;
    key.reserve(std::strlen(format) + 16);
    const char* rest = format;
    for (const int number : numbers) {
        const char* mark = std::strstr(rest, "%d");
        if (mark == nullptr) {
            // Surplus numbers are dropped; surplus marks stay in the key as text.
            break;
        }
        key.append(rest, mark);
        char digits[12];
        key.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
        // For "card[%d][%d]" with 3 and 7, the rounds append "card[3" and "][7", and the remaining
        // "]" follows after the loop.
        rest = mark + 2;
    }
    key.append(rest);
    return key;
}

} // namespace

std::string keyName(const char* format, int first)
{
    return formatKey(format, {first});
}

std::string keyName(const char* format, int first, int second)
{
    return formatKey(format, {first, second});
}

} // namespace persist
