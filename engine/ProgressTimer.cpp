/*
 * Draws a percentage of a sprite's picture, either as one quad or as a triangle fan. The setters
 * only store the settings; draw reads them, works out the shape in the node's own space, and maps
 * it to texture coordinates and world points. The sprite supplies the texture and its rectangle at
 * each draw, while the size is this node's own, copied from the sprite at construction.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/RenderTarget.h"

namespace engine {

// The sprite must not be null, as its size is read here; create checks that first.
ProgressTimer::ProgressTimer(const RefPtr<Sprite>& sprite)
    : m_sprite(sprite)
{
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(sprite->getContentSize());
    setCascadeOpacityEnabled(true);
}

RefPtr<ProgressTimer> ProgressTimer::create(const RefPtr<Sprite>& sprite)
{
    if (!sprite) {
        return nullptr;
    }
    return RefPtr<ProgressTimer>(new ProgressTimer(sprite));
}

void ProgressTimer::setPercentage(float percentage)
{
    changeLook(m_percentage, std::clamp(percentage, 0.0f, 100.0f));
}

Rect ProgressTimer::barRect() const
{
    const Size size = getContentSize();
    const float fraction = m_percentage / 100.0f;
    // Along a changing axis the shown part grows from the midpoint; a fixed axis is shown whole.
    auto span = [&](float midpoint, float rate, float length) {
        // The rate is the share of the axis that changes. At 25 percent a rate of 1 shows 0.25 of
        // the length, a rate of 0.5 shows 0.625, and a rate of 0 shows it all.
        const float shown = rate > 0 ? fraction * rate + (1 - rate) : 1.0f;
        const float clampedShown = std::clamp(shown, 0.0f, 1.0f);
        // The midpoint divides the shown part in the same ratio as the whole axis. With 0.25
        // shown, a midpoint of 0.5 gives 0.375 to 0.625, and a midpoint of 0 gives 0 to 0.25.
        float start = midpoint - midpoint * clampedShown;
        float end = start + clampedShown;
        // Cuts off what a midpoint outside 0..1 would push past the sprite.
        start = std::clamp(start, 0.0f, 1.0f);
        end = std::clamp(end, 0.0f, 1.0f);
        return std::pair<float, float>(start * length, end * length);
    };
    const auto [x0, x1] = span(m_midpoint.x, m_barChangeRate.x, size.width);
    const auto [y0, y1] = span(m_midpoint.y, m_barChangeRate.y, size.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

void ProgressTimer::draw(RenderTarget& target, const AffineTransform& worldTransform)
{
    Texture* texture = m_sprite->getTexture();
    if (texture == nullptr || m_percentage <= 0) {
        return;
    }
    const Size size = getContentSize();
    const Rect textureRect = m_sprite->getTextureRect();
    const float textureWidth = texture->contentSize().width;
    const float textureHeight = texture->contentSize().height;
    // Local point to texture coordinate (v runs down).
    auto uv = [&](Vec2 local) {
        const float u
            = (textureRect.minX() + local.x / std::max(size.width, 1e-3f) * textureRect.size.width) / textureWidth;
        const float v = (textureRect.minY() + (1 - local.y / std::max(size.height, 1e-3f)) * textureRect.size.height)
            / textureHeight;
        return std::pair<float, float>(u, v);
    };
    const Color3B color = getDisplayedColor();
    const Color4B tint{color.r, color.g, color.b, getDisplayedOpacity()};

    if (m_type == ProgressTimerType::Bar) {
        const Rect shown = barRect();
        // The lower edge takes the larger v, because v runs down while y runs up.
        const auto [u0, v1] = uv({shown.minX(), shown.minY()});
        const auto [u1, v0] = uv({shown.maxX(), shown.maxY()});
        drawQuad(target, texture, worldTransform, shown, u0, v0, u1, v1, tint);
        return;
    }

    // Radial: a fan from the midpoint, sweeping clockwise from straight up. The fan's outline runs
    // along the sprite's edges, so the corners the sweep has passed are vertices of it.
    const Vec2 centre(m_midpoint.x * size.width, m_midpoint.y * size.height);
    const float fullTurn = 2 * std::numbers::pi_v<float>;
    const float sweep = m_percentage / 100.0f * fullTurn;
    // Twice the diagonal, so a ray from a midpoint inside the sprite always ends beyond its edges
    // and is then cut back.
    const float radius = std::hypot(size.width, size.height) * 2;
    const float direction = m_reverse ? -1.0f : 1.0f;
    // Casts a ray at the angle and shortens it to the nearest edge it meets. In a 100 by 100
    // sprite with a centred midpoint, angle 0 gives a ray about 283 long, scaled back to end at
    // (50, 100).
    auto edgePoint = [&](float angle) {
        const Vec2 delta(std::sin(angle) * radius * direction, std::cos(angle) * radius);
        float scale = 1.0f;
        if (delta.x > 0)
            scale = std::min(scale, (size.width - centre.x) / delta.x);
        if (delta.x < 0)
            scale = std::min(scale, -centre.x / delta.x);
        if (delta.y > 0)
            scale = std::min(scale, (size.height - centre.y) / delta.y);
        if (delta.y < 0)
            scale = std::min(scale, -centre.y / delta.y);
        return centre + delta * std::max(0.0f, scale);
    };
    // The inverse of edgePoint's angle: x goes first into atan2, so 0 is straight up. Negative
    // results gain a full turn, so that angles can be compared with the sweep.
    auto angleOf = [&](Vec2 point) {
        const float angle = std::atan2((point.x - centre.x) * direction, point.y - centre.y);
        return angle < 0 ? angle + fullTurn : angle;
    };
    std::vector<std::pair<float, Vec2>> corners;
    for (const Vec2 corner : {Vec2(0, 0), Vec2(size.width, 0), Vec2(size.width, size.height), Vec2(0, size.height)}) {
        const float angle = angleOf(corner);
        // Corners exactly at either end are left out, as edgePoint supplies those points. At 50
        // percent of a centred square, the two right-hand corners pass.
        if (angle > 0 && angle < sweep) {
            corners.emplace_back(angle, corner);
        }
    }
    // The corners are listed by position, but the outline must follow the sweep, whatever the
    // midpoint or direction.
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vec2> outline{edgePoint(0)};
    for (const auto& [angle, corner] : corners) {
        outline.push_back(corner);
    }
    outline.push_back(edgePoint(sweep));

    std::vector<Vertex> vertices;
    std::vector<int> indices;
    auto vertexAt = [&](Vec2 local) {
        const auto [u, v] = uv(local);
        vertices.push_back({worldTransform.apply(local), tint, u, v});
    };
    // The centre has to be vertex 0: the indices below start every triangle there, and outline
    // point i becomes vertex i + 1.
    vertexAt(centre);
    for (const Vec2& point : outline) {
        vertexAt(point);
    }
    // Neighbouring outline points share a triangle, so four points give three: 0-1-2, 0-2-3 and
    // 0-3-4.
    for (std::size_t segment = 0; segment + 1 < outline.size(); ++segment) {
        indices.push_back(0);
        indices.push_back(static_cast<int>(segment) + 1);
        indices.push_back(static_cast<int>(segment) + 2);
    }
    target.drawTriangles(texture, vertices, indices);
}

} // namespace engine
