// The HUD's seams to popups and screens that other rooms own.
#include "engine/Director.h"
#include "games/GameUI.h"
#include "menus/PauseLayer.h"
#include "menus/SubMenuScene.h"
#include "menus/itemHelpLayer.h"
#include "results/ResultLayer.h"

void GameUI::openPausePopup()
{
    // One pause popup at a time.
    if (getChildByTag(kTagPausePopup)) {
        return;
    }
    if (auto pause = PauseLayer::create()) {
        // The tag set here is the one the check above looks for, so calls made while the popup is
        // attached add nothing. If the popup can't be created, the HUD stays as it was.
        addChild(pause, kZPausePopup, kTagPausePopup);
    }
}

void GameUI::openItemHelp()
{
    if (auto help = itemHelpLayer::createWithItemHelp(eItemHelp_CoolTime)) {
        addChild(help, kZItemHelp);
    }
}

void GameUI::openMultiResult(int result)
{
    // The number is cast without a range check, so callers must pass a value of _gameResult.
    if (auto popup
        = ResultLayer::createWithMultiGameMode(static_cast<_gameResult>(result), m_nMyCardCount, m_nEnemyCardCount)) {
        addChild(popup, kZResultPopup, kTagResultPopup);
    }
}

bool GameUI::isResultPopupClosing()
{
    // The cast gives null both when no child carries the tag and when that child is of another
    // class; either way the answer is false.
    auto* popup = dynamic_cast<ResultLayer*>(getChildByTag(kTagResultPopup));
    return popup != nullptr && popup->isDestroyPopup();
}

void GameUI::resultPopupMainMenu()
{
    if (auto* popup = dynamic_cast<ResultLayer*>(getChildByTag(kTagResultPopup))) {
        popup->callbackMainMenu();
    }
}

void GameUI::openSubMenu(int playState)
{
    engine::Director::instance().replaceScene(SubMenuScene::sceneWithSubMenu(static_cast<_nowPlayGameKind>(playState)));
}
