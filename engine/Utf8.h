#pragma once
// UTF-8 decoding and encoding, strict: overlong forms, surrogates and bytes that start no
// character are malformed.
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Length of the well-formed sequence at the start of `text`, or 0 when there is none.
std::size_t utf8SequenceLength(std::string_view text);
// Decodes one character and advances past it; malformed input gives U+FFFD and skips one byte.
char32_t decodeUtf8(std::string_view& text);
void appendUtf8(std::string& out, char32_t codePoint);

} // namespace engine
