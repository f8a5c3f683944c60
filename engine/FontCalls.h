#pragma once
// The text libraries (SDL_ttf over FreeType and HarfBuzz, and Fontconfig) opened when the first
// text is measured or drawn. Linked, they and the nine libraries under them would be loaded and
// relocated before the first frame, which shows no text.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

namespace engine {

struct FontCalls {
    decltype(&TTF_WasInit) wasInit = nullptr;
    decltype(&TTF_Init) init = nullptr;
    decltype(&TTF_OpenFontIndex) openFontIndex = nullptr;
    decltype(&TTF_SetFontScriptName) setFontScriptName = nullptr;
    decltype(&TTF_GlyphIsProvided32) glyphIsProvided32 = nullptr;
    decltype(&TTF_SizeUTF8) sizeUtf8 = nullptr;
    decltype(&TTF_FontLineSkip) fontLineSkip = nullptr;
    decltype(&TTF_FontAscent) fontAscent = nullptr;
    decltype(&TTF_RenderUTF8_Blended) renderUtf8Blended = nullptr;

    decltype(&FcInit) fcInit = nullptr;
    decltype(&FcNameParse) nameParse = nullptr;
    decltype(&FcConfigSubstitute) configSubstitute = nullptr;
    decltype(&FcDefaultSubstitute) defaultSubstitute = nullptr;
    decltype(&FcFontMatch) fontMatch = nullptr;
    decltype(&FcPatternDestroy) patternDestroy = nullptr;
    decltype(&FcPatternGetString) patternGetString = nullptr;
    decltype(&FcPatternGetInteger) patternGetInteger = nullptr;

    // Opened once for the life of the process; null when a library or one of its calls is
    // missing (the text is then drawn as nothing, as on a machine without fonts).
    static const FontCalls* instance();
};

} // namespace engine
