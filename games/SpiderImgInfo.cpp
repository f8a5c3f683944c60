/*
 * Makes the picture of one card, choosing its face file by suit and number or the common back, and
 * later swaps that texture when the card is turned over.
 */
#include "games/SpiderImgInfo.h"

#include <cstdio>

std::string ImgInfo_Spider::faceFile(int suit, int number)
{
    char name[40];
    std::snprintf(name, sizeof name, "card/card_%d_%d.webp", suit, number);
    return name;
}

engine::RefPtr<ImgInfo_Spider> ImgInfo_Spider::createWithImgInfo(
    const CardInfo_Spider* card, const PosData* pos, bool flip, engine::Vec2 point)
{
    if (card == nullptr || !CardInfo_Spider::isValidCard(card->m_cardId, card->m_suit, card->m_number)) {
        return nullptr;
    }
    engine::RefPtr<ImgInfo_Spider> img(new ImgInfo_Spider());
    img->m_pCard = CardInfo_Spider::create();
    img->m_pCard->setCardInfo(card);
    img->m_pPos = PosData::create();
    img->m_pPos->setPosData(pos);
    img->m_bFlip = flip;
    img->m_pSprite = engine::Sprite::create(flip ? faceFile(card->m_suit, card->m_number) : kBackFile);
    if (!img->m_pSprite) {
        return nullptr;
    }
    img->m_pSprite->setScale(kScale);
    img->m_pSprite->setPosition(point);
    img->m_restPoint = point;
    return img;
}

// The sprite, the flag and the picture's own card object change together. The card in the table is
// a different object, so whoever turns a card must also set it there, or picturesMatchTable
// reports a mismatch.
void ImgInfo_Spider::setFlipImg(bool flip)
{
    if (flip == m_bFlip) {
        return;
    }
    m_pSprite->setTexture(flip ? faceFile(m_pCard->m_suit, m_pCard->m_number) : kBackFile);
    m_pSprite->setScale(kScale);
    m_pCard->m_bOpen = flip;
    m_bFlip = flip;
}
