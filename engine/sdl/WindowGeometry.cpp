/*
 * Turns window geometry into plist text and back, and fits a stored geometry to the screens
 * present now. The two checks differ: geometryFromPlist rejects unusable values outright, while
 * placeOnScreens adjusts the size and may drop the position. Geometry from a file should pass the
 * first before the second, because its coordinate limit keeps the later sums within int.
 */
#include "engine/sdl/WindowGeometry.h"

#include <algorithm>
#include <charconv>

namespace engine::sdl {

namespace {

std::optional<int> integer(const PlistDictionary& dictionary, const char* key)
{
    const std::optional<std::string> text = plistString(dictionary, key);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    int value = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    // The whole text must be a number: "12px" stops early, and a value too large for int sets the
    // error.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// The far corners of a screen wall are well inside this; beyond it a number is corrupt.
constexpr int kLargestCoordinate = 1 << 16;

} // namespace

std::optional<WindowGeometry> geometryFromPlist(const PlistDictionary& dictionary)
{
    const auto x = integer(dictionary, "x");
    const auto y = integer(dictionary, "y");
    const auto width = integer(dictionary, "width");
    const auto height = integer(dictionary, "height");
    const auto fullscreen = integer(dictionary, "fullscreen");
    if (!x || !y || !width || !height) {
        return std::nullopt;
    }
    const auto sensible = [](int value, int low) { return value >= low && value <= kLargestCoordinate; };
    // Positions may be negative, as screens left of or above the main one have negative
    // coordinates; sizes start at 1.
    if (!sensible(*width, 1) || !sensible(*height, 1) || !sensible(*x, -kLargestCoordinate)
        || !sensible(*y, -kLargestCoordinate)) {
        return std::nullopt;
    }
    // A missing or unreadable fullscreen entry means windowed and does not discard the rest.
    return WindowGeometry{*x, *y, *width, *height, fullscreen.value_or(0) == 1};
}

PlistDictionary geometryToPlist(const WindowGeometry& geometry)
{
    return {
        {"x", std::to_string(geometry.x)},
        {"y", std::to_string(geometry.y)},
        {"width", std::to_string(geometry.width)},
        {"height", std::to_string(geometry.height)},
        {"fullscreen", geometry.fullscreen ? "1" : "0"},
    };
}

std::optional<PlacedGeometry> placeOnScreens(const WindowGeometry& stored, const std::vector<ScreenArea>& screens)
{
    // The two maxima are independent: screens of 1920 x 1080 and 1080 x 1920 allow a window of
    // 1920 x 1920.
    int largestWidth = 0;
    int largestHeight = 0;
    for (const ScreenArea& screen : screens) {
        largestWidth = std::max(largestWidth, screen.width);
        largestHeight = std::max(largestHeight, screen.height);
    }
    if (largestWidth <= 0 || largestHeight <= 0) {
        return std::nullopt;
    }
    PlacedGeometry placed;
    // std::clamp needs its low bound not above its high one. On a screen 200 wide the inner min
    // lowers the minimum to 200, so the width becomes 200.
    placed.width = std::clamp(stored.width, std::min(kMinimumWindowWidth, largestWidth), largestWidth);
    placed.height = std::clamp(stored.height, std::min(kMinimumWindowHeight, largestHeight), largestHeight);
    placed.fullscreen = stored.fullscreen;
    // The top left corner must lie on a screen with room for a grip of the window beside it.
    constexpr int kGrip = 48;
    for (const ScreenArea& screen : screens) {
        // On a screen starting at 0 and 1920 wide, x = 1872 still passes and 1873 does not.
        const bool onScreen = stored.x >= screen.x && stored.y >= screen.y
            && stored.x + kGrip <= screen.x + screen.width && stored.y + kGrip <= screen.y + screen.height;
        if (onScreen) {
            placed.position = Vec2(static_cast<float>(stored.x), static_cast<float>(stored.y));
            break;
        }
    }
    return placed;
}

} // namespace engine::sdl
