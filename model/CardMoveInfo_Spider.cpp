/*
 * Builds move records that own their card and position objects. The constructor makes both before
 * a factory returns, so createWithCardMoveInfo can fill them directly, and null arguments simply
 * leave them empty.
 */
#include "model/CardMoveInfo_Spider.h"

CardMoveInfo_Spider::CardMoveInfo_Spider()
    : m_pCard(CardInfo_Spider::create())
    , m_pPos(PosData::create())
{
}

engine::RefPtr<CardMoveInfo_Spider> CardMoveInfo_Spider::create()
{
    return engine::RefPtr<CardMoveInfo_Spider>(new CardMoveInfo_Spider());
}

engine::RefPtr<CardMoveInfo_Spider> CardMoveInfo_Spider::createWithCardMoveInfo(
    const CardInfo_Spider* card, const PosData* position, bool open)
{
    engine::RefPtr<CardMoveInfo_Spider> record(new CardMoveInfo_Spider());
    record->m_pCard->setCardInfo(card);
    record->m_pPos->setPosData(position);
    record->m_bOpen = open;
    return record;
}
