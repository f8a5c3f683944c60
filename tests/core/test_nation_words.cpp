/*
 * Checks the popup and toast texts in sixteen languages, some by exact wording and the rest by
 * properties such as valid encoding, line breaks, width, script and byte length. textCases() is
 * the list most tests loop over, pairing an identifier with its English text and the space it is
 * drawn in. Tests that look at characters first run decodeUtf8 and then work on code points,
 * because bytes say nothing about width or script. where() labels a failure with its identifier
 * and language.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "app/NationWords.h"

namespace {

// Some tests below use literal languages such as 15 and 16 as the last valid and first invalid
// index, so a change to this count needs those lists changed too.
constexpr int kLanguages = kNationLanguageCount;

// The values are the language indexes passed to nationWordText, so their order must match its
// tables. The two Chinese rows are not neighbours: 3 and 9.
enum Language {
    kEnglish = 0,
    kKorean = 1,
    kJapanese = 2,
    kChineseTraditional = 3,
    kSpanish = 4,
    kRussian = 5,
    kPortuguese = 6,
    kGerman = 7,
    kFrench = 8,
    kChineseSimplified = 9,
    kItalian = 10,
    kThai = 11,
    kIndonesian = 12,
    kVietnamese = 13,
    kHindi = 14,
    kTurkish = 15,
};

// Lets tests pass plain integers, including identifiers for which no text exists.
_nationWord word(int id)
{
    return static_cast<_nationWord>(id);
}

// Decodes strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool decodeUtf8(const std::string& text, std::vector<char32_t>& out)
{
    // On failure out keeps the code points read so far, so callers must check the result before
    // using it.
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        // The smallest code point that needs this many bytes; anything lower is an overlong form.
        // C0 AF decodes to 0x2F, below 0x80, and is refused.
        char32_t minimum = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            // A continuation byte with no lead, such as 0x80, or a byte that cannot lead, such as
            // 0xFF, ends here.
            return false;
        }
        // The last byte needed is at i + extra, so reaching size() is already too short: a lone C3
        // has i 0, extra 1 and size 1. This must come before the loop below reads those bytes.
        if (i + extra >= text.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six low bits: E2 80 A6 goes from 0x2 to 0x80 to 0x2026.
            cp = (cp << 6) | (next & 0x3F);
        }
        // Some sequences are well formed byte by byte and can be refused only here: ED A0 80 gives
        // the surrogate 0xD800, and F4 90 80 80 gives 0x110000.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        out.push_back(cp);
        i += extra + 1;
    }
    return true;
}

bool inRange(char32_t c, char32_t lo, char32_t hi)
{
    return c >= lo && c <= hi;
}

// Marks drawn over or under the previous letter take no width of their own.
bool isZeroWidth(char32_t c)
{
    // Covers combining accents, the kana voicing marks, and Thai and Devanagari signs above or
    // below a letter. Signs that stand beside the letter, such as U+093E, are left out on purpose
    // of width and count as one column.
    return inRange(c, 0x0300, 0x036F) || inRange(c, 0x3099, 0x309A) || c == 0x0E31 || inRange(c, 0x0E34, 0x0E3A)
        || inRange(c, 0x0E47, 0x0E4E) || inRange(c, 0x0900, 0x0902) || c == 0x093A || c == 0x093C
        || inRange(c, 0x0941, 0x0948) || c == 0x094D || inRange(c, 0x0951, 0x0957) || inRange(c, 0x0962, 0x0963);
}

bool isWide(char32_t c)
{
    // Covers hangul, kana, ideographs and fullwidth forms. The halfwidth forms from U+FF61 are
    // outside the ranges and count as one column.
    return inRange(c, 0x1100, 0x115F) || inRange(c, 0x2E80, 0x303E) || inRange(c, 0x3041, 0x33FF)
        || inRange(c, 0x3400, 0x4DBF) || inRange(c, 0x4E00, 0x9FFF) || inRange(c, 0xAC00, 0xD7A3)
        || inRange(c, 0xF900, 0xFAFF) || inRange(c, 0xFF01, 0xFF60) || inRange(c, 0xFFE0, 0xFFE6);
}

// Width in half-em columns: a Helvetica letter averages about half an em,
// an ideograph, kana or hangul syllable takes a full em.
int columns(const std::vector<char32_t>& line)
{
    // Zero width has to be tested before wide, because U+3099 is in both sets: a kana followed by
    // that mark must give 2 columns, not 4.
    int width = 0;
    for (char32_t c : line)
        width += isZeroWidth(c) ? 0 : (isWide(c) ? 2 : 1);
    return width;
}

std::vector<std::vector<char32_t>> splitLines(const std::vector<char32_t>& text)
{
    // Starting with one empty line keeps back() valid for the first character. An empty text gives
    // one empty line, and a trailing break adds an empty last line.
    std::vector<std::vector<char32_t>> lines(1);
    for (char32_t c : text) {
        if (c == U'\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    return lines;
}

// Can work on raw bytes, because in UTF-8 the newline byte never occurs inside a longer character.
int countBreaks(const std::string& text)
{
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

// Where a text is drawn: usable width in points and font size. A line fits
// when its columns times half the font size stay within the width.
struct Placement {
    int width;
    int fontSize;
    // Multiplies before dividing, so rounding down happens once: a notice gets 360 * 2 / 23 = 31
    // columns. fontSize must not be zero.
    int budget() const { return width * 2 / fontSize; }
};
constexpr Placement kNotice{360, 23}; // 400-wide notice panel less its margins
constexpr Placement kWaiting{380, 22}; // full-width strip less the spinner beside the text
constexpr Placement kReview{360, 30}; // 400-wide review panel less its margins
// 920 / 23 gives 40 columns, and the English Rematch text takes all 40, so a narrower strip or a
// larger font would fail the width test.
constexpr Placement kToast{460, 23}; // no popup of its own; held to the warning strip
constexpr Placement kExitDialog{410, 34}; // 450-wide exit panel less its margins
constexpr Placement kAutoComplete{360, 32}; // 400-wide auto-complete panel less its margins
// Warnings share one width but not one size: 18 gives 51 columns, 21 gives 43 and 23 gives 40. The
// English NotSpaceCell text is 42 columns long and needs the smallest of them.
Placement warningStrip(int fontSize)
{
    return {460, fontSize};
}

struct TextCase {
    int id;
    const char* english;
    Placement placement;
    // Setting this also takes the translations out of the width test and the identifier out of the
    // Chinese character test.
    bool fixed; // wording given as a whole, not a translation of the English
};

const std::vector<TextCase>& textCases()
{
    // Built once, on the first call. An identifier added here enters every test that loops over
    // the list. The English is compared exactly, so even the space at the end of the hint text
    // counts.
    static const std::vector<TextCase> cases = {
        {eNationWord_Exit, "Would you like to\nquit the game?", kExitDialog, true},
        {eNationWord_NotHint, "Not any more hints ", warningStrip(21), false},
        {eNationWord_DontMove, "That can not be moved.", warningStrip(23), false},
        {eNationWord_NotSpaceCell, "FreeCell or blank lines are more required.", warningStrip(18), false},
        {eNationWord_AutoComplete, "Do you want to\nauto complete?", kAutoComplete, true},
        {eNationWord_NetworkError, "Network connection\nis required.", kNotice, false},
        {eNationWord_EnemyWaiting, "Processing, please wait \u2026", kWaiting, false},
        {eNationWord_EnemyExit, "Opponent connection lost.\nProceeding to main menu.", kNotice, false},
        {eNationWord_EnemyExit2, "Opponent connection lost.\nProceeding to main menu.", kNotice, false},
        {eNationWord_MultiInvited, "Your friend invited\nyou to multiplay.\nDo you agree?", kNotice, false},
        {eNationWord_TimeOver, "Game Over( after 10 seconds)", kNotice, false},
        {eNationWord_Review, "Did you enjoy the game?\nPlease review if you\nliked the game", kReview, false},
        {eNationWord_Rematch, "Challenger is requesting another chance.", kToast, false},
        {eNationWord_ContinueGame, "Save data exists.\nDo you want to new game?", kNotice, false},
        {eNationWord_SpaceDeckNotMove, "You must fill in the blanks", warningStrip(18), false},
        {eNationWord_GiveupNowGame, "Do you want to\nforfeit the game?", kNotice, false},
        {eNationWord_GiveupNowGame2, "Do you want to\nforfeit the game?", kNotice, false},
        {eNationWord_GiveupRetry, "Do you want to forfeit\nand restart the game?", kNotice, false},
        {eNationWord_GiveupNewGame, "Do you want to\nforfeit and new game?", kNotice, false},
    };
    return cases;
}

std::string where(int id, int language)
{
    return "identifier " + std::to_string(id) + ", language " + std::to_string(language);
}

TEST(NationWords, EnglishTextsAreExact)
{
    for (const TextCase& c : textCases())
        EXPECT_EQ(nationWordText(word(c.id), kEnglish), c.english) << where(c.id, 0);
}

TEST(NationWords, EveryTableHasSixteenNonEmptyValidUtf8Texts)
{
    // One buffer serves the whole loop, since decodeUtf8 clears it on entry.
    std::vector<char32_t> decoded;
    for (const TextCase& c : textCases()) {
        for (int language = 0; language < kLanguages; ++language) {
            const std::string& text = nationWordText(word(c.id), language);
            // These checks are not fatal, so one run reports every bad entry and not just the
            // first.
            EXPECT_FALSE(text.empty()) << where(c.id, language);
            EXPECT_TRUE(decodeUtf8(text, decoded)) << where(c.id, language);
        }
    }
}

TEST(NationWords, Utf8CheckRejectsBrokenSequences)
{
    std::vector<char32_t> decoded;
    // The cases cover truncated sequences, overlong forms, a surrogate, a value past the Unicode
    // range, a stray continuation byte and an impossible lead byte.
    const std::vector<std::string> broken
        = {"\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "a\xE2\x82", "\xFF"};
    // The label is the length, because the bytes themselves would not print as text.
    for (const std::string& bytes : broken)
        EXPECT_FALSE(decodeUtf8(bytes, decoded)) << bytes.size();
    // The accepted text mixes two, three and four byte characters, so each multi-byte branch is
    // shown to decode as well as to refuse.
    ASSERT_TRUE(decodeUtf8("\xC3\xA9\xE2\x80\xA6\xF0\x9F\x82\xA1", decoded));
    EXPECT_EQ(decoded, (std::vector<char32_t>{0xE9, 0x2026, 0x1F0A1}));
}

TEST(NationWords, SharedIdentifiersGiveTheSameText)
{
    // Each pair must stay equal in every language, so a change to one translation has to be made
    // under both identifiers.
    const std::vector<std::pair<int, int>> pairs
        = {{eNationWord_EnemyExit, eNationWord_EnemyExit2}, {eNationWord_GiveupNowGame, eNationWord_GiveupNowGame2}};
    for (const auto& [a, b] : pairs)
        for (int language = 0; language < kLanguages; ++language)
            EXPECT_EQ(nationWordText(word(a), language), nationWordText(word(b), language)) << where(a, language);
}

TEST(NationWords, IdentifiersWithoutTextAreEmpty)
{
    // The languages lie inside and outside the table, so this also shows that an unknown language
    // does not turn an empty identifier into English text.
    for (int id : {1, 8, 21, 31})
        for (int language : {-1, 0, 3, 15, 16})
            EXPECT_EQ(nationWordText(word(id), language), "") << where(id, language);
}

TEST(NationWords, LanguageOutsideTheTableIsEnglish)
{
    // The extreme integers would expose an index that is computed before its range is checked.
    for (const TextCase& c : textCases())
        for (int language : {-1, 16, 17, 100, INT_MIN, INT_MAX})
            EXPECT_EQ(nationWordText(word(c.id), language), c.english) << where(c.id, language);
}

TEST(NationWords, AutoCompleteHasNineTextsAndFallsBackToEnglish)
{
    const std::string& english = nationWordText(eNationWord_AutoComplete, kEnglish);
    // These eight plus English make the nine texts; the other seven languages must return the
    // English one unchanged.
    const std::set<int> own
        = {kKorean, kJapanese, kSpanish, kRussian, kPortuguese, kGerman, kFrench, kChineseSimplified};
    std::set<std::string> distinct = {english};
    for (int language = 1; language < kLanguages; ++language) {
        const std::string& text = nationWordText(eNationWord_AutoComplete, language);
        if (own.count(language)) {
            EXPECT_NE(text, english) << where(eNationWord_AutoComplete, language);
            distinct.insert(text);
        } else {
            EXPECT_EQ(text, english) << where(eNationWord_AutoComplete, language);
        }
    }
    // Catches two languages sharing one translation, which the comparison with English alone would
    // let through.
    EXPECT_EQ(distinct.size(), 9u);
    EXPECT_EQ(nationWordText(eNationWord_AutoComplete, kChineseTraditional), "Do you want to\nauto complete?");
    EXPECT_EQ(nationWordText(eNationWord_AutoComplete, kChineseSimplified), "你想自動完成?");
}

TEST(NationWords, FixedTextsKeepTheirDecomposedAccents)
{
    struct Case {
        int id;
        int language;
        const char* text;
    };
    // Accents are written as separate marks, such as e followed by U+0302 instead of the single
    // letter U+00EA. The comparison is by bytes, so normalising either side breaks it even though
    // the text looks the same.
    const std::vector<Case> cases = {
        {eNationWord_Exit, kJapanese, "\u30B1\u3099ームを終了しますか。"},
        {eNationWord_Exit, kGerman, "Bist du sicher, dass du das\n Spiel schlie\u00DFen willst?"},
        {eNationWord_AutoComplete, kJapanese, "自動補完よろしいて\u3099す?"},
        {eNationWord_AutoComplete, kPortuguese, "Voce\u0302 quer\nauto completo?"},
        {eNationWord_AutoComplete, kGerman, "Wollen Sie\nAuto-Vervollsta\u0308ndigen?"},
        {eNationWord_AutoComplete, kFrench, "Voulez-vous\nautomatique comple\u0300te?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nationWordText(word(c.id), c.language), c.text) << where(c.id, c.language);
}

TEST(NationWords, EveryLanguageHasItsOwnTranslation)
{
    for (const TextCase& c : textCases()) {
        if (c.id == eNationWord_AutoComplete)
            continue; // falls back to English by design
        // English is inserted first, so a row left in English fails just like two languages with
        // the same text. The failure names the later language of the pair.
        std::set<std::string> seen;
        for (int language = 0; language < kLanguages; ++language)
            EXPECT_TRUE(seen.insert(nationWordText(word(c.id), language)).second) << where(c.id, language);
    }
}

TEST(NationWords, TranslationsBreakLinesWhereTheEnglishDoes)
{
    // Short fixed questions that fit their wide dialogs on one line.
    const std::set<std::pair<int, int>> singleLine = {
        {eNationWord_Exit, kKorean},
        {eNationWord_Exit, kJapanese},
        {eNationWord_Exit, kChineseTraditional},
        {eNationWord_Exit, kChineseSimplified},
        {eNationWord_Exit, kItalian},
        {eNationWord_Exit, kThai},
        {eNationWord_AutoComplete, kKorean},
        {eNationWord_AutoComplete, kJapanese},
        {eNationWord_AutoComplete, kChineseSimplified},
    };
    for (const TextCase& c : textCases()) {
        const int englishBreaks = countBreaks(c.english);
        for (int language = 1; language < kLanguages; ++language) {
            const std::string& text = nationWordText(word(c.id), language);
            // A listed pair must have no break at all; the list does not merely permit one line.
            const int expected = singleLine.count({c.id, language}) ? 0 : englishBreaks;
            EXPECT_EQ(countBreaks(text), expected) << where(c.id, language);
            // A break at either end could keep the count right and still show an empty line.
            EXPECT_NE(text.front(), '\n') << where(c.id, language);
            EXPECT_NE(text.back(), '\n') << where(c.id, language);
        }
    }
}

TEST(NationWords, EveryLineFitsItsPopup)
{
    std::vector<char32_t> decoded;
    for (const TextCase& c : textCases()) {
        for (int language = 0; language < kLanguages; ++language) {
            // Fixed translations keep their wording even when the estimate runs over: the first
            // line of the German Exit text is 27 columns against a budget of 24. Their English is
            // still measured.
            if (c.fixed && language != kEnglish)
                continue;
            // Fatal, because a failed decode would leave only part of the text to measure.
            ASSERT_TRUE(decodeUtf8(nationWordText(word(c.id), language), decoded)) << where(c.id, language);
            for (const auto& line : splitLines(decoded))
                EXPECT_LE(columns(line), c.placement.budget()) << where(c.id, language);
        }
    }
}

TEST(NationWords, WidthEstimateCountsMarksAndWideGlyphs)
{
    std::vector<char32_t> decoded;
    struct Case {
        const char* text;
        int columns;
    };
    // Marks are where the estimate could go wrong. The Thai case has three code points, one of
    // them a vowel below the letter, and gives 2. The Hindi case has four, one of them a joining
    // sign of no width, and gives 3.
    const std::vector<Case> cases = {
        {"Abc d", 5},
        {"Voce\u0302", 4},
        {"ゲーム", 6},
        {"\u30B1\u3099", 2},
        {"คุณ", 2},
        {"क्या", 3},
        {"게임", 4},
        {"？", 2},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(decodeUtf8(c.text, decoded)) << c.text;
        EXPECT_EQ(columns(decoded), c.columns) << c.text;
    }
}

// size() counts bytes, so scripts with three-byte letters reach the limit soonest, after about 42
// letters. EnemyExit2 needs no check of its own, since its text must equal EnemyExit.
TEST(NationWords, ToastTextsFitTheToastLimit)
{
    // The bridge cuts a toast after 127 bytes, which could split a character.
    for (int id : {eNationWord_EnemyExit, eNationWord_Rematch})
        for (int language = 0; language < kLanguages; ++language)
            EXPECT_LE(nationWordText(word(id), language).size(), 127u) << where(id, language);
}

// A single character in the range is enough, so digits and punctuation elsewhere do not matter. An
// empty text gives false.
bool containsAny(const std::vector<char32_t>& text, char32_t lo, char32_t hi)
{
    for (char32_t c : text)
        if (inRange(c, lo, hi))
            return true;
    return false;
}

TEST(NationWords, EachRowIsWrittenInItsLanguagesScript)
{
    struct Script {
        int language;
        char32_t lo, hi;
    };
    // The Japanese range holds kana only, so a text made of ideographs alone would fail it. Both
    // Chinese rows share one range; telling them apart is left to the character set test below.
    const std::vector<Script> scripts = {
        {kKorean, 0xAC00, 0xD7A3},
        {kJapanese, 0x3041, 0x30FF},
        {kChineseTraditional, 0x4E00, 0x9FFF},
        {kRussian, 0x0400, 0x04FF},
        {kChineseSimplified, 0x4E00, 0x9FFF},
        {kThai, 0x0E00, 0x0E7F},
        {kHindi, 0x0900, 0x097F},
    };
    const std::vector<int> latin
        = {kEnglish, kSpanish, kPortuguese, kGerman, kFrench, kItalian, kIndonesian, kVietnamese, kTurkish};
    std::vector<char32_t> decoded;
    for (const TextCase& c : textCases()) {
        for (const Script& s : scripts) {
            const std::string& text = nationWordText(word(c.id), s.language);
            // AutoComplete has no translation for some of these languages, and its English
            // fallback cannot contain their script.
            if (c.id == eNationWord_AutoComplete && text == c.english)
                continue;
            ASSERT_TRUE(decodeUtf8(text, decoded));
            EXPECT_TRUE(containsAny(decoded, s.lo, s.hi)) << where(c.id, s.language);
        }
        for (int language : latin) {
            ASSERT_TRUE(decodeUtf8(nationWordText(word(c.id), language), decoded));
            // The ranges allow the Latin blocks below U+0250, the separate accents of the fixed
            // texts, the added Latin letters Vietnamese needs, and the ellipsis in EnemyWaiting.
            for (char32_t ch : decoded)
                EXPECT_TRUE(ch < 0x0250 || inRange(ch, 0x0300, 0x036F) || inRange(ch, 0x1E00, 0x1EFF) || ch == 0x2026)
                    << where(c.id, language) << " U+" << std::hex << static_cast<unsigned>(ch);
        }
    }
}

TEST(NationWords, ChineseRowsUseTheirOwnCharacterSet)
{
    // Characters of these texts that differ between the two writing systems.
    const std::u32string traditionalOnly = U"們這遊戲開網連對與選單檔請進嗎動補並";
    // The two sets pair up by position, each traditional form with its simplified one. Other
    // characters that differ go unnoticed, so new wording may need a new pair in both strings.
    const std::u32string simplifiedOnly = U"们这游戏开网连对与选单档请进吗动补并";
    std::vector<char32_t> decoded;
    // Reads decoded by reference, so it judges whichever text was decoded last; each call must
    // follow its own decodeUtf8.
    auto uses = [&](const std::u32string& set) {
        for (char32_t c : decoded)
            if (set.find(c) != std::u32string::npos)
                return true;
        return false;
    };
    for (const TextCase& c : textCases()) {
        // Fixed wording is kept as given: the simplified AutoComplete text contains 動, which is in
        // traditionalOnly and would fail here.
        if (c.fixed)
            continue;
        ASSERT_TRUE(decodeUtf8(nationWordText(word(c.id), kChineseTraditional), decoded));
        EXPECT_FALSE(uses(simplifiedOnly)) << where(c.id, kChineseTraditional);
        ASSERT_TRUE(decodeUtf8(nationWordText(word(c.id), kChineseSimplified), decoded));
        EXPECT_FALSE(uses(traditionalOnly)) << where(c.id, kChineseSimplified);
    }
}

} // namespace
