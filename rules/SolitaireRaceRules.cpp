#include "rules/SolitaireRaceRules.h"

#include "bridge/MessageCodes.h"

SolitaireRaceStep solitaireRaceStep(int event, int value, bool waitingForStart, bool resultShown)
{
    using Action = SolitaireRaceStep::Action;
    SolitaireRaceStep step;
    switch (event) {
    case MessageCode::kEventMatchStart:
        // A start that comes while a race runs waits for the next one.
        if (waitingForStart) {
            step.action = Action::StartRace;
            step.pop = true;
        }
        break;
    case MessageCode::kEventEnemyNation:
        step.action = Action::ShowPlayers;
        step.pop = true;
        break;
    case MessageCode::kEventEnemyCount:
        // A result is final: the peer's later counts wait unread.
        if (!resultShown) {
            step.action = Action::PeerCount;
            step.pop = true;
            step.lose = value == 0;
        }
        break;
    case MessageCode::kEventEnemyLeft:
        step.action = Action::PeerLeft;
        step.clearQueue = true;
        break;
    case MessageCode::kEventMatchOver:
        step.action = Action::MatchOver;
        step.clearQueue = true;
        step.pause = !resultShown;
        break;
    default:
        break;
    }
    return step;
}
