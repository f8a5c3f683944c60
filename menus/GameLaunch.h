#pragma once
// Where a game's menu leads: the play state of its classic and stage buttons, and the screens
// they open. A game scene that is not built yet gives null, and its button only sets the state.
#include "app/GameEnums.h"
#include "engine/Scene.h"

// eNowPlay_None for a state that is not one of the three game menus.
_nowPlayGameKind classicStateOf(_nowPlayGameKind menuState);
_nowPlayGameKind stageSelectStateOf(_nowPlayGameKind menuState);

// The game scene of a classic, stage or two-player state.
engine::RefPtr<engine::Scene> gameSceneFor(_nowPlayGameKind playState);
// The stage select of the game of the current play state.
engine::RefPtr<engine::Scene> stageSelectScene();
