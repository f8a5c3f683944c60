// The HUD's seams to popups and screens that other rooms own.
#include "engine/Director.h"
#include "games/GameUI.h"
#include "menus/PauseLayer.h"
#include "menus/SubMenuScene.h"
#include "menus/itemHelpLayer.h"

void GameUI::openPausePopup()
{
    if (auto pause = PauseLayer::create()) {
        addChild(pause, kZPausePopup, kTagPausePopup);
    }
}

void GameUI::openItemHelp()
{
    if (auto help = itemHelpLayer::createWithItemHelp(eItemHelp_CoolTime)) {
        addChild(help, kZItemHelp);
    }
}

void GameUI::openMultiResult(int /*result*/) {}

bool GameUI::isResultPopupClosing() { return false; }

void GameUI::resultPopupMainMenu() {}

void GameUI::openSubMenu(int playState)
{
    engine::Director::instance().replaceScene(SubMenuScene::sceneWithSubMenu(static_cast<_nowPlayGameKind>(playState)));
}
