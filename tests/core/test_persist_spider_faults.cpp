/*
 * Replays one Spider save with a planned failure or stop at each write, fsync and rename, then
 * restarts the game and checks what was left on disk. A first run with a fault too far off to
 * happen counts the steps, and the loop then aims at each of them in turn. The save writes the
 * undo file before the table, so a broken save may leave a stack that is newer than its table.
 * What must hold in every round is that a sound table, older or newest, loads with enough of its
 * stack to get back to the deal.
 */
#include <filesystem>
#include <map>

#include "engine/Files.h"
#include "persist/SpiderUndoFit.h"
#include "test_game_control_fixture.h"
#include "test_spider_game.h"

namespace {

class SpiderSaveFaultTest : public GameControlTest {
protected:
    // The plan is set on engine::Files itself and outlives the fixture object, so it is cleared
    // before the base teardown and cannot hit file work done there or in the next test.
    void TearDown() override
    {
        engine::Files::clearFaultPlan();
        GameControlTest::TearDown();
    }

    // With an empty stack there is nothing to undo, so the fit check comes down to comparing the
    // first table with the second.
    static bool sameTable(const PosInfo_Spider& one, const PosInfo_Spider& other)
    {
        return persist::spiderUndoFits(one, {}, &other, 0);
    }

    // The deal is kept for retry, a save after three steps, then the whole recorded game is saved
    // with the fault planned.
    void saveWith(const std::optional<engine::FileFaultPlan>& plan)
    {
        restart();
        // The older save below has to succeed, so a plan left from the previous round must go
        // first.
        engine::Files::clearFaultPlan();
        std::filesystem::remove_all(engine::Files::instance().writablePath());
        std::filesystem::create_directories(engine::Files::instance().writablePath());
        spidergame::Game game;
        control().savePosInfo_Spider(eSaveKind_RetryClassicMode_Spider, game.deal.get());
        game.moveRun(1, 1, 0);
        game.completeRun(0);
        game.dealStock();
        control().saveGameInProgress_Spider(game.table.get(), &game.undo, 30, 3, 497, 1);
        m_olderSteps = game.undo.size();
        m_deal = game.deal;
        m_older = PosInfo_Spider::create();
        // The game goes on changing game.table, so the position is set into a table of its own;
        // holding game.table itself would make m_older and m_newest the same object.
        m_older->setPosInfo(game.table.get());
        game.lineUp(3);
        game.moveRun(4, 5, 6);
        game.dealStock();
        m_newest = PosInfo_Spider::create();
        m_newest->setPosInfo(game.table.get());
        // The plan is set only once the older save is on disk, so step numbers count from the
        // second save alone.
        if (plan) {
            engine::Files::setFaultPlan(*plan);
        }
        control().saveGameInProgress_Spider(game.table.get(), &game.undo, 40, 6, 494, 1);
    }

    std::size_t filesNamed(const std::string& part) const
    {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(engine::Files::instance().writablePath())) {
            count += entry.path().filename().string().find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::string listing() const
    {
        std::string names;
        for (const auto& entry : std::filesystem::directory_iterator(engine::Files::instance().writablePath())) {
            names += entry.path().filename().string() + " ";
        }
        return names;
    }

    engine::RefPtr<PosInfo_Spider> m_older;
    engine::RefPtr<PosInfo_Spider> m_newest;
    engine::RefPtr<PosInfo_Spider> m_deal;
    std::size_t m_olderSteps = 0;
};

TEST_F(SpiderSaveFaultTest, EveryFailedOrStoppedStepOfASaveLeavesAGameThatUndoesBackToItsDeal)
{
    // A save makes two writes, so write number 1000 is never reached: nothing fails and the plan
    // only counts the steps.
    saveWith(engine::FileFaultPlan{engine::FileStep::Write, 1000, engine::FileFault::Fail});
    std::map<engine::FileStep, int> seen;
    for (const auto step : {engine::FileStep::Write, engine::FileStep::Fsync, engine::FileStep::Rename}) {
        seen[step] = engine::Files::faultStepsSeen(step);
        // This fixes what nth means below: 1 is the undo file and 2 is the table.
        ASSERT_EQ(seen[step], 2) << "the undo file, then the table";
    }
    for (const auto& [step, count] : seen) {
        for (int nth = 1; nth <= count; ++nth) {
            for (const auto fault : {engine::FileFault::Fail, engine::FileFault::Stop}) {
                SCOPED_TRACE(std::to_string(static_cast<int>(step)) + " " + std::to_string(nth) + " "
                    + (fault == engine::FileFault::Fail ? "fail" : "stop"));
                saveWith(engine::FileFaultPlan{step, nth, fault});
                // Loading and the clean-up of temporary files at the restart must run without
                // faults, or the round would test two failures at once.
                engine::Files::clearFaultPlan();
                restart();
                ASSERT_TRUE(control().isPosInfo_Spider(eSaveKind_NowClassicMode_Spider));
                EXPECT_EQ(filesNamed(".tmp"), 0u) << "a killed save's temporary file goes at start: " << listing();
                const PosInfo_Spider& saved = *control().m_pNowClassic_Spider;
                ASSERT_TRUE(persist::isSpiderTableSound(saved, control().m_savedLevel_Spider));
                EXPECT_TRUE(sameTable(saved, *m_older) || sameTable(saved, *m_newest));
                const auto undo = control().loadUndoInfo_Spider();
                ASSERT_TRUE(undo.has_value());
                // A fault on the table, the second file, leaves the newer stack beside the older
                // table: its steps up to that table are kept, the rest dropped.
                const bool older = sameTable(saved, *m_older);
                // The older save has three steps and the newest six. A fault on the undo file (nth
                // 1) leaves the old stack of 3; a fault on the table (nth 2) comes after the undo
                // file was replaced, so 6 are read even beside the older table.
                EXPECT_EQ(undo->size(), nth == 1 && older ? m_olderSteps : m_olderSteps + 3);
                const std::size_t keep = control().savedUndoEntriesToKeep_Spider(*undo);
                // Beside the older table 3 entries are kept, whether 3 or 6 were read; beside the
                // newest table the whole stack is.
                EXPECT_EQ(keep, older ? m_olderSteps : undo->size());
                const persist::UndoStack kept(undo->begin(), undo->begin() + static_cast<std::ptrdiff_t>(keep));
                EXPECT_TRUE(persist::spiderUndoFits(saved, kept, m_deal.get(), control().m_savedLevel_Spider));
                EXPECT_EQ(filesNamed(".bad"), 0u) << "nothing good is moved aside";
            }
        }
    }
}

} // namespace
