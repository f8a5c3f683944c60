// Digit groups and count sequences of the number displays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "results/MyCommaNumberLayer.h"
#include "results/MyTimeNumberLayer.h"
#include "results/scoreGaugeLayer.h"

namespace {

// Feeds each result back into commaCountStep until it stops changing. The starting 0 is not
// recorded, so a target of 0 returns an empty list.
std::vector<int> commaSequence(int target)
{
    std::vector<int> shown;
    // The guard ends a count that never settles after 1000 steps, so the test fails instead of
    // hanging.
    for (int value = 0, guard = 0; guard < 1000; ++guard) {
        const int next = commaCountStep(value, target);
        if (next == value) {
            break;
        }
        shown.push_back(next);
        value = next;
    }
    return shown;
}

std::string clock(int seconds)
{
    const TimeNumberTexts texts = timeNumberTexts(seconds);
    return texts.minutes + ":" + texts.seconds;
}

// Works like commaSequence but from any start, and records the clock text after each step rather
// than the raw seconds.
std::vector<std::string> timeSequence(int from, int target)
{
    std::vector<std::string> shown;
    for (int value = from, guard = 0; guard < 1000; ++guard) {
        const int next = timeCountStep(value, target);
        if (next == value) {
            break;
        }
        shown.push_back(clock(next));
        value = next;
    }
    return shown;
}

// Gives the number of steps a count up from 0 should take, because each step raises one digit by
// one: 305 needs 3 + 0 + 5 = 8.
int digitSum(int value)
{
    int sum = 0;
    for (; value > 0; value /= 10) {
        sum += value % 10;
    }
    return sum;
}

} // namespace

TEST(HudCommaNumber, GroupsOfThreeFromTheRight)
{
    // Groups are listed from the lowest upwards, so 12345 gives 345 and then 12. Lower groups keep
    // their zeros while the top one is not padded: 1000 gives 000 and then 1.
    const struct {
        int value;
        std::vector<std::string> groups;
    } cases[] = {
        {0, {"0"}},
        {7, {"7"}},
        {999, {"999"}},
        {1000, {"000", "1"}},
        {12345, {"345", "12"}},
        {123456, {"456", "123"}},
        {1234567, {"567", "234", "1"}},
        {1000000, {"000", "000", "1"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(commaDigitGroups(c.value), c.groups) << c.value;
    }
}

TEST(HudCommaNumber, CountUpStepsOneDigitColumnAtATimeWithoutCarry)
{
    // The units climb to 5 first, the tens already match at 0 and take no step, and then the
    // hundreds climb.
    EXPECT_EQ(commaSequence(305), (std::vector<int>{1, 2, 3, 4, 5, 105, 205, 305}));
    EXPECT_EQ(commaSequence(20), (std::vector<int>{10, 20}));
    EXPECT_TRUE(commaSequence(0).empty());
    for (const int target : {1, 9, 10, 99, 100, 305, 1000, 4321, 99999, 123456}) {
        const std::vector<int> steps = commaSequence(target);
        // This check is fatal because back() must not be called on an empty vector.
        ASSERT_FALSE(steps.empty()) << target;
        EXPECT_EQ(steps.back(), target);
        EXPECT_EQ(static_cast<int>(steps.size()), digitSum(target)) << target;
        for (std::size_t i = 1; i < steps.size(); ++i) {
            EXPECT_GT(steps[i], steps[i - 1]) << target;
        }
    }
}

TEST(HudTimeNumber, ShowsMinutesAndSecondsCappedAt9959)
{
    // 5999 is 99 * 60 + 59, the largest time four digits can show here; anything above it stays at
    // 99:59.
    const struct {
        int seconds;
        const char* shown;
    } cases[] = {
        {0, "00:00"},
        {59, "00:59"},
        {60, "01:00"},
        {125, "02:05"},
        {270, "04:30"},
        {300, "05:00"},
        {5999, "99:59"},
        {6000, "99:59"},
        {100000, "99:59"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clock(c.seconds), c.shown) << c.seconds;
    }
}

TEST(HudTimeNumber, CountStepsMinutesAndSecondsTogether)
{
    // Both halves move in one step, 01:01 and 02:02, until the minutes match. The seconds then go
    // on alone to 05.
    EXPECT_EQ(timeSequence(0, 125), (std::vector<std::string>{"01:01", "02:02", "02:03", "02:04", "02:05"}));
    EXPECT_TRUE(timeSequence(125, 125).empty());
    // A smaller target wraps the columns round through 0.
    const std::vector<std::string> down = timeSequence(16 * 60 + 39, 120);
    // The start is 16:39. A step can carry between the halves: 18:50 plus one minute and ten
    // seconds is 20:00. The minute units settle at 22 before the tens move, and 92:00 goes to
    // 00:00, from where the units climb to 02 again.
    const std::vector<std::string> expected{"17:40", "18:50", "20:00", "21:00", "22:00", "32:00", "42:00", "52:00",
        "62:00", "72:00", "82:00", "92:00", "00:00", "01:00", "02:00"};
    EXPECT_EQ(down, expected);
}

TEST(HudTimeNumber, EveryCountEndsOnItsCappedTarget)
{
    for (const int from : {0, 1, 59, 61, 599, 3599, 5999, 7000}) {
        for (const int target : {0, 1, 9, 10, 59, 60, 61, 125, 599, 3600, 5999, 8000}) {
            int value = from;
            int steps = 0;
            for (; steps < 1000; ++steps) {
                const int next = timeCountStep(value, target);
                if (next == value) {
                    break;
                }
                value = next;
            }
            // Fewer than 1000 steps means the loop left through the break, so the value really
            // came to rest.
            ASSERT_LT(steps, 1000) << from << " -> " << target;
            // Compares clock texts and not seconds, since a target of 8000 can show no more than
            // 99:59.
            EXPECT_EQ(clock(value), clock(target)) << from << " -> " << target;
        }
    }
}

TEST(HudGauge, DigitsFollowTheBarAsWholeCards)
{
    // The fraction is cut off, not rounded: 52 * 1.9 / 100 = 0.988 shows 0 and 52 * 99.9 / 100 =
    // 51.948 shows 51, while 52 * 51.93 / 100 = 27.0036 shows 27.
    const struct {
        float percentage;
        int shown;
    } cases[] = {{0, 0}, {50, 26}, {100, 52}, {1.9f, 0}, {99.9f, 51}, {51.93f, 27}};
    for (const auto& c : cases) {
        EXPECT_EQ(gaugeShownValue(52, c.percentage), c.shown) << c.percentage;
    }
}
