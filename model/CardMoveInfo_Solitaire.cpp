/*
 * Builds a snapshot of a card and its place by copying plain values, so later changes to the card
 * object do not reach the record.
 */
#include "model/CardMoveInfo_Solitaire.h"

engine::RefPtr<CardMoveInfo_Solitaire> CardMoveInfo_Solitaire::createWithCardMoveInfo(
    const CardInfo_Solitaire* card, int x, int y, bool front, _cellType cell)
{
    engine::RefPtr<CardMoveInfo_Solitaire> record(new CardMoveInfo_Solitaire());
    if (card != nullptr) {
        record->m_suit = card->m_suit;
        record->m_number = card->m_number;
    }
    record->m_nCellX = x;
    record->m_nCellY = y;
    record->m_bOpen = front;
    record->m_eCellType = cell;
    return record;
}
