// From nothing to the first main-menu frame: the game state's start-up load, the menu's
// pictures decoded, one frame stepped and drawn.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "app/AppDelegate.h"
#include "app/hGameControl.h"
#include "app/hSound.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/RenderTarget.h"
#include "engine/Texture.h"
#include "engine/headless/HeadlessBackend.h"
#include "menus/MainMenuScene.h"

namespace {

// Times a launch up to the first drawn main-menu frame, over and over in one process. Each
// iteration empties the texture cache, launches the app, shows the menu, then steps and draws one
// frame. The singletons are destroyed afterwards with the timer paused, so the next launch has to
// build them again.
void BM_ColdStartToMainMenuFrame(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / ("orvanta-bench-start-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    engine::Files::instance().setWritablePath(folder.string());
    engine::Files::instance().setAssetRoots({ORVANTA_BENCH_ASSETS});
    engine::headless::HeadlessBackend backend;
    for (auto _ : state) {
        // Without this, later iterations would find the pictures already decoded and measure a
        // warm start.
        engine::TextureCache::instance().removeAll();
        AppDelegate::instance().applicationDidFinishLaunching();
        engine::Director::instance().replaceScene(MainMenuScene::scene());
        backend.stepFrames(1);
        engine::CountingRenderTarget target;
        engine::Director::instance().drawFrame(target);
        benchmark::DoNotOptimize(target.triangleCount());

        state.PauseTiming();
        // The director is reset before the objects its scene may still use are destroyed.
        engine::Director::instance().reset();
        hNetworkMessage::destroyInstance();
        hSound::destroyInstance();
        hGameControl::destroyInstance();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ColdStartToMainMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
