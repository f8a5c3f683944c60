#pragma once
// Text rules for everything that crosses the Java bridge in either direction.
#include <cstddef>
#include <string>
#include <string_view>

// Longest display name kept for a player; longer names are cut on a character boundary.
inline constexpr std::size_t kMaxDisplayNameBytes = 64;

// The longest prefix of at most `limit` bytes that does not split a UTF-8 character.
std::string cutToByteLimit(std::string_view text, std::size_t limit);

// Country codes end up in picture file names: only two ASCII letters pass, lower-cased.
std::string acceptedCountryCode(std::string_view code);

// Peer-supplied names: invalid UTF-8 and control characters become U+FFFD, then the byte bound applies.
std::string acceptedDisplayName(std::string_view name);
