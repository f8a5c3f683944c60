// Klondike: one frame of the deal (52 pictures flying and turning) and the hint search.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <numeric>
#include <random>
#include <string>

#include "app/hGameControl.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Random.h"
#include "games/SolitaireGameScene.h"
#include "rules/SolitaireRules.h"

namespace {

// Measures Klondike's frame stepping during a deal and its hint search. KlondikeScreen sets up a
// running game scene around the shared singletons and takes it down again, so the frame benchmark
// needs one alive for its whole run. That benchmark restarts the deal with the timer paused and
// times one stepFrame per iteration. The hint benchmark needs no scene: busyTable picks a table
// beforehand and the loop searches only that one.
class KlondikeScreen {
public:
    KlondikeScreen()
    {
        // The process id keeps two runs at the same time out of each other's folder.
        m_folder = std::filesystem::temp_directory_path() / ("orvanta-bench-klondike-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        engine::Files::instance().setWritablePath(m_folder.string());
        engine::Files::instance().setAssetRoots({ORVANTA_BENCH_ASSETS});
        engine::Director::instance().reset();
        hGameControl::destroyInstance();
        hGameControl::shareInstance()->m_nowPlayGameKind = eNowPlay_SolitaireClassic;
        engine::Director::instance().runWithScene(SolitaireGameScene::scene());
        // One frame is stepped here so that the scene's first frame stays out of the measurements.
        engine::Director::instance().stepFrame(1.0f / 60.0f);
    }
    ~KlondikeScreen()
    {
        SolitaireGameScene::destroyInstance();
        engine::Director::instance().reset();
        hGameControl::destroyInstance();
        hNetworkMessage::destroyInstance();
        std::filesystem::remove_all(m_folder);
    }
    // A copy's destructor would remove the same folder and tear down the shared singletons a
    // second time.
    KlondikeScreen(const KlondikeScreen&) = delete;
    KlondikeScreen& operator=(const KlondikeScreen&) = delete;

private:
    std::filesystem::path m_folder;
};

// The busiest Klondike frame: every picture of a new deal in flight, the chains staggered.
void BM_KlondikeDealFrame(benchmark::State& state)
{
    KlondikeScreen screen;
    engine::Director& director = engine::Director::instance();
    SolitaireGameScene* scene = SolitaireGameScene::sharedInstand();
    int framesInDeal = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // True on iterations 0, 40, 80 and so on. Forty steps of 1/60 s cover about 0.67 s of each
        // deal.
        if (framesInDeal == 0) {
            scene->resetGameInfo();
        }
        state.ResumeTiming();
        director.stepFrame(1.0f / 60.0f);
        // Restart well before the deal settles, so every measured frame moves cards.
        framesInDeal = (framesInDeal + 1) % 40;
    }
    state.counters["cards"] = 52;
}
BENCHMARK(BM_KlondikeDealFrame)->Unit(benchmark::kMicrosecond);

// Of many random mid-game tables (every card face up), the one with the most hints: the search
// then walks long runs and finds somewhere to go for many of them.
engine::RefPtr<PosInfo_Solitaire> busyTable()
{
    // The generator is seeded once, before the loop, so attempts differ from each other while a
    // rerun meets the same tables.
    engine::RefPtr<PosInfo_Solitaire> best;
    std::size_t bestHints = 0;
    std::mt19937 random(52);
    for (int attempt = 0; attempt < 500; ++attempt) {
        auto table = PosInfo_Solitaire::create();
        std::vector<int> cards(52);
        std::iota(cards.begin(), cards.end(), 0);
        std::shuffle(cards.begin(), cards.end(), random);
        std::size_t next = 0;
        for (int column = 0; column < 7; ++column) {
            // One to five cards a column puts 7 to 35 on the table and leaves 17 to 45 for
            // m_aEnDeck, so next cannot run past the 52 cards.
            const int count = 1 + static_cast<int>(random() % 5);
            for (int row = 0; row < count; ++row, ++next) {
                table->m_CFieldCell[column][row]->initWithCardInfo(cards[next] / 13, cards[next] % 13);
            }
        }
        for (; next < cards.size(); ++next) {
            table->m_aEnDeck.push_back(CardInfo_Solitaire::createWithCardInfo(cards[next] / 13, cards[next] % 13));
        }
        const std::size_t hints = SolitaireRules::findHints(*table, [](int, int) { return true; }).size();
        // The first table is taken even with no hints, so the result is never null. On a tie the
        // earlier table stays.
        if (!best || hints > bestHints) {
            best = table;
            bestHints = hints;
        }
    }
    return best;
}

void BM_KlondikeHintSearch(benchmark::State& state)
{
    // Chosen before the loop, which keeps the 500 trial searches out of the timing.
    const auto table = busyTable();
    const auto faceUp = [](int, int) { return true; };
    std::size_t found = 0;
    for (auto _ : state) {
        const auto hints = SolitaireRules::findHints(*table, faceUp);
        found = hints.size();
        benchmark::DoNotOptimize(hints.data());
    }
    state.counters["hints"] = static_cast<double>(found);
}
BENCHMARK(BM_KlondikeHintSearch)->Unit(benchmark::kMicrosecond);

} // namespace
