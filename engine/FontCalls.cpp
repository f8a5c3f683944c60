/*
 * Loads SDL_ttf and Fontconfig at run time and fills one table of function pointers from them. The
 * first caller of instance triggers the loading, and later callers get the same pointer. The table
 * is handed out complete or not at all, so a caller checks one pointer for null and can then use
 * any member.
 */
#include "engine/FontCalls.h"

#include <dlfcn.h>

#include <initializer_list>

#include "engine/SharedLibrary.h"

namespace engine {

namespace {

const FontCalls* open()
{
    // The sonames of the versions the headers are for. Kept open for the life of the process.
    void* ttf = openSharedLibrary("libSDL2_ttf-2.0.so.0");
    void* fontconfig = openSharedLibrary("libfontconfig.so.1");
    static FontCalls calls;
    // The null tests come first and the chain stops at the first failure, so findCall never gets a
    // null handle.
    const bool complete = ttf != nullptr && fontconfig != nullptr && findCall(ttf, "TTF_WasInit", calls.wasInit)
        && findCall(ttf, "TTF_Init", calls.init) && findCall(ttf, "TTF_OpenFontIndex", calls.openFontIndex)
        && findCall(ttf, "TTF_SetFontScriptName", calls.setFontScriptName)
        && findCall(ttf, "TTF_GlyphIsProvided32", calls.glyphIsProvided32)
        && findCall(ttf, "TTF_SizeUTF8", calls.sizeUtf8) && findCall(ttf, "TTF_FontLineSkip", calls.fontLineSkip)
        && findCall(ttf, "TTF_FontAscent", calls.fontAscent)
        && findCall(ttf, "TTF_RenderUTF8_Blended", calls.renderUtf8Blended)
        && findCall(fontconfig, "FcInit", calls.fcInit) && findCall(fontconfig, "FcNameParse", calls.nameParse)
        && findCall(fontconfig, "FcConfigSubstitute", calls.configSubstitute)
        && findCall(fontconfig, "FcDefaultSubstitute", calls.defaultSubstitute)
        && findCall(fontconfig, "FcFontMatch", calls.fontMatch)
        && findCall(fontconfig, "FcPatternDestroy", calls.patternDestroy)
        && findCall(fontconfig, "FcPatternGetString", calls.patternGetString)
        && findCall(fontconfig, "FcPatternGetInteger", calls.patternGetInteger);
    // After a failure the table may hold addresses from a library closed here, so it must not be
    // returned.
    if (!complete) {
        for (void* library : {ttf, fontconfig}) {
            if (library != nullptr) {
                dlclose(library);
            }
        }
        return nullptr;
    }
    return &calls;
}

} // namespace

const FontCalls* FontCalls::instance()
{
    // A null result is kept too: a failed load is not tried again.
    static const FontCalls* calls = open();
    return calls;
}

} // namespace engine
