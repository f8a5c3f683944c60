/*
 * Sends touches and wheel turns through the Director and checks who receives them: bare listeners,
 * menu items, scroll views and scenes in transition. The listener tests write each call into a
 * shared log and compare its order, while the menu and list tests count activations or read the
 * content offset. Positions are world coordinates on a 480 x 800 screen with y growing upwards. A
 * touch has to start with Began and finish with Ended or Cancelled, and nodes must be in the
 * running scene before they can react.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Menu.h"
#include "engine/ScrollView.h"

using namespace engine;

namespace {

// Appends "name:phase" to the log for each call it gets. The value returned from began is the
// claim: true asks for the later phases of that touch, false lets it go. Swallowing is set apart
// from claiming, so the tests can combine the two.
RefPtr<TouchListener> recordingListener(
    std::vector<std::string>& log, const std::string& name, bool claims, bool swallows)
{
    auto listener = TouchListener::create();
    listener->setSwallowTouches(swallows);
    // The log is captured by reference and must outlive the listener; name and claims are copied,
    // because the parameters are gone by the time a touch arrives.
    listener->onTouchBegan = [&log, name, claims](Touch&) {
        log.push_back(name + ":began");
        return claims;
    };
    listener->onTouchMoved = [&log, name](Touch&) { log.push_back(name + ":moved"); };
    listener->onTouchEnded = [&log, name](Touch&) { log.push_back(name + ":ended"); };
    listener->onTouchCancelled = [&log, name](Touch&) { log.push_back(name + ":cancelled"); };
    return listener;
}

// Passes the same 0 each time, so a Began and the calls after it belong to one touch.
void touchAt(TouchPhase phase, float x, float y)
{
    Director::instance().injectTouch(phase, 0, {x, y});
}

} // namespace

using InputTest = EngineTest;

// Registration order and the order of adding nodes both differ from the expected order, so the
// result can come from priority and z alone. Nobody swallows, so all four hear both phases.
TEST_F(InputTest, FixedNegativeFirstThenFrontMostNodeThenFixedPositive)
{
    auto scene = runScene();
    auto back = Node::create();
    auto front = Node::create();
    scene->addChild(front, 5);
    scene->addChild(back, 1);
    std::vector<std::string> log;
    EventDispatcher& dispatcher = Director::instance().eventDispatcher();
    dispatcher.addTouchListenerWithFixedPriority(recordingListener(log, "fixed+1", true, false), 1);
    dispatcher.addTouchListenerWithSceneGraphPriority(recordingListener(log, "back", true, false), back.get());
    dispatcher.addTouchListenerWithSceneGraphPriority(recordingListener(log, "front", true, false), front.get());
    dispatcher.addTouchListenerWithFixedPriority(recordingListener(log, "fixed-1", true, false), -1);
    touchAt(TouchPhase::Began, 10, 10);
    touchAt(TouchPhase::Ended, 10, 10);
    EXPECT_EQ(log,
        (std::vector<std::string>{"fixed-1:began", "front:began", "back:began", "fixed+1:began", "fixed-1:ended",
            "front:ended", "back:ended", "fixed+1:ended"}));
}

// The table would claim and the passer would not, yet both stay silent, since the popup's listener
// is asked first and swallows.
TEST_F(InputTest, ASwallowingClaimHidesTheTouchAndOnlyClaimantsFollowIt)
{
    auto scene = runScene();
    auto popup = Node::create();
    auto table = Node::create();
    scene->addChild(table, 0);
    scene->addChild(popup, 500);
    std::vector<std::string> log;
    EventDispatcher& dispatcher = Director::instance().eventDispatcher();
    dispatcher.addTouchListenerWithSceneGraphPriority(recordingListener(log, "table", true, false), table.get());
    dispatcher.addTouchListenerWithSceneGraphPriority(recordingListener(log, "passer", false, false), popup.get());
    dispatcher.addTouchListenerWithSceneGraphPriority(recordingListener(log, "popup", true, true), popup.get());
    touchAt(TouchPhase::Began, 10, 10);
    touchAt(TouchPhase::Moved, 20, 10);
    touchAt(TouchPhase::Cancelled, 20, 10);
    // Same node: the later registration goes first; it swallows, so neither of the others sees it.
    EXPECT_EQ(log, (std::vector<std::string>{"popup:began", "popup:moved", "popup:cancelled"}));
}

// The listener claims and swallows, so the one thing keeping it quiet is that its node was never
// added to the scene.
TEST_F(InputTest, ListenersOfNodesOutsideTheRunningSceneHearNothing)
{
    auto scene = runScene();
    auto offstage = Node::create();
    std::vector<std::string> log;
    Director::instance().eventDispatcher().addTouchListenerWithSceneGraphPriority(
        recordingListener(log, "offstage", true, true), offstage.get());
    touchAt(TouchPhase::Began, 10, 10);
    touchAt(TouchPhase::Ended, 10, 10);
    EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, MenuActivatesOnlyOnReleaseInsideTheItem)
{
    auto scene = runScene();
    int activations = 0;
    // Centred on the menu's position, the item covers x 190 to 290 and y 375 to 425. The touch
    // points below are chosen against that box.
    auto button = MenuItemSprite::create(sprite(100, 50), sprite(100, 50, 10), [&](MenuItem*) { ++activations; });
    button->setPosition(0, 0);
    auto menu = Menu::createWithItems({button});
    menu->setPosition(240, 400);
    scene->addChild(menu);
    frames(1);

    // The expected number is the running total after the step, not the step's own share, so the
    // rows depend on their order.
    struct Step {
        Vec2 down, up;
        int expected;
    };
    const Step steps[] = {
        {{240, 400}, {240, 400}, 1}, // tap inside
        {{240, 400}, {400, 400}, 1}, // pressed, then dragged off and released outside
        {{400, 400}, {240, 400}, 1}, // started outside, released inside
        {{215, 420}, {260, 380}, 2}, // moved within the item
    };
    for (const Step& step : steps) {
        const int before = activations;
        touchAt(TouchPhase::Began, step.down.x, step.down.y);
        EXPECT_EQ(activations, before) << "a press alone must not activate";
        // Moves to the release point first, as a real finger would, so the item learns that the
        // touch has left before it ends.
        touchAt(TouchPhase::Moved, step.up.x, step.up.y);
        touchAt(TouchPhase::Ended, step.up.x, step.up.y);
        EXPECT_EQ(activations, step.expected);
        // Holds for taps and for abandoned presses alike: no step may leave the item looking
        // pressed.
        EXPECT_FALSE(button->isSelected());
    }
}

// The menu gets no position here; the test relies on the default placing its item under (240,
// 400).
TEST_F(InputTest, PressedItemShowsItsSelectedImageUntilTheFingerLeaves)
{
    auto scene = runScene();
    auto normal = sprite(100, 50);
    auto pressed = sprite(100, 50, 10);
    auto button = MenuItemSprite::create(normal, pressed, nullptr);
    auto menu = Menu::createWithItems({button});
    scene->addChild(menu);
    touchAt(TouchPhase::Began, 240, 400);
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    touchAt(TouchPhase::Moved, 20, 20);
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_TRUE(normal->isVisible());
    // Finishes the touch, so that none is left open when the test ends.
    touchAt(TouchPhase::Ended, 20, 20);
}

// Repeats one tap under three conditions. The last, with everything enabled, proves that the tap
// does hit the item and that the earlier silence was not a miss.
TEST_F(InputTest, HiddenMenusAndDisabledItemsIgnoreTouches)
{
    auto scene = runScene();
    int activations = 0;
    auto button = MenuItemSprite::create(sprite(100, 50), nullptr, [&](MenuItem*) { ++activations; });
    auto holder = Node::create();
    auto menu = Menu::createWithItems({button});
    holder->addChild(menu);
    scene->addChild(holder);
    // Hides the parent, not the menu: an invisible ancestor must block touches as well.
    holder->setVisible(false);
    touchAt(TouchPhase::Began, 240, 400);
    touchAt(TouchPhase::Ended, 240, 400);
    holder->setVisible(true);
    button->setEnabled(false);
    touchAt(TouchPhase::Began, 240, 400);
    touchAt(TouchPhase::Ended, 240, 400);
    EXPECT_EQ(activations, 0);
    button->setEnabled(true);
    touchAt(TouchPhase::Began, 240, 400);
    touchAt(TouchPhase::Ended, 240, 400);
    EXPECT_EQ(activations, 1);
}

TEST_F(InputTest, SlideTransitionIgnoresInputUntilItEnds)
{
    auto first = runScene();
    auto second = Scene::create();
    int activations = 0;
    // As large as the screen, so the tap would hit it during the slide if input were let through.
    auto button = MenuItemSprite::create(sprite(480, 800), nullptr, [&](MenuItem*) { ++activations; });
    second->addChild(Menu::createWithItems({button}));
    Director::instance().replaceSceneWithSlide(second, SlideFrom::Right);
    frames(1);
    EXPECT_TRUE(Director::instance().isTransitioning());
    // Coming from the right, the new scene starts at a positive x and slides towards 0.
    EXPECT_GT(second->getPositionX(), 0);
    touchAt(TouchPhase::Began, 240, 400);
    touchAt(TouchPhase::Ended, 240, 400);
    EXPECT_EQ(activations, 0);
    // With the frame above this makes 19, a little under a third of a second, enough for the
    // default slide to finish.
    frames(18);
    EXPECT_FALSE(Director::instance().isTransitioning());
    EXPECT_EQ(second->getPosition(), Vec2(0, 0));
    EXPECT_FALSE(first->isRunning());
    touchAt(TouchPhase::Began, 240, 400);
    touchAt(TouchPhase::Ended, 240, 400);
    EXPECT_EQ(activations, 1);
}

// Item and list both want this touch. Once the finger travels, the list has to take it over and
// the item has to lose its pressed state.
TEST_F(InputTest, DraggingFromAMenuItemInsideAScrollViewScrollsAndDoesNotPress)
{
    auto scene = runScene();
    int activations = 0;
    auto container = Node::create();
    auto item = MenuItemSprite::create(sprite(100, 100), nullptr, [&](MenuItem*) { ++activations; });
    item->setPosition(200, 150);
    auto menu = Menu::createWithItems({item});
    menu->setPosition(0, 0);
    container->addChild(menu);
    auto list = ScrollView::create({480, 400}, container);
    // The container is 800 taller than the 400 high view, so a drag of 100 stays clear of the end.
    list->setContainerSize({480, 1200});
    list->setPosition(0, 100);
    scene->addChild(list);
    frames(1);

    // The item's centre is at world y 250; pull the list down from it.
    touchAt(TouchPhase::Began, 200, 250);
    for (int step = 1; step <= 10; ++step) {
        touchAt(TouchPhase::Moved, 200, 250 - 10.0f * step);
    }
    touchAt(TouchPhase::Ended, 200, 150);
    EXPECT_EQ(activations, 0);
    // The finger moves 100 down. The looser limit leaves up to 20 for travel before the list
    // starts to follow.
    EXPECT_LT(list->getContentOffset().y, -80);
    EXPECT_FALSE(item->isSelected());

    // A tap without travel still presses it.
    list->setContentOffset({0, 0});
    // Two seconds for any motion left from the drag to die out, so the item is back at y 250 and
    // at rest for the tap.
    frames(120);
    touchAt(TouchPhase::Began, 200, 250);
    touchAt(TouchPhase::Ended, 200, 250);
    EXPECT_EQ(activations, 1);
}

// One list goes through all the wheel cases in turn, so each offset checked is the starting point
// of the next case.
TEST_F(InputTest, TheWheelMovesTheListUnderThePointerWithinTheDragLimits)
{
    auto scene = runScene();
    auto container = Node::create();
    auto item = MenuItemSprite::create(sprite(100, 100), nullptr, [](MenuItem*) {});
    item->setPosition(200, 150);
    auto menu = Menu::createWithItems({item});
    menu->setPosition(0, 0);
    container->addChild(menu);
    auto list = ScrollView::create({480, 400}, container);
    // The view is 400 high, so the offset can run from 400 - 1000 = -600 up to 0.
    list->setContainerSize({480, 1000});
    list->setPosition(0, 100);
    scene->addChild(list);
    frames(1);

    // Over a button inside the list, as a drag from it would.
    Director::instance().injectScroll({200, 250}, {0, -60});
    EXPECT_FLOAT_EQ(list->getContentOffset().y, -60);
    // Inside the list but away from the button: -60 + 30 = -30.
    Director::instance().injectScroll({10, 480}, {0, 30});
    EXPECT_FLOAT_EQ(list->getContentOffset().y, -30);
    // No further than a drag goes: the container's ends.
    for (int notch = 0; notch < 40; ++notch) {
        // Forty turns of 60 add up to 2400, four times the range, so the offset must stop at its
        // limit.
        Director::instance().injectScroll({240, 300}, {0, -60});
    }
    EXPECT_FLOAT_EQ(list->getContentOffset().y, list->minContainerOffset().y);
    for (int notch = 0; notch < 40; ++notch) {
        Director::instance().injectScroll({240, 300}, {0, 60});
    }
    EXPECT_FLOAT_EQ(list->getContentOffset().y, 0);
    // A vertical list ignores sideways turns; outside the list nothing moves.
    Director::instance().injectScroll({240, 300}, {-60, 0});
    // The list's lower edge is at y 100, so this point is below it.
    Director::instance().injectScroll({240, 50}, {0, -60});
    EXPECT_EQ(list->getContentOffset(), Vec2(0, 0));

    // A popup's dimmer in front takes the touch there, so it takes the wheel too.
    auto dimmer = MenuItemSprite::create(sprite(480, 800), nullptr, [](MenuItem*) {});
    dimmer->setPosition(240, 400);
    auto popup = Menu::createWithItems({dimmer});
    popup->setPosition(0, 0);
    // In front of the list through its z of 10; the full-screen item then lies under every point
    // of it.
    scene->addChild(popup, 10);
    frames(1);
    Director::instance().injectScroll({240, 300}, {0, -60});
    EXPECT_EQ(list->getContentOffset(), Vec2(0, 0));
    // Hiding the popup is enough to give the wheel back to the list; it need not be removed.
    popup->setVisible(false);
    Director::instance().injectScroll({240, 300}, {0, -60});
    EXPECT_FLOAT_EQ(list->getContentOffset().y, -60);

    // A finger on the list holds it.
    touchAt(TouchPhase::Began, 240, 300);
    Director::instance().injectScroll({240, 300}, {0, -60});
    EXPECT_FLOAT_EQ(list->getContentOffset().y, -60);
    touchAt(TouchPhase::Ended, 240, 300);
}
