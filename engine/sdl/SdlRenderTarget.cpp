#include "engine/sdl/SdlRenderTarget.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/sdl/TextureRegistry.h"

namespace engine::sdl {

namespace {

// Below this many output pixels per texel, bilinear sampling skips texels and text turns ragged:
// the half-size copy is drawn instead.
constexpr float kHalfLevelBelow = 0.45f;

// Pictures up to this size leave their decoding buffer for the next one (a card is a tenth of it).
constexpr std::size_t kKeptScratchBytes = 256u << 10;

SDL_Color toSdlColor(Color4B color)
{
    return {color.r, color.g, color.b, color.a};
}

SDL_Rect intersection(const SDL_Rect& first, const SDL_Rect& second)
{
    SDL_Rect result{0, 0, 0, 0};
    if (!SDL_IntersectRect(&first, &second, &result)) {
        return {first.x, first.y, 0, 0};
    }
    return result;
}

// The picture's horizontal runs up or down the screen: a quarter or three-quarter turn.
bool turnedOnItsSide(const std::vector<SDL_Vertex>& vertices)
{
    if (vertices.size() < 2) {
        return false;
    }
    const SDL_FPoint along{
        vertices[1].position.x - vertices[0].position.x, vertices[1].position.y - vertices[0].position.y};
    const float du = vertices[1].tex_coord.x - vertices[0].tex_coord.x;
    return du != 0 && std::fabs(along.x) < 1e-3f * std::fabs(along.y);
}

// An upright, unflipped rectangle of one colour, drawn as drawQuad lays it out: the software
// renderer copies and fills those far faster than it rasterises triangles.
struct UprightRectangle {
    SDL_FRect destination;
    SDL_Rect source; // texture pixels; unused without a texture
    SDL_Color color;
};

bool nearWhole(float value)
{
    return std::fabs(value - std::round(value)) < 0.01f;
}

// level is null for a plain colour.
std::optional<UprightRectangle> uprightRectangle(
    const std::vector<SDL_Vertex>& vertices, std::span<const int> indices, const TextureLevel* level)
{
    static constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
    if (vertices.size() != 4
        || !std::equal(indices.begin(), indices.end(), std::begin(kQuadIndices), std::end(kQuadIndices))) {
        return std::nullopt;
    }
    const SDL_Vertex& bottomLeft = vertices[0];
    const SDL_Vertex& bottomRight = vertices[1];
    const SDL_Vertex& topRight = vertices[2];
    const SDL_Vertex& topLeft = vertices[3];
    auto same = [](SDL_Color first, SDL_Color second) {
        return first.r == second.r && first.g == second.g && first.b == second.b && first.a == second.a;
    };
    if (!same(bottomLeft.color, bottomRight.color) || !same(bottomLeft.color, topRight.color)
        || !same(bottomLeft.color, topLeft.color)) {
        return std::nullopt;
    }
    // Output y runs down: the bottom edge has the larger y.
    const bool upright = bottomLeft.position.y == bottomRight.position.y && topLeft.position.y == topRight.position.y
        && bottomLeft.position.x == topLeft.position.x && bottomRight.position.x == topRight.position.x
        && bottomRight.position.x > bottomLeft.position.x && bottomLeft.position.y > topLeft.position.y;
    if (!upright) {
        return std::nullopt;
    }
    UprightRectangle rectangle{{topLeft.position.x, topLeft.position.y, bottomRight.position.x - topLeft.position.x,
                                   bottomRight.position.y - topLeft.position.y},
        {0, 0, 0, 0}, bottomLeft.color};
    if (level == nullptr) {
        return rectangle;
    }
    const float width = static_cast<float>(level->width);
    const float height = static_cast<float>(level->height);
    const float left = topLeft.tex_coord.x * width;
    const float right = topRight.tex_coord.x * width;
    const float top = topLeft.tex_coord.y * height;
    const float bottom = bottomLeft.tex_coord.y * height;
    const bool textureUpright = bottomLeft.tex_coord.x == topLeft.tex_coord.x
        && bottomRight.tex_coord.x == topRight.tex_coord.x && bottomLeft.tex_coord.y == bottomRight.tex_coord.y
        && topLeft.tex_coord.y == topRight.tex_coord.y && right > left && bottom > top;
    if (!textureUpright || !nearWhole(left) || !nearWhole(right) || !nearWhole(top) || !nearWhole(bottom)) {
        return std::nullopt;
    }
    rectangle.source = {static_cast<int>(std::round(left)), static_cast<int>(std::round(top)),
        static_cast<int>(std::round(right - left)), static_cast<int>(std::round(bottom - top))};
    return rectangle;
}

// The software renderer cuts a rectangle's corner and its size to whole pixels apart, which can
// leave the far edge a pixel short; rounding both edges puts it where a GPU would fill it.
void snapToPixels(SDL_FRect& rect)
{
    const float left = std::round(rect.x);
    const float top = std::round(rect.y);
    rect.w = std::round(rect.x + rect.w) - left;
    rect.h = std::round(rect.y + rect.h) - top;
    rect.x = left;
    rect.y = top;
}

// Output pixels per texel along the least shrunk of the mesh's first two edges.
float pixelsPerTexel(const std::vector<SDL_Vertex>& vertices, int width, int height)
{
    float largest = 0;
    for (std::size_t other : {std::size_t{1}, vertices.size() - 1}) {
        if (other == 0 || other >= vertices.size()) {
            continue;
        }
        const SDL_Vertex& from = vertices[0];
        const SDL_Vertex& to = vertices[other];
        const float texels = std::hypot((to.tex_coord.x - from.tex_coord.x) * static_cast<float>(width),
            (to.tex_coord.y - from.tex_coord.y) * static_cast<float>(height));
        if (texels > 1e-3f) {
            const float pixels = std::hypot(to.position.x - from.position.x, to.position.y - from.position.y);
            largest = std::max(largest, pixels / texels);
        }
    }
    return largest > 0 ? largest : 1.0f;
}

} // namespace

SdlRenderTarget::SdlRenderTarget(SDL_Renderer* renderer, Size designSize)
    : m_renderer(renderer)
    , m_space(designSize, designSize)
{
    SDL_RendererInfo info{};
    m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The software renderer draws into the window's surface: a picture in its format copies as
    // plain rows, one in another format pixel by pixel.
    if (SDL_Window* window = SDL_RenderGetWindow(renderer); window != nullptr && m_software) {
        const Uint32 format = SDL_GetWindowPixelFormat(window);
        if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_BGR888) {
            m_opaqueFormat = format;
        }
    }
    registerRenderTarget(this);
}

SdlRenderTarget::~SdlRenderTarget()
{
    unregisterRenderTarget(this);
}

void SdlRenderTarget::beginFrame(Color4B clearColor, std::optional<Rect> area)
{
    releaseHeldCopy();
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
    // The last area of the same frame, when nothing drew in it, still has its clear to come.
    clearIfPending(nullptr);
    m_space = DesignSpace(m_space.design(), Size(static_cast<float>(width), static_cast<float>(height)), m_policy);
    m_clips.clear();
    m_frameArea.reset();
    m_pendingClear.reset();
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    if (area) {
        // Out to whole pixels, and one more: linear filtering reaches half a texel past an edge.
        const Vec2 topLeft = m_space.toOutput({area->minX(), area->maxY()});
        const Vec2 bottomRight = m_space.toOutput({area->maxX(), area->minY()});
        const int left = std::max(0, static_cast<int>(std::floor(topLeft.x)) - 1);
        const int top = std::max(0, static_cast<int>(std::floor(topLeft.y)) - 1);
        const int right = std::min(width, static_cast<int>(std::ceil(bottomRight.x)) + 1);
        const int bottom = std::min(height, static_cast<int>(std::ceil(bottomRight.y)) + 1);
        m_frameArea = SDL_Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
        if (m_frameArea->w > 0 && m_frameArea->h > 0) {
            m_drawnAreas.push_back(*m_frameArea);
        }
        applyClip();
        m_pendingClear = toSdlColor(clearColor);
        return;
    }
    m_drewWhole = true;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_RenderClear(m_renderer);
}

void SdlRenderTarget::clearIfPending(const SDL_FRect* opaqueCover)
{
    if (!m_pendingClear || !m_frameArea) {
        return;
    }
    const SDL_Rect& area = *m_frameArea;
    const bool covered = opaqueCover != nullptr && m_clips.empty() && opaqueCover->x <= static_cast<float>(area.x)
        && opaqueCover->y <= static_cast<float>(area.y)
        && opaqueCover->x + opaqueCover->w >= static_cast<float>(area.x + area.w)
        && opaqueCover->y + opaqueCover->h >= static_cast<float>(area.y + area.h);
    const SDL_Color color = *m_pendingClear;
    m_pendingClear.reset();
    if (covered) {
        return; // the table's background is about to replace every pixel of the area
    }
    // A clear would ignore the clip and wipe the whole output.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
    SDL_Rect target = area;
    SDL_RenderSetClipRect(m_renderer, &target);
    SDL_RenderFillRect(m_renderer, &target);
    applyClip();
}

void SdlRenderTarget::endFrame()
{
    releaseHeldCopy();
    clearIfPending(nullptr);
    const Rect area = m_space.viewport();
    const Size output = m_space.output();
    // Whole pixels that the design area does not reach; a pixel it half covers stays the game's.
    const float left = std::floor(area.minX());
    const float right = std::ceil(area.maxX());
    const float top = std::floor(area.minY());
    const float bottom = std::ceil(area.maxY());
    const SDL_FRect bars[] = {
        {0, 0, left, output.height},
        {right, 0, output.width - right, output.height},
        {left, 0, right - left, top},
        {left, bottom, right - left, output.height - bottom},
    };
    m_clips.clear();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, m_barColor.r, m_barColor.g, m_barColor.b, m_barColor.a);
    for (const SDL_FRect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) {
            SDL_RenderFillRectF(m_renderer, &bar);
        }
    }
}

void SdlRenderTarget::flush()
{
    releaseHeldCopy();
    clearIfPending(nullptr);
    SDL_RenderFlush(m_renderer);
    m_drawnAreas.clear(); // read back, never presented
    m_drewWhole = false;
}

void SdlRenderTarget::present()
{
    releaseHeldCopy();
    SDL_Window* window = m_software ? SDL_RenderGetWindow(m_renderer) : nullptr;
    const bool shown
        = window != nullptr && (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
    if (shown && !m_drewWhole && !m_drawnAreas.empty()) {
        // The software renderer's present puts the whole window surface on screen; its pixels
        // outside the areas are the last frame's, already there.
        SDL_RenderFlush(m_renderer);
        if (SDL_UpdateWindowSurfaceRects(window, m_drawnAreas.data(), static_cast<int>(m_drawnAreas.size())) != 0) {
            SDL_RenderPresent(m_renderer);
        }
    } else {
        SDL_RenderPresent(m_renderer);
    }
    m_drawnAreas.clear();
    m_drewWhole = false;
}

float SdlRenderTarget::areaReachInPoints() const
{
    const float scale = std::min(m_space.scaleX(), m_space.scaleY());
    return scale > 0 ? 3.0f / scale : std::numeric_limits<float>::max();
}

int SdlRenderTarget::halvingsForOutput() const
{
    // Output pixels per point: the art has two.
    const float scale = std::max(m_space.scaleX(), m_space.scaleY());
    if (scale > 1.001f) {
        return 0;
    }
    return scale > 0.501f ? 1 : 2;
}

SdlRenderTarget::Uploaded* SdlRenderTarget::uploaded(const Texture& texture)
{
    const int halvings = halvingsForOutput();
    auto found = m_textures.find(texture.id());
    if (found != m_textures.end() && found->second.halvings == halvings) {
        return &found->second;
    }
    // New, or the window changed density: made again from the picture's pixels.
    int width = texture.pixelWidth();
    int height = texture.pixelHeight();
    std::span<const std::uint8_t> pixels;
    // Decoded at the output's density where it can, straight in the texture's byte order: the
    // full-size picture is never decoded at all.
    if (!texture.holdsPixels() && texture.decodeHalved(halvings, PixelOrder::Bgra, m_pixelScratch)) {
        width >>= halvings;
        height >>= halvings;
        pixels = m_pixelScratch;
    } else {
        std::vector<std::uint8_t> reduced;
        for (int step = 0; step < halvings; ++step) {
            std::vector<std::uint8_t> half
                = halveStraightAlpha(width, height, reduced.empty() ? texture.pixels() : reduced);
            if (half.empty()) {
                break; // a side that does not halve
            }
            reduced = std::move(half);
            width /= 2;
            height /= 2;
        }
        if (reduced.empty()) {
            m_pixelScratch.assign(texture.pixels().begin(), texture.pixels().end());
        } else {
            m_pixelScratch = std::move(reduced);
        }
        swapRedAndBlue(m_pixelScratch);
        pixels = m_pixelScratch;
    }
    std::optional<TextureLevel> level = uploadTexture(m_renderer, width, height, pixels, m_opaqueFormat);
    dropLargeScratch();
    if (!level) {
        return nullptr;
    }
    const bool opaque = level->opaque();
    Uploaded upload{std::move(*level), {}, false, opaque, halvings};
    if (m_releasePixels) {
        texture.releasePixels();
    }
    if (found != m_textures.end()) {
        found->second = std::move(upload);
        return &found->second;
    }
    return &m_textures.emplace(texture.id(), std::move(upload)).first->second;
}

void SdlRenderTarget::dropLargeScratch()
{
    // A card's pixels are kept for the next one; a whole screen's go back to the system.
    if (m_pixelScratch.capacity() > kKeptScratchBytes) {
        std::vector<std::uint8_t>().swap(m_pixelScratch);
    }
}

const TextureLevel& SdlRenderTarget::levelFor(const Texture& texture, Uploaded& upload)
{
    if (pixelsPerTexel(m_vertexScratch, upload.full.width, upload.full.height) >= kHalfLevelBelow) {
        return upload.full;
    }
    if (!upload.halfTried) {
        upload.halfTried = true;
        std::vector<std::uint8_t> pixels = texture.pixels();
        int width = texture.pixelWidth();
        int height = texture.pixelHeight();
        while (width > upload.full.width / 2 && !pixels.empty()) {
            pixels = halveStraightAlpha(width, height, pixels);
            width /= 2;
            height /= 2;
        }
        if (!pixels.empty()) {
            swapRedAndBlue(pixels);
            if (auto level = uploadTexture(m_renderer, width, height, pixels, m_opaqueFormat)) {
                upload.half = std::move(*level);
            }
        }
        if (m_releasePixels) {
            texture.releasePixels();
        }
    }
    return upload.half.texture ? upload.half : upload.full;
}

void SdlRenderTarget::forgetTexture(std::uint64_t id)
{
    releaseHeldCopy(); // it may be this picture's
    m_textures.erase(id);
}

void SdlRenderTarget::drawTriangles(
    const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices)
{
    if (vertices.empty() || indices.empty()) {
        return;
    }
    const SDL_Rect* clip = !m_clips.empty() ? &m_clips.back() : (m_frameArea ? &*m_frameArea : nullptr);
    if (clip != nullptr && (clip->w <= 0 || clip->h <= 0)) {
        return; // everything is clipped away
    }
    Uploaded* upload = nullptr;
    if (texture != nullptr) {
        upload = uploaded(*texture);
        if (upload == nullptr) {
            return;
        }
    }
    m_vertexScratch.clear();
    m_vertexScratch.reserve(vertices.size());
    float left = std::numeric_limits<float>::max();
    float top = left;
    float right = std::numeric_limits<float>::lowest();
    float bottom = right;
    for (const Vertex& vertex : vertices) {
        const Vec2 point = m_space.toOutput(vertex.position);
        // SDL refuses the whole batch for a coordinate a rounding error outside 0..1.
        m_vertexScratch.push_back({{point.x, point.y}, toSdlColor(vertex.color),
            {std::clamp(vertex.u, 0.0f, 1.0f), std::clamp(vertex.v, 0.0f, 1.0f)}});
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    // Most of a partly redrawn frame lies outside its area: not worth a call into the renderer.
    // A pixel past the edge still counts, for the filtering that reaches into it.
    if (clip != nullptr
        && (right + 1 < static_cast<float>(clip->x) || left - 1 > static_cast<float>(clip->x + clip->w)
            || bottom + 1 < static_cast<float>(clip->y) || top - 1 > static_cast<float>(clip->y + clip->h))) {
        return;
    }
    const TextureLevel* level = upload != nullptr ? &levelFor(*texture, *upload) : nullptr;
    SDL_Texture* sdlTexture = level != nullptr ? level->texture.get() : nullptr;
    const bool additive = m_blendMode == BlendMode::Additive;
    const SDL_BlendMode blend = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    const bool opaqueTexture = upload != nullptr && upload->opaque && !additive;
    if (m_software) {
        if (auto rectangle = uprightRectangle(m_vertexScratch, indices, level)) {
            snapToPixels(rectangle->destination);
            const SDL_Color color = rectangle->color;
            const bool coversOpaquely = color.a == 255 && !additive && (sdlTexture == nullptr || opaqueTexture);
            clearIfPending(coversOpaquely ? &rectangle->destination : nullptr);
            if (sdlTexture != nullptr && !opaqueTexture && !additive && color.a == 255) {
                copyInBands(sdlTexture, *level, rectangle->source, rectangle->destination, blend, color);
                return;
            }
            releaseHeldCopy();
            if (sdlTexture == nullptr) {
                // An opaque fill replaces what is below; blending it would only cost time.
                SDL_SetRenderDrawBlendMode(m_renderer, color.a == 255 && !additive ? SDL_BLENDMODE_NONE : blend);
                SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
                SDL_RenderFillRectF(m_renderer, &rectangle->destination);
            } else {
                SDL_SetTextureColorMod(sdlTexture, color.r, color.g, color.b);
                SDL_SetTextureAlphaMod(sdlTexture, color.a);
                // A full-screen background copies four times faster unblended.
                SDL_SetTextureBlendMode(sdlTexture, opaqueTexture && color.a == 255 ? SDL_BLENDMODE_NONE : blend);
                SDL_RenderCopyF(m_renderer, sdlTexture, &rectangle->source, &rectangle->destination);
            }
            return;
        }
    }
    clearIfPending(nullptr);
    releaseHeldCopy();
    SDL_SetRenderDrawBlendMode(m_renderer, blend);
    if (sdlTexture != nullptr && m_software) {
        // Triangles take their colour from the vertices; a copy's modulation must not linger.
        SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
        SDL_SetTextureAlphaMod(sdlTexture, 255);
        SDL_SetTextureBlendMode(sdlTexture, blend);
    } else if (sdlTexture != nullptr) {
        SDL_SetTextureBlendMode(sdlTexture, blend);
    }
    const int vertexCount = static_cast<int>(m_vertexScratch.size());
    if (sdlTexture != nullptr && m_software && turnedOnItsSide(m_vertexScratch)) {
        // The software renderer copies an upright rectangle as a picture and would lose the quarter
        // turn; triangles drawn one at a time take the real path.
        for (std::size_t first = 0; first + 3 <= indices.size(); first += 3) {
            SDL_RenderGeometry(m_renderer, sdlTexture, m_vertexScratch.data(), vertexCount, indices.data() + first, 3);
        }
        return;
    }
    SDL_RenderGeometry(
        m_renderer, sdlTexture, m_vertexScratch.data(), vertexCount, indices.data(), static_cast<int>(indices.size()));
}

void SdlRenderTarget::copyInBands(SDL_Texture* texture, const TextureLevel& level, const SDL_Rect& source,
    const SDL_FRect& destination, SDL_BlendMode blend, SDL_Color color)
{
    // A card is opaque but for its soft edges and rounded corners: the box inside them is copied,
    // three times faster than blended, and the frame around it blended. Only where pixels map one
    // to one, so no pixel of the box samples a clear neighbour.
    const int right = source.x + source.w;
    const int bottom = source.y + source.h;
    const int innerLeft = std::clamp(level.opaqueBox.left, source.x, right);
    const int innerRight = std::clamp(level.opaqueBox.right, innerLeft, right);
    const int innerTop = std::clamp(level.opaqueBox.top, source.y, bottom);
    const int innerBottom = std::clamp(level.opaqueBox.bottom, innerTop, bottom);
    const bool oneToOne
        = static_cast<float>(source.w) == destination.w && static_cast<float>(source.h) == destination.h;
    // Below this many pixels the extra copies cost more than the blending they save.
    constexpr int kSmallestBox = 256;
    if (!oneToOne || (innerRight - innerLeft) * (innerBottom - innerTop) < kSmallestBox) {
        releaseHeldCopy();
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        SDL_SetTextureBlendMode(texture, blend);
        SDL_RenderCopyF(m_renderer, texture, &source, &destination);
        return;
    }
    const SDL_Rect inside{innerLeft, innerTop, innerRight - innerLeft, innerBottom - innerTop};
    const SDL_FRect insidePlace{destination.x + static_cast<float>(innerLeft - source.x),
        destination.y + static_cast<float>(innerTop - source.y), static_cast<float>(inside.w),
        static_cast<float>(inside.h)};
    // The last card's inside is copied first, less what this card's inside will cover.
    releaseHeldCopy(&insidePlace);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    // The rows above and below the box whole and the columns beside it; the box is held back.
    const SDL_Rect pieces[] = {
        {source.x, source.y, source.w, innerTop - source.y},
        {source.x, innerBottom, source.w, bottom - innerBottom},
        {source.x, innerTop, innerLeft - source.x, inside.h},
        {innerRight, innerTop, right - innerRight, inside.h},
    };
    SDL_SetTextureBlendMode(texture, blend);
    for (const SDL_Rect& piece : pieces) {
        if (piece.w <= 0 || piece.h <= 0) {
            continue;
        }
        const SDL_FRect place{destination.x + static_cast<float>(piece.x - source.x),
            destination.y + static_cast<float>(piece.y - source.y), static_cast<float>(piece.w),
            static_cast<float>(piece.h)};
        SDL_RenderCopyF(m_renderer, texture, &piece, &place);
    }
    m_heldCopy = HeldCopy{texture, inside, insidePlace, color};
}

void SdlRenderTarget::releaseHeldCopy(const SDL_FRect* cover)
{
    if (!m_heldCopy) {
        return;
    }
    HeldCopy held = *m_heldCopy;
    m_heldCopy.reset();
    if (cover != nullptr) {
        // Both are whole pixels. A cover across the whole width or height trims that end off;
        // one over the middle or a corner leaves the copy whole.
        const float left = held.place.x;
        const float top = held.place.y;
        const float right = left + held.place.w;
        const float bottom = top + held.place.h;
        const float coverRight = cover->x + cover->w;
        const float coverBottom = cover->y + cover->h;
        float keptLeft = left;
        float keptTop = top;
        float keptRight = right;
        float keptBottom = bottom;
        if (cover->x <= left && coverRight >= right) {
            if (cover->y <= top && coverBottom >= bottom) {
                return; // hidden whole
            }
            if (cover->y > top && cover->y < bottom && coverBottom >= bottom) {
                keptBottom = cover->y;
            } else if (cover->y <= top && coverBottom > top && coverBottom < bottom) {
                keptTop = coverBottom;
            }
        } else if (cover->y <= top && coverBottom >= bottom) {
            if (cover->x > left && cover->x < right && coverRight >= right) {
                keptRight = cover->x;
            } else if (cover->x <= left && coverRight > left && coverRight < right) {
                keptLeft = coverRight;
            }
        }
        held.source.x += static_cast<int>(keptLeft - left);
        held.source.y += static_cast<int>(keptTop - top);
        held.source.w = static_cast<int>(keptRight - keptLeft);
        held.source.h = static_cast<int>(keptBottom - keptTop);
        held.place = {keptLeft, keptTop, keptRight - keptLeft, keptBottom - keptTop};
    }
    SDL_SetTextureColorMod(held.texture, held.color.r, held.color.g, held.color.b);
    SDL_SetTextureAlphaMod(held.texture, held.color.a);
    SDL_SetTextureBlendMode(held.texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(m_renderer, held.texture, &held.source, &held.place);
}

void SdlRenderTarget::pushClip(const Rect& worldRect)
{
    releaseHeldCopy();
    const Vec2 topLeft = m_space.toOutput({worldRect.minX(), worldRect.maxY()});
    const Vec2 bottomRight = m_space.toOutput({worldRect.maxX(), worldRect.minY()});
    const int left = static_cast<int>(std::lround(topLeft.x));
    const int top = static_cast<int>(std::lround(topLeft.y));
    const int right = static_cast<int>(std::lround(bottomRight.x));
    const int bottom = static_cast<int>(std::lround(bottomRight.y));
    SDL_Rect rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    // A clip inside a clip shows only what both show; so does one inside a partly drawn frame.
    if (!m_clips.empty()) {
        rect = intersection(m_clips.back(), rect);
    } else if (m_frameArea) {
        rect = intersection(*m_frameArea, rect);
    }
    m_clips.push_back(rect);
    applyClip();
}

void SdlRenderTarget::popClip()
{
    releaseHeldCopy();
    if (!m_clips.empty()) {
        m_clips.pop_back();
    }
    applyClip();
}

std::optional<SDL_Rect> SdlRenderTarget::currentClip() const
{
    if (m_clips.empty()) {
        return std::nullopt;
    }
    return m_clips.back();
}

void SdlRenderTarget::applyClip()
{
    if (m_clips.empty()) {
        SDL_RenderSetClipRect(m_renderer, m_frameArea ? &*m_frameArea : nullptr);
        return;
    }
    const SDL_Rect& rect = m_clips.back();
    if (rect.w > 0 && rect.h > 0) {
        SDL_RenderSetClipRect(m_renderer, &rect);
    }
}

} // namespace engine::sdl
