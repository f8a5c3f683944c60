/*
 * Keeps one card's sprite, its place index and its visible side in step. A picture is created for
 * a valid card and then reused: resetting takes it off the table, and flipping swaps its texture.
 * Place indexes are sorted into home, waste, stock and field by range.
 */
#include "games/SolitaireImgInfo.h"

#include <cstdio>

std::string ImgInfo_Solitaire::faceFile(int suit, int number)
{
    char name[40];
    std::snprintf(name, sizeof name, "card/card_%d_%d.webp", suit, number);
    return name;
}

_cellType ImgInfo_Solitaire::cellTypeOf(int pos)
{
    // Home piles take 0 to 51, the waste fan 52 to 54 and the stock 55; everything above counts as
    // field, where fieldIndex starts at 104. So 53 is the middle waste slot.
    if (pos < 0) {
        return eCellType_None;
    }
    if (pos < 52) {
        return eCellType_HomeCell;
    }
    if (pos < 55) {
        return eCellType_EnDeck;
    }
    if (pos == 55) {
        return eCellType_DisDeck;
    }
    return eCellType_FieldCell;
}

engine::RefPtr<ImgInfo_Solitaire> ImgInfo_Solitaire::createWithImgInfo(
    const CardInfo_Solitaire* card, int pos, bool front, engine::Vec2 point)
{
    if (card == nullptr || !CardInfo_Solitaire::isValidCard(card->m_suit, card->m_number)) {
        return nullptr;
    }
    engine::RefPtr<ImgInfo_Solitaire> img(new ImgInfo_Solitaire());
    img->m_pCard = CardInfo_Solitaire::createWithCardInfo(card->m_suit, card->m_number);
    img->m_nCardPos = pos;
    img->m_bFlip = front;
    img->m_pSprite = engine::Sprite::create(front ? faceFile(card->m_suit, card->m_number) : kBackFile);
    if (!img->m_pSprite) {
        return nullptr;
    }
    img->m_pSprite->setPosition(point);
    return img;
}

void ImgInfo_Solitaire::resetImgInfo(engine::Vec2 origin)
{
    // A move still under way would carry the picture back onto the table after the reset.
    m_pSprite->stopAllActions();
    m_pSprite->setScale(1.0f);
    m_nCardPos = -1;
    m_eCellType = eCellType_None;
    // A stale m_nMovePos would make targetPos report the old destination instead of -1.
    m_nMovePos = -1;
    m_bFlip = false;
    m_pSprite->setTexture(kBackFile);
    m_pSprite->setPosition(origin);
}

void ImgInfo_Solitaire::setFlipImg(bool front)
{
    if (front == m_bFlip) {
        return;
    }
    m_pSprite->setTexture(front ? faceFile(m_pCard->m_suit, m_pCard->m_number) : kBackFile);
    m_bFlip = front;
}

bool ImgInfo_Solitaire::isEqualCardInfo(const CardInfo_Solitaire* card) const
{
    return m_pCard->isEqualCardInfo(card);
}
