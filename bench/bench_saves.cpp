// A Klondike game in progress with 500 undo entries: written (undo file and table) and read back.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <random>

#include "app/hGameControl.h"
#include "engine/Files.h"
#include "model/CardMoveInfo_Solitaire.h"

namespace {

// Times writing a Klondike save and reading it back through hGameControl. KlondikeSave builds the
// data in memory, SaveFolder directs the file layer to a temporary folder and starts a fresh
// hGameControl, and writeGame stores the undo stack and the table. The write benchmark repeats
// writeGame; the read benchmark calls it once before timing, then loads both parts in each
// iteration. SaveFolder has to come first in a benchmark, because it replaces the shared
// hGameControl that the benchmark then takes a reference to.
constexpr int kUndoEntries = 500;

struct KlondikeSave {
    engine::RefPtr<PosInfo_Solitaire> table = PosInfo_Solitaire::create();
    hGameControl::UndoStack undo;

    KlondikeSave()
    {
        std::vector<int> cards(52);
        std::iota(cards.begin(), cards.end(), 0);
        // The fixed seed gives the same shuffle on each run. A value splits into value / 13 and
        // value % 13, so 30 becomes 2 and 4.
        std::mt19937 random(500);
        std::shuffle(cards.begin(), cards.end(), random);
        std::size_t next = 0;
        for (int column = 0; column < 7; ++column) {
            for (int row = 0; row <= column; ++row, ++next) {
                table->m_CFieldCell[column][row]->initWithCardInfo(cards[next] / 13, cards[next] % 13);
            }
        }
        for (; next < cards.size(); ++next) {
            table->m_aDisDeck.push_back(CardInfo_Solitaire::createWithCardInfo(cards[next] / 13, cards[next] % 13));
        }
        // Steps of one to three cards, as moves, turned-over cards and runs make them.
        for (int entry = 0; entry < kUndoEntries; ++entry) {
            StackGameData::RecordList a;
            StackGameData::RecordList b;
            // Entry 4 gets 4 % 3 + 1 = 2 records a side: a takes 4 with 0 and 1, b takes (4 + 3) %
            // 7 = 0 with 5 and 6.
            for (int index = 0; index <= entry % 3; ++index) {
                const int card = cards[static_cast<std::size_t>(entry + index) % 52];
                const auto info = CardInfo_Solitaire::createWithCardInfo(card / 13, card % 13);
                a.push_back(CardMoveInfo_Solitaire::createWithCardMoveInfo(
                    info.get(), entry % 7, index, true, eCellType_FieldCell));
                b.push_back(CardMoveInfo_Solitaire::createWithCardMoveInfo(
                    info.get(), (entry + 3) % 7, index + 5, true, eCellType_FieldCell));
            }
            undo.push_back(StackGameData::createWithUndoData(&a, &b));
        }
    }
};

class SaveFolder {
public:
    SaveFolder()
    {
        char pattern[] = "/tmp/orvanta-bench-XXXXXX";
        m_folder = ::mkdtemp(pattern);
        engine::Files::instance().setWritablePath(m_folder);
        // Replaced only after the writable path is set, so that the new instance starts with this
        // folder.
        hGameControl::destroyInstance();
        hGameControl::shareInstance();
    }
    ~SaveFolder()
    {
        hGameControl::destroyInstance();
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

private:
    std::string m_folder;
};

void writeGame(hGameControl& control, const KlondikeSave& save)
{
    control.saveUndoInfo_Solitaire(&save.undo);
    control.savePosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire, save.table.get(), 600, 500, 20,
        [](const CardInfo_Solitaire&) { return true; });
}

void BM_KlondikeSaveWrite(benchmark::State& state)
{
    SaveFolder folder;
    const KlondikeSave save;
    hGameControl& control = *hGameControl::shareInstance();
    for (auto _ : state) {
        writeGame(control, save);
    }
}

void BM_KlondikeSaveRead(benchmark::State& state)
{
    SaveFolder folder;
    const KlondikeSave save;
    hGameControl& control = *hGameControl::shareInstance();
    writeGame(control, save);
    for (auto _ : state) {
        auto undo = control.loadUndoInfo_Solitaire();
        control.loadPosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire);
        // A stack cut short would pass for a fast read. SkipWithError does not leave a range-for
        // loop by itself, hence the break.
        if (!undo || undo->size() != kUndoEntries) {
            state.SkipWithError("the undo stack did not read back whole");
            break;
        }
        benchmark::DoNotOptimize(undo);
    }
}

// Measured by wall clock, since CPU time would leave out waits for the disk.
BENCHMARK(BM_KlondikeSaveWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KlondikeSaveRead)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
