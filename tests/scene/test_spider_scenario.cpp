#include <cstdio>
#include <cstdlib>

#include "spider_solver.h"
#include "test_spider_fixture.h"

namespace {

class SpiderScenarioTest : public SpiderSceneTest {
protected:
    // Plays the line through the screen: a tap when the tap target is the line's target, a drag
    // otherwise; the stock by a tap on its top pile.
    void playLine(const std::vector<spidertest::SolverMove>& line)
    {
        auto expected = PosInfo_Spider::create();
        expected->setPosInfo(&table());
        SpiderMoves::UndoList expectedUndo;
        int step = 0;
        for (const auto& move : line) {
            SCOPED_TRACE("move " + std::to_string(step++));
            ASSERT_NE(game(), nullptr);
            const int movesBefore = game()->m_nMove;
            if (move.fromColumn < 0) {
                ASSERT_TRUE(tapStock());
            } else if (SpiderRules::tapTarget(table(), move.fromColumn, move.fromPlace) == move.toColumn) {
                tapCard(move.fromColumn, move.fromPlace);
            } else {
                dragRun(move.fromColumn, move.fromPlace, move.toColumn);
            }
            settle();
            ASSERT_EQ(game()->m_nMove, movesBefore + 1) << "the move was refused";
            expectedUndo.push_back(move.fromColumn < 0
                    ? SpiderMoves::dealStock(*expected)
                    : SpiderMoves::moveRun(*expected, move.fromColumn, move.fromPlace, move.toColumn));
            spidertest::settleTable(*expected, expectedUndo);
            ASSERT_EQ(spidertest::shapeOf(table()), spidertest::shapeOf(*expected)) << "the move went elsewhere";
            if (game()->m_gameOrder == eSpiderOrder_Result) {
                return;
            }
            ASSERT_EQ(tableMismatch(), "");
        }
    }
};

// A seeded deal at `level`, solved and played through the screen to its result.
TEST_F(SpiderScenarioTest, SeededOneSuitAndTwoSuitClassicGamesAreWonThroughTapsAndDrags)
{
    launch();
    hGameControl* control = hGameControl::shareInstance();
    for (const int level : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        openSpider(eNowPlay_SpiderClassic, 0, true);
        ASSERT_TRUE(game()->isSuitLevelChoiceShown());
        engine::seedSharedRandom(5);
        chooseLevel(level);
        ASSERT_EQ(game()->m_gameOrder, eSpiderOrder_Playing);
        ASSERT_EQ(game()->m_level, level);
        ASSERT_EQ(tableMismatch(), "");
        const auto dealt = spidertest::shapeOf(table());

        spidertest::SpiderSolver solver(400000);
        const auto line = solver.solve(table());
        ASSERT_TRUE(line) << "the seeded deal has a winning line";
        playLine(*line);
        ASSERT_EQ(game()->m_gameOrder, eSpiderOrder_Result);
        EXPECT_NE(game()->getChildByTag(GameUI::kTagResultPopup), nullptr);
        for (const auto& home : table().m_aHomeCell) {
            EXPECT_EQ(home->count(), 13);
        }
        const int moves = game()->m_nMove;
        EXPECT_EQ(moves, static_cast<int>(line->size()));
        wait(12);
        const auto index = static_cast<std::size_t>(level - 1);
        EXPECT_EQ(control->m_spiderBestMove[index], moves) << "the record is kept at the level played";
        EXPECT_LT(control->m_spiderBestTime[index], 999);
        EXPECT_EQ(control->m_spiderBestScore[index], 0) << "no undo used";
        EXPECT_EQ(control->m_spiderBestMove[2], 999) << "four suits untouched";
        EXPECT_FALSE(control->isPosInfo_Spider(eSaveKind_NowClassicMode_Spider)) << "a won game is not offered again";

        // The result's retry deals the won game again, from its start.
        if (level == 2) {
            while (tapImage("global/global_btn_close.webp")) {
                frames(2);
            }
            ASSERT_TRUE(tapImage("result/result_btn_retry.webp"));
            frames(1);
            settle();
            ASSERT_EQ(game()->m_gameOrder, eSpiderOrder_Playing);
            EXPECT_EQ(spidertest::shapeOf(table()), dealt);
            EXPECT_EQ(game()->m_level, 2);
            EXPECT_EQ(game()->m_nMove, 0);
            EXPECT_TRUE(game()->m_pUndoList.empty());
        }
    }
}

} // namespace

namespace {

// Writes the driver scripts of a seeded one-suit win from the main menu: the scenario the driver
// test replays (tests/driver/spider_scenario.script) and the README screenshots of Spider
// (tools/spider-shots.script). Run by hand after a change to what the player does:
//   SPIDER_SCRIPTS=DIR orvanta_scene_tests --gtest_also_run_disabled_tests --gtest_filter='*WritesTheDriverScripts'
class SpiderScriptWriter : public SpiderSceneTest {
protected:
    struct Line {
        std::string text;
        // Only in the screenshot script.
        bool shotOnly = false;
        // Only in the scenario script.
        bool scenarioOnly = false;
    };
    std::vector<Line> m_lines;

    void say(const std::string& text, bool shotOnly = false, bool scenarioOnly = false)
    {
        m_lines.push_back({text, shotOnly, scenarioOnly});
        if (text == "dump game" && game() != nullptr) {
            m_dumps.push_back(game()->dumpGame().dump());
        }
    }
    std::vector<std::string> m_dumps;
    static std::string number(float value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", value);
        return text;
    }
    void recordFrames(int count)
    {
        frames(count);
        say("frames " + std::to_string(count));
    }
    void recordTap(engine::Vec2 at)
    {
        tap(at.x, at.y);
        say("tap " + number(at.x) + " " + number(at.y));
    }
    void recordDrag(engine::Vec2 from, engine::Vec2 to)
    {
        drag(from, to, 12);
        say("drag " + number(from.x) + " " + number(from.y) + " " + number(to.x) + " " + number(to.y) + " 12");
    }
    // Frames until at rest, plus a few, so a replay on another clock start is at rest too.
    void recordSettle()
    {
        int count = 0;
        while (!game()->isAtRest() && count < 1200) {
            frames(1);
            ++count;
        }
        recordFrames(5);
        m_lines.back().text = "frames " + std::to_string(count + 5);
    }
    void write(const std::string& file, bool shots) const
    {
        std::FILE* out = std::fopen(file.c_str(), "w");
        ASSERT_NE(out, nullptr);
        std::fprintf(out, "%s",
            shots ? "# Spider screens for the README: the level choice, a deal at each level, a folded column,\n# a "
                    "run going home and the result. Written by the scene test that plays the line.\n"
                  : "# A seeded one-suit Spider game won from the main menu through taps and drags, with dumps on "
                    "the\n# way. Written by the scene test that plays the line; its answers are kept beside it.\n");
        for (const Line& line : m_lines) {
            if ((shots && line.scenarioOnly) || (!shots && line.shotOnly)) {
                continue;
            }
            std::fprintf(out, "%s\n", line.text.c_str());
        }
        std::fclose(out);
    }
};

TEST_F(SpiderScriptWriter, DISABLED_WritesTheDriverScripts)
{
    const char* folder = std::getenv("SPIDER_SCRIPTS");
    ASSERT_NE(folder, nullptr);
    launch();
    recordFrames(150);
    const auto centre = [](const char* image) {
        const auto nodes = engine::findVisibleNodesWithImage(engine::Director::instance().getRunningScene(), image);
        if (nodes.empty()) {
            ADD_FAILURE() << "no " << image;
            return engine::Vec2();
        }
        const engine::Rect box = nodes.front()->getWorldBoundingBox();
        return engine::Vec2(box.midX(), box.midY());
    };
    recordTap(centre("menu/mainmenu_btn_spider.webp"));
    recordFrames(60);

    // A deal at each level, left through the pause popup's menu.
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    const auto levelButton = [&screen](int level) {
        return engine::Vec2(
            screen.width / 2, 0.4f * screen.height - 0.15f * screen.height * static_cast<float>(level - 2));
    };
    for (const int level : {3, 2}) {
        recordTap(centre("menu/submenu_btn_classic.webp"));
        recordFrames(60);
        if (level == 2) {
            // The four-suit game was saved as it was left: yes, a new game.
            recordTap(centre("global/global_btn_smallyes.webp"));
            recordFrames(30);
        }
        if (level == 3) {
            say("screenshot @DOCS@/spider-level-choice.png", true);
        }
        recordTap(levelButton(level));
        recordSettle();
        say(level == 3 ? "screenshot @DOCS@/spider-four-suits.png" : "screenshot @DOCS@/spider-two-suits.png", true);
        say("dump game", false, true);
        recordTap(centre("game/game_btn_pause.webp"));
        recordFrames(30);
        recordTap(centre("game/gamepause_btn_menu.webp"));
        recordFrames(20);
        recordTap(centre("global/global_btn_smallyes.webp"));
        recordFrames(90);
        // The game left through the menu is saved; a new one is asked for.
    }
    recordTap(centre("menu/submenu_btn_classic.webp"));
    recordFrames(60);
    recordTap(centre("global/global_btn_smallyes.webp"));
    recordFrames(30);
    say("seed 5");
    engine::seedSharedRandom(5);
    recordTap(levelButton(1));
    recordSettle();
    say("screenshot @DOCS@/spider-one-suit.png", true);
    say("dump game", false, true);

    spidertest::SpiderSolver solver(400000);
    const auto line = solver.solve(table());
    ASSERT_TRUE(line);
    bool folded = false;
    bool runShot = false;
    int step = 0;
    for (const auto& move : *line) {
        if (move.fromColumn < 0) {
            const int row = SpiderRules::nextStockRow(table());
            recordTap(game()->imgOf(table().m_aDeckCell[static_cast<std::size_t>(row)]->lastCardInfo())->m_restPoint);
        } else if (SpiderRules::tapTarget(table(), move.fromColumn, move.fromPlace) == move.toColumn) {
            recordTap(grabPoint(move.fromColumn, move.fromPlace));
        } else {
            const engine::Vec2 grab = grabPoint(move.fromColumn, move.fromPlace);
            recordDrag(grab, landingPoint(move.toColumn) + (grab - restPoint(move.fromColumn, move.fromPlace)));
        }
        // The first run home is caught in flight.
        int count = 0;
        while (!game()->isAtRest() && count < 1200) {
            frames(1);
            ++count;
            if (!runShot && table().m_aHomeCell[0]->count() == 13 && game()->isAnyCardMoving()) {
                recordFrames(0);
                m_lines.back().text = "frames " + std::to_string(count + 8);
                frames(8);
                say("screenshot @DOCS@/spider-run-home.png", true);
                count = 0;
                runShot = true;
            }
        }
        say("frames " + std::to_string(count + 5));
        frames(5);
        ++step;
        ASSERT_EQ(game()->m_nMove, step);
        if (game()->m_gameOrder == eSpiderOrder_Result) {
            break;
        }
        // Once, a long column with a grey part is folded for its picture and opened again.
        if (!folded && step > 5) {
            for (int c = 0; c < 10 && !folded; ++c) {
                const auto& looks = game()->m_looks[static_cast<std::size_t>(c)];
                int grey = 0;
                for (const auto& look : looks) {
                    grey += look.white ? 0 : 1;
                }
                if (column(c).count() >= 8 && grey >= 2) {
                    int place = 0;
                    while (looks[static_cast<std::size_t>(place)].white) {
                        ++place;
                    }
                    const engine::Vec2 at = grabPoint(c, place);
                    recordTap(at);
                    recordFrames(5);
                    say("screenshot @DOCS@/spider-folded.png", true);
                    say("dump game", false, true);
                    recordTap(grabPoint(c, place));
                    recordFrames(5);
                    folded = true;
                }
            }
        }
    }
    ASSERT_EQ(game()->m_gameOrder, eSpiderOrder_Result);
    recordFrames(240);
    // The first win asks for a review over the result; it is closed for the picture.
    if (!engine::findVisibleNodesWithImage(
            engine::Director::instance().getRunningScene(), "global/global_btn_close.webp")
             .empty()) {
        recordTap(centre("global/global_btn_close.webp"));
        recordFrames(30);
    }
    say("screenshot @DOCS@/spider-result.png", true);
    say("dump game", false, true);
    write(std::string(folder) + "/spider_scenario.script", false);
    write(std::string(folder) + "/spider-shots.script", true);
    if (std::FILE* out = std::fopen((std::string(folder) + "/dumps.txt").c_str(), "w")) {
        for (const auto& dump : m_dumps) {
            std::fprintf(out, "%s\n", dump.c_str());
        }
        std::fclose(out);
    }
}

} // namespace
