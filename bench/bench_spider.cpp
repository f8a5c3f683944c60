// Spider: one frame of the deal (104 pictures in flight), one frame of a run going home, and the
// hint search on a busy table.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/hGameControl.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "games/SpiderGameScene.h"
#include "rules/SpiderDeal.h"
#include "rules/SpiderHint.h"
#include "rules/SpiderRules.h"

namespace {

class SpiderScreen {
public:
    SpiderScreen()
    {
        m_folder = std::filesystem::temp_directory_path() / ("orvanta-bench-spider-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        engine::Files::instance().setWritablePath(m_folder.string());
        engine::Files::instance().setAssetRoots({ORVANTA_BENCH_ASSETS});
        engine::Director::instance().reset();
        hGameControl::destroyInstance();
        hGameControl::shareInstance()->m_nowPlayGameKind = eNowPlay_SpiderClassic;
        engine::Director::instance().runWithScene(SpiderGameScene::scene());
        engine::Director::instance().stepFrame(1.0f / 60.0f);
        scene()->m_level = 3;
    }
    ~SpiderScreen()
    {
        SpiderGameScene::destroyInstance();
        engine::Director::instance().reset();
        hGameControl::destroyInstance();
        hNetworkMessage::destroyInstance();
        std::filesystem::remove_all(m_folder);
    }
    SpiderScreen(const SpiderScreen&) = delete;
    SpiderScreen& operator=(const SpiderScreen&) = delete;

    static SpiderGameScene* scene() { return SpiderGameScene::sharedInstand(); }

private:
    std::filesystem::path m_folder;
};

// The busiest Spider frame: the 104 pictures of a new deal in flight, their starts staggered.
void BM_SpiderDealFrame(benchmark::State& state)
{
    SpiderScreen screen;
    engine::Director& director = engine::Director::instance();
    int framesInDeal = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (framesInDeal == 0) {
            SpiderScreen::scene()->resetGameInfo();
        }
        state.ResumeTiming();
        director.stepFrame(1.0f / 60.0f);
        // The last card of the deal starts after 1.06 s: restart before, so every frame moves cards.
        framesInDeal = (framesInDeal + 1) % 60;
    }
    state.counters["cards"] = 104;
}
BENCHMARK(BM_SpiderDealFrame)->Unit(benchmark::kMicrosecond);

// A four-suit table whose column 0 ends in a whole King-to-Ace run, every other card in the stock.
engine::RefPtr<PosInfo_Spider> runReadyTable()
{
    auto table = PosInfo_Spider::create();
    std::vector<bool> used(CardInfo_Spider::kCardCount, false);
    auto& column = *table->m_CFieldCell[0];
    column.m_pCards.push_back(CardInfo_Spider::createWithCardInfo(13 + 5, 1, 5, false));
    used[13 + 5] = true;
    for (int rank = 12; rank >= 0; --rank) {
        column.m_pCards.push_back(CardInfo_Spider::createWithCardInfo(rank, 0, rank, true));
        used[static_cast<std::size_t>(rank)] = true;
    }
    std::size_t row = 0;
    for (int id = 0; id < CardInfo_Spider::kCardCount; ++id) {
        if (used[static_cast<std::size_t>(id)]) {
            continue;
        }
        if (table->m_aDeckCell[row]->count() == SpiderDeal::kRowLength) {
            ++row;
        }
        if (row < table->m_aDeckCell.size()) {
            table->m_aDeckCell[row]->m_pCards.push_back(
                CardInfo_Spider::createWithCardInfo(id, CardInfo_Spider::suitForLevel(id, 3), id % 13, false));
        } else {
            table->m_CFieldCell[1]->m_pCards.push_back(
                CardInfo_Spider::createWithCardInfo(id, CardInfo_Spider::suitForLevel(id, 3), id % 13, true));
        }
    }
    return table;
}

// A run going home: thirteen cards leaving one by one, then the turn of the card above.
void BM_SpiderRunHomeFrame(benchmark::State& state)
{
    SpiderScreen screen;
    engine::Director& director = engine::Director::instance();
    SpiderGameScene* scene = SpiderScreen::scene();
    hGameControl::shareInstance()->m_pRetryClassic_Spider = runReadyTable();
    for (auto _ : state) {
        if (!scene->isAnyCardMoving()) {
            state.PauseTiming();
            scene->retryGameInfo();
            // Past the deal: the check at its end sends the run home.
            while (
                scene->isScheduled(SpiderGameScene::kStartPlayKey) || scene->m_pPosInfo->m_aHomeCell[0]->count() == 0) {
                director.stepFrame(1.0f / 60.0f);
            }
            state.ResumeTiming();
        }
        director.stepFrame(1.0f / 60.0f);
    }
    state.counters["cards"] = 13;
}
BENCHMARK(BM_SpiderRunHomeFrame)->Unit(benchmark::kMicrosecond);

// Of the tables met in random four-suit play, the one with the most hints.
engine::RefPtr<PosInfo_Spider> busyTable()
{
    engine::RefPtr<PosInfo_Spider> best;
    std::size_t bestHints = 0;
    std::mt19937 random(104);
    for (int game = 0; game < 20; ++game) {
        auto table = SpiderDeal::shuffle(
            SpiderDeal::classicDescription(3), [&random] { return static_cast<int>(random() & 0x7fffffffu); });
        SpiderMoves::UndoList undo;
        for (int step = 0; step < 200; ++step) {
            const auto hints = SpiderHintSearch::findHints(*table, 3);
            if (hints.size() > bestHints) {
                bestHints = hints.size();
                best = PosInfo_Spider::create();
                best->setPosInfo(table.get());
            }
            if (hints.empty()) {
                if (!SpiderMoves::dealStock(*table)) {
                    break;
                }
                continue;
            }
            const auto& hint = hints[random() % hints.size()];
            undo.push_back(SpiderMoves::moveRun(*table, hint.fromColumn, hint.fromPlace, hint.toColumn));
            if (const int column = SpiderRules::faceDownBottomColumn(*table); column >= 0) {
                SpiderMoves::turnUpBottom(*table, column, undo);
            }
        }
    }
    return best;
}

void BM_SpiderHintSearch(benchmark::State& state)
{
    const auto table = busyTable();
    std::size_t found = 0;
    for (auto _ : state) {
        const auto hints = SpiderHintSearch::findHints(*table, 3);
        found = hints.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["hints"] = static_cast<double>(found);
}
BENCHMARK(BM_SpiderHintSearch)->Unit(benchmark::kMicrosecond);

} // namespace
