/*
 * Steps actions frame by frame and checks where their nodes stand and how many actions are left
 * after a known amount of time. The tests put a node under the scene from runScene(), start an
 * action on it and call frames(), whose default step is 1/60 s, so 0.1 s is six frames. Time is
 * passed in by the test and not read from a clock, which is why the frame in which an action ends
 * can be named exactly.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Action.h"
#include "engine/ProgressTimer.h"

using namespace engine;

using ActionTest = EngineTest;

TEST_F(ActionTest, MoveTakesItsStartWhenItStartsAndLandsExactly)
{
    auto scene = runScene();
    auto card = sprite(64, 90);
    scene->addChild(card);
    auto move = MoveTo::create(0.2f, {100, 50});
    card->setPosition(10, 10);
    // Created earlier, started now: the start is where the card stands when it runs.
    card->setPosition(0, 0);
    card->runAction(move);
    // Six of the move's twelve frames: 0.1 s of 0.2 s, so x is half of 100. The tolerance absorbs
    // the float error of the summed steps.
    frames(6);
    EXPECT_NEAR(card->getPositionX(), 50, 1e-3);
    EXPECT_EQ(card->getNumberOfRunningActions(), 1);
    frames(6);
    EXPECT_EQ(card->getPosition(), Vec2(100, 50));
    EXPECT_EQ(card->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, SequenceRunsItsLastCallInTheFrameItsMoveEnds)
{
    auto scene = runScene();
    auto card = sprite(64, 90);
    scene->addChild(card);
    int calledAtFrame = -1;
    int frame = 0;
    int actionsSeenByCall = -1;
    card->runAction(Sequence::create({DelayTime::create(0.05f), MoveTo::create(0.2f, {60, 0}), CallFunc::create([&] {
                                          calledAtFrame = frame;
                                          actionsSeenByCall = card->getNumberOfRunningActions();
                                      })}));
    // Counts with the outer variable because the call reads it through its reference capture. A
    // counter declared in the loop would leave calledAtFrame at 0.
    for (frame = 1; frame <= 20; ++frame) {
        Director::instance().stepFrame(1.0f / 60.0f);
        if (card->getPositionX() == 60 && calledAtFrame < 0) {
            FAIL() << "the move ended in frame " << frame << " without its call";
        }
        if (calledAtFrame >= 0) {
            break;
        }
    }
    // 0.25 s of 1/60 s frames: frame 15.
    EXPECT_EQ(calledAtFrame, 15);
    EXPECT_EQ(card->getPosition(), Vec2(60, 0));
    // The sequence still runs while its own last call runs; it is gone right after.
    EXPECT_EQ(actionsSeenByCall, 1);
    EXPECT_EQ(card->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, InstantCallsInARowAllRunInOneFrame)
{
    auto scene = runScene();
    auto node = Node::create();
    scene->addChild(node);
    std::vector<int> order;
    node->runAction(Sequence::create(
        {CallFunc::create([&] { order.push_back(1); }), CallFunc::create([&] { order.push_back(2); })}));
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, RunningActionCountsAreExact)
{
    auto scene = runScene();
    auto card = sprite(64, 90);
    scene->addChild(card);
    card->runAction(MoveBy::create(0.1f, {10, 0}));
    card->runAction(FadeOut::create(0.3f));
    auto forever = card->runAction(RepeatForever::create(RotateBy::create(0.1f, 90)));
    EXPECT_EQ(card->getNumberOfRunningActions(), 3);
    // Six frames are 0.1 s, the end of the move. Twelve more reach 0.3 s, the end of the fade, and
    // leave the endless rotation, which goes only when stopped through the pointer runAction
    // returned.
    frames(6);
    EXPECT_EQ(card->getNumberOfRunningActions(), 2);
    frames(12);
    EXPECT_EQ(card->getNumberOfRunningActions(), 1);
    EXPECT_EQ(card->getOpacity(), 0);
    card->stopAction(forever);
    EXPECT_EQ(card->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, StopAllActionsFromInsideACallLeavesTheNodeAtRest)
{
    auto scene = runScene();
    auto card = sprite(64, 90);
    scene->addChild(card);
    // The last move would carry x on to 110. Staying at 10 shows that a stop from inside the call
    // also drops the rest of the sequence that is making the call.
    card->runAction(Sequence::create({MoveBy::create(0.1f, {10, 0}), CallFunc::create([&] { card->stopAllActions(); }),
        MoveBy::create(0.1f, {100, 0})}));
    card->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
    frames(30);
    EXPECT_EQ(card->getNumberOfRunningActions(), 0);
    EXPECT_NEAR(card->getPositionX(), 10, 1e-3);
}

TEST_F(ActionTest, SpawnEndsWithItsLongestPartAndTheFlipScalesBack)
{
    auto scene = runScene();
    auto card = sprite(64, 90);
    scene->addChild(card);
    bool flipped = false;
    // Both branches last 0.2 s, the second as two halves of 0.1 s. Six frames therefore land on
    // the narrow point of the flip, with the call already made.
    card->runAction(Spawn::create({MoveTo::create(0.2f, {100, 0}),
        Sequence::create({ScaleTo::create(0.1f, 0.2f, 1.0f), CallFunc::create([&] { flipped = true; }),
            ScaleTo::create(0.1f, 1.0f, 1.0f)})}));
    frames(6);
    EXPECT_TRUE(flipped);
    EXPECT_NEAR(card->getScaleX(), 0.2f, 1e-3);
    frames(6);
    EXPECT_EQ(card->getNumberOfRunningActions(), 0);
    EXPECT_NEAR(card->getScaleX(), 1.0f, 1e-3);
    EXPECT_EQ(card->getPosition(), Vec2(100, 0));
}

TEST_F(ActionTest, RepeatCountsItsRunsAndEaseKeepsTheEnds)
{
    auto scene = runScene();
    auto node = Node::create();
    scene->addChild(node);
    int calls = 0;
    // Three runs of 0.1 s take 18 frames, well inside the 30 stepped below, so a fourth run would
    // show up in the count.
    node->runAction(Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}), 3));
    auto eased = Node::create();
    scene->addChild(eased);
    eased->runAction(EaseExponentialIn::create(MoveTo::create(0.5f, {100, 0})));
    frames(15);
    // Half-way through, exponential ease-in has covered 2^-5 of the way.
    EXPECT_NEAR(eased->getPositionX(), 100.0f / 32.0f, 0.2f);
    frames(15);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    EXPECT_EQ(eased->getPosition(), Vec2(100, 0));
}

TEST_F(ActionTest, ProgressActionsDriveTheTimer)
{
    auto scene = runScene();
    auto bar = ProgressTimer::create(sprite(100, 10));
    scene->addChild(bar);
    bar->setPercentage(20);
    bar->runAction(Sequence::create({ProgressTo::create(0.5f, 70), ProgressFromTo::create(0.5f, 100, 0)}));
    // 27 frames are 0.45 s, nine tenths of the first part: 20 + 0.9 * 50 = 65.
    frames(27);
    EXPECT_NEAR(bar->getPercentage(), 65, 1e-3);
    // The second part starts in the frame the first one ends, at its own start value.
    frames(3);
    EXPECT_NEAR(bar->getPercentage(), 100, 1e-3);
    // 15 frames are half of the way from 100 to 0. One frame is worth 3.3 points here, so a
    // tolerance of 0.5 still catches a part that starts a frame late.
    frames(15);
    EXPECT_NEAR(bar->getPercentage(), 50, 0.5);
}

TEST_F(ActionTest, ActionsWaitWhileTheirNodeIsNotInTheRunningScene)
{
    auto scene = runScene();
    auto card = sprite(64, 90);
    card->runAction(MoveTo::create(0.1f, {50, 0}));
    // Ten frames would outlast the 0.1 s move. After addChild the move still needs its full six
    // frames, so the time spent outside the scene did not count.
    frames(10);
    EXPECT_EQ(card->getPosition(), Vec2(0, 0));
    scene->addChild(card);
    frames(6);
    EXPECT_EQ(card->getPosition(), Vec2(50, 0));
}
