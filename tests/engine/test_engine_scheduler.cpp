/*
 * Checks when scheduled callbacks run by stepping a fixed number of frames and comparing counts or
 * logs. Sixty frames make one second, so delays in seconds turn into exact frame numbers. Nodes
 * are put in a running scene first, and callbacks write to locals of the test.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"

using namespace engine;

using SchedulerTest = EngineTest;

// The firings lie exactly 60 frames apart, so no time is lost or gained from one interval to the
// next.
TEST_F(SchedulerTest, OneSecondIntervalFiresEverySixtyFrames)
{
    auto scene = runScene();
    auto node = Node::create();
    scene->addChild(node);
    std::vector<std::uint64_t> firedAt;
    node->schedule(
        "clock", [&](float) { firedAt.push_back(Director::instance().frameCount()); }, 1.0f);
    frames(180);
    EXPECT_EQ(firedAt, (std::vector<std::uint64_t>{61, 121, 181}));
}

TEST_F(SchedulerTest, APendingKeyStaysUnchangedWhenScheduledAgain)
{
    auto scene = runScene();
    auto node = Node::create();
    scene->addChild(node);
    std::vector<std::string> fired;
    node->scheduleOnce(
        "wait", [&](float) { fired.push_back("first"); }, 1.0f);
    frames(30);
    // A second request with another delay and callback must not restart or replace the first.
    node->scheduleOnce(
        "wait", [&](float) { fired.push_back("second"); }, 5.0f);
    // Brings the total to 61 frames, just past the first request's second. The five seconds of the
    // other request would need about 300.
    frames(31);
    EXPECT_EQ(fired, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(node->isScheduled("wait"));
    // Once it has run, the key is free again.
    node->scheduleOnce(
        "wait", [&](float) { fired.push_back("third"); }, 0.5f);
    frames(31);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "third"}));
}

TEST_F(SchedulerTest, RepeatCountDelayAndUnscheduleFromInsideTheCallback)
{
    auto scene = runScene();
    auto node = Node::create();
    scene->addChild(node);
    int repeated = 0;
    // After the 0.5 second delay come three runs 0.1 apart, done by about frame 42 of 120; the
    // rest shows that it stops.
    node->schedule(
        "repeat", [&](float) { ++repeated; }, 0.1f, 2, 0.5f);
    int selfStopping = 0;
    node->schedule("self", [&](float) {
        // Removes the timer while the scheduler is in the middle of running it.
        if (++selfStopping == 3) {
            node->unschedule("self");
        }
    });
    frames(120);
    // Delay, then the first run and two repeats.
    EXPECT_EQ(repeated, 3);
    EXPECT_EQ(selfStopping, 3);
}

TEST_F(SchedulerTest, NothingTicksWhileTheDirectorIsPausedButPostedCallsStillArrive)
{
    auto scene = runScene();
    auto node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    node->schedule("tick", [&](float) { ++ticks; });
    Director::instance().pause();
    bool delivered = false;
    // Posted during the pause, so its arrival cannot come from a frame before it.
    Director::instance().postToMainThread([&] { delivered = true; });
    frames(10);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(delivered);
    Director::instance().resume();
    frames(2);
    EXPECT_EQ(ticks, 2);
}

TEST_F(SchedulerTest, ANodeRemovedAndFreedByItsOwnCallbackIsNotTouchedAgain)
{
    auto scene = runScene();
    auto node = Node::create();
    scene->addChild(node);
    int runs = 0;
    Node* raw = node.get();
    // Leaves the scene as the node's owner, so removal from inside the callback frees it. The
    // callback captures the raw pointer, as a RefPtr would keep the node alive.
    node.reset();
    raw->scheduleOnce(
        "drop",
        [&, raw](float) {
            ++runs;
            raw->removeFromParent();
        },
        0.1f);
    raw->schedule(
        "later", [&](float) { ++runs; }, 0.0f);
    frames(20);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // One run is the removal itself; at least one more is the per-frame timer before it.
    EXPECT_GE(runs, 2);
    const int runsAfterRemoval = runs;
    frames(5);
    EXPECT_EQ(runs, runsAfterRemoval);
}

// Update, timer and action are registered in that order, which differs from the expected one, so
// the phases of a frame decide.
TEST_F(SchedulerTest, PerFrameUpdateRunsBeforeTimersAndAfterActions)
{
    struct Probe : Node {
        std::vector<std::string>* log = nullptr;
        void update(float) override { log->push_back("update"); }
    };
    auto scene = runScene();
    RefPtr<Probe> probe(new Probe());
    std::vector<std::string> log;
    // Must be set before the first frame, since update() follows the pointer without a check.
    probe->log = &log;
    scene->addChild(probe);
    probe->scheduleUpdate();
    probe->schedule("timer", [&](float) { log.push_back("timer"); });
    probe->runAction(CallFunc::create([&] { log.push_back("action"); }));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"action", "update", "timer"}));
}
