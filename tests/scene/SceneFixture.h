#pragma once
// Boots the real game on the headless clock in a fresh writable folder, with recording audio and
// a recording Java side, and offers the driver's kind of input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/RunningGame.h"
#include "app/hGameControl.h"
#include "app/hSound.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/FrameGate.h"
#include "engine/JavaBridge.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/TreeDump.h"

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path()
            / ("orvanta-scene-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        resetServices();
        engine::Files::instance().setWritablePath(m_folder.string());
        engine::Files::instance().setAssetRoots({ORVANTA_TEST_ASSETS});
        m_calls = std::make_shared<engine::RecordingJavaBridge>();
        m_sounds = std::make_shared<engine::RecordingAudioEngine>();
        engine::setJavaBridge(m_calls);
        engine::setAudioEngine(m_sounds);
        engine::seedSharedRandom(1);
        pictureAudit() = engine::FrameGate();
        pictureAudit().setAuditing(true);
    }

    void TearDown() override
    {
        EXPECT_EQ(pictureAudit().unnotedChanges(), 0)
            << "a frame changed the picture without a note of it: a window would have kept the old one";
        resetServices();
        std::filesystem::remove_all(m_folder);
    }

    static void resetServices()
    {
        engine::Director::instance().reset();
        setRunningGame(nullptr);
        hNetworkMessage::destroyInstance();
        hSound::destroyInstance();
        hGameControl::destroyInstance();
    }

    // Launches as the platform does: language first, then the application object.
    void launch(int language = 0)
    {
        hNetworkMessage::SharedInstance()->setLanguageCode(language);
        AppDelegate::instance().applicationDidFinishLaunching();
    }

    // Launches, then a new process in the same folder (saves survive, memory does not).
    void restart(int language = 0)
    {
        resetServices();
        launch(language);
    }

    static void frames(int count)
    {
        for (int frame = 0; frame < count; ++frame) {
            engine::Director::instance().stepFrame(1.0f / 60.0f);
            pictureAudit().check(engine::Director::instance());
        }
    }

    // Compares every frame the tests step in full: the window skips the comparison when no
    // setter noted a change, so a change without a note would leave a stale screen.
    static engine::FrameGate& pictureAudit()
    {
        static engine::FrameGate audit;
        return audit;
    }
    static void wait(float seconds) { frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    static void tap(float x, float y)
    {
        engine::Director& director = engine::Director::instance();
        director.injectTouch(engine::TouchPhase::Began, 0, {x, y});
        frames(1);
        director.injectTouch(engine::TouchPhase::Ended, 0, {x, y});
    }

    static void drag(engine::Vec2 from, engine::Vec2 to, int steps = 10)
    {
        engine::Director& director = engine::Director::instance();
        director.injectTouch(engine::TouchPhase::Began, 0, from);
        frames(1);
        for (int step = 1; step <= steps; ++step) {
            director.injectTouch(engine::TouchPhase::Moved, 0, from + (to - from) * (static_cast<float>(step) / steps));
            frames(1);
        }
        director.injectTouch(engine::TouchPhase::Ended, 0, to);
    }

    // Taps the centre of the index-th visible node (front-most first) showing the picture.
    static bool tapImage(const std::string& image, std::size_t index = 0)
    {
        const auto nodes = engine::findVisibleNodesWithImage(engine::Director::instance().getRunningScene(), image);
        if (index >= nodes.size()) {
            return false;
        }
        const engine::Rect box = nodes[index]->getWorldBoundingBox();
        tap(box.midX(), box.midY());
        return true;
    }

    static std::size_t visibleCount(const std::string& image)
    {
        return engine::findVisibleNodesWithImage(engine::Director::instance().getRunningScene(), image).size();
    }

    static void keyBack() { engine::Director::instance().injectKeyRelease(engine::kKeyCodeBack); }

    std::string path(const std::string& name) const { return (m_folder / name).string(); }

    std::filesystem::path m_folder;
    std::shared_ptr<engine::RecordingJavaBridge> m_calls;
    std::shared_ptr<engine::RecordingAudioEngine> m_sounds;
};
