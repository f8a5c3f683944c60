#pragma once
// Lets a frame through to drawing and presenting only when its picture differs from the last one
// let through, and says where: a still screen costs one comparison of the picture revision, a
// moving card a walk of the tree and the pixels of the area it left and the area it entered.
#include <cstdint>
#include <vector>

#include "engine/Geometry.h"
#include "engine/RenderTarget.h"

namespace engine {

class Director;

struct FrameChange {
    bool changed = false;
    bool everything = false; // the first frame, or after invalidate()
    Rect area; // design points; covers every pixel that can differ (when changed and not everything)
    // The same pixels in a few rectangles, so cards far apart do not redraw the table between
    // them. Together they cover every pixel that can differ; they may overlap.
    std::vector<Rect> areas;
};

// Past this many rectangles, another pass over a frame's draws costs more than it saves.
inline constexpr std::size_t kMostChangedAreas = 8;

// Adds a changed box to a few rectangles that cover it: joined to one it overlaps or lies close
// to, and never more than a handful (each costs a pass over the frame's draws).
void addChangedBox(std::vector<Rect>& areas, const Rect& box);

class FrameGate {
public:
    // Compares what the director would draw now with the last frame this reported a change for;
    // without a change noted since the last check, the picture is taken as the same.
    FrameChange check(Director& director);
    bool needsPresent(Director& director) { return check(director).changed; }
    // The window lost its pixels or changed size: the next check reports everything.
    void invalidate() { m_invalid = true; }

    // For tests: every check walks the tree, and a changed picture that no setter noted is
    // counted (a stale screen in a window).
    void setAuditing(bool on) { m_auditing = on; }
    long unnotedChanges() const { return m_unnoted; }

    // Makes the draw calls of the last frame this reported a change for again, as the walk of
    // the tree made them, without walking it: valid until the tree changes. With an area, the
    // draws whose box lies more than margin points outside it are left out.
    void replay(RenderTarget& target, const Rect* area = nullptr, float margin = 0) const;

    // One draw call: what it draws (picture, vertices, blending, clip) and where.
    struct Command {
        std::uint64_t digest = 0;
        Rect box;
    };
    // Every call a frame made to its target, in order, to make them again.
    struct Recording {
        enum class Kind : std::uint8_t { Draw, PushClip, PopClip, Blend };
        struct Call {
            Kind kind = Kind::Draw;
            BlendMode blend = BlendMode::Alpha;
            const Texture* texture = nullptr;
            std::uint32_t firstVertex = 0;
            std::uint32_t vertexCount = 0;
            std::uint32_t firstIndex = 0;
            std::uint32_t indexCount = 0;
            Rect rect; // a draw's box, a clip's rectangle
        };
        std::vector<Call> calls;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        void clear()
        {
            calls.clear();
            vertices.clear();
            indices.clear();
        }
    };

private:
    std::vector<Command> m_last;
    std::vector<Command> m_scratch; // this check's calls; swapped with the last when they differ
    Recording m_recording; // the last frame's calls in full
    Recording m_recordingScratch;
    std::vector<bool> m_goneBefore; // the last calls this check lacks
    std::vector<bool> m_newAfter; // this check's calls the last lacks
    std::vector<int> m_trail; // room for lining the two lists up
    bool m_invalid = true;
    bool m_auditing = false;
    long m_unnoted = 0;
    std::uint64_t m_seenRevision = 0;
};

// The draw calls drawFrame would make, in order. Equal lists draw equal pictures; where two
// lists differ at a position, the pixels under either call's box can differ.
std::vector<FrameGate::Command> frameCommands(Director& director);

} // namespace engine
