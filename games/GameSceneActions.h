#pragma once
// What the pause, notice and result popups ask of the running game scene. The card-table base
// registers its scene as the running game while it is on screen, so the popups need no game
// headers.
#include "app/GameEnums.h"
#include "app/RunningGame.h"

class GameSceneActions : public RunningGame {
public:
    // "Save data exists": yes starts a new game, no continues the saved one.
    virtual void startNewGameInsteadOfSaved() = 0;
    virtual void continueSavedGame() = 0;
    // The same deal again, and a new deal (the HUD panel is reset by the caller, below).
    virtual void retrySameDeal() = 0;
    virtual void startNextDeal() = 0;
    // The HUD's counters and clock back to a fresh game (`GameUI::reset_InfoPanel`).
    virtual void resetInfoPanel() = 0;
    // Leaving a classic game for the menu stores it first.
    virtual void saveBeforeLeaving() = 0;
    // From the paused phase back to play; nothing when the scene is not paused.
    virtual void resumeFromPause() = 0;
    // The pause popup takes the hint markers (children tagged 100) off the table and empties the
    // scene's hint list, so no hint from before the pause is left showing.
    virtual void clearHints() = 0;
    virtual void setBackKeyEnabled(bool enabled) = 0;
    // Drops the scene's shared instance as it is left.
    virtual void releaseScene() = 0;
    // Spider only: the suit-level choice is on screen.
    virtual bool isSuitLevelChoiceShown() const { return false; }

    // Klondike's auto-complete question. Yes: `m_bAutoCompleting` is already set by the popup;
    // back to playing, `autoCompleteGameClear` and the HUD buttons hidden. No: back to playing
    // and `initAutoComplete`. Gone: back to playing.
    virtual void acceptAutoComplete() { }
    virtual void declineAutoComplete() { }
    virtual void autoCompleteQuestionGone() { }
};

// The game scene on screen, or null.
GameSceneActions* runningGameScene();
// Registers `scene` as the running game (null clears it).
void setRunningGameScene(GameSceneActions* scene);
