#pragma once
// Any game scene on the headless clock: opened in a play state, settled until the table is at
// rest, and checked that every picture stands where the table says. A game's fixture derives
// from CardTableTest<ItsScene> and writes `picturesDisagree` for its table.
#include <string>

#include "SceneFixture.h"
#include "app/PlayState.h"
#include "games/CardTableScene.h"
#include "games/GameSceneActions.h"

template <class Scene> class CardTableTest : public SceneTest {
protected:
    void TearDown() override
    {
        Scene::destroyInstance();
        SceneTest::TearDown();
    }

    // A new process in the same folder: the shared scene goes with the old one.
    void restartProcess()
    {
        Scene::destroyInstance();
        restart();
    }

    // Launches (unless running) and opens the game's screen in the given play state; a stage
    // state keeps the stage index the test chose, any other state plays no stage.
    void openGame(_nowPlayGameKind state, bool alreadyLaunched = false)
    {
        if (!alreadyLaunched) {
            launch();
        }
        hGameControl* control = hGameControl::shareInstance();
        control->m_nowPlayGameKind = state;
        control->m_stageIndex = isStagePlayState(state) ? control->m_stageIndex : -1;
        engine::Director::instance().replaceScene(Scene::scene());
        frames(1);
    }

    // The game scene registered as running, or null.
    static Scene* game() { return dynamic_cast<Scene*>(runningGameScene()); }

    // Steps frames until the scene is at rest: no picture moves and no step of the game waits.
    static void settle(int limit = 1200)
    {
        for (int frame = 0; frame < limit; ++frame) {
            const Scene* scene = game();
            if (scene == nullptr || scene->isAtRest()) {
                return;
            }
            frames(1);
        }
    }

    // Empty when the table and its pictures agree; otherwise what differs. Each game writes it.
    virtual std::string picturesDisagree() const = 0;
    // Settles, then expects the pictures to agree with the table.
    void expectPicturesAgree(const std::string& when = "")
    {
        settle();
        EXPECT_EQ(picturesDisagree(), "") << when;
    }

    static bool hasChild(int tag) { return game() != nullptr && game()->getChildByTag(tag) != nullptr; }
    static int warningsShown()
    {
        int count = 0;
        if (game() != nullptr) {
            for (const auto& child : game()->getChildren()) {
                count += std::string(child->typeName()) == "WarningLayer" ? 1 : 0;
            }
        }
        return count;
    }
};
