#pragma once
// One Spider card picture: the card it shows, where it lies on the table, its side, and the
// point it rests at once its move, if any, has ended.
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "model/CardInfo_Spider.h"
#include "model/PosData.h"

class ImgInfo_Spider : public engine::Ref {
public:
    static constexpr float kScale = 0.72f;
    static constexpr const char* kBackFile = "card/card.webp";
    static std::string faceFile(int suit, int number);

    // Null when a picture is missing. The sprite starts at `point`.
    static engine::RefPtr<ImgInfo_Spider> createWithImgInfo(
        const CardInfo_Spider* card, const PosData* pos, bool flip, engine::Vec2 point);

    // Changes the picture only when the side changes.
    void setFlipImg(bool flip);
    bool isMoving() const { return m_pSprite->getNumberOfRunningActions() > 0; }

    engine::RefPtr<CardInfo_Spider> m_pCard;
    engine::RefPtr<PosData> m_pPos;
    bool m_bFlip = false;
    engine::RefPtr<engine::Sprite> m_pSprite;
    // Where the picture stands at rest: its target while it flies.
    engine::Vec2 m_restPoint;

protected:
    ImgInfo_Spider() = default;
    ~ImgInfo_Spider() override = default;
};
