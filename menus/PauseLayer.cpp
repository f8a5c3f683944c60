/*
 * Builds the pause popup over a running game and decides where a tap leads. The play state is
 * copied at construction, and its play mode picks the buttons. Sound taps change the popup in
 * place; stage select, new game, retry and usually menu put a yes/no notice on the parent and then
 * remove this popup. While a Spider classic game still shows its suit level choice, menu skips the
 * question and goes straight to the Spider menu. The close button resumes the game.
 */
#include "menus/PauseLayer.h"

#include "app/PlayState.h"
#include "app/hGameControl.h"
#include "app/hSound.h"
#include "engine/Director.h"
#include "games/GameSceneActions.h"
#include "menus/NoticeLayer.h"
#include "menus/PopupFrame.h"
#include "menus/SubMenuScene.h"

namespace {
constexpr const char* kSoundOnPicture = "menu/option_btn_soundon.webp";
constexpr const char* kSoundOffPicture = "menu/option_btn_soundoff.webp";

// None leaves the popup with its close button alone.
enum class PauseButtons { None, Classic, Stage };

PauseButtons buttonsFor(_nowPlayGameKind state)
{
    switch (playModeOf(state)) {
    case PlayMode::Classic:
        return PauseButtons::Classic;
    case PlayMode::Stage:
        return PauseButtons::Stage;
    default:
        return PauseButtons::None;
    }
}

// Gives false when no game scene is running, so a true result also means runningGameScene() is not
// null.
bool suitLevelChoiceShown()
{
    GameSceneActions* game = runningGameScene();
    return game != nullptr && game->isSuitLevelChoiceShown();
}
} // namespace

PauseLayer::PauseLayer()
    : playState(hGameControl::shareInstance()->m_nowPlayGameKind)
{
    PopupFrame::sendCode(PopupFrame::kCodeDialogOpened);
    if (GameSceneActions* game = runningGameScene()) {
        game->clearHints();
    }
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    const float w = screen.width;
    const float h = screen.height;
    PopupFrame::addDimmers(this);
    PopupFrame::addPanel(this, {400, 380}, {0.5f * w, h / 3 - 70});
    auto onPress = [this](engine::MenuItem* item) { ButtonCallback(item); };
    auto closeButton = PopupFrame::button("global/global_btn_close.webp", kClose, onPress);
    closeButton->setPosition(0.9f * w, 0.47f * h);
    addChild(PopupFrame::menuAtOrigin({closeButton}));

    const PauseButtons kind = buttonsFor(playState);
    // soundItem stays null on this path; that is harmless to the sound cases of the callback,
    // because no button carrying their ids has been made.
    if (kind == PauseButtons::None) {
        return;
    }
    const bool soundOn = hSound::sharedInstand()->m_bSoundOn;
    soundItem
        = PopupFrame::button(soundOn ? kSoundOnPicture : kSoundOffPicture, soundOn ? kSoundOn : kSoundOff, onPress);
    auto menuButton = PopupFrame::button("game/gamepause_btn_menu.webp", kMenu, onPress);
    auto newGame = PopupFrame::button("game/gamepause_btn_newgame.webp", kNewGame, onPress);
    // The order of this list is the order in the column: sound, menu, new game, retry for classic,
    // and sound, menu, stage select, new game for stage.
    std::vector<engine::RefPtr<engine::MenuItem>> column{soundItem, menuButton};
    if (kind == PauseButtons::Classic) {
        auto retry = PopupFrame::button("game/gamepause_btn_retry.webp", kRetry, onPress);
        column.push_back(newGame);
        column.push_back(retry);
        if (playState == eNowPlay_SpiderClassic && suitLevelChoiceShown()) {
            for (engine::MenuItemSprite* item : {newGame.get(), retry.get()}) {
                item->setEnabled(false);
                // The item's pictures are child nodes, so its colour reaches them only when it
                // cascades; without this the disabled buttons would not turn grey.
                item->setCascadeColorEnabled(true);
                item->setColor(engine::kColorGrey);
            }
        }
    } else {
        column.push_back(PopupFrame::button("game/gamepause_btn_stageselect.webp", kStageSelect, onPress));
        column.push_back(newGame);
    }
    auto menu = engine::Menu::createWithItems(column);
    menu->alignItemsVertically(15);
    menu->setPosition(0.5f * w, 0.245f * h);
    addChild(menu);
}

engine::RefPtr<PauseLayer> PauseLayer::create()
{
    return engine::RefPtr<PauseLayer>(new PauseLayer());
}

void PauseLayer::ButtonCallback(engine::MenuItem* item)
{
    // Once menu, new game or stage select has been accepted, later taps are dropped before the
    // click sound, so one popup can't start two of these exits.
    if (isLocked) {
        return;
    }
    PopupFrame::playClick();
    hGameControl* control = hGameControl::shareInstance();
    switch (item->getUserData()) {
    case kClose:
        if (GameSceneActions* game = runningGameScene()) {
            game->resumeFromPause();
        }
        PopupFrame::sendCode(PopupFrame::kCodeDialogClosed);
        removeFromParent();
        // Returns instead of breaking, because the closing code has been sent and the popup
        // removed; reaching closePopup below would send the code twice.
        return;
    case kSoundOn:
        PopupFrame::setButtonPicture(soundItem.get(), kSoundOffPicture);
        soundItem->setUserData(kSoundOff);
        control->etcGameData_Save(eSaveKind_SoundOption, 0);
        // The sound cases return so that the popup stays open.
        return;
    case kSoundOff:
        PopupFrame::setButtonPicture(soundItem.get(), kSoundOnPicture);
        soundItem->setUserData(kSoundOn);
        control->etcGameData_Save(eSaveKind_SoundOption, 1);
        return;
    case kStageSelect:
        isLocked = true;
        confirm(eNationWord_GiveupNowGame);
        break;
    case kNewGame:
        isLocked = true;
        confirm(eNationWord_GiveupNewGame);
        break;
    case kMenu:
        isLocked = true;
        if (playState == eNowPlay_SpiderClassic && suitLevelChoiceShown()) {
            // The suit choice test has just shown that a game scene is running, so the pointer can
            // be used without another check. The scene is released before the director replaces
            // it.
            runningGameScene()->releaseScene();
            engine::Director::instance().replaceScene(SubMenuScene::sceneWithSubMenu(eNowPlay_SpiderMenu));
        } else {
            confirm(eNationWord_GiveupNowGame2);
        }
        break;
    case kRetry:
        confirm(eNationWord_GiveupRetry);
        break;
    default:
        return;
    }
    // Shared ending of the cases that leave the popup. It must come after confirm, which needs the
    // parent that removal takes away.
    closePopup();
}

void PauseLayer::confirm(_nationWord word)
{
    // The notice goes on the parent, not on this popup: closePopup removes the popup right
    // afterwards, and a child would disappear with it. Without a parent no notice is shown.
    if (engine::Node* gameScene = getParent()) {
        gameScene->addChild(
            NoticeLayer::createWithNotice(eNotice_YesNo, word), NoticeLayer::kConfirmZOrder, NoticeLayer::kConfirmTag);
    }
}

void PauseLayer::closePopup()
{
    PopupFrame::sendCode(PopupFrame::kCodeDialogClosed);
    removeFromParent();
}
