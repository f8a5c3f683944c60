#pragma once
// Draws the scene graph with an SDL_Renderer: the design space fitted to the renderer's output
// (stretched by default; kept in shape with bars by the desktop window), pictures uploaded once
// per texture at the density the output needs (the 1x art for a 1x output, halved again for a
// half-size one) and freed when the texture dies.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/RenderTarget.h"
#include "engine/Texture.h"
#include "engine/sdl/DesignSpace.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/TextureUpload.h"

namespace engine::sdl {

class SdlRenderTarget : public RenderTarget {
public:
    // The renderer is not owned and must outlive the target.
    explicit SdlRenderTarget(SDL_Renderer* renderer, Size designSize = {480, 800});
    ~SdlRenderTarget() override;
    SdlRenderTarget(const SdlRenderTarget&) = delete;
    SdlRenderTarget& operator=(const SdlRenderTarget&) = delete;

    // Takes the output size (it changes when the window is resized), drops any clip, clears. With
    // an area (design points) only that part is cleared and drawn and the rest of the last frame
    // stays: for outputs that keep their pixels between frames. Several areas of one frame are
    // each begun and drawn in turn.
    void beginFrame(Color4B clearColor = {0, 0, 0, 255}, std::optional<Rect> area = std::nullopt);
    // The software renderer draws into the window's own pixels, which a present leaves in place.
    bool keepsPixelsBetweenFrames() const { return m_software; }
    // Paints the bars beside a shape-keeping design area over anything drawn past its edges.
    void endFrame();
    void setFitPolicy(FitPolicy policy) { m_policy = policy; }
    void setBarColor(Color4B color) { m_barColor = color; }
    // Runs every queued draw, for renderers that are read back rather than presented.
    void flush();
    // Puts the frames drawn since the last present on screen: on the software path only the
    // areas they drew again, so the window system copies no unchanged pixel.
    void present();

    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    void setBlendMode(BlendMode mode) override { m_blendMode = mode; }

    const DesignSpace& designSpace() const { return m_space; }
    // How far past a redrawn area (design points) a draw can still change its pixels: the area
    // rounded out to whole pixels, and the pixel linear filtering reaches beyond each edge.
    float areaReachInPoints() const;
    std::size_t cachedTextureCount() const { return m_textures.size(); }
    // The clip in force, in output pixels; nullopt when nothing clips.
    std::optional<SDL_Rect> currentClip() const;

    // The window's target: once uploaded, a picture read from a file drops its decoded pixels.
    void setReleasesPixelsAfterUpload(bool release) { m_releasePixels = release; }
    // How many times the 2x art is halved for the current output (0, 1 or 2).
    int halvingsForOutput() const;

    // Called through the texture observer when a picture is destroyed.
    void forgetTexture(std::uint64_t id);

private:
    struct Uploaded {
        TextureLevel full; // the art at the output's density
        TextureLevel half; // made the first time the picture is drawn at under half that size
        bool halfTried = false;
        bool opaque = false; // every pixel fully covers what is below
        int halvings = 0; // asked for at upload; a side that does not halve stops it sooner
    };
    Uploaded* uploaded(const Texture& texture);
    void dropLargeScratch();
    const TextureLevel& levelFor(const Texture& texture, Uploaded& upload);
    void applyClip();
    void clearIfPending(const SDL_FRect* opaqueCover);
    void copyInBands(SDL_Texture* texture, const TextureLevel& level, const SDL_Rect& source,
        const SDL_FRect& destination, SDL_BlendMode blend, SDL_Color color);
    // Copies the held inside of the last card, less what cover (whole output pixels, copied
    // opaquely next) hides; nothing when it hides all of it.
    void releaseHeldCopy(const SDL_FRect* cover = nullptr);

    SDL_Renderer* m_renderer;
    bool m_software = false;
    Uint32 m_opaqueFormat = SDL_PIXELFORMAT_ARGB8888; // the window's, for pictures without a clear pixel
    bool m_releasePixels = false;
    BlendMode m_blendMode = BlendMode::Alpha;
    FitPolicy m_policy = FitPolicy::ExactFit;
    Color4B m_barColor{0, 0, 0, 255};
    DesignSpace m_space;
    std::unordered_map<std::uint64_t, Uploaded> m_textures;
    std::vector<SDL_Rect> m_clips;
    std::optional<SDL_Rect> m_frameArea; // what this frame redraws, in output pixels
    // The frame area is cleared before the first draw, unless that draw covers it opaquely.
    std::optional<SDL_Color> m_pendingClear;
    std::vector<SDL_Vertex> m_vertexScratch;
    std::vector<std::uint8_t> m_pixelScratch; // a picture on its way to the renderer
    std::vector<SDL_Rect> m_drawnAreas; // since the last present, when no frame was drawn whole
    // The opaque inside of the last card copied, held back until the next draw: a card laid over
    // it (the next of a pile, the stock's cards on one spot) hides all or most of it.
    struct HeldCopy {
        SDL_Texture* texture = nullptr;
        SDL_Rect source{};
        SDL_FRect place{};
        SDL_Color color{};
    };
    std::optional<HeldCopy> m_heldCopy;
    bool m_drewWhole = false;
};

} // namespace engine::sdl
