/*
 * Starts the game from cold and checks which screen appears and what is remembered. In language 1
 * a start without consent stops at the consent screen until both boxes are ticked; otherwise the
 * intro runs for two one-second ticks and hands over to the main menu. Launches, taps and waits
 * drive the scenes, and topLayer tells which screen is up. Restarts separate what was stored from
 * what was merely held in memory.
 */
#include <fstream>

#include "SceneFixture.h"
#include "menus/AgreeLayer.h"
#include "menus/IntroScene.h"
#include "menus/MainMenuScene.h"

namespace {

// Returns null when no scene runs, when the scene is empty or when its first child is of another
// type, so a null check also answers which screen is showing. The pointer is borrowed: ask again
// after any wait that may change the scene.
template <typename Layer> Layer* topLayer()
{
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (scene == nullptr || scene->getChildrenCount() == 0) {
        return nullptr;
    }
    return dynamic_cast<Layer*>(scene->getChildren().front().get());
}

} // namespace

using LaunchTest = SceneTest;

TEST_F(LaunchTest, FirstSceneDependsOnLanguageConsentAndTheConsentFile)
{
    struct Case {
        const char* name;
        int language;
        bool consentFile;
        bool consentStored;
        bool expectConsentScreen;
        bool expectConsentRecorded;
    };
    // Language 1 is the one that asks. There the file or a stored consent skips the question and
    // sets the flag, while under language 2 the same file leaves the flag unset.
    const Case cases[] = {
        {"english", 0, false, false, false, false},
        {"korean without file", 1, false, false, true, false},
        {"korean with file", 1, true, false, false, true},
        {"korean already agreed", 1, false, true, false, true},
        {"japanese with file", 2, true, false, false, false},
    };
    for (const Case& testCase : cases) {
        // The services are reset before the folder is wiped and made anew, so neither memory nor
        // saved files carry over from the previous case.
        resetServices();
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        if (testCase.consentFile) {
            std::ofstream(path("agreed_person.dat")) << "";
        }
        if (testCase.consentStored) {
            // Saving and then resetting means that the launch has to read the consent back from
            // storage.
            hGameControl::shareInstance()->etcGameData_Save(eSaveKind_Agree, 1);
            resetServices();
        }
        launch(testCase.language);
        EXPECT_EQ(topLayer<AgreeLayer>() != nullptr, testCase.expectConsentScreen) << testCase.name;
        EXPECT_EQ(topLayer<IntroScene>() != nullptr, !testCase.expectConsentScreen) << testCase.name;
        EXPECT_EQ(hGameControl::shareInstance()->m_bAgree, testCase.expectConsentRecorded) << testCase.name;
    }
}

TEST_F(LaunchTest, IntroTicksTwiceThenTheMainMenuTakesOver)
{
    launch();
    ASSERT_NE(topLayer<IntroScene>(), nullptr);
    wait(1.0f);
    EXPECT_EQ(topLayer<IntroScene>()->tickCount(), 1);
    EXPECT_NE(topLayer<IntroScene>(), nullptr);
    wait(1.0f);
    // The second tick asks for the change of scene; one more frame lets the menu take its place.
    frames(1);
    EXPECT_NE(topLayer<MainMenuScene>(), nullptr);
    EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_MainMenu);
    EXPECT_EQ(m_sounds->currentMusic(), "sound/01.ogg");
    EXPECT_TRUE(m_sounds->isMusicPlaying());
}

TEST_F(LaunchTest, BothConsentChecksRecordConsentAndOpenTheIntro)
{
    launch(1);
    ASSERT_NE(topLayer<AgreeLayer>(), nullptr);
    ASSERT_EQ(visibleCount("intro/notice_check_00.webp"), 2u);
    // The upper box is the terms and the lower one, at y 40, the privacy notice. Ticking the first
    // alone must not record consent.
    tap(240, 440);
    EXPECT_TRUE(topLayer<AgreeLayer>()->termsAgreed());
    EXPECT_FALSE(hGameControl::shareInstance()->m_bAgree);
    tap(240, 40);
    EXPECT_TRUE(topLayer<AgreeLayer>()->privacyAgreed());
    wait(0.2f);
    EXPECT_NE(topLayer<IntroScene>(), nullptr);
    // A restart proves that the consent was saved, not just set in memory.
    restart(1);
    EXPECT_TRUE(hGameControl::shareInstance()->m_bAgree);
    EXPECT_NE(topLayer<IntroScene>(), nullptr);
}

TEST_F(LaunchTest, TogglingOneCheckTwiceDoesNotAgree)
{
    launch(1);
    tap(240, 440);
    // The second tap clears the terms again, so the privacy tick alone leaves the screen up. The
    // wait is longer than the 0.2 seconds that suffice when both are ticked.
    tap(240, 440);
    tap(240, 40);
    wait(0.5f);
    EXPECT_NE(topLayer<AgreeLayer>(), nullptr);
    EXPECT_FALSE(hGameControl::shareInstance()->m_bAgree);
}

TEST_F(LaunchTest, BackOnTheConsentScreenEndsTheGame)
{
    launch(1);
    keyBack();
    wait(0.2f);
    EXPECT_TRUE(engine::Director::instance().hasEnded());
    EXPECT_FALSE(hGameControl::shareInstance()->m_bAgree);
}

TEST_F(LaunchTest, BackgroundStoresTheItemTimerAndPausesTheClock)
{
    launch();
    hGameControl::shareInstance()->m_itemDelayTime = 120;
    AppDelegate::instance().applicationDidEnterBackground();
    EXPECT_TRUE(engine::Director::instance().isPaused());
    // Three seconds would carry a running intro past both of its ticks and into the menu.
    wait(3.0f);
    // The intro's clock stood still.
    ASSERT_NE(topLayer<IntroScene>(), nullptr);
    EXPECT_EQ(topLayer<IntroScene>()->tickCount(), 0);
    AppDelegate::instance().applicationWillEnterForeground();
    restart();
    EXPECT_EQ(hGameControl::shareInstance()->m_itemDelayTime, 120);
}

TEST_F(LaunchTest, IntroTellsTheJavaSideItStartedAndTicks)
{
    launch();
    // Taking the calls empties the log, so each use returns just the codes sent since the one
    // before. This makes the exact comparisons below possible.
    auto codes = [this] {
        std::vector<int> sent;
        for (const engine::JavaCall& call : m_calls->takeCalls()) {
            if (call.method == "doJniMessage") {
                sent.push_back(std::get<int>(call.arguments[0]));
            }
        }
        return sent;
    };
    frames(1);
    EXPECT_EQ(codes(), std::vector<int>{122});
    wait(1.0f);
    EXPECT_EQ(codes(), (std::vector<int>{82, 81}));
    ASSERT_NE(topLayer<IntroScene>(), nullptr);
    wait(1.0f);
    frames(1);
    // The second tick, then the main menu's first codes.
    const std::vector<int> second = codes();
    ASSERT_GE(second.size(), 2u);
    EXPECT_EQ(second[0], 82);
    EXPECT_EQ(second[1], 81);
    EXPECT_NE(topLayer<MainMenuScene>(), nullptr);
}
