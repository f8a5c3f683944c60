#pragma once
// Names of the files in the writable folder, and the read/clear rules they all share.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/GameEnums.h"
#include "engine/Plist.h"
#include "persist/UndoFormat.h"

namespace persist {

inline constexpr const char* kSettingsFileName = "etcGameData.txt";
inline constexpr const char* kSavedGameFileName = "savedGameData.txt";
inline constexpr const char* kAgreedFileName = "agreed_person.dat";
inline constexpr const char* kSolitaireUndoFileName = "SaveUndo_Solitaire.plist";
inline constexpr const char* kSpiderUndoFileName = "SaveUndo_Spider.plist";
inline constexpr const char* kFreecellFileName = "SaveKind_NowClassicMode_Freecell.plist";

// The position file of save kinds 19 to 24; nullptr for every other kind.
const char* positionFileName(_saveGameDataKind kind);
bool isSolitairePositionKind(_saveGameDataKind kind);
bool isSpiderPositionKind(_saveGameDataKind kind);

// "GameResultSave%d.txt" and "stageinfotxt/stagedata%d.txt" with the game number.
std::string stageResultFileName(int game);
std::string stageTableAssetName(int game);

// nullopt for a missing file. A file that is there but does not read is moved aside (".bad"), so
// that the next save does not silently replace what may still be recovered by hand.
std::optional<engine::PlistDictionary> readDictionaryFile(const std::string& path);
// A file whose contents failed the checks: kept next to where it was, out of the loader's way.
void keepAside(const std::string& path);
// Every file name the game itself writes into the writable folder.
std::vector<std::string> gameFileNames();

// The file is there, reads, and holds at least one key (a cleared file counts as absent).
bool holdsKeys(const std::string& path);
// An undo file read with the game's decoder: nullopt when it is missing or does not read, and a
// file whose records fail the decoder is kept aside.
std::optional<UndoStack> readUndoFile(
    const std::string& path, std::optional<UndoStack> (*decode)(const engine::PlistDictionary&));
// Clearing is not deleting: a file that exists and reads becomes an empty dictionary.
void clearDictionaryFile(const std::string& path);

// Every file the game writes goes through here; a write that fails is handed to the reporter
// (the game goes on with the values in memory). Returns whether the file was written.
bool writeGameFile(const std::string& path, const engine::PlistDictionary& dictionary);
void setWriteFailureReporter(std::function<void(const std::string& path)> reporter);

} // namespace persist
