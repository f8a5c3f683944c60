// The race's decision on the front event of the queue, for every event in every phase that
// matters.
#include <gtest/gtest.h>

#include "bridge/MessageCodes.h"
#include "rules/SolitaireRaceRules.h"

TEST(SolitaireRaceRules, EachEventInEachPhase)
{
    using Action = SolitaireRaceStep::Action;
    // The two flags make three phases: waiting for the start, play when both are false, and the
    // result on show. No row sets both.
    struct Case {
        const char* name;
        int event;
        int value;
        bool waiting;
        bool result;
        // Compared as a whole, so a row that leaves out trailing members also demands their
        // defaults. {} is the default step, expected where the event stays queued or is not known.
        SolitaireRaceStep expected;
    };
    // Neighbouring rows separate value from phase. Count 30 in play gives a plain PeerCount, count
    // 0 also sets the fourth member, and the same 0 on the result gives the default step. Match
    // over during play and on the result differs in the last member alone.
    const Case cases[] = {
        {"start while waiting", MessageCode::kEventMatchStart, 0, true, false, {Action::StartRace, true}},
        {"start during play stays queued", MessageCode::kEventMatchStart, 0, false, false, {}},
        {"start over a result stays queued", MessageCode::kEventMatchStart, 0, false, true, {}},
        {"peer's country", MessageCode::kEventEnemyNation, 0, true, false, {Action::ShowPlayers, true}},
        {"peer's country on the result", MessageCode::kEventEnemyNation, 0, false, true, {Action::ShowPlayers, true}},
        {"peer's count", MessageCode::kEventEnemyCount, 30, false, false, {Action::PeerCount, true}},
        {"peer's count while waiting", MessageCode::kEventEnemyCount, 52, true, false, {Action::PeerCount, true}},
        {"peer home first", MessageCode::kEventEnemyCount, 0, false, false, {Action::PeerCount, true, false, true}},
        {"count after the result stays queued", MessageCode::kEventEnemyCount, 0, false, true, {}},
        {"peer left", MessageCode::kEventEnemyLeft, 0, false, false, {Action::PeerLeft, false, true}},
        {"peer left on the result", MessageCode::kEventEnemyLeft, 0, false, true, {Action::PeerLeft, false, true}},
        {"match over during play", MessageCode::kEventMatchOver, 0, false, false,
            {Action::MatchOver, false, true, false, true}},
        {"match over on the result", MessageCode::kEventMatchOver, 0, false, true,
            {Action::MatchOver, false, true, false, false}},
        {"unknown event", 999, 5, false, false, {}},
        {"not an event", 0, 0, true, false, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(solitaireRaceStep(c.event, c.value, c.waiting, c.result), c.expected) << c.name;
    }
}
