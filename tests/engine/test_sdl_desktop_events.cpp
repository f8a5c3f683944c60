// The desktop window's input: the mouse as one touch, keys, and background and foreground.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/sdl/DesignSpace.h"
#include "engine/sdl/DesktopEvents.h"
#include "engine/sdl/DesktopKeys.h"
#include "engine/sdl/DesktopWindow.h"
#include "engine/sdl/WindowGeometry.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;

// Turns each callback into one line of text, so that a single vector comparison checks the calls,
// their order and their values, and also that nothing extra was sent.
class RecordingSink : public engine::sdl::DesktopInputSink {
public:
    void touch(TouchPhase phase, Vec2 point) override
    {
        // Indexed by the numeric value of `TouchPhase`, so the words must stay in the order of
        // that enum.
        static const char* const names[] = {"began", "moved", "ended", "cancelled"};
        char text[64];
        // %g drops trailing zeros and keeps six significant digits: 799.0 becomes "799" and
        // 240.6667 becomes "240.667". The expected strings are written to match.
        std::snprintf(text, sizeof text, "%s %g,%g", names[static_cast<int>(phase)], point.x, point.y);
        log.emplace_back(text);
    }
    void keyReleased(int keyCode) override { log.push_back("key " + std::to_string(keyCode)); }
    void scrolled(Vec2 point, Vec2 delta) override
    {
        char text[96];
        // %g keeps the sign of a negative zero, so a delta of -0.0 is logged as "-0".
        std::snprintf(text, sizeof text, "scroll %g,%g by %g,%g", point.x, point.y, delta.x, delta.y);
        log.emplace_back(text);
    }
    void fullscreenToggled() override { log.push_back("fullscreen"); }
    void enteredBackground() override { log.push_back("background"); }
    void enteringForeground() override { log.push_back("foreground"); }
    void quitRequested() override { log.push_back("quit"); }
    std::vector<std::string> log;
};

// The event is zeroed first, so fields not set here read as 0. Positions are whole window pixels
// counted from the top left, while the log holds design points counted from the bottom left.
SDL_Event button(Uint32 type, Uint8 which, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}
SDL_Event press(int x, int y, Uint8 which = SDL_BUTTON_LEFT)
{
    return button(SDL_MOUSEBUTTONDOWN, which, x, y);
}
SDL_Event release(int x, int y, Uint8 which = SDL_BUTTON_LEFT)
{
    return button(SDL_MOUSEBUTTONUP, which, x, y);
}
// The button mask stays 0 even in a drag, so the translator must remember the press to know that a
// motion belongs to a touch.
SDL_Event motion(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}
// SDL keeps the window event id in a single byte, hence the cast.
SDL_Event window(SDL_WindowEventID id)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    return event;
}
// Sets both the key's meaning (`sym`) and its place on the keyboard (`scancode`), since the cases
// depend on one or the other. No modifier is held unless the caller adds it.
SDL_Event keyUp(SDL_Keycode key, SDL_Scancode scancode)
{
    SDL_Event event{};
    event.type = SDL_KEYUP;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    return event;
}
// For events that carry nothing but their type, such as SDL_QUIT.
SDL_Event plain(Uint32 type)
{
    SDL_Event event{};
    event.type = type;
    return event;
}

// One scripted input: the events go in order to one translator, each with the same window size,
// and the sink's log must then equal `expected` exactly. An empty list means nothing may be sent.
struct InputCase {
    const char* name;
    engine::Size window;
    std::vector<SDL_Event> events;
    std::vector<std::string> expected;
};

// Test lists name a case by its name, not by its bytes.
void PrintTo(const InputCase& input, std::ostream* out)
{
    *out << input.name;
}

class DesktopEventsTest : public ::testing::TestWithParam<InputCase> { };

TEST_P(DesktopEventsTest, SendsWhatAPhoneWould)
{
    const InputCase& input = GetParam();
    RecordingSink sink;
    // A new translator for each case, so no held button or background state leaks from one to the
    // next. Given a sink alone, it maps a 480 x 800 design space with each axis stretched by
    // itself.
    engine::sdl::DesktopEventTranslator translator(sink);
    for (const SDL_Event& event : input.events) {
        translator.handle(event, input.window);
    }
    EXPECT_EQ(sink.log, input.expected);
}

// One window pixel is one design point here, so pixel (100, 700) has its centre at (100.5, 700.5)
// and maps to (100.5, 800 - 700.5) = (100.5, 99.5).
const engine::Size kActualSize{480, 800};
// Each pixel covers 2 x 2 points: pixel (239, 399) gives x = 239.5 x 2 = 479 and y = 800 - 399.5 x
// 2 = 1.
const engine::Size kHalfSize{240, 400};
// Half a point per pixel across and two down: pixel (480, 200) gives x = 480.5 / 2 = 240.25 and y
// = 800 - 200.5 x 2 = 399.
const engine::Size kWide{960, 400};

INSTANTIATE_TEST_SUITE_P(Inputs, DesktopEventsTest,
    ::testing::Values(InputCase{"drag_with_the_left_button", kActualSize,
                          {press(100, 700), motion(110, 690), motion(120, 680), release(130, 670)},
                          {"began 100.5,99.5", "moved 110.5,109.5", "moved 120.5,119.5", "ended 130.5,129.5"}},
        // A window pixel maps to the design point under its centre, each axis on its own, y upwards.
        InputCase{
            "half_size_window_scales_up", kHalfSize, {press(0, 0), release(239, 399)}, {"began 1,799", "ended 479,1"}},
        InputCase{"wide_window_stretches_x_only", kWide, {press(480, 200), release(959, 0)},
            {"began 240.25,399", "ended 479.75,799"}},
        InputCase{"motion_without_a_button_is_nothing", kActualSize, {motion(10, 10), motion(20, 20)}, {}},
        InputCase{"other_buttons_are_not_touches", kActualSize,
            {press(10, 10, SDL_BUTTON_RIGHT), motion(20, 20), release(20, 20, SDL_BUTTON_RIGHT),
                press(10, 10, SDL_BUTTON_MIDDLE)},
            {}},
        InputCase{"leaving_the_window_cancels_the_touch", kActualSize,
            {press(100, 700), motion(110, 700), window(SDL_WINDOWEVENT_LEAVE), motion(120, 700), release(130, 700)},
            {"began 100.5,99.5", "moved 110.5,99.5", "cancelled 110.5,99.5"}},
        InputCase{"a_captured_mouse_past_the_edge_cancels", kActualSize,
            {press(470, 400), motion(479, 400), motion(481, 400), release(500, 400)},
            {"began 470.5,399.5", "moved 479.5,399.5", "cancelled 479.5,399.5"}},
        InputCase{"losing_focus_cancels_and_a_new_press_starts_over", kActualSize,
            {press(10, 790), window(SDL_WINDOWEVENT_FOCUS_LOST), press(20, 780), release(20, 780)},
            {"began 10.5,9.5", "cancelled 10.5,9.5", "began 20.5,19.5", "ended 20.5,19.5"}},
        InputCase{"escape_and_backspace_are_the_back_key", kActualSize,
            {keyUp(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), keyUp(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE),
                keyUp(SDLK_AC_BACK, SDL_SCANCODE_AC_BACK)},
            {"key 6", "key 6", "key 6"}},
        InputCase{"other_keys_carry_their_place_on_the_keyboard", kActualSize,
            {keyUp(SDLK_RETURN, SDL_SCANCODE_RETURN), keyUp(SDLK_SPACE, SDL_SCANCODE_SPACE),
                keyUp(SDLK_a, SDL_SCANCODE_A), keyUp(SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN)},
            {"key " + std::to_string(engine::sdl::kKeyCodeEnter), "key " + std::to_string(engine::sdl::kKeyCodeSpace),
                "key " + std::to_string(engine::sdl::kKeyCodeOtherBase + SDL_SCANCODE_A)}},
        InputCase{"minimising_pauses_once_and_restoring_resumes_once", kActualSize,
            {window(SDL_WINDOWEVENT_SHOWN), window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_HIDDEN),
                window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_SHOWN)},
            {"background", "foreground"}},
        InputCase{"minimising_mid_drag_lifts_the_finger_first", kActualSize,
            {press(240, 400), window(SDL_WINDOWEVENT_MINIMIZED), release(240, 400), press(1, 1),
                keyUp(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), window(SDL_WINDOWEVENT_RESTORED)},
            {"began 240.5,399.5", "cancelled 240.5,399.5", "background", "foreground"}},
        InputCase{"suspending_platforms_report_the_background_themselves", kActualSize,
            {plain(SDL_APP_WILLENTERBACKGROUND), plain(SDL_APP_DIDENTERFOREGROUND)}, {"background", "foreground"}},
        InputCase{"closing_ends_a_touch_then_quits", kActualSize, {press(10, 10), plain(SDL_QUIT)},
            {"began 10.5,789.5", "cancelled 10.5,789.5", "quit"}}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

// With scale 0 the design size is the wish, otherwise design times scale. A wish taller than 92 %
// of the screen is shrunk to that height, keeping the shape.
TEST(DesktopWindowSize, FitsTheScreenKeepingTheShape)
{
    struct Case {
        float scale;
        engine::Size screen;
        engine::Size expected;
    };
    const engine::Size design{480, 800};
    for (const Case& check : {
             Case{0, {1920, 1080}, {480, 800}}, // fits: full size, never larger
             Case{0, {1366, 740}, {408, 681}}, // a small laptop: shrunk to 92 % of the height
             Case{0, {0, 0}, {480, 800}}, // no screen known
             Case{0.5f, {1920, 1080}, {240, 400}}, // asked for half
             Case{2, {3840, 2160}, {960, 1600}}, // asked for double and it fits
             Case{2, {1920, 1080}, {596, 994}}, // asked for double on a smaller screen
         }) {
        // For a 1366 x 740 screen: 740 x 0.92 = 680.8, and 680.8 x 0.6 = 408.48, which round to
        // 681 and 408. Doubled on a 1080 high screen: 993.6 and 596.16 become 994 and 596.
        const engine::Size size = engine::sdl::initialWindowSize(design, check.scale, check.screen);
        EXPECT_EQ(size, check.expected) << "scale " << check.scale << " on " << check.screen.width << " x "
                                        << check.screen.height << ": " << size.width << " x " << size.height;
        // Rounding each side to a whole pixel moves the ratio slightly: 408 / 681 is 0.5991, not
        // 0.6.
        EXPECT_NEAR(size.width / size.height, 0.6f, 0.005f);
    }
}

} // namespace

namespace {

// The desktop keeps the table's shape: a table of windows, each with where the design area lands
// and where two window points touch it.
TEST(DesktopLetterbox, ViewportAndTouchesFollowOneTransform)
{
    // Where bars appear, the window's corners lie outside the design space, so the expected
    // touches may be negative or larger than 480 x 800.
    struct Case {
        engine::Size window;
        engine::Rect viewport; // x, y from the window's top left
        Vec2 topLeftTouch; // design point under window pixel (0, 0)'s corner
        Vec2 bottomRightTouch; // design point under the window's bottom-right corner
    };
    const engine::Size design{480, 800};
    // The smaller of the two axis scales wins. For 1000 x 600 that is min(2.083, 0.75) = 0.75, so
    // the picture is 360 wide with bars of (1000 - 360) / 2 = 320, and the window's left edge is
    // design x = -320 / 0.75 = -426.67. For 300 x 900 the scale is 0.625 and the bars of 200 lie
    // above and below, 320 points each.
    for (const Case& check : {
             Case{{480, 800}, {0, 0, 480, 800}, {0, 800}, {480, 0}}, // the table's own shape
             Case{{240, 400}, {0, 0, 240, 400}, {0, 800}, {480, 0}},
             Case{{1000, 600}, {320, 0, 360, 600}, {-320 / 0.75f, 800}, {480 + 320 / 0.75f, 0}}, // bars left, right
             Case{{300, 900}, {0, 200, 300, 500}, {0, 800 + 200 / 0.625f}, {480, -200 / 0.625f}}, // above, below
             Case{{1280, 1024}, {(1280 - 614.4f) / 2, 0, 614.4f, 1024}, {-665.6f / 2 / 1.28f, 800},
                 {480 + 665.6f / 2 / 1.28f, 0}},
         }) {
        const engine::sdl::DesignSpace space(design, check.window, engine::sdl::FitPolicy::ShowAll);
        const engine::Rect viewport = space.viewport();
        const std::string name = std::to_string(static_cast<int>(check.window.width)) + "x"
            + std::to_string(static_cast<int>(check.window.height));
        EXPECT_NEAR(viewport.minX(), check.viewport.minX(), 0.01f) << name;
        EXPECT_NEAR(viewport.minY(), check.viewport.minY(), 0.01f) << name;
        EXPECT_NEAR(viewport.size.width, check.viewport.size.width, 0.01f) << name;
        EXPECT_NEAR(viewport.size.height, check.viewport.size.height, 0.01f) << name;
        // Holds under ShowAll in any window shape; the stretching policy would give two different
        // scales here.
        EXPECT_FLOAT_EQ(space.scaleX(), space.scaleY()) << name << ": pictures are never squashed";
        // These are exact corners, not pixel indices, so no half pixel is added: (0, 0) is the
        // very edge, not the centre of the first pixel.
        const Vec2 topLeft = space.toDesign({0, 0});
        const Vec2 bottomRight = space.toDesign({check.window.width, check.window.height});
        EXPECT_NEAR(topLeft.x, check.topLeftTouch.x, 0.01f) << name;
        EXPECT_NEAR(topLeft.y, check.topLeftTouch.y, 0.01f) << name;
        EXPECT_NEAR(bottomRight.x, check.bottomRightTouch.x, 0.01f) << name;
        EXPECT_NEAR(bottomRight.y, check.bottomRightTouch.y, 0.01f) << name;
        // A touch lands on what is drawn under it.
        for (const Vec2 point : {Vec2(0, 0), Vec2(240, 400), Vec2(479, 1), Vec2(13, 580)}) {
            // Drawing uses `toOutput` and touches use `toDesign`, so they have to be inverses of
            // each other.
            const Vec2 back = space.toDesign(space.toOutput(point));
            EXPECT_NEAR(back.x, point.x, 0.01f) << name;
            EXPECT_NEAR(back.y, point.y, 0.01f) << name;
        }
    }
}

TEST(DesktopLetterbox, WheelAndFullscreenKeysReachTheSink)
{
    RecordingSink sink;
    engine::sdl::DesktopEventTranslator translator(sink, {480, 800}, engine::sdl::FitPolicy::ShowAll);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The whole-number field `y` stays 0, so the scroll distance has to come from `preciseY`.
    wheel.wheel.preciseY = 1; // away from the player
    wheel.wheel.mouseX = 500;
    wheel.wheel.mouseY = 300;
    // The scale is 0.75 with a 320 pixel bar on the left: x = (500.5 - 320) / 0.75 = 240.667 and y
    // = 800 - 300.5 / 0.75 = 399.333.
    translator.handle(wheel, {1000, 600});
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    translator.handle(f11, {1000, 600});
    // F11 acts when pressed, and its release must send nothing more, or the log would hold an
    // extra key line.
    f11.type = SDL_KEYUP;
    translator.handle(f11, {1000, 600});
    SDL_Event undo = keyUp(SDLK_z, SDL_SCANCODE_W); // Z where a French keyboard has it
    undo.key.keysym.mod = KMOD_LCTRL;
    // The code must be that of the letter z, which the key means, not that of the W position it
    // sits in, so shortcuts follow the player's layout.
    translator.handle(undo, {1000, 600});
    // One notch is 60 points with the sign turned round, so the untouched x delta comes out as
    // "-0".
    EXPECT_EQ(sink.log,
        (std::vector<std::string>{"scroll 240.667,399.333 by -0,-60", "fullscreen",
            "key " + std::to_string(engine::keyCodeForLetter('z') | engine::kKeyModifierControl)}));
}

TEST(DesktopKeyNames, NamesAndCodesAgree)
{
    EXPECT_EQ(engine::keyCodeForName("back"), engine::kKeyCodeBack);
    EXPECT_EQ(engine::keyCodeForName("ctrl+z"), engine::keyCodeForLetter('z') | engine::kKeyModifierControl);
    EXPECT_EQ(engine::keyCodeForName("space"), engine::sdl::kKeyCodeSpace);
    EXPECT_EQ(engine::keyCodeForName("f2"), engine::kKeyCodeOtherBase + SDL_SCANCODE_F2);
    EXPECT_EQ(engine::keyCodeForName("f12"), engine::kKeyCodeOtherBase + SDL_SCANCODE_F12);
    EXPECT_EQ(engine::keyCodeForName("pause"), engine::kKeyCodeOtherBase + SDL_SCANCODE_PAUSE);
    // Names are lower case, function keys run from f1 to f12 without a leading zero, and "ctrl+"
    // needs a letter after it; "back" does not take the modifier.
    for (const char* bad : {"", "f0", "f13", "f01", "ctrl+back", "zz", "ctrl+", "Z"}) {
        EXPECT_FALSE(engine::keyCodeForName(bad)) << bad;
    }
}

} // namespace

namespace {

TEST(DesktopWindowGeometry, KeptPlacesComeBackOnlyWhereTheyFit)
{
    using engine::sdl::geometryFromPlist;
    using engine::sdl::geometryToPlist;
    const engine::sdl::WindowGeometry kept{40, 30, 700, 500, true};
    // Writing and reading back must keep all the fields, the flag included.
    EXPECT_EQ(geometryFromPlist(geometryToPlist(kept)), kept);
    // A damaged file is absent, never a window of no size.
    for (const engine::PlistDictionary& bad :
        std::vector<engine::PlistDictionary>{{}, {{"x", "1"}, {"y", "1"}, {"width", "0"}, {"height", "500"}},
            {{"x", "1"}, {"y", "1"}, {"width", "70O"}, {"height", "500"}},
            {{"x", "1"}, {"y", "1"}, {"width", "700"}, {"height", "99999999"}}}) {
        // In order: no keys at all, a width of zero, a width with the letter O in place of a
        // digit, and a height beyond any accepted size. One bad value rejects the whole record.
        EXPECT_FALSE(geometryFromPlist(bad));
    }
    const std::vector<engine::sdl::ScreenArea> screen{{0, 0, 1280, 1024}};
    // 40 + 700 = 740 and 30 + 500 = 530 both lie within 1280 x 1024, so the place and the size are
    // kept.
    const auto placed = engine::sdl::placeOnScreens(kept, screen);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->width, 700);
    // An empty position tells the caller to centre the window, so it must be checked before it is
    // read.
    ASSERT_TRUE(placed->position);
    EXPECT_EQ(placed->position->x, 40);
    // A window left on a screen that has gone is centred; one too large for the screen shrinks.
    const auto gone = engine::sdl::placeOnScreens({1500, 30, 3000, 100, false}, screen);
    // x = 1500 lies beyond the single 1280 wide screen, so the position is dropped but the size is
    // still used: 3000 is cut to 1280, and 100 is raised to the minimum height.
    ASSERT_TRUE(gone);
    EXPECT_FALSE(gone->position);
    EXPECT_EQ(gone->width, 1280);
    EXPECT_EQ(gone->height, engine::sdl::kMinimumWindowHeight);
    // With no screen known there is nothing to fit to, so no placement is returned.
    EXPECT_FALSE(engine::sdl::placeOnScreens(kept, {}));
}

} // namespace
