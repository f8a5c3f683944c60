// The FreeCell game in progress of hGameControl.
#include <iostream>

#include "app/hGameControl.h"
#include "engine/Plist.h"
#include "persist/FreecellSaveFormat.h"
#include "persist/SaveFiles.h"

void hGameControl::gameDataSave_Freecell(
    const FreecellGrid& grid, const UndoStack* undoStack, int time, int move, int undo)
{
    // A refused grid returns before a member or the file is touched, so the previous save stays in
    // both.
    if (!isFreecellNothingSaved(grid) && !isFreecellDeckIntact(grid)) {
        std::cerr << "orvanta: a FreeCell table without the whole deck was not saved\n";
        return;
    }
    // Copied first: the caller may pass this object's own undo list.
    const UndoStack stack = undoStack != nullptr ? *undoStack : UndoStack{};
    const engine::PlistDictionary dictionary = persist::encodeFreecellSave(grid, stack, {time, move, undo});
    m_freecellCardPos = grid;
    // Memory keeps the same prefix that went into the file: from entries e0, e1, null, e3 both
    // hold e0 and e1.
    m_pFreecellUndo.assign(
        stack.begin(), stack.begin() + static_cast<std::ptrdiff_t>(persist::freecellUndoEntriesTaken(stack)));
    m_savedTime_Freecell = time;
    m_savedMove_Freecell = move;
    m_savedUndo_Freecell = undo;
    persist::writeGameFile(fullPath(persist::kFreecellFileName), dictionary);
}

void hGameControl::gameDataLoad_Freecell()
{
    const std::string path = fullPath(persist::kFreecellFileName);
    const auto dictionary = persist::readDictionaryFile(path);
    if (!dictionary) {
        return;
    }
    const auto decoded = persist::decodeFreecellSave(*dictionary, m_freecellCardPos);
    if (!decoded.time) {
        return;
    }
    m_savedTime_Freecell = *decoded.time;
    // 359998 is the largest time accepted. Outside the range the file is overwritten with an empty
    // game, not kept aside.
    if (*decoded.time < 0 || *decoded.time >= persist::kFreecellTimeLimit) {
        removeDataFile_Freecell();
        return;
    }
    m_pFreecellUndo.clear();
    // With a time but no undo count, the undo list ends up empty while grid, moves and undo number
    // keep their values in memory.
    if (!decoded.undoCount) {
        return;
    }
    // The empty grid has to pass too, because removeDataFile_Freecell writes one.
    const bool gridUsable = isFreecellNothingSaved(decoded.grid) || isFreecellDeckIntact(decoded.grid);
    if (!decoded.undoReadable || !gridUsable) {
        // Not 52 distinct cards (or an undo step off the grid): no saved game, and the file is kept.
        persist::keepAside(path);
        resetFreecellSave();
        return;
    }
    m_pFreecellUndo = decoded.undo;
    m_freecellCardPos = decoded.grid;
    if (decoded.undoNumber) {
        m_savedUndo_Freecell = *decoded.undoNumber;
    }
    if (decoded.moveCount) {
        m_savedMove_Freecell = *decoded.moveCount;
    }
}

// Overwrites the file instead of deleting it. The reset goes first, since the save is handed the
// grid it has just emptied.
void hGameControl::removeDataFile_Freecell()
{
    resetFreecellSave();
    gameDataSave_Freecell(m_freecellCardPos, nullptr, 0, 0, 0);
}

// Touches memory only, so the load can call it after keepAside without creating a new file.
void hGameControl::resetFreecellSave()
{
    m_freecellCardPos = makeFreecellGrid(kFreecellNothingSaved);
    m_pFreecellUndo.clear();
    m_savedTime_Freecell = m_savedMove_Freecell = m_savedUndo_Freecell = 0;
}
