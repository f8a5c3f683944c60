/*
 * Asks whether to quit and offers more games as a third choice. The platform side is sent one code
 * when the dialog opens and another when it closes through More or No. Yes sends no closing code
 * and ends the engine's loop instead.
 */
#include "menus/GameExitLayer.h"

#include "app/hGameControl.h"
#include "bridge/MessageCodes.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "menus/PopupFrame.h"
#include "promo/MoreManager.h"

namespace {
}

void quitGame()
{
    engine::audioEngine().stopMusic();
    engine::audioEngine().stopAllEffects();
    engine::Director::instance().end();
}

GameExitLayer::GameExitLayer()
{
    // Paired with kCodeDialogClosed in ButtonCallback. A new way of closing the dialog has to send
    // that code too.
    PopupFrame::sendCode(PopupFrame::kCodeDialogOpened);
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    const float w = screen.width;
    const float h = screen.height;
    PopupFrame::addDimmers(this);
    constexpr engine::Size kPanelSize{450, 310};
    PopupFrame::addPanel(this, kPanelSize, {0.5f * w, h / 3 - 50});
    auto question = PopupFrame::text(
        hGameControl::shareInstance()->getNationWord(eNationWord_Exit), 34, engine::kColorBlack, kPanelSize.width - 24);
    question->setPosition(0.5f * w, 0.32f * h - 15);
    addChild(question);
    auto onPress = [this](engine::MenuItem* item) { ButtonCallback(item); };
    auto yes = PopupFrame::button("global/global_btn_smallyes.webp", kYes, onPress);
    auto more = PopupFrame::button("more/ani/moregame.png", kMoreGames, onPress);
    auto no = PopupFrame::button("global/global_btn_smallno.webp", kNo, onPress);
    auto row = engine::Menu::createWithItems({yes, more, no});
    row->alignItemsHorizontally(9);
    row->setPosition(0.5f * w, 0.21f * h - 45);
    addChild(row);
}

engine::RefPtr<GameExitLayer> GameExitLayer::create()
{
    return engine::RefPtr<GameExitLayer>(new GameExitLayer());
}

void GameExitLayer::ButtonCallback(engine::MenuItem* item)
{
    // After a Yes the layer is not removed, so this keeps further presses from doing anything
    // while the game ends.
    if (m_bQuitting) {
        return;
    }
    PopupFrame::playClick();
    switch (item->getUserData()) {
    case kYes:
        m_bQuitting = true;
        quitGame();
        return;
    case kMoreGames:
        PopupFrame::sendCode(PopupFrame::kCodeDialogClosed);
        // Only when isMoreViewOk says no is the choice recorded and the fallback code sent. The
        // dialog closes either way.
        if (!MoreManager::getInstance()->isMoreViewOk()) {
            hNetworkMessage::SharedInstance()->analytics_Event("MAINMENU", "SELECT", "MAIN_MOREGAME");
            PopupFrame::sendCode(MessageCode::kMoreGamesFallback);
        }
        removeFromParent();
        return;
    // No ends up here, as would any id without a case of its own.
    default:
        PopupFrame::sendCode(PopupFrame::kCodeDialogClosed);
        removeFromParent();
        return;
    }
}
