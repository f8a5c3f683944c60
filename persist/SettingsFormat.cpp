/*
 * Maps each setting and record between its save kind, its text key and its field in
 * SettingsValues. Two tables cover the plain integers and the flags, while the Spider records,
 * which have one key per level, and the optional save day are handled apart. Decoding and encoding
 * walk the same tables, so a new row is read and written without further code there. Decoding
 * overlays the values it is given, while encoding produces a complete set.
 */
#include "persist/SettingsFormat.h"

#include "persist/RecordText.h"

namespace persist {

namespace {

// Keys of the single-valued kinds, with the member that holds each.
struct IntKey {
    _saveGameDataKind kind;
    const char* key;
    // A pointer to member lets one row serve both directions: values.*entry.field is the int to
    // set or to write.
    int SettingsValues::*field;
};
// Kept apart from IntKey because the member is a bool, which is written as "1" or "0".
struct FlagKey {
    _saveGameDataKind kind;
    const char* key;
    bool SettingsValues::*field;
};

// The strings are the file format, odd spellings included. After renaming one, values stored under
// the old key would no longer be found.
constexpr IntKey kIntKeys[] = {
    {eSaveKind_HomecellPositon, "eSaveKind_HomecellPositon", &SettingsValues::homeCellPosition},
    {eSaveKind_Review, "eSaveKind_Review", &SettingsValues::reviewState},
    {eSaveKind_MultiWinCount, "eSaveKind_MultiWinCount", &SettingsValues::multiWinCount},
    {eSaveKind_ClassicBestBack_Solitaire, "eSaveKind_ClassicBestBack_Solitaire", &SettingsValues::solitaireBestBack},
    {eSaveKind_ClassicBestTime_Solitaire, "eSaveKind_ClassicBestTime_Solitaire", &SettingsValues::solitaireBestTime},
    {eSaveKind_ClassicBestMove_Solitaire, "eSaveKind_ClassicBestMove_Solitaire", &SettingsValues::solitaireBestMove},
    {eSaveKind_ClassicBestBack_Freecell, "eSaveKind_ClassicBestBack_Freecell", &SettingsValues::freecellBestBack},
    {eSaveKind_ClassicBestTime_Freecell, "eSaveKind_ClassicBestTime_Freecell", &SettingsValues::freecellBestTime},
    {eSaveKind_ClassicBestMove_Freecell, "eSaveKind_ClassicBestMove_Freecell", &SettingsValues::freecellBestMove},
    {eSaveKind_ItemNum, "eSaveKind_ItemNum", &SettingsValues::itemNum},
    {eSaveKind_ItemDelayTime, "eSaveKind_ItemDelayTime", &SettingsValues::itemDelayTime},
};

constexpr FlagKey kFlagKeys[] = {
    {eSaveKind_EmptyDeal, "eSaveKind_EmptyDeal", &SettingsValues::emptyDeal},
    {eSaveKind_SoundOption, "eSaveKind_SoundOption", &SettingsValues::soundOn},
    {eSaveKind_Agree, "eSaveKind_Agree", &SettingsValues::agree},
};

constexpr const char* kSaveDayKey = "eSaveKind_SaveDay";

// Yields the array for one kind of record, to be indexed by level - 1. The null result must not be
// applied to an object; the loops below pass only the three kinds that have an array.
std::array<int, 3> SettingsValues::*spiderRecord(_saveGameDataKind kind)
{
    switch (kind) {
    case eSaveKind_ClassicBestScore:
        return &SettingsValues::spiderBestScore;
    case eSaveKind_ClassicBestTime:
        return &SettingsValues::spiderBestTime;
    case eSaveKind_ClassicBestMove:
        return &SettingsValues::spiderBestMove;
    default:
        return nullptr;
    }
}

} // namespace

// The level matters only for the three Spider kinds: best time at level 2 gives
// "eSaveKind_ClassicBestTime2". An empty result must not be used as a key.
std::string settingsKey(_saveGameDataKind kind, int spiderLevel)
{
    switch (kind) {
    case eSaveKind_ClassicBestScore:
    case eSaveKind_ClassicBestTime:
    case eSaveKind_ClassicBestMove: {
        if (spiderLevel < 1 || spiderLevel > 3) {
            return {};
        }
        const char* format = kind == eSaveKind_ClassicBestScore ? "eSaveKind_ClassicBestScore%d"
            : kind == eSaveKind_ClassicBestTime                 ? "eSaveKind_ClassicBestTime%d"
                                                                : "eSaveKind_ClassicBestMove%d";
        return keyName(format, spiderLevel);
    }
    // The save day sits in neither table because its field is an optional int.
    case eSaveKind_SaveDay:
        return kSaveDayKey;
    default:
        break;
    }
    for (const auto& entry : kIntKeys) {
        if (entry.kind == kind) {
            return entry.key;
        }
    }
    for (const auto& entry : kFlagKeys) {
        if (entry.kind == kind) {
            return entry.key;
        }
    }
    return {};
}

// Fields without a key keep what the caller put in, so the caller chooses the fallback: defaults
// or the values in memory.
void decodeSettings(const engine::PlistDictionary& dictionary, SettingsValues& values)
{
    for (int level = 1; level <= 3; ++level) {
        for (const auto kind : {eSaveKind_ClassicBestScore, eSaveKind_ClassicBestTime, eSaveKind_ClassicBestMove}) {
            if (const auto value = readInt(dictionary, settingsKey(kind, level))) {
                (values.*spiderRecord(kind))[static_cast<std::size_t>(level - 1)] = *value;
            }
        }
    }
    for (const auto& entry : kFlagKeys) {
        if (const auto value = readInt(dictionary, entry.key)) {
            // "0" and junk both give false, and another number such as "-1" gives true.
            values.*entry.field = *value != 0;
        }
    }
    for (const auto& entry : kIntKeys) {
        if (const auto value = readInt(dictionary, entry.key)) {
            values.*entry.field = *value;
        }
    }
    if (const auto value = readInt(dictionary, kSaveDayKey)) {
        values.saveDay = *value;
    }
}

engine::PlistDictionary encodeSettings(const SettingsValues& values)
{
    engine::PlistDictionary dictionary;
    for (int level = 1; level <= 3; ++level) {
        for (const auto kind : {eSaveKind_ClassicBestScore, eSaveKind_ClassicBestTime, eSaveKind_ClassicBestMove}) {
            // The key carries the level and the array its index: level 3 is written from element
            // 2.
            dictionary[settingsKey(kind, level)]
                = std::to_string((values.*spiderRecord(kind))[static_cast<std::size_t>(level - 1)]);
        }
    }
    for (const auto& entry : kFlagKeys) {
        dictionary[entry.key] = std::to_string(values.*entry.field ? 1 : 0);
    }
    for (const auto& entry : kIntKeys) {
        dictionary[entry.key] = std::to_string(values.*entry.field);
    }
    // Left out when there is no day. A placeholder such as "0" would be read back as a day that
    // had been given.
    if (values.saveDay) {
        dictionary[kSaveDayKey] = std::to_string(*values.saveDay);
    }
    return dictionary;
}

} // namespace persist
