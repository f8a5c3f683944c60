/*
 * Checks and shortens text by working on its raw bytes. A display name is first repaired character
 * by character and then handed to cutToByteLimit, in that order because repairs can lengthen it; a
 * country code is accepted whole or replaced by "none".
 */
#include "bridge/BridgeText.h"

#include <cstdint>

#include "engine/Utf8.h"

namespace {

bool isContinuationByte(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

} // namespace

std::string cutToByteLimit(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit) {
        return std::string(text);
    }
    // Step back over at most three continuation bytes: a character is at most four bytes long.
    std::size_t cut = limit;
    // text[cut] is in range because limit is below the size here. With two ASCII letters, a
    // three-byte character and limit 4, cut moves from 4 to 2, the lead byte.
    for (int step = 0; step < 3 && cut > 0 && isContinuationByte(static_cast<unsigned char>(text[cut])); ++step) {
        --cut;
    }
    // Still inside continuation bytes means malformed text, so the plain limit applies.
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
        const std::size_t length = engine::utf8SequenceLength(name);
        const auto lead = static_cast<unsigned char>(name[0]);
        if (length == 0 || lead < 0x20 || lead == 0x7F) {
            clean += kReplacementCharacter;
            // Dropping a single byte lets decoding resume at the next one.
            name.remove_prefix(1);
            continue;
        }
        clean.append(name.substr(0, length));
        name.remove_prefix(length);
    }
    return cutToByteLimit(clean, kMaxDisplayNameBytes);
}
