#pragma once
// One Spider card's entry in an undo record or a hint: the card, a place and the face it shows there.
#include "engine/Ref.h"
#include "model/CardInfo_Spider.h"
#include "model/PosData.h"

class CardMoveInfo_Spider : public engine::Ref {
public:
    static engine::RefPtr<CardMoveInfo_Spider> create();
    // Keeps copies of the card and the position; a null position is "none".
    static engine::RefPtr<CardMoveInfo_Spider> createWithCardMoveInfo(
        const CardInfo_Spider* card, const PosData* position, bool open);

    engine::RefPtr<CardInfo_Spider> m_pCard;
    engine::RefPtr<PosData> m_pPos;
    bool m_bOpen = false;

protected:
    CardMoveInfo_Spider();
    ~CardMoveInfo_Spider() override = default;
};
