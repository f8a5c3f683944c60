/*
 * Gives the menu tests a repeatable start: a fixed local date, no CrossManager left from an
 * earlier test, and a short way through the intro to the main menu. Tests then tap and wait, and
 * read the bridge log through takeCodes, which returns message codes and files analytics events in
 * m_events on the way. Reading empties the log, so the order of the calls to takeCodes matters.
 */
#pragma once
// The menus' scene tests: a launched game, the screen on top, the bridge codes sent and a fixed
// local date.
#include <algorithm>
#include <variant>

#include "SceneFixture.h"
#include "menus/DailyBonus.h"
#include "promo/CrossManager.h"

// The screen's layer: the running scene's first child.
template <typename Layer> Layer* topMenusLayer()
{
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (scene == nullptr || scene->getChildrenCount() == 0) {
        return nullptr;
    }
    return dynamic_cast<Layer*>(scene->getChildren().front().get());
}

class MenusTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        CrossManager::destroyInstance();
        setDate({2026, 3, 14});
    }
    void TearDown() override
    {
        // The date source captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        setLocalDateSource({});
        CrossManager::destroyInstance();
        SceneTest::TearDown();
    }

    void setDate(LocalDate date)
    {
        m_date = date;
        // The source reads m_date whenever it is asked, not once at installation.
        setLocalDateSource([this] { return m_date; });
    }

    // Through the intro to the main menu.
    void launchToMainMenu(int language = 0)
    {
        launch(language);
        // The intro needs two ticks of a second each; the extra 0.05 keeps rounding from missing
        // the second, and the frame after it completes the change of scene.
        wait(2.05f);
        frames(1);
    }
    void restartToMainMenu(int language = 0)
    {
        resetServices();
        launchToMainMenu(language);
    }

    template <typename Layer> static Layer* topLayer() { return topMenusLayer<Layer>(); }

    // The codes of "doJniMessage" since the last take, with their argument.
    std::vector<std::pair<int, int>> takeCodes()
    {
        // Messages with fewer than two arguments are skipped. Events are appended to m_events and
        // stay there, so they build up over a test.
        std::vector<std::pair<int, int>> codes;
        for (const engine::JavaCall& call : m_calls->takeCalls()) {
            if (call.method == "doJniMessage" && call.arguments.size() >= 2) {
                codes.emplace_back(std::get<int>(call.arguments[0]), std::get<int>(call.arguments[1]));
            }
            if (call.method == "doAnalytics_Event" && call.arguments.size() == 3) {
                m_events.push_back(std::get<std::string>(call.arguments[0]) + "/"
                    + std::get<std::string>(call.arguments[1]) + "/" + std::get<std::string>(call.arguments[2]));
            }
        }
        return codes;
    }
    // Without an argument this looks for the code paired with 0, so a code sent with another value
    // does not match. Use sentCode when the value is of no interest.
    static bool sent(const std::vector<std::pair<int, int>>& codes, int code, int argument = 0)
    {
        return std::find(codes.begin(), codes.end(), std::make_pair(code, argument)) != codes.end();
    }
    static bool sentCode(const std::vector<std::pair<int, int>>& codes, int code)
    {
        return std::any_of(codes.begin(), codes.end(), [code](const auto& entry) { return entry.first == code; });
    }

    std::vector<std::string> m_events;
    LocalDate m_date;
};
