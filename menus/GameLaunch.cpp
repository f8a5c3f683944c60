#include "menus/GameLaunch.h"

#include "app/hGameControl.h"
#include "games/FreeCellGameScene.h"
#include "games/SolitaireGameScene.h"
#include "stage/StageSelectScene.h"

_nowPlayGameKind classicStateOf(_nowPlayGameKind menuState)
{
    switch (menuState) {
    case eNowPlay_SolitaireMenu:
        return eNowPlay_SolitaireClassic;
    case eNowPlay_FreecellMenu:
        return eNowPlay_FreecellClassic;
    case eNowPlay_SpiderMenu:
        return eNowPlay_SpiderClassic;
    default:
        return eNowPlay_None;
    }
}

_nowPlayGameKind stageSelectStateOf(_nowPlayGameKind menuState)
{
    switch (menuState) {
    case eNowPlay_SolitaireMenu:
        return eNowPlay_SolitaireStageSelect;
    case eNowPlay_FreecellMenu:
        return eNowPlay_FreecellStageSelect;
    case eNowPlay_SpiderMenu:
        return eNowPlay_SpiderStageSelect;
    default:
        return eNowPlay_None;
    }
}

engine::RefPtr<engine::Scene> gameSceneFor(_nowPlayGameKind playState)
{
    switch (hGameControl::getGameKind(playState)) {
    case eCardGame_Solitaire:
        return SolitaireGameScene::scene();
    case eCardGame_Freecell:
        return FreeCellGameScene::scene();
    default:
        // The Spider scene joins here once it is built.
        return nullptr;
    }
}

engine::RefPtr<engine::Scene> stageSelectScene()
{
    return StageSelectScene::scene();
}
