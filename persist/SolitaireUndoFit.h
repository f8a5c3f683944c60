#pragma once
// Whether a Klondike undo stack belongs to the table it is loaded with. The undo file and the
// table are two files written one after the other, so a kill, a full disk or a cloud copy can pair
// a stack with a table it was never recorded on; undoing such a stack duplicates and loses cards.
#include <array>

#include "model/PosInfo_Solitaire.h"
#include "model/StackGameData.h"
#include "persist/UndoFormat.h"

namespace persist {

// True where a field card shows its face.
using SolitaireFieldFaces = std::array<std::array<bool, PosInfo_Solitaire::kRows>, PosInfo_Solitaire::kColumns>;

// Faces of a table as dealt: the last card of each column up, the rest down.
SolitaireFieldFaces dealtSolitaireFaces(const PosInfo_Solitaire& table);

// Faces of a saved table as the continued game shows them: the last card of each column and the
// field cards the file marks as face up.
SolitaireFieldFaces savedSolitaireFaces(
    const PosInfo_Solitaire& table, const std::vector<engine::RefPtr<CardInfo_Solitaire>>& faceUpCards);

// All 52 cards once each, columns without gaps, pile p holding only suit p from the ace up, and in
// every column the face-down cards above the face-up ones.
bool isSolitaireTableSound(const PosInfo_Solitaire& table, const SolitaireFieldFaces& faces);

// Undoes one entry on `table` and `faces` the way the game's undo button does. False when a
// record does not match the card at its place or the table would not be sound afterwards; the
// two may then be half changed, so callers work on copies.
bool undoSolitaireEntry(PosInfo_Solitaire& table, SolitaireFieldFaces& faces, const StackGameData& entry);

// Undoing the stack newest first, on a copy, keeps the table sound after every entry, and ends on
// on the cards of `deal` when one is given.
bool solitaireUndoFits(const PosInfo_Solitaire& table, const SolitaireFieldFaces& faces, const UndoStack& stack,
    const PosInfo_Solitaire* deal);

// How many of the oldest entries of `stack` to keep with `table`. The whole stack when it fits.
// Else, given the deal, what is left once the newest entries are dropped, if the rest undoes back
// to the deal: the undo file is written first, so a save cut short leaves a newer stack beside the
// older table. Nothing else: a few steps can fit a table by chance (the same stock card turned on
// another line of play), and only the deal at the end shows that they belong to it.
std::size_t solitaireUndoEntriesToKeep(const PosInfo_Solitaire& table, const SolitaireFieldFaces& faces,
    const UndoStack& stack, const PosInfo_Solitaire* deal);

} // namespace persist
