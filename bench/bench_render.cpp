// One frame of a full Spider table drawn by the SDL renderer into an off-screen software surface:
// the background, 104 cards, the HUD's buttons, captions, counters and labels.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/sdl/SoftwareCanvas.h"

namespace {

void addSprite(engine::Node& parent, const std::string& file, engine::Vec2 position, int z = 0)
{
    if (auto sprite = engine::Sprite::create(file)) {
        sprite->setPosition(position);
        parent.addChild(sprite, z);
    }
}

// The running scene: the table's background and nothing on it yet.
engine::RefPtr<engine::Scene> emptyTable()
{
    engine::Director& director = engine::Director::instance();
    director.reset();
    engine::Files::instance().setAssetRoots({ORVANTA_BENCH_ASSETS});
    auto scene = engine::Scene::create();
    director.runWithScene(scene);
    addSprite(*scene, "global/global_bg_spider.webp", {240, 400}, -10);
    return scene;
}

// Ten columns: the first four of six cards, the rest of five, then the 50 of the stock on the
// table's corner; the last card of each column face up.
engine::RefPtr<engine::Scene> fullTable()
{
    auto scene = emptyTable();

    int card = 0;
    for (int column = 0; column < 10; ++column) {
        const int depth = column < 4 ? 6 : 5;
        for (int row = 0; row < depth; ++row, ++card) {
            const bool faceUp = row == depth - 1;
            const std::string file = faceUp
                ? "card/card_" + std::to_string(card % 4) + "_" + std::to_string(card % 13) + ".webp"
                : "card/card.webp";
            addSprite(*scene, file,
                {30.0f + 46.0f * static_cast<float>(column), 640.0f - 22.0f * static_cast<float>(row)}, card);
        }
    }
    for (; card < 104; ++card) {
        const float offset = static_cast<float>((card - 54) / 10) * 6.0f;
        addSprite(*scene, "card/card.webp", {420.0f - offset, 70}, card);
    }

    auto hud = engine::Layer::create();
    scene->addChild(hud, 200);
    addSprite(*hud, "game/game_btn_hint.webp", {60, 36});
    addSprite(*hud, "game/game_btn_undo.webp", {160, 36});
    addSprite(*hud, "game/game_btn_item.webp", {260, 36});
    addSprite(*hud, "game/game_btn_pause.webp", {440, 770});
    addSprite(*hud, "game/game_text_time.webp", {70, 770});
    addSprite(*hud, "game/game_text_move.webp", {260, 770});
    for (const auto& [text, x] : {std::pair<const char*, float>{"83", 130}, {"42", 320}}) {
        if (auto digits = engine::LabelAtlas::create(text, "global/global_text_whitenum.webp", 24, 28, '0')) {
            digits->setPosition(x, 758);
            hud->addChild(digits);
        }
    }
    for (const auto& [text, y] : {std::pair<const char*, float>{"Spider · 2 suits", 730}, {"Best 03:10", 710}}) {
        auto label = engine::Label::createWithSystemFont(text, "Helvetica", 18);
        label->setPosition(240, y);
        hud->addChild(label);
    }
    return scene;
}

void renderFullTable(benchmark::State& state, int width, int height)
{
    auto scene = fullTable();
    auto canvas = engine::sdl::SoftwareCanvas::create(width, height);
    if (!canvas) {
        state.SkipWithError("no software renderer");
        return;
    }
    canvas->drawDirectorFrame(); // uploads every picture once
    for (auto _ : state) {
        canvas->drawDirectorFrame();
    }
    benchmark::DoNotOptimize(canvas->pixel(0, 0));
    state.counters["pictures"] = static_cast<double>(canvas->target().cachedTextureCount());
    state.counters["nodes"] = static_cast<double>(scene->getChildrenCount());
    scene.reset();
    canvas.reset();
    engine::Director::instance().reset();
}

// The driver's screenshot size: the design space at 2x.
void BM_RenderFullTable_960x1600(benchmark::State& state)
{
    renderFullTable(state, 960, 1600);
}
BENCHMARK(BM_RenderFullTable_960x1600)->Unit(benchmark::kMillisecond);

// A window at the design size, where every picture is shrunk by half.
void BM_RenderFullTable_480x800(benchmark::State& state)
{
    renderFullTable(state, 480, 800);
}
BENCHMARK(BM_RenderFullTable_480x800)->Unit(benchmark::kMillisecond);

// A Klondike table after the deal, part of it drawn again as when a card flies over it: the
// background, seven fanned columns and a stock of 24 cards on one spot, all inside the area.
void BM_RenderDealtAreaOverTheStock_480x800(benchmark::State& state)
{
    auto scene = emptyTable();
    int z = 0;
    for (int column = 0; column < 7; ++column) {
        for (int row = 0; row <= column; ++row, ++z) {
            const std::string file = row == column
                ? "card/card_" + std::to_string(column % 4) + "_" + std::to_string(column) + ".webp"
                : "card/card.webp";
            addSprite(*scene, file,
                {45.0f + 65.0f * static_cast<float>(column), 580.0f - 14.0f * static_cast<float>(row)}, z);
        }
    }
    for (int card = 0; card < 24; ++card, ++z) {
        addSprite(*scene, "card/card.webp", {240, 680}, z);
    }
    auto canvas = engine::sdl::SoftwareCanvas::create(480, 800);
    if (!canvas) {
        state.SkipWithError("no software renderer");
        return;
    }
    canvas->drawDirectorFrame();
    const engine::Rect area{78, 75, 394, 650};
    for (auto _ : state) {
        canvas->drawDirectorFrame({0, 0, 0, 255}, area);
    }
    benchmark::DoNotOptimize(canvas->pixel(0, 0));
    scene.reset();
    canvas.reset();
    engine::Director::instance().reset();
}
BENCHMARK(BM_RenderDealtAreaOverTheStock_480x800)->Unit(benchmark::kMicrosecond);

} // namespace
