#pragma once
// The Klondike table files (retry and game in progress) and the Klondike undo file.
#include <functional>
#include <optional>
#include <vector>

#include "engine/Plist.h"
#include "model/CardInfo_Solitaire.h"
#include "model/PosInfo_Solitaire.h"
#include "model/StackGameData.h"
#include "persist/UndoFormat.h"

namespace persist {

// The stock and the waste are written up to this many cards each.
inline constexpr int kSolitaireDeckCap = 52;

struct SolitaireCounters {
    int time = 0;
    int move = 0;
    int undo = 0;
};

// Home, field, stock and waste keys.
engine::PlistDictionary encodeSolitaireTable(const PosInfo_Solitaire& table);
// The game in progress adds the face of each field card and the three counters.
void addSolitaireFaces(engine::PlistDictionary& dictionary, const PosInfo_Solitaire& table,
    const std::function<bool(const CardInfo_Solitaire&)>& showsFace);
void addSolitaireCounters(engine::PlistDictionary& dictionary, const SolitaireCounters& counters);

struct DecodedSolitaireTable {
    engine::RefPtr<PosInfo_Solitaire> table;
    // Copies of the field cards that the file marks as face up.
    std::vector<engine::RefPtr<CardInfo_Solitaire>> faceUpCards;
    // A missing counter reads as 0.
    SolitaireCounters counters;
};
// Reads what the keys hold; the caller checks the table (PosInfo_Solitaire::isDeckIntact).
DecodedSolitaireTable decodeSolitaireTable(const engine::PlistDictionary& dictionary);

engine::PlistDictionary encodeSolitaireUndo(const UndoStack& stack);
// nullopt when a record names a place outside the table or a card that does not exist.
std::optional<UndoStack> decodeSolitaireUndo(const engine::PlistDictionary& dictionary);

} // namespace persist
