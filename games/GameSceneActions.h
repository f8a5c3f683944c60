#pragma once
// What the pause, notice and result popups ask of the running game scene. Each of the three game
// scenes implements it and registers itself while it is on screen, so the popups need no game
// headers.
#include "app/GameEnums.h"

class GameSceneActions {
public:
    virtual ~GameSceneActions() = default;

    virtual _cardGameKind cardGame() const = 0;
    // "Save data exists": yes starts a new game, no continues the saved one.
    virtual void startNewGameInsteadOfSaved() = 0;
    virtual void continueSavedGame() = 0;
    // The same deal again, and a new deal (the HUD panel is reset by the caller).
    virtual void retrySameDeal() = 0;
    virtual void startNextDeal() = 0;
    // Leaving a classic game for the menu stores it first.
    virtual void saveBeforeLeaving() = 0;
    // From the paused phase back to play.
    virtual void resumeFromPause() = 0;
    virtual void setBackKeyEnabled(bool enabled) = 0;
    // Drops the scene's shared instance as it is left.
    virtual void releaseScene() = 0;
    // Spider only: the suit-level choice is on screen.
    virtual bool isSuitLevelChoiceShown() const { return false; }
};

// The game scene on screen, or null.
GameSceneActions* runningGameScene();
void setRunningGameScene(GameSceneActions* scene);
