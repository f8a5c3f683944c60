#pragma once
// Shows part of a sprite: a bar growing from its midpoint, or a radial sweep from twelve o'clock.
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

enum class ProgressTimerType { Radial, Bar };

class ProgressTimer : public Node {
public:
    static RefPtr<ProgressTimer> create(const RefPtr<Sprite>& sprite);

    void setType(ProgressTimerType type) { changeLook(m_type, type); }
    ProgressTimerType getType() const { return m_type; }
    // 0 to 100.
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }
    // Bar: the point the bar grows from, in 0..1 of the sprite; radial: the centre of the sweep.
    void setMidpoint(Vec2 midpoint) { changeLook(m_midpoint, midpoint); }
    Vec2 getMidpoint() const { return m_midpoint; }
    // Bar: which axes grow (1, 0) horizontal, (0, 1) vertical.
    void setBarChangeRate(Vec2 rate) { changeLook(m_barChangeRate, rate); }
    Vec2 getBarChangeRate() const { return m_barChangeRate; }
    void setReverseDirection(bool reverse) { changeLook(m_reverse, reverse); }
    Sprite* getSprite() const { return m_sprite.get(); }

    const char* typeName() const override { return "ProgressTimer"; }
    std::string imageName() const override { return m_sprite ? m_sprite->imageName() : std::string(); }

    // The shown part of the sprite for a bar, in the sprite's points (used by the tests).
    Rect barRect() const;

protected:
    explicit ProgressTimer(const RefPtr<Sprite>& sprite);
    void draw(RenderTarget& target, const AffineTransform& worldTransform) override;

private:
    RefPtr<Sprite> m_sprite;
    ProgressTimerType m_type = ProgressTimerType::Radial;
    float m_percentage = 0;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1, 1};
    bool m_reverse = false;
};

} // namespace engine
