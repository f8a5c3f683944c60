// The desktop window's loop on SDL's headless video driver: launch, frames, input, lifecycle, quit.
#include <SDL.h>
#include <SDL_image.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Action.h"
#include "engine/EventDispatcher.h"
#include "engine/Plist.h"
#include "engine/sdl/DesktopWindow.h"
#include "engine/sdl/SdlHandles.h"

namespace {

// The event starts zeroed, so fields not set here, such as the window id, are 0. x and y are
// window pixels counted from the top-left corner, and the button is the left one whichever type is
// passed.
SDL_Event mouseButton(Uint32 type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// SDL sends all window changes under one event type; the id stored inside tells minimised from
// restored.
SDL_Event windowEvent(SDL_WindowEventID id)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    return event;
}

// Runs the real window loop without a display. A test sets m_options, then either calls run(),
// which installs the recording scene and feeds it events, or passes its own hooks to
// runDesktopWindow. What happened is judged afterwards from m_log, m_firstTouch, m_launches and
// the Director's frame count.
class SdlWindowTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // SDL reads this hint when its video part starts, so it has to be set before a window is
        // opened.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        m_options.frameLimit = 600; // a guard: every case ends sooner on its own
    }

    // Runs the window; the launch hook builds a scene that records its input and pushes events.
    int run(std::vector<SDL_Event> events)
    {
        engine::sdl::DesktopLoopHooks hooks;
        // The events are captured by copy, and the lambda is mutable because SDL_PushEvent takes a
        // pointer to a non-const event.
        hooks.didFinishLaunching = [this, events]() mutable {
            ++m_launches;
            m_scene = engine::Scene::create();
            engine::Director::instance().runWithScene(m_scene);
            auto touches = engine::TouchListener::create();
            touches->onTouchBegan = [this](engine::Touch& touch) {
                m_log.push_back("began");
                // Kept in the engine's own coordinates, so a test can check how a window pixel was
                // converted.
                m_firstTouch = touch.getLocation();
                return true;
            };
            touches->onTouchEnded = [this](engine::Touch&) { m_log.push_back("ended"); };
            engine::Director::instance().eventDispatcher().addTouchListenerWithFixedPriority(
                touches, -1, m_scene.get());
            auto keys = engine::KeyListener::create();
            keys->onKeyReleased
                = [this](engine::KeyEvent& key) { m_log.push_back("key " + std::to_string(key.keyCode())); };
            engine::Director::instance().eventDispatcher().addKeyListenerWithFixedPriority(keys, -1, m_scene.get());
            // Pushed last, when the scene runs and both listeners are registered. The events wait
            // in SDL's queue until the loop reads it, in the order given, and that order is what
            // m_log is compared with.
            for (SDL_Event& event : events) {
                SDL_PushEvent(&event);
            }
        };
        // The two lifecycle hooks really pause and resume the Director as well as logging.
        hooks.didEnterBackground = [this] {
            m_log.push_back("background");
            engine::Director::instance().pause();
        };
        hooks.willEnterForeground = [this] {
            m_log.push_back("foreground");
            engine::Director::instance().resume();
        };
        hooks.willClose = [this] { m_log.push_back("closing"); };
        const int status = engine::sdl::runDesktopWindow(m_options, hooks);
        // Lets go of the scene once the loop is over. The log, the first touch and the launch
        // count stay for the checks.
        m_scene.reset();
        return status;
    }

    // Kept between runs within one test, so a second run() starts with whatever the first one was
    // given.
    engine::sdl::DesktopWindowOptions m_options;
    engine::RefPtr<engine::Scene> m_scene;
    // One list for touches, keys and lifecycle hooks, so comparing it checks their order against
    // each other too.
    std::vector<std::string> m_log;
    engine::Vec2 m_firstTouch;
    int m_launches = 0;
};

TEST_F(SdlWindowTest, RunsItsFramesThenWritesTheExitScreenshot)
{
    const std::string path = (std::filesystem::temp_directory_path() / "orvanta_window_exit.png").string();
    // A picture left by an earlier run would otherwise satisfy the checks below even if none was
    // written.
    std::filesystem::remove(path);
    m_options.frameLimit = 5;
    m_options.screenshotAtExit = path;
    // No events are pushed, so the frame limit of 5 is what ends the loop.
    ASSERT_EQ(run({}), 0) << SDL_GetError();
    EXPECT_EQ(m_launches, 1);
    EXPECT_EQ(engine::Director::instance().frameCount(), 5u);
    engine::sdl::SurfaceHandle shot(IMG_Load(path.c_str()));
    ASSERT_NE(shot, nullptr);
    // Twice the 480 x 800 design space in each direction.
    EXPECT_EQ(shot->w, 960);
    EXPECT_EQ(shot->h, 1600);
    std::filesystem::remove(path);
}

// Counts logic frames, scheduled checks and presented pictures separately: all twenty frames must
// tick, while the number presented depends on whether the picture changed.
TEST_F(SdlWindowTest, OnlyFramesThatChangeThePictureArePresented)
{
    enum class Work { None, Moving, Check, CheckThatFlips };
    struct Case {
        const char* scene;
        Work work;
        int presentsAtLeast;
        int presentsAtMost;
    };
    // Twenty frames of each; the still one shows its first frame and sleeps through the rest. A
    // check that runs every frame still runs on every one of them, stepped late or not.
    const Case cases[] = {{"still", Work::None, 1, 1}, {"a card moving", Work::Moving, 20, 20},
        {"still, with a check every frame", Work::Check, 1, 1},
        {"a check every frame that flips the card once", Work::CheckThatFlips, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // The frame count has to start from zero for each case, since it is compared with 20
        // below.
        engine::Director::instance().reset();
        int presents = 0;
        int checks = 0;
        m_options.frameLimit = 20;
        // The callback refers to this round's counter, so it is set anew for each case.
        m_options.presented = [&presents] { ++presents; };
        engine::sdl::DesktopLoopHooks hooks;
        hooks.didFinishLaunching = [this, &c, &checks] {
            m_scene = engine::Scene::create();
            engine::Director::instance().runWithScene(m_scene);
            auto card = sprite(64, 90);
            m_scene->addChild(card);
            if (c.work == Work::Moving) {
                // Ten seconds of movement outlasts the twenty frames, so the picture differs on
                // each of them.
                card->runAction(engine::MoveBy::create(10, {400, 0}));
            }
            if (c.work == Work::Check || c.work == Work::CheckThatFlips) {
                // A plain pointer is enough here: the card is a child of the running scene, which
                // stays alive until the loop has returned.
                engine::Sprite* shown = card.get();
                const bool turns = c.work == Work::CheckThatFlips;
                m_scene->schedule("check", [shown, turns, &checks](float) {
                    // The increment stands first, so checks are counted in the case that never
                    // flips as well. The equality makes the flip happen once, on the tenth check;
                    // with the first picture that makes 2 presents.
                    if (++checks == 10 && turns) {
                        shown->setFlippedX(true);
                    }
                });
            }
        };
        ASSERT_EQ(engine::sdl::runDesktopWindow(m_options, hooks), 0) << SDL_GetError();
        EXPECT_EQ(engine::Director::instance().frameCount(), 20u) << "the logic ticks every frame either way";
        if (c.work == Work::Check || c.work == Work::CheckThatFlips) {
            EXPECT_EQ(checks, 20);
        }
        EXPECT_GE(presents, c.presentsAtLeast);
        EXPECT_LE(presents, c.presentsAtMost);
        m_scene.reset();
    }
}

// The quit event is queued by the launch hook, before the first frame. A count of 0 shows that the
// loop handles waiting events before it steps the game.
TEST_F(SdlWindowTest, AQuitRequestEndsTheLoopBeforeAnotherFrame)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(run({quit}), 0);
    EXPECT_EQ(engine::Director::instance().frameCount(), 0u);
}

TEST_F(SdlWindowTest, TheGameEndingItselfEndsTheLoop)
{
    engine::sdl::DesktopLoopHooks hooks;
    hooks.didFinishLaunching = [this] {
        m_scene = engine::Scene::create();
        engine::Director::instance().runWithScene(m_scene);
        m_scene->scheduleOnce(
            "end", [](float) { engine::Director::instance().end(); }, 0.05f);
    };
    EXPECT_EQ(engine::sdl::runDesktopWindow(m_options, hooks), 0);
    const auto frames = engine::Director::instance().frameCount();
    // At least one frame must have run for the scheduled call to fire, and fewer than the 600 of
    // the guard shows that it was the call that stopped the loop.
    EXPECT_GE(frames, 1u);
    EXPECT_LT(frames, 600u) << "the loop ran to its guard instead of ending with the game";
    m_scene.reset();
}

TEST_F(SdlWindowTest, MouseAndKeysReachTheSceneInDesignPoints)
{
    // Both the symbol and the scancode are filled in, as SDL does for a real key. The scene sees
    // the key as the engine's code 6.
    SDL_Event escape{};
    escape.type = SDL_KEYUP;
    escape.key.keysym.sym = SDLK_ESCAPE;
    escape.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The top-left window pixel is the top-left corner of the design space, whatever the window's size.
    EXPECT_EQ(run({mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0), mouseButton(SDL_MOUSEBUTTONUP, 0, 0), escape, quit}), 0);
    // Closing is leaving: the game goes to the background first and keeps what that keeps.
    EXPECT_EQ(m_log, (std::vector<std::string>{"began", "ended", "key 6", "closing", "background"}));
    // Design y grows upwards, so window pixel (0, 0) lands near (0, 800). The two points of slack
    // leave room for the scale between window and design space.
    EXPECT_LT(m_firstTouch.x, 2.0f);
    EXPECT_GT(m_firstTouch.y, 798.0f);
}

TEST_F(SdlWindowTest, MinimisingPausesTheGameUntilTheWindowIsBack)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The click lies between minimising and restoring in the queue. If it reached the scene,
    // "began" and "ended" would stand between "background" and "foreground". The last two entries
    // come from the quit.
    EXPECT_EQ(run({windowEvent(SDL_WINDOWEVENT_MINIMIZED), mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10),
                  mouseButton(SDL_MOUSEBUTTONUP, 10, 10), windowEvent(SDL_WINDOWEVENT_RESTORED), quit}),
        0);
    // A click on a minimised window is no touch.
    EXPECT_EQ(m_log, (std::vector<std::string>{"background", "foreground", "closing", "background"}));
}

// Left to their default action these signals would kill the test process. Getting back a status of
// 0 shows that the loop caught the signal and left in the ordinary way.
TEST_F(SdlWindowTest, StopSignalsEndTheGameAsClosingDoes)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        m_log.clear();
        // Clears the frame count left by the previous signal, so the comparison with 600 concerns
        // this run alone.
        engine::Director::instance().reset();
        engine::sdl::DesktopLoopHooks hooks;
        hooks.didFinishLaunching = [this, signal] {
            m_scene = engine::Scene::create();
            engine::Director::instance().runWithScene(m_scene);
            m_scene->scheduleOnce(
                "signal", [signal](float) { std::raise(signal); }, 0.05f);
        };
        // No willClose hook is set here, so "background" is the one entry expected.
        hooks.didEnterBackground = [this] { m_log.push_back("background"); };
        EXPECT_EQ(engine::sdl::runDesktopWindow(m_options, hooks), 0) << "signal " << signal;
        EXPECT_EQ(m_log, (std::vector<std::string>{"background"})) << "signal " << signal;
        EXPECT_LT(engine::Director::instance().frameCount(), 600u) << "signal " << signal << " did not end the loop";
        m_scene.reset();
    }
}

TEST_F(SdlWindowTest, TheWindowReopensWithTheSizeItWasClosedWith)
{
    const std::string path = (std::filesystem::temp_directory_path() / "orvanta_window_geometry.plist").string();
    // 700 x 500 does not have the 3 to 5 shape of the design space, so getting it back shows that
    // the size came from the file. The file has no "fullscreen" entry; closing the window adds it
    // as "0".
    ASSERT_TRUE(engine::writePlistFile(path, {{"x", "40"}, {"y", "30"}, {"width", "700"}, {"height", "500"}}));
    m_options.geometryPath = path;
    m_options.frameLimit = 3;
    ASSERT_EQ(run({}), 0);
    const auto kept = engine::readPlistFile(path);
    ASSERT_TRUE(kept);
    EXPECT_EQ(engine::plistString(*kept, "width"), "700");
    EXPECT_EQ(engine::plistString(*kept, "height"), "500");
    EXPECT_EQ(engine::plistString(*kept, "fullscreen"), "0");

    // Asking for a scale on the command line wins over what was kept.
    m_options.initialScale = 0.5f;
    ASSERT_EQ(run({}), 0);
    const auto asked = engine::readPlistFile(path);
    ASSERT_TRUE(asked);
    // Half of 480 x 800. The file still said 700 x 500 when this run began, so these values also
    // show that closing wrote the new size over the old one.
    EXPECT_EQ(engine::plistString(*asked, "width"), "240");
    EXPECT_EQ(engine::plistString(*asked, "height"), "400");
    std::filesystem::remove(path);
}

} // namespace

namespace {

// Tells an unset variable from one set to an empty string, and copies the value, because later
// calls to setenv or unsetenv may invalidate the pointer from getenv.
std::optional<std::string> environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace

TEST_F(SdlWindowTest, TheEmptyComposeTableIsTheWindowsOwnAndTheUsersSettingComesBack)
{
    // Programs the game opens (a browser for a link) must see the player's own setting.
    const std::optional<std::string> before = environment("XCOMPOSEFILE");
    // Both starting states are tried, since putting back an unset variable means removing it, not
    // setting it to nothing.
    for (const std::optional<std::string>& setting :
        {std::optional<std::string>(), std::optional<std::string>("/home/player/.XCompose")}) {
        SCOPED_TRACE(setting.value_or("unset"));
        if (setting) {
            setenv("XCOMPOSEFILE", setting->c_str(), 1);
        } else {
            unsetenv("XCOMPOSEFILE");
        }
        // Starts with a value that neither case uses, so a launch hook that never ran cannot pass
        // for an unset variable.
        std::optional<std::string> duringTheGame = std::string("not seen");
        m_options.frameLimit = 2;
        engine::sdl::DesktopLoopHooks hooks;
        hooks.didFinishLaunching = [&] {
            // Read at launch, with the window already under way: by then the variable must hold
            // the player's setting again.
            duringTheGame = environment("XCOMPOSEFILE");
            engine::Director::instance().runWithScene(engine::Scene::create());
        };
        ASSERT_EQ(engine::sdl::runDesktopWindow(m_options, hooks), 0) << SDL_GetError();
        EXPECT_EQ(duringTheGame, setting);
        EXPECT_EQ(environment("XCOMPOSEFILE"), setting);
    }
    // The environment belongs to the whole process, so later tests would see what this one left
    // behind.
    if (before) {
        setenv("XCOMPOSEFILE", before->c_str(), 1);
    } else {
        unsetenv("XCOMPOSEFILE");
    }
}
