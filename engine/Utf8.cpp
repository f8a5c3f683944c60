/*
 * Checks, decodes and writes UTF-8 one character at a time. The decoder relies on the length check
 * to refuse malformed input, then takes the bits without testing them again.
 */
#include "engine/Utf8.h"

namespace engine {

// Length in bytes, 1 to 4, of the character at the start, or 0 when the text is empty, cut short
// or malformed.
std::size_t utf8SequenceLength(std::string_view text)
{
    if (text.empty()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t codePoint = 0;
    if (lead < 0x80) {
        // Leads 0xC0 and 0xC1 are refused because they could only begin overlong forms.
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    // The lead byte alone cannot rule these out: E0 80 80 decodes to 0, which is overlong, and F4
    // 90 80 80 to 0x110000, past the last code point.
    const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return overlong || surrogate || codePoint > 0x10FFFF ? 0 : length;
}

// Malformed input loses one byte per call, so a loop over the text always ends. Empty text also
// gives the replacement character, so callers must test for the end themselves.
char32_t decodeUtf8(std::string_view& text)
{
    const std::size_t length = utf8SequenceLength(text);
    if (length == 0) {
        if (!text.empty()) {
            text.remove_prefix(1);
        }
        return kReplacementCharacter;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    // The shift leaves the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2 to 4. E2 82 AC
    // goes 0x2, 0x82, 0x20AC.
    char32_t codePoint = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    text.remove_prefix(length);
    return codePoint;
}

// Takes the shortest form that holds the value, six bits to each following byte: U+00E9 becomes C3
// A9. The value itself is not checked.
void appendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace engine
