// FreeCell: the busiest frame, every one of the 52 pictures flying back to the grid at once (a
// retry after a won game, or a continued game coming back), with their staggered starts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/hGameControl.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Random.h"
#include "games/FreeCellGameScene.h"

namespace {

class FreecellScreen {
public:
    FreecellScreen()
    {
        m_folder = std::filesystem::temp_directory_path() / ("orvanta-bench-freecell-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        engine::Files::instance().setWritablePath(m_folder.string());
        engine::Files::instance().setAssetRoots({ORVANTA_BENCH_ASSETS});
        engine::Director::instance().reset();
        hGameControl::destroyInstance();
        engine::seedSharedRandom(3);
        hGameControl::shareInstance()->m_nowPlayGameKind = eNowPlay_FreecellClassic;
        engine::Director::instance().runWithScene(FreeCellGameScene::scene());
        // The deal, one card every 0.05 s, and the start of play.
        for (int frame = 0; frame < 240; ++frame) {
            engine::Director::instance().stepFrame(1.0f / 60.0f);
        }
    }
    ~FreecellScreen()
    {
        FreeCellGameScene::destroyInstance();
        engine::Director::instance().reset();
        hGameControl::destroyInstance();
        hNetworkMessage::destroyInstance();
        std::filesystem::remove_all(m_folder);
    }
    FreecellScreen(const FreecellScreen&) = delete;
    FreecellScreen& operator=(const FreecellScreen&) = delete;

private:
    std::filesystem::path m_folder;
};

void BM_FreecellAllCardsFlyingFrame(benchmark::State& state)
{
    FreecellScreen screen;
    engine::Director& director = engine::Director::instance();
    FreeCellGameScene* scene = FreeCellGameScene::sharedInstand();
    int framesInFlight = 0;
    long movingSeen = 0;
    long framesSeen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (framesInFlight == 0) {
            // Every picture out of its cell: the grid sends all 52 on their way again.
            for (const auto& suit : scene->m_pCardSprite) {
                for (const auto& sprite : suit) {
                    sprite->stopAllActions();
                    sprite->setUserData(-2);
                }
            }
            scene->CardMove(false, false);
        }
        state.ResumeTiming();
        director.stepFrame(1.0f / 60.0f);
        state.PauseTiming();
        for (const auto& suit : scene->m_pCardSprite) {
            for (const auto& sprite : suit) {
                movingSeen += sprite->getNumberOfRunningActions() > 0 ? 1 : 0;
            }
        }
        ++framesSeen;
        state.ResumeTiming();
        // Again before the first lands (0.2 s), so every measured frame runs all 52 actions.
        framesInFlight = (framesInFlight + 1) % 10;
    }
    // How many pictures ran actions in the average measured frame.
    state.counters["moving"] = framesSeen > 0 ? static_cast<double>(movingSeen) / static_cast<double>(framesSeen) : 0;
}
BENCHMARK(BM_FreecellAllCardsFlyingFrame)->Unit(benchmark::kMicrosecond);

} // namespace
