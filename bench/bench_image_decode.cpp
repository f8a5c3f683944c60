// Decoding the pictures the first frames draw: the intro's PNG and a card's WebP, whole and at
// half size (a 1x window's density), and a card's way from its file into a 1x window's texture.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/ImageCodec.h"
#include "engine/RenderTarget.h"
#include "engine/Texture.h"
#include "engine/sdl/SoftwareCanvas.h"

namespace {

const std::string kAssets = ORVANTA_BENCH_ASSETS;
const std::string kCard = "card/card_0_0.webp";

void BM_DecodePicture(benchmark::State& state, const char* name)
{
    const std::string path = kAssets + "/" + name;
    for (auto _ : state) {
        auto decoded = engine::decodeImageFile(path);
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK_CAPTURE(BM_DecodePicture, intro_png, "intro/intro_img_ci.png")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DecodePicture, card_webp, "card/card_0_0.webp")->Unit(benchmark::kMicrosecond);

// From the 1x file, or shrunk by the decoder from the 2x one where there were no 1x file.
void BM_DecodeAtHalfSize(benchmark::State& state, const char* name, bool fromHalfSizeFile)
{
    const std::string halfSize = fromHalfSizeFile ? kAssets + "/" + engine::kHalfSizeFolder + name : std::string{};
    auto texture = engine::Texture::createFromFile(kAssets + "/" + name, name, halfSize);
    std::vector<std::uint8_t> pixels;
    for (auto _ : state) {
        if (!texture->decodeHalved(1, engine::PixelOrder::Bgra, pixels)) {
            state.SkipWithError("the picture did not decode");
            break;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK_CAPTURE(BM_DecodeAtHalfSize, card_from_1x_file, "card/card_0_0.webp", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DecodeAtHalfSize, card_shrunk_from_2x, "card/card_0_0.webp", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DecodeAtHalfSize, table_from_1x_file, "global/global_bg_spider.webp", true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DecodeAtHalfSize, table_shrunk_from_2x, "global/global_bg_spider.webp", false)
    ->Unit(benchmark::kMicrosecond);

// A card as a 1x window first meets it: read, decoded, uploaded and drawn once, then let go.
void BM_CardIntoA1xWindow(benchmark::State& state)
{
    auto window = engine::sdl::SoftwareCanvas::create(480, 800);
    if (!window) {
        state.SkipWithError("no software renderer");
        return;
    }
    window->target().setReleasesPixelsAfterUpload(true);
    window->target().beginFrame();
    const std::string halfSize = kAssets + "/" + engine::kHalfSizeFolder + kCard;
    for (auto _ : state) {
        auto card = engine::Texture::createFromFile(kAssets + "/" + kCard, kCard, halfSize);
        engine::drawQuad(window->target(), card.get(), {}, {200, 355, 64, 90}, 0, 0, 1, 1, {255, 255, 255, 255});
        window->target().flush();
    }
}
BENCHMARK(BM_CardIntoA1xWindow)->Unit(benchmark::kMicrosecond);

} // namespace
