#pragma once
// The value texts of the dictionary files: decimal integers, comma-separated.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Plist.h"

namespace persist {

// Each field converted as the stage tables are: junk or an empty field reads as 0.
std::vector<int> parseIntList(std::string_view text);
// A field that the text did not have reads as 0, so a short value is never read past its end.
int intAt(const std::vector<int>& values, std::size_t index);
std::string formatIntList(std::initializer_list<int> values);

// nullopt when the key is absent; a value that is not a number (an array included) reads as 0.
std::optional<int> readInt(const engine::PlistDictionary& dictionary, const std::string& key);
// nullopt when the key is absent or holds an array.
std::optional<std::vector<int>> readIntList(const engine::PlistDictionary& dictionary, const std::string& key);

// Key names: each "%d" of the format takes the next number, e.g. keyName("card[%d][%d]", 3, 7).
std::string keyName(const char* format, int first);
std::string keyName(const char* format, int first, int second);

} // namespace persist
