#pragma once
// Whether a Spider undo stack belongs to the table it is loaded with: the two are separate files
// written one after the other, like Klondike's, with the same exposure to kills and full disks.
#include "model/PosInfo_Spider.h"
#include "model/StackGameData.h"
#include "persist/UndoFormat.h"

namespace persist {

// All 104 cards once each, with the suits of `level` (1 to 3; 0 leaves suits unchecked); in every
// column the face-down cards above the face-up ones; every home row empty or one suit from ace to
// king; every stock row at most ten cards, all face down.
bool isSpiderTableSound(const PosInfo_Spider& table, int level);

// Undoes one entry on `table` the way the game's undo does (a completed run's entry ends at its
// marker; the move that completed it is the next entry). False when a record does not match the
// card at its place or the table would not be sound afterwards; the table may then be half
// changed, so callers work on a copy.
bool undoSpiderEntry(PosInfo_Spider& table, const StackGameData& entry, int level);

// Undoing the stack newest first, on a copy, keeps the table sound after every entry, and ends on
// `deal` (cards and faces) when one is given.
bool spiderUndoFits(const PosInfo_Spider& table, const UndoStack& stack, const PosInfo_Spider* deal, int level);

// How many of the oldest entries of `stack` to keep with `table`: the whole stack when it fits;
// else, given the deal, what is left once the newest entries are dropped, if the rest undoes back
// to the deal (the undo file is written first, so a save cut short leaves a newer stack beside the
// older table); else nothing. The continue path of the Spider game asks this of the saved table,
// stack, retry deal and level (hGameControl::savedUndoEntriesToKeep_Spider).
std::size_t spiderUndoEntriesToKeep(
    const PosInfo_Spider& table, const UndoStack& stack, const PosInfo_Spider* deal, int level);

} // namespace persist
