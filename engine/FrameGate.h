#pragma once
// Lets a frame through to drawing and presenting only when its picture differs from the last one
// let through: a still screen costs a walk of the tree and no pixels.
#include <cstdint>
#include <optional>

namespace engine {

class Director;

class FrameGate {
public:
    // True when what the director would draw now differs from the last frame this returned true
    // for, or when invalidate() was called since (the window lost its pixels, changed size).
    bool needsPresent(Director& director);
    void invalidate() { m_invalid = true; }

private:
    std::optional<std::uint64_t> m_last;
    bool m_invalid = true;
};

// A digest of everything drawFrame would send to a render target: pictures, vertices, blending
// and clips. Equal digests draw equal pictures.
std::uint64_t frameDigest(Director& director);

} // namespace engine
