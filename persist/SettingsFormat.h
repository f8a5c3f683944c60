#pragma once
// "etcGameData.txt": the settings and classic records, one decimal value per key.
#include <array>
#include <optional>
#include <string>

#include "app/GameEnums.h"
#include "engine/Plist.h"

namespace persist {

// The values of the file as the game holds them in memory (999 = no record yet).
struct SettingsValues {
    // Spider records per suit level 1, 2, 3 (index level - 1); "Score" is the fewest undo uses.
    std::array<int, 3> spiderBestScore{999, 999, 999};
    std::array<int, 3> spiderBestTime{999, 999, 999};
    std::array<int, 3> spiderBestMove{999, 999, 999};
    int solitaireBestBack = 999;
    int solitaireBestTime = 999;
    int solitaireBestMove = 999;
    int freecellBestBack = 999;
    int freecellBestTime = 999;
    int freecellBestMove = 999;
    int multiWinCount = 0;
    int itemNum = 5;
    int itemDelayTime = 0;
    bool emptyDeal = true;
    int homeCellPosition = 1;
    bool soundOn = true;
    bool agree = false;
    int reviewState = 0;
    // The yymmdd of the last daily bonus, when one was given.
    std::optional<int> saveDay;
};

// The key of a kind; the Spider kinds 0-2 take the suit level. Empty for kinds without a key
// (and for a level outside 1-3).
std::string settingsKey(_saveGameDataKind kind, int spiderLevel = 0);

// Sets every value whose key is present; a value that is not a number reads as 0.
void decodeSettings(const engine::PlistDictionary& dictionary, SettingsValues& values);
// Every value, as a complete file would hold it.
engine::PlistDictionary encodeSettings(const SettingsValues& values);

} // namespace persist
