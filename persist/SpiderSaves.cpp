// The Spider position and undo files of hGameControl.
#include <iostream>

#include "app/hGameControl.h"
#include "engine/Plist.h"
#include "persist/SaveFiles.h"
#include "persist/SpiderSaveFormat.h"
#include "persist/SpiderUndoFit.h"

namespace {

bool isRetryKind(_saveGameDataKind kind)
{
    return kind == eSaveKind_RetryClassicMode_Spider || kind == eSaveKind_RetryStageMode_Spider;
}

} // namespace

// Works in a fixed order: checks, faces, remembered counters, encoding, the copy in memory, then
// the file. A null table, a kind that has no Spider copy or an incomplete deck returns before
// anything is changed.
void hGameControl::savePosInfo_Spider(
    _saveGameDataKind kind, PosInfo_Spider* table, int time, int move, int score, int level)
{
    auto* copy = spiderCopy(kind);
    if (table == nullptr || copy == nullptr) {
        return;
    }
    if (!table->isDeckIntact() || table->cardCount() != CardInfo_Spider::kCardCount) {
        std::cerr << "orvanta: a Spider table without the whole deck was not saved\n";
        return;
    }
    // The faces are turned on the caller's own table, before it is encoded and copied, so the file
    // and the copy in memory agree. An empty column has no last card and is passed over.
    if (isRetryKind(kind)) {
        // The deal turns the last card of every column up; the saved table says so too.
        for (const auto& column : table->m_CFieldCell) {
            if (auto* last = column->lastCardInfo()) {
                last->m_bOpen = true;
            }
        }
    }
    std::optional<persist::SpiderCounters> counters;
    if (kind == eSaveKind_NowClassicMode_Spider) {
        // The struct takes score, time, move, level, while this method takes time, move, score,
        // level. All are int, so the compiler would not notice a swap.
        counters = persist::SpiderCounters{score, time, move, level};
        m_savedTime_Spider = time;
        m_savedMove_Spider = move;
        m_savedScore_Spider = score;
        m_savedLevel_Spider = level;
    }
    // For the retry kinds the counters stay empty and the encoder gets a null pointer.
    const engine::PlistDictionary dictionary = persist::encodeSpiderTable(*table, counters ? &*counters : nullptr);
    if (*copy == nullptr) {
        *copy = PosInfo_Spider::create();
    }
    (*copy)->setPosInfo(table);
    persist::writeGameFile(fullPath(persist::positionFileName(kind)), dictionary);
}

// Memory changes only after every check has passed, so a file that is absent or refused leaves the
// earlier copy and counters as they were.
void hGameControl::loadPosInfo_Spider(_saveGameDataKind kind)
{
    auto* copy = spiderCopy(kind);
    if (copy == nullptr) {
        return;
    }
    const std::string path = fullPath(persist::positionFileName(kind));
    const auto dictionary = persist::readDictionaryFile(path);
    if (!dictionary) {
        return;
    }
    const auto decoded = persist::decodeSpiderTable(*dictionary);
    const bool inProgress = kind == eSaveKind_NowClassicMode_Spider;
    if (inProgress && !decoded.counters) {
        // A game in progress without all four counters is not taken at all.
        return;
    }
    // A retry file has no level to check, and testing for that first keeps the empty counters from
    // being read. For a game in progress, levels 0 and 4 are both refused.
    const bool levelKnown = !inProgress || (decoded.counters->level >= 1 && decoded.counters->level <= 3);
    if (!levelKnown || !decoded.table->isDeckIntact()) {
        persist::keepAside(path);
        return;
    }
    if (inProgress) {
        m_savedScore_Spider = decoded.counters->score;
        m_savedTime_Spider = decoded.counters->time;
        m_savedMove_Spider = decoded.counters->move;
        m_savedLevel_Spider = decoded.counters->level;
    }
    if (*copy == nullptr) {
        *copy = PosInfo_Spider::create();
    }
    (*copy)->setPosInfo(decoded.table.get());
}

// The kind is tested first, so no file name is asked for a kind that is not a Spider position. The
// table is not decoded here, so true does not promise that loadPosInfo_Spider will accept it.
bool hGameControl::isPosInfo_Spider(_saveGameDataKind kind) const
{
    return persist::isSpiderPositionKind(kind) && persist::holdsKeys(fullPath(persist::positionFileName(kind)));
}

// The result matters to saveGameInProgress_Spider, which leaves the table file alone when this is
// false. A null stack counts as a failure.
bool hGameControl::saveUndoInfo_Spider(const UndoStack* undoStack)
{
    if (undoStack == nullptr) {
        return false;
    }
    return persist::writeGameFile(fullPath(persist::kSpiderUndoFileName), persist::encodeSpiderUndo(*undoStack));
}

// Whether the stack belongs to the saved table is not decided here; savedUndoEntriesToKeep_Spider
// judges that.
std::optional<hGameControl::UndoStack> hGameControl::loadUndoInfo_Spider()
{
    return persist::readUndoFile(fullPath(persist::kSpiderUndoFileName), persist::decodeSpiderUndo);
}

// The undo file must come first. If the save stops in between, a stack of 12 entries may lie
// beside the table of entry 10, and dropping the newest two can bring them together again. In the
// other order the newer table would lack its latest entries, which no dropping can supply.
void hGameControl::saveGameInProgress_Spider(
    PosInfo_Spider* table, const UndoStack* undoStack, int time, int move, int score, int level)
{
    if (saveUndoInfo_Spider(undoStack)) {
        savePosInfo_Spider(eSaveKind_NowClassicMode_Spider, table, time, move, score, level);
    }
}

// Works on the copies in memory, so the game in progress and the retry deal must be loaded before
// this is asked. Without the retry deal the answer is the whole stack or nothing.
std::size_t hGameControl::savedUndoEntriesToKeep_Spider(const UndoStack& undoStack) const
{
    if (m_pNowClassic_Spider == nullptr) {
        return 0;
    }
    // A whole stack is not held against the retry deal: a game once continued without its stack
    // begins a new one from its table.
    return persist::spiderUndoEntriesToKeep(
        *m_pNowClassic_Spider, undoStack, m_pRetryClassic_Spider.get(), m_savedLevel_Spider);
}

void hGameControl::removeUndoInfo_Spider()
{
    persist::clearDictionaryFile(fullPath(persist::kSpiderUndoFileName));
}

// Copies, counters and files go together, so that nothing of the old game is left to pair with a
// new one. The level returns to 1, the lowest that loading accepts.
void hGameControl::removeDataFile_Spider()
{
    m_pNowClassic_Spider.reset();
    m_pRetryClassic_Spider.reset();
    m_savedTime_Spider = m_savedMove_Spider = m_savedScore_Spider = 0;
    m_savedLevel_Spider = 1;
    persist::clearDictionaryFile(fullPath(persist::positionFileName(eSaveKind_NowClassicMode_Spider)));
    persist::clearDictionaryFile(fullPath(persist::positionFileName(eSaveKind_RetryClassicMode_Spider)));
    persist::clearDictionaryFile(fullPath(persist::kSpiderUndoFileName));
}
