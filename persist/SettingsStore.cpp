// The settings and records of hGameControl: "etcGameData.txt" and "savedGameData.txt".
#include "app/hGameControl.h"
#include "app/hSound.h"
#include "engine/Files.h"
#include "engine/Plist.h"
#include "persist/RecordText.h"
#include "persist/SaveFiles.h"
#include "persist/SettingsFormat.h"
#include "persist/StageTableFormat.h"

namespace {

// Takes a copy of the current values, used both as the base for a load and to rebuild a file that
// could not be read.
persist::SettingsValues settingsInMemory(const hGameControl& control)
{
    persist::SettingsValues values;
    values.spiderBestScore = control.m_spiderBestScore;
    values.spiderBestTime = control.m_spiderBestTime;
    values.spiderBestMove = control.m_spiderBestMove;
    values.solitaireBestBack = control.m_solitaireBestBack;
    values.solitaireBestTime = control.m_solitaireBestTime;
    values.solitaireBestMove = control.m_solitaireBestMove;
    values.freecellBestBack = control.m_freecellBestBack;
    values.freecellBestTime = control.m_freecellBestTime;
    values.freecellBestMove = control.m_freecellBestMove;
    values.multiWinCount = control.m_multiWinCount;
    values.itemNum = control.m_itemNum;
    values.itemDelayTime = control.m_itemDelayTime;
    values.emptyDeal = control.m_bEmptyDeal;
    values.homeCellPosition = control.m_homeCellPosition;
    // The sound switch lives in hSound, so it is fetched from there and not from the control.
    values.soundOn = hSound::sharedInstand()->m_bSoundOn;
    values.agree = control.m_bAgree;
    values.reviewState = control.m_reviewState;
    if (control.m_pSaveDay) {
        // The day is text in memory but a number in SettingsValues, so "050607" becomes 50607
        // here.
        values.saveDay = persist::parseLeadingInt(*control.m_pSaveDay);
    }
    return values;
}

// Leaves out the sound switch, which etcGameData_Load has to hand to hSound itself.
void applySettings(const persist::SettingsValues& values, hGameControl& control)
{
    control.m_spiderBestScore = values.spiderBestScore;
    control.m_spiderBestTime = values.spiderBestTime;
    control.m_spiderBestMove = values.spiderBestMove;
    control.m_solitaireBestBack = values.solitaireBestBack;
    control.m_solitaireBestTime = values.solitaireBestTime;
    control.m_solitaireBestMove = values.solitaireBestMove;
    control.m_freecellBestBack = values.freecellBestBack;
    control.m_freecellBestTime = values.freecellBestTime;
    control.m_freecellBestMove = values.freecellBestMove;
    control.m_multiWinCount = values.multiWinCount;
    control.m_itemNum = values.itemNum;
    control.m_itemDelayTime = values.itemDelayTime;
    control.m_bEmptyDeal = values.emptyDeal;
    control.m_homeCellPosition = values.homeCellPosition;
    control.m_bAgree = values.agree;
    control.m_reviewState = values.reviewState;
    // Without a day in the values, the one already in memory stays; it is not cleared.
    if (values.saveDay) {
        // Kept as the text of the number: a stored "050607" comes back as "50607".
        control.m_pSaveDay = std::to_string(*values.saveDay);
    }
}

} // namespace

// A missing or unreadable file changes nothing in memory.
void hGameControl::etcGameData_Load()
{
    const auto dictionary = persist::readDictionaryFile(fullPath(persist::kSettingsFileName));
    if (!dictionary) {
        return;
    }
    // Starting from memory instead of fresh defaults means that a key absent from the file leaves
    // its setting as it is.
    persist::SettingsValues values = settingsInMemory(*this);
    persist::decodeSettings(*dictionary, values);
    applySettings(values, *this);
    hSound::sharedInstand()->m_bSoundOn = values.soundOn;
}

// Changes one key by reading the file, altering the dictionary and writing it all back, so the
// other keys in the file survive. The field in memory is updated in the same switch where that is
// needed.
void hGameControl::etcGameData_Save(_saveGameDataKind kind, int value, int spiderLevel)
{
    const std::string path = fullPath(persist::kSettingsFileName);
    // Has to be asked before the read, which may move the file away and make it look as if there
    // had never been one.
    const bool existed = engine::Files::exists(path);
    auto stored = persist::readDictionaryFile(path);
    // A file that was there but did not read has just been moved aside; the values in memory are
    // all that is left of it, so they are written whole rather than one key alone.
    engine::PlistDictionary dictionary;
    // Three outcomes: a readable file is the base, an unreadable one is rebuilt from memory, and
    // with no file the dictionary starts empty and receives only the key being saved.
    if (stored) {
        dictionary = std::move(*stored);
    } else if (existed) {
        // The fields may still hold the old value of this kind at this point; the switch below
        // then puts the new text over it.
        dictionary = persist::encodeSettings(settingsInMemory(*this));
    }

    const std::string key = persist::settingsKey(kind, spiderLevel);
    const std::string text = std::to_string(value);
    switch (kind) {
    case eSaveKind_ClassicBestScore:
    case eSaveKind_ClassicBestTime:
    case eSaveKind_ClassicBestMove: {
        // Stops a level outside 1 to 3 before it is used as an index: level 0 would turn into a
        // huge std::size_t.
        if (key.empty()) {
            break;
        }
        // A reference, so the assignment below changes the member array itself. Level 3 goes to
        // element 2.
        auto& records = kind == eSaveKind_ClassicBestScore ? m_spiderBestScore
            : kind == eSaveKind_ClassicBestTime            ? m_spiderBestTime
                                                           : m_spiderBestMove;
        records[static_cast<std::size_t>(spiderLevel - 1)] = value;
        dictionary[key] = text;
        break;
    }
    case eSaveKind_ClassicBestBack_Solitaire:
    case eSaveKind_ClassicBestTime_Solitaire:
    case eSaveKind_ClassicBestMove_Solitaire:
    case eSaveKind_ClassicBestBack_Freecell:
    case eSaveKind_ClassicBestTime_Freecell:
    case eSaveKind_ClassicBestMove_Freecell:
        // The result screen has already put the new record into its field.
        dictionary[key] = text;
        break;
    case eSaveKind_MultiWinCount:
        m_multiWinCount = value;
        dictionary[key] = text;
        break;
    case eSaveKind_ItemNum:
        m_itemNum = value;
        dictionary[key] = text;
        break;
    case eSaveKind_ItemDelayTime:
        m_itemDelayTime = value;
        dictionary[key] = text;
        break;
    case eSaveKind_HomecellPositon:
        m_homeCellPosition = value;
        dictionary[key] = text;
        break;
    case eSaveKind_Review:
        m_reviewState = value;
        dictionary[key] = text;
        break;
    case eSaveKind_EmptyDeal:
        m_bEmptyDeal = value != 0;
        // The file gets the number as passed while memory gets a bool: a 5 is stored as "5" and
        // still loads as true.
        dictionary[key] = text;
        break;
    case eSaveKind_Agree:
        m_bAgree = value != 0;
        dictionary[key] = text;
        break;
    case eSaveKind_SoundOption:
        dictionary[key] = text;
        // No field is set here: hSound receives the new switch together with the game kind now
        // being played.
        hSound::sharedInstand()->applySoundSwitch(value != 0, m_nowPlayGameKind);
        break;
    case eSaveKind_SaveDay:
        // Memory and file get the same text, made from a number and so without leading zeros.
        m_pSaveDay = text;
        dictionary[key] = text;
        break;
    // A kind without a case changes no key, yet the write below still happens: the dictionary goes
    // back as it was built above.
    default:
        break;
    }
    persist::writeGameFile(path, dictionary);
}

void hGameControl::savedGame_Load()
{
    const std::string path = fullPath(persist::kSavedGameFileName);
    if (!engine::Files::exists(path)) {
        // No file means no saved game, whereas a file that exists but does not read leaves the
        // flag as it was.
        m_bSavedGame = false;
        return;
    }
    const auto dictionary = persist::readDictionaryFile(path);
    if (!dictionary) {
        return;
    }
    // Without the key the flag also keeps its value; a value that is not a number counts as false.
    if (const auto flag = persist::readInt(*dictionary, "bSavedGame")) {
        m_bSavedGame = *flag != 0;
    }
}

void hGameControl::savedGame_Save(bool flag)
{
    const std::string path = fullPath(persist::kSavedGameFileName);
    // Other keys in the file are carried over. If it is missing or unreadable, the new file holds
    // the flag alone.
    engine::PlistDictionary dictionary = persist::readDictionaryFile(path).value_or(engine::PlistDictionary{});
    // Set before the write, so the flag holds for this session even when the write fails.
    m_bSavedGame = flag;
    dictionary["bSavedGame"] = std::to_string(flag ? 1 : 0);
    persist::writeGameFile(path, dictionary);
}
