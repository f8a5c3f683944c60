#pragma once
// The property-list dictionary file: a root dict of string keys to strings or arrays of strings.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using PlistValue = std::variant<std::string, std::vector<std::string>>;
using PlistDictionary = std::map<std::string, PlistValue>;

// Numbers and booleans in a file read as their text ("1.5", "true"), so particle files load too.
// Anything that is not a well-formed plist with a root dict reads as nullopt.
std::optional<PlistDictionary> parsePlist(std::string_view xml);
std::string serializePlist(const PlistDictionary& dictionary);

std::optional<PlistDictionary> readPlistFile(const std::string& path);
// Whole-file, atomic: a failed write leaves the previous file untouched.
bool writePlistFile(const std::string& path, const PlistDictionary& dictionary);

// Convenience lookups; a key that is absent or of the other kind gives nullopt.
std::optional<std::string> plistString(const PlistDictionary& dictionary, const std::string& key);
std::optional<std::vector<std::string>> plistArray(const PlistDictionary& dictionary, const std::string& key);

} // namespace engine
