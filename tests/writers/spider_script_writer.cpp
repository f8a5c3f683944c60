// Not a test: a tool that writes the Spider driver scripts, run by hand after a change to what the
// player does, then the scripts are copied into place and the driver test's answers recorded again:
//   build/release/tests/writers/orvanta_spider_script_writer DIR
// It plays through the scene fixtures, so it is built beside the suites but never run by ctest.
#include <cstdio>
#include <iostream>
#include <string>

#include "scene/spider_solver.h"
#include "scene/test_spider_fixture.h"

namespace {

// The folder the scripts go to, from the command line.
std::string g_folder;

// Plays a seeded one-suit win from the main menu and writes down what it did: the scenario the
// driver test replays (tests/driver/spider_scenario.script) and the README screenshots of Spider
// (tools/spider-shots.script).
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
                    "run going home and the result. Written by the Spider script writer (tests/writers), which plays "
                    "the line.\n"
                  : "# A seeded one-suit Spider game won from the main menu through taps and drags, with dumps on "
                    "the\n# way. Written by the Spider script writer (tests/writers), which plays the line; its "
                    "answers are kept beside it.\n");
        for (const Line& line : m_lines) {
            if ((shots && line.scenarioOnly) || (!shots && line.shotOnly)) {
                continue;
            }
            std::fprintf(out, "%s\n", line.text.c_str());
        }
        std::fclose(out);
    }
};

TEST_F(SpiderScriptWriter, WritesTheDriverScripts)
{
    const std::string folder = g_folder;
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
    write(folder + "/spider_scenario.script", false);
    write(folder + "/spider-shots.script", true);
    if (std::FILE* out = std::fopen((folder + "/dumps.txt").c_str(), "w")) {
        for (const auto& dump : m_dumps) {
            std::fprintf(out, "%s\n", dump.c_str());
        }
        std::fclose(out);
    }
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::cerr << "usage: orvanta_spider_script_writer DIR\n";
        return 2;
    }
    g_folder = argv[1];
    return RUN_ALL_TESTS();
}
