/*
 * Decides whether a frame needs drawing by running the director's draw code against a target that
 * only takes notes. Each draw becomes a digest and a bounding box, and the full calls are kept
 * beside them. The check lines the new digests up with those of the last changed frame and turns
 * the boxes of unmatched draws into a few areas to redraw. Replay then sends the stored calls to a
 * real target, so it shows the frame of the last check that reported a change.
 */
#include "engine/FrameGate.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>

#include "engine/Director.h"
#include "engine/PictureRevision.h"
#include "engine/RenderTarget.h"
#include "engine/Texture.h"

namespace engine {

namespace {

// Folds one word into a running hash. The result depends on order, so the same words in another
// order normally give another digest. The multiplication carries low bits upwards and the shift
// brings high bits back down.
std::uint64_t mixed(std::uint64_t hash, std::uint64_t word)
{
    hash ^= word;
    hash *= 0x100000001b3ull;
    return hash ^ (hash >> 29);
}

// Hashes the bit pattern, not the value: 0.0 and -0.0 compare equal but hash differently, which at
// worst redraws something that looks the same.
std::uint64_t mixedFloat(std::uint64_t hash, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return mixed(hash, bits);
}

// Both sides must be zero or less. A box 10 wide and 0 high is not empty and still widens a union.
bool isEmpty(const Rect& rect)
{
    return rect.size.width <= 0 && rect.size.height <= 0;
}

// Empty boxes are skipped because their origin would count as a point. Joining {100, 100, 10, 10}
// with a default Rect gives the first box back, not {0, 0, 110, 110}.
Rect unite(const Rect& first, const Rect& second)
{
    if (isEmpty(second)) {
        return first;
    }
    if (isEmpty(first)) {
        return second;
    }
    const float left = std::min(first.minX(), second.minX());
    const float bottom = std::min(first.minY(), second.minY());
    const float right = std::max(first.maxX(), second.maxX());
    const float top = std::max(first.maxY(), second.maxY());
    return {left, bottom, right - left, top - bottom};
}

// Each side is clamped on its own, or two negative sides would multiply to a positive area.
float areaOf(const Rect& rect)
{
    return std::max(0.0f, rect.size.width) * std::max(0.0f, rect.size.height);
}

// A pass over the recorded draws (most dropped by their boxes, the background copied into the
// area) costs about as much as redrawing this many square points on the software path.
constexpr float kPassCost = 64.0f * 64.0f;

// What joining two rectangles into one costs in points drawn twice over nothing.
float joiningCost(const Rect& first, const Rect& second)
{
    // Two 10 by 10 boxes with a gap of 10 between them side by side unite to 30 by 10, so the cost
    // is 300 - 100 - 100 = 100. Overlapping boxes can give a negative cost, since the shared part
    // is subtracted twice.
    return areaOf(unite(first, second)) - areaOf(first) - areaOf(second);
}

// Records what it is asked to draw instead of drawing it.
class CommandTarget : public RenderTarget {
public:
    void setBlendMode(BlendMode mode) override
    {
        // The mode is only remembered here and enters the digest of each later draw. A mode change
        // that no draw follows therefore adds no command and is not seen as a change.
        m_blend = mode == BlendMode::Additive ? 1 : 2;
        if (m_recording != nullptr) {
            FrameGate::Recording::Call call;
            call.kind = FrameGate::Recording::Kind::Blend;
            call.blend = mode;
            m_recording->calls.push_back(call);
        }
    }
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) override
    {
        // Texture ids are never reused and a texture's pixels never change, so the id stands for them.
        std::uint64_t hash = mixed(m_clips.back(), m_blend);
        // A draw without a texture mixes in 0, so the number of mixed words stays the same with
        // and without one.
        hash = mixed(hash, texture != nullptr ? texture->id() : 0);
        // The limits start at the opposite extremes so that the first vertex sets all four.
        float left = std::numeric_limits<float>::max();
        float bottom = left;
        float right = std::numeric_limits<float>::lowest();
        float top = right;
        for (const Vertex& vertex : vertices) {
            hash = mixedFloat(mixedFloat(hash, vertex.position.x), vertex.position.y);
            // The four channels fit one word without overlapping: r 1, g 2, b 3, a 4 becomes
            // 0x01020304.
            hash = mixed(hash,
                (std::uint64_t{vertex.color.r} << 24) | (std::uint64_t{vertex.color.g} << 16)
                    | (std::uint64_t{vertex.color.b} << 8) | vertex.color.a);
            hash = mixedFloat(mixedFloat(hash, vertex.u), vertex.v);
            left = std::min(left, vertex.position.x);
            right = std::max(right, vertex.position.x);
            bottom = std::min(bottom, vertex.position.y);
            top = std::max(top, vertex.position.y);
        }
        for (int index : indices) {
            hash = mixed(hash, static_cast<std::uint32_t>(index));
        }
        // Vertices and indices are hashed as one run of words, so the vertex count is added to
        // tell where one list ends and the other begins.
        hash = mixed(hash, vertices.size());
        // Without vertices the limits still hold their starting extremes, so an empty box is
        // stored instead. The box is not cut to the current clip and may cover more than the draw
        // can touch.
        const Rect box = vertices.empty() ? Rect{} : Rect{left, bottom, right - left, top - bottom};
        m_commands.push_back({hash, box});
        if (m_recording != nullptr) {
            FrameGate::Recording::Call call;
            call.texture = texture;
            // Positions are stored as offsets because the shared arrays may move as they grow.
            // They must be read before the inserts below, while the sizes still mark where this
            // draw's data starts.
            call.firstVertex = static_cast<std::uint32_t>(m_recording->vertices.size());
            call.vertexCount = static_cast<std::uint32_t>(vertices.size());
            call.firstIndex = static_cast<std::uint32_t>(m_recording->indices.size());
            call.indexCount = static_cast<std::uint32_t>(indices.size());
            call.rect = box;
            m_recording->vertices.insert(m_recording->vertices.end(), vertices.begin(), vertices.end());
            m_recording->indices.insert(m_recording->indices.end(), indices.begin(), indices.end());
            m_recording->calls.push_back(call);
        }
    }
    void pushClip(const Rect& worldRect) override
    {
        if (m_recording != nullptr) {
            FrameGate::Recording::Call call;
            call.kind = FrameGate::Recording::Kind::PushClip;
            call.rect = worldRect;
            m_recording->calls.push_back(call);
        }
        // The new hash builds on that of the enclosing clip, so the top of the stack stands for
        // the whole nesting. Moving an outer clip changes the digest of every draw inside it.
        std::uint64_t hash = mixed(m_clips.back(), 3);
        hash = mixedFloat(mixedFloat(hash, worldRect.origin.x), worldRect.origin.y);
        hash = mixedFloat(mixedFloat(hash, worldRect.size.width), worldRect.size.height);
        m_clips.push_back(hash);
    }
    void popClip() override
    {
        if (m_recording != nullptr) {
            FrameGate::Recording::Call call;
            call.kind = FrameGate::Recording::Kind::PopClip;
            m_recording->calls.push_back(call);
        }
        // The bottom entry stands for no clip and has to stay, since drawing and pushing both read
        // the top of the stack.
        if (m_clips.size() > 1) {
            m_clips.pop_back();
        }
    }
    // Records into the given list (and every call in full into the recording, when given),
    // emptied first; their room is kept from frame to frame.
    explicit CommandTarget(std::vector<FrameGate::Command>& commands, FrameGate::Recording* recording = nullptr)
        : m_commands(commands)
        , m_recording(recording)
    {
        m_commands.clear();
        if (m_recording != nullptr) {
            m_recording->clear();
        }
    }

private:
    std::vector<FrameGate::Command>& m_commands;
    FrameGate::Recording* m_recording;
    std::vector<std::uint64_t> m_clips{0xcbf29ce484222325ull};
    // Starts at the value of every mode but Additive, so a draw before the first mode change
    // hashes like one made under Alpha.
    std::uint64_t m_blend = 2;
};

// Past this many calls added or dropped, lining the lists up costs more than it saves: they
// are compared position by position instead.
constexpr int kMostEdits = 48;

// Marks the calls of each list that the other lacks, lining up the calls both have in the same
// order (the fewest additions and removals). False when more than kMostEdits are needed.
bool markUnmatched(std::span<const FrameGate::Command> before, std::span<const FrameGate::Command> after,
    std::vector<bool>& goneBefore, std::vector<bool>& newAfter, std::vector<int>& trail)
{
    const int beforeCount = static_cast<int>(before.size());
    const int afterCount = static_cast<int>(after.size());
    const int most = std::min(kMostEdits, beforeCount + afterCount);
    // Leaves a spare column at both ends. With two empty lists most is 0, and the single round
    // still reads the entry to the right of diagonal 0.
    const int offset = most + 1;
    // furthest[k + offset]: how far along `before` the best path on diagonal k (before index
    // minus after index) has come; a copy kept per number of edits, to walk the path back.
    const std::size_t width = static_cast<std::size_t>(2 * most + 3);
    std::vector<int> furthest(width, 0);
    trail.clear();
    int edits = -1;
    for (int count = 0; count <= most && edits < 0; ++count) {
        // Saved before the round changes it, so row n of the trail holds the reach after n - 1
        // edits. The walk back relies on this.
        trail.insert(trail.end(), furthest.begin(), furthest.end());
        // Each edit moves to a neighbouring diagonal, so after count edits only every second one
        // can be reached. The entries between still hold the previous round, which lets one array
        // serve both.
        for (int diagonal = -count; diagonal <= count; diagonal += 2) {
            const std::size_t at = static_cast<std::size_t>(diagonal + offset);
            // Keeping x means a call was added, since y grows by one; x + 1 means a call was
            // removed. The neighbour that has come further wins, and the outermost diagonals have
            // only one neighbour to come from.
            int x = (diagonal == -count || (diagonal != count && furthest[at - 1] < furthest[at + 1]))
                ? furthest[at + 1]
                : furthest[at - 1] + 1;
            int y = x - diagonal;
            // Calls with equal digests cost no edit, so the path follows them as far as they go.
            while (x < beforeCount && y < afterCount
                && before[static_cast<std::size_t>(x)].digest == after[static_cast<std::size_t>(y)].digest) {
                ++x;
                ++y;
            }
            furthest[at] = x;
            if (x >= beforeCount && y >= afterCount) {
                edits = count;
                break;
            }
        }
    }
    if (edits < 0) {
        return false;
    }
    goneBefore.assign(before.size(), false);
    newAfter.assign(after.size(), false);
    int x = beforeCount;
    int y = afterCount;
    // Repeats the choice of each round from its saved row, last edit first. For before A B C and
    // after B C, one edit reaches x 3, y 2 on diagonal 1; the walk back lands on x 0 of diagonal 0
    // and marks A as gone.
    for (int count = edits; count > 0; --count) {
        const int* row = trail.data() + static_cast<std::size_t>(count) * width;
        const int diagonal = x - y;
        const std::size_t at = static_cast<std::size_t>(diagonal + offset);
        const bool added = diagonal == -count || (diagonal != count && row[at - 1] < row[at + 1]);
        const int fromDiagonal = added ? diagonal + 1 : diagonal - 1;
        const int fromX = row[static_cast<std::size_t>(fromDiagonal + offset)];
        const int fromY = fromX - fromDiagonal;
        // One edit from there, then calls both have up to here.
        if (added) {
            newAfter[static_cast<std::size_t>(fromY)] = true;
        } else {
            goneBefore[static_cast<std::size_t>(fromX)] = true;
        }
        x = fromX;
        y = fromY;
    }
    return true;
}

} // namespace

void addChangedBox(std::vector<Rect>& areas, const Rect& box)
{
    if (isEmpty(box)) {
        return;
    }
    // A join makes the box larger, so it may now be close to areas it was far from before, and the
    // search starts again. It ends because each join removes an area.
    Rect joined = box;
    for (bool again = true; again;) {
        again = false;
        for (auto area = areas.begin(); area != areas.end(); ++area) {
            if (joiningCost(*area, joined) <= kPassCost) {
                joined = unite(*area, joined);
                areas.erase(area);
                again = true;
                break;
            }
        }
    }
    areas.push_back(joined);
    // Over the limit, the pair that wastes the least is joined whatever it costs, so coverage is
    // kept and only precision is lost.
    while (areas.size() > kMostChangedAreas) {
        std::size_t bestFirst = 0;
        std::size_t bestSecond = 1;
        float best = std::numeric_limits<float>::max();
        for (std::size_t first = 0; first < areas.size(); ++first) {
            for (std::size_t second = first + 1; second < areas.size(); ++second) {
                const float cost = joiningCost(areas[first], areas[second]);
                if (cost < best) {
                    best = cost;
                    bestFirst = first;
                    bestSecond = second;
                }
            }
        }
        areas[bestFirst] = unite(areas[bestFirst], areas[bestSecond]);
        // bestSecond is always the larger index, so erasing it leaves the joined area at bestFirst
        // in place.
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestSecond));
    }
}

std::vector<FrameGate::Command> frameCommands(Director& director)
{
    std::vector<FrameGate::Command> commands;
    CommandTarget target(commands);
    director.drawFrame(target);
    return commands;
}

FrameChange FrameGate::check(Director& director)
{
    // Read before the walk: a change noted while the frame is being drawn leaves the stored
    // revision behind, and the next check walks again.
    const std::uint64_t revision = pictureRevision();
    const bool noted = m_invalid || revision != m_seenRevision;
    if (!noted && !m_auditing) {
        return {};
    }
    m_seenRevision = revision;
    std::vector<Command>& commands = m_scratch;
    {
        CommandTarget target(commands, &m_recordingScratch);
        director.drawFrame(target);
    }
    FrameChange change;
    // Here area and areas stay empty, so a caller has to test everything before using them.
    if (m_invalid) {
        change.changed = true;
        change.everything = true;
    } else {
        // A pixel keeps its colour when the calls covering it are the same, in the same order: so
        // only the boxes of calls that one frame has and the other lacks can change, once the
        // calls both have are lined up (a card raised above its pile shifts every call after it).
        auto changedBox = [&change](const Rect& box) {
            change.area = unite(change.area, box);
            addChangedBox(change.areas, box);
            change.changed = true;
        };
        // Equal calls at the start and end are cut off first, which leaves only the middle to line
        // up and keeps its cost small when little has changed.
        std::size_t first = 0;
        while (first < commands.size() && first < m_last.size() && commands[first].digest == m_last[first].digest) {
            ++first;
        }
        std::size_t beforeEnd = m_last.size();
        std::size_t afterEnd = commands.size();
        // The tests against first keep the tail from reusing calls the head already matched. With
        // A A before and A after, the head takes one A and the other is left over as removed.
        while (beforeEnd > first && afterEnd > first && commands[afterEnd - 1].digest == m_last[beforeEnd - 1].digest) {
            --beforeEnd;
            --afterEnd;
        }
        const std::span<const Command> before(m_last.data() + first, beforeEnd - first);
        const std::span<const Command> after(commands.data() + first, afterEnd - first);
        if (markUnmatched(before, after, m_goneBefore, m_newAfter, m_trail)) {
            for (std::size_t index = 0; index < before.size(); ++index) {
                if (m_goneBefore[index]) {
                    changedBox(before[index].box);
                }
            }
            for (std::size_t index = 0; index < after.size(); ++index) {
                if (m_newAfter[index]) {
                    changedBox(after[index].box);
                }
            }
        } else {
            // Pairs at the same position are compared here, so one early insertion can mark most
            // later calls. The areas come out larger than needed but still cover what changed.
            const std::size_t common = std::min(before.size(), after.size());
            for (std::size_t index = 0; index < common; ++index) {
                if (before[index].digest != after[index].digest) {
                    changedBox(before[index].box);
                    changedBox(after[index].box);
                }
            }
            for (const std::span<const Command>* longer : {&before, &after}) {
                for (std::size_t index = common; index < longer->size(); ++index) {
                    changedBox((*longer)[index].box);
                }
            }
        }
    }
    // Only auditing gets this far without a noted change.
    if (change.changed && !noted) {
        ++m_unnoted;
    }
    if (change.changed) {
        // Both lists are swapped together so that the digests and the recording describe the same
        // frame. The old ones become scratch space, which the next walk empties and fills again.
        std::swap(m_last, commands);
        std::swap(m_recording, m_recordingScratch);
        m_invalid = false;
    }
    return change;
}

void FrameGate::replay(RenderTarget& target, const Rect* area, float margin) const
{
    // Without an area these limits stay 0 and are not used.
    const float left = area != nullptr ? area->minX() - margin : 0;
    const float right = area != nullptr ? area->maxX() + margin : 0;
    const float bottom = area != nullptr ? area->minY() - margin : 0;
    const float top = area != nullptr ? area->maxY() + margin : 0;
    for (const Recording::Call& call : m_recording.calls) {
        // Blend and clip calls are repeated even when an area is given, since the draws that are
        // kept depend on them and each push needs its pop.
        switch (call.kind) {
        case Recording::Kind::Blend:
            target.setBlendMode(call.blend);
            break;
        case Recording::Kind::PushClip:
            target.pushClip(call.rect);
            break;
        case Recording::Kind::PopClip:
            target.popClip();
            break;
        case Recording::Kind::Draw:
            // The comparisons are strict, so a draw that only touches the widened edge is still
            // made.
            if (area != nullptr
                && (call.rect.maxX() < left || call.rect.minX() > right || call.rect.maxY() < bottom
                    || call.rect.minY() > top)) {
                break;
            }
            // The spans point into the gate's own arrays, which later checks swap and refill, so a
            // target must not hold on to them.
            target.drawTriangles(call.texture,
                std::span<const Vertex>(m_recording.vertices.data() + call.firstVertex, call.vertexCount),
                std::span<const int>(m_recording.indices.data() + call.firstIndex, call.indexCount));
            break;
        }
    }
}

} // namespace engine
