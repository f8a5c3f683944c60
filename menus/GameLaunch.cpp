/*
 * Translates a menu state into the play state its buttons lead to, and a play state into its
 * scene. Both state functions go through fromMenu and differ only in the mode they ask for.
 */
#include "menus/GameLaunch.h"

#include "app/PlayState.h"
#include "app/hGameControl.h"
#include "games/FreeCellGameScene.h"
#include "games/SolitaireGameScene.h"
#include "games/SpiderGameScene.h"
#include "stage/StageSelectScene.h"

namespace {
_nowPlayGameKind fromMenu(_nowPlayGameKind menuState, PlayMode mode)
{
    // The mode is checked first: a state that is already a classic or stage game gives
    // eNowPlay_None and is not converted again.
    return playModeOf(menuState) == PlayMode::Menu ? playStateOf(cardGameOf(menuState), mode) : eNowPlay_None;
}
} // namespace

_nowPlayGameKind classicStateOf(_nowPlayGameKind menuState)
{
    return fromMenu(menuState, PlayMode::Classic);
}

_nowPlayGameKind stageSelectStateOf(_nowPlayGameKind menuState)
{
    return fromMenu(menuState, PlayMode::StageSelect);
}

engine::RefPtr<engine::Scene> gameSceneFor(_nowPlayGameKind playState)
{
    switch (hGameControl::getGameKind(playState)) {
    case eCardGame_Solitaire:
        return SolitaireGameScene::scene();
    case eCardGame_Spider:
        return SpiderGameScene::scene();
    case eCardGame_Freecell:
        return FreeCellGameScene::scene();
    // Callers must be ready for null when the state belongs to none of the three games.
    default:
        return nullptr;
    }
}

engine::RefPtr<engine::Scene> stageSelectScene()
{
    return StageSelectScene::scene();
}
