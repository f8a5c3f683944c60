#include "bridge/BridgeText.h"

#include <cstdint>

namespace {

bool isContinuationByte(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0 when it is not one.
std::size_t validSequenceLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    if (lead < 0x80) {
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
        if (!isContinuationByte(byte)) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (overlong || surrogate || codePoint > 0x10FFFF) {
        return 0;
    }
    return length;
}

} // namespace

std::string cutToByteLimit(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit) {
        return std::string(text);
    }
    // Step back over at most three continuation bytes: a character is at most four bytes long.
    std::size_t cut = limit;
    for (int step = 0; step < 3 && cut > 0 && isContinuationByte(static_cast<unsigned char>(text[cut])); ++step) {
        --cut;
    }
    if (isContinuationByte(static_cast<unsigned char>(text[cut]))) {
        cut = limit;
    }
    return std::string(text.substr(0, cut));
}

std::string acceptedCountryCode(std::string_view code)
{
    auto isAsciiLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (code.size() != 2 || !isAsciiLetter(code[0]) || !isAsciiLetter(code[1])) {
        return "none";
    }
    std::string lowered(code);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lowered;
}

std::string acceptedDisplayName(std::string_view name)
{
    std::string clean;
    clean.reserve(name.size());
    while (!name.empty()) {
        const std::size_t length = validSequenceLength(name);
        const auto lead = static_cast<unsigned char>(name[0]);
        if (length == 0 || lead < 0x20 || lead == 0x7F) {
            clean += kReplacementCharacter;
            name.remove_prefix(1);
            continue;
        }
        clean.append(name.substr(0, length));
        name.remove_prefix(length);
    }
    return cutToByteLimit(clean, kMaxDisplayNameBytes);
}
