#include "engine/FontCalls.h"

#include <dlfcn.h>

#include <initializer_list>

namespace engine {

namespace {

template <typename Function> bool find(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

const FontCalls* open()
{
    // The sonames of the versions the headers are for. Kept open for the life of the process.
    void* ttf = dlopen("libSDL2_ttf-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    void* fontconfig = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    static FontCalls calls;
    const bool complete = ttf != nullptr && fontconfig != nullptr && find(ttf, "TTF_WasInit", calls.wasInit)
        && find(ttf, "TTF_Init", calls.init) && find(ttf, "TTF_OpenFontIndex", calls.openFontIndex)
        && find(ttf, "TTF_SetFontScriptName", calls.setFontScriptName)
        && find(ttf, "TTF_GlyphIsProvided32", calls.glyphIsProvided32) && find(ttf, "TTF_SizeUTF8", calls.sizeUtf8)
        && find(ttf, "TTF_FontLineSkip", calls.fontLineSkip) && find(ttf, "TTF_FontAscent", calls.fontAscent)
        && find(ttf, "TTF_RenderUTF8_Blended", calls.renderUtf8Blended) && find(fontconfig, "FcInit", calls.fcInit)
        && find(fontconfig, "FcNameParse", calls.nameParse)
        && find(fontconfig, "FcConfigSubstitute", calls.configSubstitute)
        && find(fontconfig, "FcDefaultSubstitute", calls.defaultSubstitute)
        && find(fontconfig, "FcFontMatch", calls.fontMatch)
        && find(fontconfig, "FcPatternDestroy", calls.patternDestroy)
        && find(fontconfig, "FcPatternGetString", calls.patternGetString)
        && find(fontconfig, "FcPatternGetInteger", calls.patternGetInteger);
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
    static const FontCalls* calls = open();
    return calls;
}

} // namespace engine
