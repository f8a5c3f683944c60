/*
 * Maps plain values to the HUD's decisions without touching a scene or keeping state, so equal
 * input gives an equal answer. The caller gathers the facts first and carries out the answer
 * itself.
 */
#include "games/GameUI_Rules.h"

#include "bridge/BridgeText.h"

bool isPeriodicSaveSecond(int seconds)
{
    return seconds % 10 == 5;
}

int multiTimeOverResult(int myCardCount, int enemyCardCount)
{
    if (myCardCount == enemyCardCount) {
        return 3;
    }
    return myCardCount > enemyCardCount ? 2 : 0;
}

StageTimes stageTimesOfGame(_cardGameKind game, const std::array<int, 3>& stored)
{
    if (game == eCardGame_Solitaire) {
        // Solitaire's three values are stored in the reverse order of the other games: {a, b, c}
        // comes out as {c, b, a}.
        return {stored[2], stored[1], stored[0]};
    }
    return {stored[0], stored[1], stored[2]};
}

std::string flagFileForNation(std::string_view nation)
{
    // Peer text never builds a path unchecked.
    const std::string code = acceptedCountryCode(nation);
    if (code == "none") {
        return kFlagFallbackFile;
    }
    return "flag/" + code + ".webp";
}

BackKeyStep backKeyStep(const BackKeyContext& context)
{
    if (context.multiState) {
        return BackKeyStep::None;
    }
    if (context.savedGameNotice) {
        return BackKeyStep::ContinueSavedGame;
    }
    if (context.pauseNotice) {
        return BackKeyStep::ClosePauseNotice;
    }
    // A closing result swallows the key, so this test must stay ahead of the pause and result
    // tests. A result that isn't closing falls through to ResultMainMenu below.
    if (context.resultPopup && context.resultPopupClosing) {
        return BackKeyStep::IgnoreClosingResult;
    }
    if (context.pausePopup) {
        return BackKeyStep::ResumeFromPause;
    }
    if (context.levelSelect) {
        return BackKeyStep::LeaveLevelSelect;
    }
    if (context.enemyLeftNotice) {
        return BackKeyStep::CloseEnemyLeftNotice;
    }
    if (context.resultPopup) {
        return BackKeyStep::ResultMainMenu;
    }
    if (context.playingAtRest) {
        return BackKeyStep::OpenPause;
    }
    return BackKeyStep::None;
}
