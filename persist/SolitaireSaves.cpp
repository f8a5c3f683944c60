// The Klondike position and undo files of hGameControl.
#include <iostream>

#include "app/hGameControl.h"
#include "engine/Plist.h"
#include "persist/SaveFiles.h"
#include "persist/SolitaireSaveFormat.h"

void hGameControl::savePosInfo_Solitaire(
    _saveGameDataKind kind, PosInfo_Solitaire* table, int time, int move, int undo, const FaceQuery& showsFace)
{
    auto* copy = solitaireCopy(kind);
    if (table == nullptr || copy == nullptr) {
        return;
    }
    if (!table->isDeckIntact()
        || table->cardCount() != PosInfo_Solitaire::kHomePiles * PosInfo_Solitaire::kHomeLevels) {
        // The last good file is worth more than a table that would be refused on loading.
        std::cerr << "orvanta: a Klondike table without the whole deck was not saved\n";
        return;
    }
    // The counters belong to the classic game in progress: a retry table dealt since, classic or
    // stage, must not wipe them.
    if (kind == eSaveKind_NowClassicMode_Solitaire) {
        m_savedTime_Solitaire = time;
        m_savedMove_Solitaire = move;
        m_savedUndo_Solitaire = undo;
    }
    engine::PlistDictionary dictionary = persist::encodeSolitaireTable(*table);
    if (kind == eSaveKind_NowClassicMode_Solitaire) {
        persist::addSolitaireFaces(dictionary, *table, showsFace);
        persist::addSolitaireCounters(dictionary, {time, move, undo});
    }
    (*copy)->setPosInfo(table);
    persist::writeGameFile(fullPath(persist::positionFileName(kind)), dictionary);
}

void hGameControl::loadPosInfo_Solitaire(_saveGameDataKind kind)
{
    auto* copy = solitaireCopy(kind);
    if (copy == nullptr) {
        return;
    }
    const std::string path = fullPath(persist::positionFileName(kind));
    const auto dictionary = persist::readDictionaryFile(path);
    if (!dictionary) {
        return;
    }
    auto decoded = persist::decodeSolitaireTable(*dictionary);
    if (!decoded.table->isDeckIntact()) {
        // A card out of range or twice: no saved game, and the file is kept for inspection.
        persist::keepAside(path);
        return;
    }
    m_pFrontFlipCards = std::move(decoded.faceUpCards);
    if (kind == eSaveKind_NowClassicMode_Solitaire) {
        m_savedTime_Solitaire = decoded.counters.time;
        m_savedMove_Solitaire = decoded.counters.move;
        m_savedUndo_Solitaire = decoded.counters.undo;
    }
    (*copy)->setPosInfo(decoded.table.get());
}

bool hGameControl::isPosInfo_Solitaire(_saveGameDataKind kind) const
{
    return persist::isSolitairePositionKind(kind) && persist::holdsKeys(fullPath(persist::positionFileName(kind)));
}

bool hGameControl::saveUndoInfo_Solitaire(const UndoStack* undoStack)
{
    if (undoStack == nullptr) {
        return false;
    }
    return persist::writeGameFile(fullPath(persist::kSolitaireUndoFileName), persist::encodeSolitaireUndo(*undoStack));
}

std::optional<hGameControl::UndoStack> hGameControl::loadUndoInfo_Solitaire()
{
    return persist::readUndoFile(fullPath(persist::kSolitaireUndoFileName), persist::decodeSolitaireUndo);
}

void hGameControl::removeUndoInfo_Solitaire()
{
    persist::clearDictionaryFile(fullPath(persist::kSolitaireUndoFileName));
}

void hGameControl::removeDataFile_Solitaire()
{
    persist::clearDictionaryFile(fullPath(persist::positionFileName(eSaveKind_NowClassicMode_Solitaire)));
    persist::clearDictionaryFile(fullPath(persist::kSolitaireUndoFileName));
}
