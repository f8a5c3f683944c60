#pragma once
// The HUD's decisions as pure functions: the clock's save moments, the race result, the flag
// picture of a country code, and which Back key step applies.
#include <array>
#include <string>
#include <string_view>

#include "app/GameEnums.h"
#include "stage/StageRules.h"

// The classic clock saves the game in progress at 5, 15, 25 ... seconds.
bool isPeriodicSaveSecond(int seconds);

// The race result when the clock runs out: 3 draw, 2 lost (more own cards left), 0 won.
int multiTimeOverResult(int myCardCount, int enemyCardCount);

// The stage timer's times from a scene's three stored values, whose order differs by game.
StageTimes stageTimesOfGame(_cardGameKind game, const std::array<int, 3>& stored);

// "flag/xx.webp" for a code of two ASCII letters, "flag/none.webp" for anything else.
std::string flagFileForNation(std::string_view nation);
inline constexpr const char* kFlagFallbackFile = "flag/none.webp";

// What the HUD sees when the Back key is released.
struct BackKeyContext {
    bool multiState = false;
    bool savedGameNotice = false;
    bool pauseNotice = false;
    bool resultPopup = false;
    bool resultPopupClosing = false;
    bool pausePopup = false;
    bool levelSelect = false;
    bool enemyLeftNotice = false;
    bool playingAtRest = false;
};

enum class BackKeyStep {
    None,
    ContinueSavedGame,
    ClosePauseNotice,
    IgnoreClosingResult,
    ResumeFromPause,
    LeaveLevelSelect,
    CloseEnemyLeftNotice,
    ResultMainMenu,
    OpenPause,
};

// The first step that applies, in the HUD's fixed order; none in a two-player state.
BackKeyStep backKeyStep(const BackKeyContext& context);
