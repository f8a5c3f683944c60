#pragma once
// One Klondike card picture: the card it shows, the place it stands at or flies to, and its side.
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "model/CardInfo_Solitaire.h"
#include "model/SolitaireCellType.h"

class ImgInfo_Solitaire : public engine::Ref {
public:
    static constexpr const char* kBackFile = "card/card.webp";
    static std::string faceFile(int suit, int number);
    // The kind of place a position index names.
    static _cellType cellTypeOf(int pos);

    // Null when a picture is missing. The sprite starts at `point`, the screen point of `pos`.
    static engine::RefPtr<ImgInfo_Solitaire> createWithImgInfo(
        const CardInfo_Solitaire* card, int pos, bool front, engine::Vec2 point);

    // Off the table again: back side up at `origin`, nothing running.
    void resetImgInfo(engine::Vec2 origin);
    // Changes the texture only when the side changes.
    void setFlipImg(bool front);
    bool isEqualCardInfo(const CardInfo_Solitaire* card) const;
    bool isEqualCardPos(int pos) const { return m_nCardPos == pos; }
    // Where the picture stands once its move, if any, has ended.
    int targetPos() const { return m_nMovePos != -1 ? m_nMovePos : m_nCardPos; }
    bool isMoving() const { return m_pSprite->getNumberOfRunningActions() > 0; }

    engine::RefPtr<CardInfo_Solitaire> m_pCard;
    int m_nCardPos = -1;
    int m_nMovePos = -1;
    _cellType m_eCellType = eCellType_None;
    bool m_bFlip = false;
    engine::RefPtr<engine::Sprite> m_pSprite;

protected:
    ImgInfo_Solitaire() = default;
    ~ImgInfo_Solitaire() override = default;
};
