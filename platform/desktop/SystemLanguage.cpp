/*
 * Takes the first non-empty locale variable and matches its leading letters against a table of
 * language indices, with Chinese split by region or script and English as the fallback.
 */
#include "platform/desktop/SystemLanguage.h"

#include <cstdlib>
#include <string_view>

int languageIndexFromLocaleName(const std::string& locale)
{
    // Chinese needs the region or script: Taiwan and Hong Kong read traditional characters.
    if (locale.rfind("zh", 0) == 0) {
        // "zh_TW.UTF-8" and "zh-Hant" give 3; "zh_CN" and a bare "zh" give 9.
        const bool traditional = locale.find("TW") != std::string::npos || locale.find("HK") != std::string::npos
            || locale.find("MO") != std::string::npos || locale.find("Hant") != std::string::npos;
        return traditional ? 3 : 9;
    }
    static constexpr std::pair<std::string_view, int> kLanguages[] = {
        {"en", 0},
        {"ko", 1},
        {"ja", 2},
        {"es", 4},
        {"ru", 5},
        {"pt", 6},
        {"de", 7},
        {"fr", 8},
        {"it", 10},
        {"th", 11},
        {"id", 12},
        {"vi", 13},
        {"hi", 14},
        {"tr", 15},
    };
    const std::string_view language = std::string_view(locale).substr(0, 2);
    for (const auto& [code, index] : kLanguages) {
        // The code must end there or meet a separator, so "kok_IN" is not taken for "ko". The size
        // test also guards locale[2].
        if (language == code && (locale.size() == 2 || locale[2] == '_' || locale[2] == '-' || locale[2] == '.')) {
            return index;
        }
    }
    return 0;
}

int languageIndexFromLocale()
{
    // The usual POSIX order of precedence. The first one set decides, even when its language is
    // not in the table.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) {
            return languageIndexFromLocaleName(value);
        }
    }
    return 0;
}
