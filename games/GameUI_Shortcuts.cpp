// The keyboard's shortcuts in a game: the HUD buttons' actions, refused whenever the buttons
// would do nothing (dealing, cards moving, a popup over the table).
#include "app/hGameControl.h"
#include "games/GameSceneActions.h"
#include "games/GameUI.h"
#include "menus/NoticeLayer.h"

bool GameUI::isPopupOpen() const
{
    const auto popupIn = [this](const engine::Node* parent) {
        for (const auto& child : parent->getChildren()) {
            if (child.get() != this && child->isVisible() && child->getLocalZOrder() >= kZPopupFloor) {
                return true;
            }
        }
        return false;
    };
    return popupIn(this) || (getParent() != nullptr && popupIn(getParent()));
}

void GameUI::onShortcutKey(GameShortcut shortcut)
{
    if (shortcut == GameShortcut::None || isPopupOpen() || getChildByTag(kTagLineUpDimmer)) {
        return;
    }
    // Hint and undo are greyed out until the deal is done and while the suit level is chosen.
    const auto enabled = [this](int tag) {
        engine::MenuItemSprite* button = hudButton(tag);
        return button != nullptr && button->isEnabled() && button->isEffectivelyVisible();
    };
    switch (shortcut) {
    case GameShortcut::Undo:
        if (enabled(kTagUndoButton)) {
            pressButton(kButtonUndo);
        }
        break;
    case GameShortcut::Hint:
        if (enabled(kTagHintButton)) {
            pressButton(kButtonHint);
        }
        break;
    case GameShortcut::Stock:
        touchStockFromKey();
        break;
    case GameShortcut::Pause:
        pressButton(kButtonPause);
        break;
    case GameShortcut::NewGame:
        // The pause popup's new game and its question, without the popup in between; only where
        // that popup offers a new game.
        if (!(isClassicState() || isStageState()) || !isGamePlaying() || isButtonPressBlocked()
            || getChildByTag(kTagLevelSelect)) {
            break;
        }
        setGamePaused();
        if (GameSceneActions* game = runningGameScene()) {
            game->clearHints();
        }
        addChild(NoticeLayer::createWithNotice(eNotice_YesNo, eNationWord_GiveupNewGame), NoticeLayer::kConfirmZOrder,
            NoticeLayer::kConfirmTag);
        break;
    case GameShortcut::None:
        break;
    }
}
