#pragma once
// One Klondike card at one place, as kept in undo and hint entries.
#include "engine/Ref.h"
#include "model/CardInfo_Solitaire.h"
#include "model/SolitaireCellType.h"

class CardMoveInfo_Solitaire : public engine::Ref {
public:
    // Copies suit and number of `card` (a null or empty card gives an empty record).
    static engine::RefPtr<CardMoveInfo_Solitaire> createWithCardMoveInfo(
        const CardInfo_Solitaire* card, int x, int y, bool front, _cellType cell);

    int m_suit = -1;
    int m_number = -1;
    // Field and line-up: column, row. Home: pile, level. Decks: -1, index in the deck (-1 = end).
    int m_nCellX = -1;
    int m_nCellY = -1;
    bool m_bOpen = false;
    _cellType m_eCellType = eCellType_None;

protected:
    CardMoveInfo_Solitaire() = default;
    ~CardMoveInfo_Solitaire() override = default;
};
