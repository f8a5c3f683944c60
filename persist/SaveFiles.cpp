/*
 * Names the game's files and gives the loaders and savers one way to read, clear and write them.
 * Reading parses a file into a dictionary and moves it aside when its contents cannot be used, so
 * a path may be vacant after a failed read. Writing reports failures through one callback shared
 * by the whole process. Loaders that find bad values after parsing call keepAside themselves.
 */
#include "persist/SaveFiles.h"

#include "engine/Files.h"
#include "persist/RecordText.h"
#include "promo/CrossManager.h"

namespace persist {

const char* positionFileName(_saveGameDataKind kind)
{
    switch (kind) {
    case eSaveKind_RetryClassicMode_Solitaire:
        return "SaveKind_RetryClassicMode_Solitaire.plist";
    case eSaveKind_RetryStageMode_Solitaire:
        return "SaveKind_RetryStageMode_Solitaire.plist";
    case eSaveKind_NowClassicMode_Solitaire:
        return "SaveKind_NowClassicMode_Solitaire.plist";
    case eSaveKind_NowClassicMode_Spider:
        return "SaveKind_NowClassicMode_Spider.plist";
    case eSaveKind_RetryClassicMode_Spider:
        return "SaveKind_RetryClassicMode_Spider.plist";
    case eSaveKind_RetryStageMode_Spider:
        return "SaveKind_RetryStageMode_Spider.plist";
    // Callers have to test for this null before they build a path from the result.
    default:
        return nullptr;
    }
}

bool isSolitairePositionKind(_saveGameDataKind kind)
{
    return kind == eSaveKind_RetryClassicMode_Solitaire || kind == eSaveKind_RetryStageMode_Solitaire
        || kind == eSaveKind_NowClassicMode_Solitaire;
}

bool isSpiderPositionKind(_saveGameDataKind kind)
{
    return kind == eSaveKind_NowClassicMode_Spider || kind == eSaveKind_RetryClassicMode_Spider
        || kind == eSaveKind_RetryStageMode_Spider;
}

std::string stageResultFileName(int game)
{
    return keyName("GameResultSave%d.txt", game);
}

std::string stageTableAssetName(int game)
{
    return keyName("stageinfotxt/stagedata%d.txt", game);
}

std::vector<std::string> gameFileNames()
{
    std::vector<std::string> names{kSettingsFileName, kSavedGameFileName, kSolitaireUndoFileName, kSpiderUndoFileName,
        kFreecellFileName, CrossManager::kSettingsFileName};
    for (const auto kind :
        {eSaveKind_RetryClassicMode_Solitaire, eSaveKind_RetryStageMode_Solitaire, eSaveKind_NowClassicMode_Solitaire,
            eSaveKind_NowClassicMode_Spider, eSaveKind_RetryClassicMode_Spider, eSaveKind_RetryStageMode_Spider}) {
        // The list holds just the six kinds that have a file name; a null here would be undefined
        // behaviour when the string is built.
        names.emplace_back(positionFileName(kind));
    }
    for (int game = 0; game < 3; ++game) {
        names.push_back(stageResultFileName(game));
    }
    return names;
}

std::optional<engine::PlistDictionary> readDictionaryFile(const std::string& path)
{
    const engine::Files::BoundedRead read = engine::Files::readBounded(path);
    switch (read.status) {
    case engine::Files::ReadStatus::Read:
        break;
    case engine::Files::ReadStatus::NotRegular:
    case engine::Files::ReadStatus::TooLarge:
        // A pipe, a device or a giant where a save should be: absent, and out of the way.
        keepAside(path);
        return std::nullopt;
    // The remaining statuses, a missing file among them, leave the path as it is.
    default:
        return std::nullopt;
    }
    auto dictionary = engine::parsePlist(read.contents);
    if (!dictionary) {
        // The empty optional is still returned below. A caller that needs to know whether a file
        // was there must ask before this call, as etcGameData_Save does.
        keepAside(path);
    }
    return dictionary;
}

void keepAside(const std::string& path)
{
    engine::Files::moveAside(path);
}

bool holdsKeys(const std::string& path)
{
    if (!engine::Files::exists(path)) {
        return false;
    }
    // Reads without the keepAside step of readDictionaryFile, so asking the question does not set
    // a bad file aside.
    const auto dictionary = engine::readPlistFile(path);
    return dictionary && !dictionary->empty();
}

std::optional<UndoStack> readUndoFile(
    const std::string& path, std::optional<UndoStack> (*decode)(const engine::PlistDictionary&))
{
    const auto dictionary = readDictionaryFile(path);
    if (!dictionary) {
        return std::nullopt;
    }
    auto stack = decode(*dictionary);
    if (!stack) {
        // Only a decoder failure is handled here; for text that does not parse, readDictionaryFile
        // has already moved the file.
        keepAside(path);
    }
    return stack;
}

void clearDictionaryFile(const std::string& path)
{
    // A missing file is not created, and one that does not read is left alone, not overwritten
    // with an empty dictionary.
    if (engine::Files::exists(path) && engine::readPlistFile(path)) {
        writeGameFile(path, {});
    }
}

namespace {

std::function<void(const std::string&)>& writeFailureReporter()
{
    // Built on first use, so a reporter can be set even while other globals are still being
    // initialized.
    static std::function<void(const std::string&)> reporter;
    return reporter;
}

} // namespace

bool writeGameFile(const std::string& path, const engine::PlistDictionary& dictionary)
{
    if (engine::writePlistFile(path, dictionary)) {
        return true;
    }
    // An empty std::function tests as false, so without a reporter the return value is the only
    // sign of the failure.
    if (const auto& reporter = writeFailureReporter()) {
        reporter(path);
    }
    return false;
}

// Replaces the earlier reporter; an empty function turns reporting off.
void setWriteFailureReporter(std::function<void(const std::string& path)> reporter)
{
    writeFailureReporter() = std::move(reporter);
}

} // namespace persist
