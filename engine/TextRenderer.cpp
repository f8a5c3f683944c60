/*
 * Turns a text request into wrapped lines, a size in points or a white RGBA bitmap. Each paragraph
 * between line feeds is wrapped to the pixel width, each line is split into runs that share one
 * font face, and the runs are measured or drawn from left to right. Faces are looked up through
 * fontconfig once, on first use, and opened fonts are cached for the life of the process. Layout
 * works in whole pixels at kContentScale and goes back to points at the end. With no face found,
 * sizes are estimates and the bitmap stays transparent.
 */
#include "engine/TextRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "engine/FontCalls.h"
#include "engine/Texture.h"
#include "engine/Utf8.h"

namespace engine {

namespace {

struct FontFace {
    std::string file;
    int index = 0;
    std::string script; // HarfBuzz script for shaping, empty for the default
};

// The script is left out of the key: the library drops a second face with the same file and index,
// so one key never stands for two scripts.
struct FontKey {
    std::string file;
    int index;
    int pixelSize;
    bool operator<(const FontKey& other) const
    {
        return std::tie(file, index, pixelSize) < std::tie(other.file, other.index, other.pixelSize);
    }
};

// Asks fontconfig for the font closest to a pattern. The closest one may lack the language asked
// for, so different patterns can give the same face. Empty when the pattern does not parse,
// nothing matches or the match names no file.
std::optional<FontFace> matchFont(const FontCalls& calls, const std::string& pattern, const std::string& script)
{
    FcPattern* query = calls.nameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (query == nullptr) {
        return std::nullopt;
    }
    // Matching expects a query that went through both substitutions, the configuration's rules
    // first and the defaults for what is still unset after them.
    calls.configSubstitute(nullptr, query, FcMatchPattern);
    calls.defaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = calls.fontMatch(nullptr, query, &result);
    calls.patternDestroy(query);
    if (match == nullptr) {
        return std::nullopt;
    }
    FcChar8* file = nullptr;
    int index = 0;
    std::optional<FontFace> face;
    if (calls.patternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        calls.patternGetInteger(match, FC_INDEX, 0, &index);
        // The file string belongs to the match pattern, so it is copied into the face before the
        // pattern is destroyed below.
        face = FontFace{reinterpret_cast<const char*>(file), index, script};
    }
    calls.patternDestroy(match);
    return face;
}

// Holds the faces in fallback order and the fonts opened from them. The constructor does the whole
// search, so the first use of instance() pays for it; after that only m_open changes.
class FontLibrary {
public:
    static FontLibrary& instance()
    {
        // Allocated and never deleted, so the open fonts outlive other static objects at exit.
        static FontLibrary* library = new FontLibrary();
        return *library;
    }

    bool available() const { return !m_faces.empty(); }
    // Reached only where a face was found, so the libraries are open.
    static const FontCalls& calls() { return *instance().m_calls; }

    // The faces to try for a character, the base face first.
    const std::vector<FontFace>& faces() const { return m_faces; }

    // Returns the cached font, or opens and caches it. The handle is shared by later calls, so
    // callers must not close it, and they must expect null.
    TTF_Font* open(const FontFace& face, int pixelSize)
    {
        const FontKey key{face.file, face.index, pixelSize};
        auto found = m_open.find(key);
        if (found != m_open.end()) {
            return found->second;
        }
        TTF_Font* font = m_calls->openFontIndex(face.file.c_str(), pixelSize, face.index);
        if (font != nullptr && !face.script.empty()) {
            m_calls->setFontScriptName(font, face.script.c_str());
        }
        // A failed open is stored as null too, so a bad file is tried once per pixel size and not
        // again for each character.
        m_open.emplace(key, font);
        return font;
    }

private:
    FontLibrary()
        : m_calls(FontCalls::instance())
    {
        // Leaving here keeps m_faces empty, so available() stays false and the callers use their
        // estimates. init() runs only when the library was not started already.
        if (m_calls == nullptr || (m_calls->wasInit() == 0 && m_calls->init() != 0)) {
            return;
        }
        m_calls->fcInit();
        // "Helvetica" and "Arial" are the game's names for the plain sans face.
        const std::pair<const char*, const char*> patterns[] = {
            {"sans-serif:style=Regular", ""},
            {"sans-serif:lang=ko", "Hang"},
            {"sans-serif:lang=ja", "Jpan"},
            {"sans-serif:lang=zh-tw", "Hant"},
            {"sans-serif:lang=zh-cn", "Hans"},
            {"sans-serif:lang=th", "Thai"},
            {"sans-serif:lang=hi", "Deva"},
        };
        // This order is the fallback order of faceFor: a character present in several faces goes
        // to the earliest, so a Han character is taken from the Korean or Japanese face before a
        // Chinese one.
        for (const auto& [pattern, script] : patterns) {
            if (auto face = matchFont(*m_calls, pattern, script)) {
                const bool duplicate = std::any_of(m_faces.begin(), m_faces.end(),
                    [&](const FontFace& known) { return known.file == face->file && known.index == face->index; });
                // When two patterns give the same file and index, the first keeps its place and
                // its script: a Korean match equal to the base face adds nothing.
                if (!duplicate) {
                    m_faces.push_back(*face);
                }
            }
        }
    }

    const FontCalls* m_calls;
    std::vector<FontFace> m_faces;
    std::map<FontKey, TTF_Font*> m_open;
};

// One character at `position`, which moves past it; malformed bytes read as U+FFFD.
char32_t decodeUtf8(const std::string& text, std::size_t& position)
{
    std::string_view rest = std::string_view(text).substr(position);
    const std::size_t before = rest.size();
    // The qualified name reaches the string_view version, which this overload hides. That one
    // shortens the view by what it read: a three-byte character at position 4 moves position to 7.
    const char32_t character = engine::decodeUtf8(rest);
    position += before - rest.size();
    return character;
}

// Diacritics, Thai and Devanagari signs and the zero-width joiners. faceFor keeps them in the face
// of the character before them, and wrapParagraph does not break in front of them.
bool isCombining(char32_t character)
{
    return (character >= 0x0300 && character <= 0x036F) || (character >= 0x0E31 && character <= 0x0E3A)
        || (character >= 0x0E47 && character <= 0x0E4E) || (character >= 0x0900 && character <= 0x0903)
        || (character >= 0x093A && character <= 0x094F) || (character >= 0x0951 && character <= 0x0957)
        || (character >= 0x0962 && character <= 0x0963) || character == 0x200D || character == 0x200C;
}

// Scripts written without spaces may break between any two characters.
bool breaksAnywhere(char32_t character)
{
    return (character >= 0x3000 && character <= 0x9FFF) || (character >= 0xAC00 && character <= 0xD7AF)
        || (character >= 0xFF00 && character <= 0xFFEF) || (character >= 0x0E00 && character <= 0x0E7F);
}

struct Run {
    std::string text;
    int face = -1; // index into the library's faces, -1 when no font has the character
};

// Points to whole pixels, never below 1: 12 points give 24, and 12.3 points give 24.6, rounded to
// 25.
int pixelSizeFor(float fontSize)
{
    return std::max(1, static_cast<int>(std::lround(fontSize * kContentScale)));
}

// Picks the first face that has the character. The result is -1 only when there are no faces at
// all; a character that no face has goes to the base face, 0.
int faceFor(char32_t character, int pixelSize, int previousFace)
{
    FontLibrary& library = FontLibrary::instance();
    const auto& faces = library.faces();
    // Marks stay with the character they sit on.
    if (isCombining(character) && previousFace >= 0) {
        return previousFace;
    }
    for (std::size_t index = 0; index < faces.size(); ++index) {
        TTF_Font* font = library.open(faces[index], pixelSize);
        if (font != nullptr && FontLibrary::calls().glyphIsProvided32(font, character)) {
            return static_cast<int>(index);
        }
    }
    return faces.empty() ? -1 : 0;
}

// Groups neighbouring characters of the same face. The runs joined together are the line byte for
// byte, since the source bytes are copied and not the decoded characters.
std::vector<Run> splitRuns(const std::string& line, int pixelSize)
{
    std::vector<Run> runs;
    std::size_t position = 0;
    int previousFace = -1;
    while (position < line.size()) {
        const std::size_t start = position;
        const char32_t character = decodeUtf8(line, position);
        // Spaces and digits join the run they stand in, so Latin punctuation does not split a line.
        int face = (character == ' ' && previousFace >= 0) ? previousFace : faceFor(character, pixelSize, previousFace);
        if (runs.empty() || runs.back().face != face) {
            runs.push_back({{}, face});
        }
        runs.back().text.append(line, start, position - start);
        previousFace = face;
    }
    return runs;
}

// Without a usable font the width is guessed at 0.55 of the pixel size per byte, not per
// character: 10 bytes at 24 pixels give 132.
int runWidthPixels(const Run& run, int pixelSize)
{
    if (run.face < 0) {
        return static_cast<int>(run.text.size() * pixelSize * 0.55f);
    }
    TTF_Font* font = FontLibrary::instance().open(FontLibrary::instance().faces()[run.face], pixelSize);
    int width = 0;
    int height = 0;
    if (font == nullptr || FontLibrary::calls().sizeUtf8(font, run.text.c_str(), &width, &height) != 0) {
        return static_cast<int>(run.text.size() * pixelSize * 0.55f);
    }
    return width;
}

int lineWidthPixels(const std::string& line, int pixelSize)
{
    int width = 0;
    for (const Run& run : splitRuns(line, pixelSize)) {
        width += runWidthPixels(run, pixelSize);
    }
    return width;
}

// Every line has the base face's height, whatever fallback faces stand in it. The estimate is cut
// to whole pixels: 24 * 1.2 = 28.8 gives 28.
int lineHeightPixels(int pixelSize)
{
    FontLibrary& library = FontLibrary::instance();
    if (!library.available()) {
        return static_cast<int>(pixelSize * 1.2f);
    }
    TTF_Font* font = library.open(library.faces()[0], pixelSize);
    return font ? FontLibrary::calls().fontLineSkip(font) : static_cast<int>(pixelSize * 1.2f);
}

// Breaks one paragraph to the width: at spaces, or anywhere in scripts without spaces; a word
// wider than the line is cut by characters.
void wrapParagraph(const std::string& paragraph, int maxWidth, int pixelSize, std::vector<std::string>& lines)
{
    if (maxWidth <= 0 || lineWidthPixels(paragraph, pixelSize) <= maxWidth) {
        lines.push_back(paragraph);
        return;
    }
    // Break candidates: after a space, or before/after a character that breaks anywhere.
    std::vector<std::string> pieces;
    std::size_t position = 0;
    std::string current;
    while (position < paragraph.size()) {
        const std::size_t start = position;
        const char32_t character = decodeUtf8(paragraph, position);
        const std::string bytes = paragraph.substr(start, position - start);
        // A combining sign falls through to be added to the current piece, so a Thai vowel sign is
        // not parted from its consonant.
        if (breaksAnywhere(character) && !isCombining(character)) {
            if (!current.empty()) {
                pieces.push_back(current);
            }
            current = bytes;
            continue;
        }
        current += bytes;
        if (character == ' ') {
            pieces.push_back(current);
            current.clear();
        }
    }
    if (!current.empty()) {
        pieces.push_back(current);
    }

    std::string line;
    for (const std::string& piece : pieces) {
        const std::string candidate = line + piece;
        // Spaces at the end do not count against the width, but stay in `line` to part it from the
        // next piece. With 100 pixels to fill, "one two" at 98 fits even if its trailing space
        // would reach 106.
        std::string trimmed = candidate;
        while (!trimmed.empty() && trimmed.back() == ' ') {
            trimmed.pop_back();
        }
        if (line.empty() || lineWidthPixels(trimmed, pixelSize) <= maxWidth) {
            line = candidate;
            continue;
        }
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        lines.push_back(line);
        line = piece;
    }
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    // The last line is added even when stripping left it empty, so a paragraph of spaces still
    // takes up one line.
    lines.push_back(line);
}

} // namespace

bool textRendererHasFonts()
{
    return FontLibrary::instance().available();
}

// Each line feed starts a new paragraph and each paragraph gives at least one line: empty text
// gives one empty line, and "a\n" gives "a" and an empty one.
std::vector<std::string> wrapTextLines(const TextLayoutRequest& request)
{
    const int pixelSize = pixelSizeFor(request.fontSize);
    // Rounded down so that lines stay inside the box: 50.3 points are 100 pixels. A result of 0
    // turns wrapping off in wrapParagraph.
    const int maxWidth = static_cast<int>(std::floor(request.wrapWidth * kContentScale));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t lineFeed = request.text.find('\n', start);
        wrapParagraph(request.text.substr(start, lineFeed == std::string::npos ? std::string::npos : lineFeed - start),
            maxWidth, pixelSize, lines);
        if (lineFeed == std::string::npos) {
            break;
        }
        start = lineFeed + 1;
    }
    return lines;
}

// A wrap width or box height above 0 is returned as given, even if the text is smaller or larger.
// Otherwise the size follows the lines: three lines of 28 pixels are 84 pixels, or 42 points.
Size measureText(const TextLayoutRequest& request)
{
    const int pixelSize = pixelSizeFor(request.fontSize);
    const std::vector<std::string> lines = wrapTextLines(request);
    int widest = 0;
    for (const std::string& line : lines) {
        widest = std::max(widest, lineWidthPixels(line, pixelSize));
    }
    const float width = request.wrapWidth > 0 ? request.wrapWidth : widest / kContentScale;
    const float textHeight
        = static_cast<float>(lineHeightPixels(pixelSize) * static_cast<int>(lines.size())) / kContentScale;
    return {width, request.boxHeight > 0 ? request.boxHeight : textHeight};
}

RenderedText renderText(const TextLayoutRequest& request)
{
    RenderedText rendered;
    const int pixelSize = pixelSizeFor(request.fontSize);
    const std::vector<std::string> lines = wrapTextLines(request);
    const Size size = measureText(request);
    rendered.size = size;
    // Rounded up so a part of a pixel is not lost, and at least 1 so that empty text still gives a
    // bitmap with pixels.
    rendered.pixelWidth = std::max(1, static_cast<int>(std::ceil(size.width * kContentScale)));
    rendered.pixelHeight = std::max(1, static_cast<int>(std::ceil(size.height * kContentScale)));
    rendered.rgba.assign(static_cast<std::size_t>(rendered.pixelWidth) * rendered.pixelHeight * 4, 0);

    FontLibrary& library = FontLibrary::instance();
    if (!library.available()) {
        return rendered;
    }
    const int lineHeight = lineHeightPixels(pixelSize);
    const int textHeight = lineHeight * static_cast<int>(lines.size());
    int top = 0;
    if (request.verticalAlignment == VerticalAlignment::Center) {
        // Negative when the text is taller than the box: 84 pixels of text in 40 start at -22, and
        // the row check below cuts off both ends.
        top = (rendered.pixelHeight - textHeight) / 2;
    } else if (request.verticalAlignment == VerticalAlignment::Bottom) {
        top = rendered.pixelHeight - textHeight;
    }
    TTF_Font* baseFont = library.open(library.faces()[0], pixelSize);
    const int baseAscent = baseFont ? FontLibrary::calls().fontAscent(baseFont) : pixelSize;

    for (std::size_t lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
        const std::vector<Run> runs = splitRuns(lines[lineIndex], pixelSize);
        int lineWidth = 0;
        for (const Run& run : runs) {
            lineWidth += runWidthPixels(run, pixelSize);
        }
        int x = 0;
        if (request.alignment == TextAlignment::Center) {
            x = (rendered.pixelWidth - lineWidth) / 2;
        } else if (request.alignment == TextAlignment::Right) {
            x = rendered.pixelWidth - lineWidth;
        }
        // All runs of a line share the base face's baseline. With top 0, line height 28 and ascent
        // 22, the second line's baseline is 50; a fallback font of ascent 26 then starts at row
        // 24.
        const int baseline = top + static_cast<int>(lineIndex) * lineHeight + baseAscent;
        for (const Run& run : runs) {
            if (run.face < 0 || run.text.empty()) {
                x += runWidthPixels(run, pixelSize);
                continue;
            }
            TTF_Font* font = library.open(library.faces()[run.face], pixelSize);
            SDL_Surface* glyphs = font
                ? FontLibrary::calls().renderUtf8Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255})
                : nullptr;
            if (glyphs == nullptr) {
                // A run that could not be drawn still takes its measured width, so the runs after
                // it keep their places.
                x += runWidthPixels(run, pixelSize);
                continue;
            }
            // RGBA32 means the byte order R, G, B, A on any machine, so the alpha is at offset 3
            // below.
            SDL_Surface* surface = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(glyphs);
            if (surface == nullptr) {
                continue;
            }
            const int runTop = baseline - FontLibrary::calls().fontAscent(font);
            SDL_LockSurface(surface);
            for (int row = 0; row < surface->h; ++row) {
                const int targetRow = runTop + row;
                if (targetRow < 0 || targetRow >= rendered.pixelHeight) {
                    continue;
                }
                // Rows are found by pitch, which may be more than four bytes times the width.
                const auto* source = static_cast<const std::uint8_t*>(surface->pixels)
                    + static_cast<std::size_t>(row) * surface->pitch;
                for (int column = 0; column < surface->w; ++column) {
                    const int targetColumn = x + column;
                    if (targetColumn < 0 || targetColumn >= rendered.pixelWidth) {
                        continue;
                    }
                    std::uint8_t* target = rendered.rgba.data()
                        + (static_cast<std::size_t>(targetRow) * rendered.pixelWidth + targetColumn) * 4;
                    const std::uint8_t alpha = source[column * 4 + 3];
                    target[0] = 255;
                    target[1] = 255;
                    target[2] = 255;
                    // The larger alpha wins, so the transparent edge of one run or line does not
                    // erase glyphs already drawn beneath it.
                    target[3] = std::max(target[3], alpha);
                }
            }
            SDL_UnlockSurface(surface);
            x += surface->w;
            SDL_FreeSurface(surface);
        }
    }
    return rendered;
}

} // namespace engine
