#pragma once
// Where the desktop window was and how large, kept between runs in the writable folder, and the
// checks that put it back only where it still fits (a screen may have gone since).
#include <optional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Plist.h"

namespace engine::sdl {

struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;

    bool operator==(const WindowGeometry&) const = default;
};

struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

inline constexpr const char* kWindowGeometryFile = "window.plist";
// The smallest window the table stays usable in (points); any shape, the table keeps its own.
inline constexpr int kMinimumWindowWidth = 240;
inline constexpr int kMinimumWindowHeight = 300;

// A file that does not read, or holds sizes that make no sense, is absent.
std::optional<WindowGeometry> geometryFromPlist(const PlistDictionary& dictionary);
PlistDictionary geometryToPlist(const WindowGeometry& geometry);

// The stored geometry as it can be used on these screens: the size at least the minimum and at
// most the largest screen; the place kept when the title bar's corner lies on a screen, else
// nullopt for the place (the window is centred). nullopt when no screen is known.
struct PlacedGeometry {
    int width = 0;
    int height = 0;
    std::optional<Vec2> position;
    bool fullscreen = false;
};
std::optional<PlacedGeometry> placeOnScreens(const WindowGeometry& stored, const std::vector<ScreenArea>& screens);

} // namespace engine::sdl
