/*
 * Checks how text is brought within byte limits and accepted forms: cutting keeps UTF-8 characters
 * whole, unfit country codes turn into a fixed word, and bad bytes in display names are replaced.
 * Sizes are counted in bytes throughout, so the expected values follow from the encoded length of
 * the characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "bridge/BridgeText.h"

namespace {

struct CutCase {
    const char* label;
    std::string text;
    std::size_t limit;
    std::string expected;
};

TEST(BridgeTextTest, CutsOnCharacterBoundaries)
{
    const std::string korean = "\xEA\xB2\x8C\xEC\x9E\x84"; // two 3-byte characters
    const std::string emoji = "a\xF0\x9F\x82\xA1"; // 'a' then a 4-byte character
    // Limit 4 on the Korean text would keep the lead byte of the second character, so the cut
    // falls back to 3. Limit 3 on the emoji text ends inside the 4-byte character and backs up to
    // 1, while limit 1 already lies on a boundary.
    const CutCase cases[] = {
        {"short text untouched", "hello", 127, "hello"},
        {"exact limit untouched", std::string(127, 'x'), 127, std::string(127, 'x')},
        {"ascii cut at limit", std::string(130, 'x'), 127, std::string(127, 'x')},
        {"cut inside 3-byte char steps back", korean, 4, korean.substr(0, 3)},
        {"cut right after a char keeps it", korean, 3, korean.substr(0, 3)},
        {"cut inside 4-byte char steps back", emoji, 3, "a"},
        {"cut before first byte of multibyte", emoji, 1, "a"},
        {"limit zero", "abc", 0, ""},
    };
    for (const CutCase& c : cases) {
        EXPECT_EQ(cutToByteLimit(c.text, c.limit), c.expected) << c.label;
    }
}

TEST(BridgeTextTest, LongMultibyteTextIsCutWithinLimitAndStaysWellFormed)
{
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += "\xE0\xA4\x95"; // Devanagari letter, 3 bytes
    }
    for (std::size_t limit : {127u, 126u, 125u, 255u}) {
        const std::string cut = cutToByteLimit(text, limit);
        EXPECT_LE(cut.size(), limit);
        // The text has 300 bytes, so each limit really cuts: 127 gives 126 and 125 gives 123.
        // Stepping back costs at most two bytes here, and this bound catches a helper that drops
        // more.
        EXPECT_GT(cut.size(), limit - 3);
        EXPECT_EQ(cut.size() % 3, 0u) << limit;
    }
}

TEST(BridgeTextTest, CountryCodesOnlyAsTwoLetters)
{
    // Several refused inputs are two bytes long, so length alone does not decide. The explicit
    // length 2 keeps the NUL inside the string, where the plain literal would end before it.
    const std::pair<std::string, std::string> cases[] = {
        {"kr", "kr"}, {"US", "us"}, {"De", "de"}, {"", "none"}, {"k", "none"}, {"kor", "none"}, {"../", "none"},
        {"k/", "none"}, {"1a", "none"}, {std::string("k\0", 2), "none"},
        {"\xC3\xA9", "none"}, // one accented letter is two bytes but no ASCII letters
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(acceptedCountryCode(input), expected) << input;
    }
}

TEST(BridgeTextTest, DisplayNamesAreCleanBoundedUtf8)
{
    EXPECT_EQ(acceptedDisplayName("Player0000"), "Player0000");
    EXPECT_EQ(acceptedDisplayName("\xEA\xB9\x80\xEC\xB2\xA0\xEC\x88\x98"), "\xEA\xB9\x80\xEC\xB2\xA0\xEC\x88\x98");
    // The literal is split because a hex escape takes in all hex digits that follow, and 'b' is
    // one.
    EXPECT_EQ(acceptedDisplayName("a\xFF"
                                  "b"),
        "a\xEF\xBF\xBD"
        "b");
    EXPECT_EQ(acceptedDisplayName("line\nbreak"),
        "line\xEF\xBF\xBD"
        "break");
    // Each bad byte gets its own U+FFFD, which is three bytes long, so replacing can lengthen a
    // name: two bytes become six here.
    EXPECT_EQ(acceptedDisplayName("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD") << "overlong slash";
    EXPECT_EQ(acceptedDisplayName("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD") << "surrogate";
    EXPECT_EQ(acceptedDisplayName("\xE3\x81"), "\xEF\xBF\xBD\xEF\xBF\xBD") << "truncated sequence";

    std::string longName;
    for (int i = 0; i < 40; ++i) {
        longName += "\xEA\xB9\x80";
    }
    const std::string bounded = acceptedDisplayName(longName);
    EXPECT_LE(bounded.size(), kMaxDisplayNameBytes);
    // The 40 characters take 120 bytes; 63 bytes are 21 whole ones.
    EXPECT_EQ(bounded.size(), 63u);
    EXPECT_EQ(acceptedDisplayName(bounded), bounded) << "a bounded name is already clean";
}

} // namespace
