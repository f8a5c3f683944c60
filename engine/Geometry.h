/*
 * Provides the small value types that drawing and hit testing calculate with. A Rect is its lower
 * corner plus a size, and its edges are worked out from these on each call. An AffineTransform
 * maps points from a child's space to its parent's: then chains the steps upwards, inverted leads
 * back down, and applyToRect gives the upright box around a mapped rectangle.
 */
#pragma once
// Points, sizes, rectangles, colours and the 2D affine transform, all in design points.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue)
        : x(xValue)
        , y(yValue)
    {
    }
    constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    // Compares exactly, without a tolerance, so values reached by different calculations may count
    // as unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 other) const { return (*this - other).length(); }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float widthValue, float heightValue)
        : width(widthValue)
        , height(heightValue)
    {
    }
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height)
        : origin(x, y)
        , size(width, height)
    {
    }
    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    // A negative width is not corrected: maxX is then less than minX and containsPoint finds
    // nothing inside.
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    // Edges count as inside, so a tap on a card's border still hits it.
    constexpr bool containsPoint(Vec2 point) const
    {
        return point.x >= minX() && point.x <= maxX() && point.y >= minY() && point.y <= maxY();
    }
    constexpr bool intersectsRect(const Rect& other) const
    {
        // Rectangles that only touch count as intersecting: {0, 0, 10, 10} and {10, 0, 10, 10}
        // share the edge x = 10, and 10 < 10 is false.
        return !(maxX() < other.minX() || other.maxX() < minX() || maxY() < other.minY() || other.maxY() < minY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

inline constexpr Color3B kColorWhite{255, 255, 255};
inline constexpr Color3B kColorBlack{0, 0, 0};
// The pressed look of every button.
inline constexpr Color3B kColorGrey{166, 166, 166};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct AffineTransform {
    // The defaults form the identity, which leaves points where they are.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vec2 apply(Vec2 point) const { return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty}; }
    // (this then parent): the transform of a child concatenated with its parent's.
    constexpr AffineTransform then(const AffineTransform& parent) const
    {
        // Order matters. Scaling by 2 and then a parent shift of 10 takes x = 3 to 6 and on to 16;
        // the shift first would give 26.
        return {a * parent.a + b * parent.c, a * parent.b + b * parent.d, c * parent.a + d * parent.c,
            c * parent.b + d * parent.d, tx * parent.a + ty * parent.c + parent.tx,
            tx * parent.b + ty * parent.d + parent.ty};
    }
    AffineTransform inverted() const
    {
        const float determinant = a * d - b * c;
        // A transform that flattens everything to a line or point has no inverse. The identity is
        // returned, and the caller cannot tell it from a real result.
        if (determinant == 0) {
            return {};
        }
        const float inverse = 1.0f / determinant;
        // For a scale of 2 with tx 10 the determinant is 4, giving a scale of 0.5 and tx -5, which
        // takes 16 back to 3.
        return {d * inverse, -b * inverse, -c * inverse, a * inverse, (c * ty - d * tx) * inverse,
            (b * tx - a * ty) * inverse};
    }
    Rect applyToRect(const Rect& rect) const
    {
        // All four corners are needed because a rotation can make any of them the outermost. A
        // quarter turn with b = 1 and c = -1 takes {0, 0, 4, 2} to {-2, 0, 2, 4}.
        const Vec2 corners[4] = {apply({rect.minX(), rect.minY()}), apply({rect.maxX(), rect.minY()}),
            apply({rect.minX(), rect.maxY()}), apply({rect.maxX(), rect.maxY()})};
        float left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
        for (const Vec2& corner : corners) {
            left = std::min(left, corner.x);
            right = std::max(right, corner.x);
            bottom = std::min(bottom, corner.y);
            top = std::max(top, corner.y);
        }
        return {left, bottom, right - left, top - bottom};
    }
};

} // namespace engine
