// Decoding the pictures the first frames draw: the intro's PNG and a card's WebP, whole and at
// half size (a 1x window's density).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/ImageCodec.h"
#include "engine/Texture.h"

namespace {

const std::string kAssets = ORVANTA_BENCH_ASSETS;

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

void BM_DecodeCardAtHalfSize(benchmark::State& state)
{
    auto texture = engine::Texture::createFromFile(kAssets + "/card/card_0_0.webp", "card/card_0_0.webp");
    for (auto _ : state) {
        auto pixels = texture->decodeHalved(1);
        benchmark::DoNotOptimize(pixels);
    }
}
BENCHMARK(BM_DecodeCardAtHalfSize)->Unit(benchmark::kMicrosecond);

} // namespace
