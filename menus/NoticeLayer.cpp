/*
 * Builds a message box with the buttons its type asks for and acts on the answer. ButtonCallback
 * lets a single press through to answer(), which switches on the message word and drives the
 * running game through GameSceneActions. Answers that leave a game may first request an
 * advertisement and wait, hidden, before the scene changes; the others act at once. close() then
 * removes the layer, and its two flags say whether the game must resume and whether the closed
 * code is still owed.
 */
#include "menus/NoticeLayer.h"

#include "app/PlayState.h"
#include "app/hGameControl.h"
#include "bridge/MessageCodes.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Director.h"
#include "games/GameSceneActions.h"
#include "menus/GameLaunch.h"
#include "menus/MainMenuScene.h"
#include "menus/PopupFrame.h"
#include "menus/SubMenuScene.h"

namespace {
constexpr float kAdvertisementWait = 0.5f;
constexpr int kReviewAsked = 4;
constexpr int kReviewAnswered = 5;

_nowPlayGameKind stageSelectOf(_cardGameKind game)
{
    // A game without a stage-select state falls back to the main menu state.
    const _nowPlayGameKind stageSelect = playStateOf(game, PlayMode::StageSelect);
    return stageSelect == eNowPlay_None ? eNowPlay_MainMenu : stageSelect;
}
} // namespace

void leaveRunningGame()
{
    // Copied before anything is released or replaced, because the state decides the destination
    // and the MainMenuScene constructor overwrites it.
    const _nowPlayGameKind state = hGameControl::shareInstance()->m_nowPlayGameKind;
    if (GameSceneActions* game = runningGameScene()) {
        game->releaseScene();
    }
    engine::Director& director = engine::Director::instance();
    const _nowPlayGameKind menu = SubMenuScene::menuStateOf(hGameControl::getGameKind(state));
    // A state with no sub-menu of its own leads to the main menu, just as the two-player race
    // does.
    if (isMultiPlayState(state) || menu == eNowPlay_MainMenu) {
        director.replaceScene(MainMenuScene::scene());
    } else {
        director.replaceScene(SubMenuScene::sceneWithSubMenu(menu));
    }
}

NoticeLayer::NoticeLayer(noticeType type, _nationWord word)
    : m_nationWord(word)
{
    initWithNotice(type);
}

engine::RefPtr<NoticeLayer> NoticeLayer::createWithNotice(noticeType type, _nationWord word)
{
    return engine::RefPtr<NoticeLayer>(new NoticeLayer(type, word));
}

void NoticeLayer::showInvitation()
{
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    // With no scene running there is nothing to attach to, and the invitation notice is dropped.
    if (scene == nullptr) {
        return;
    }
    scene->addChild(createWithNotice(eNotice_Close, eNationWord_MultiInvited), hNetworkMessage::kInviteNoticeZOrder,
        hNetworkMessage::kInviteNoticeTag);
}

void NoticeLayer::initWithNotice(noticeType type)
{
    PopupFrame::sendCode(PopupFrame::kCodeDialogOpened);
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    const float w = screen.width;
    const float h = screen.height;
    PopupFrame::addDimmers(this);
    constexpr engine::Size kPanelSize{400, 240};
    // Heights mix a share of the screen with a fixed drop of 45. On a screen 800 high the panel is
    // centred near 222, the text at 259 and the ok button at 163.
    PopupFrame::addPanel(this, kPanelSize, {0.5f * w, h / 3 - 45});
    auto message = PopupFrame::text(
        hGameControl::shareInstance()->getNationWord(m_nationWord), 23, engine::kColorBlack, kPanelSize.width - 24);
    message->setPosition(0.5f * w, 0.38f * h - 45);
    addChild(message);

    auto onPress = [this](engine::MenuItem* item) { ButtonCallback(item); };
    const engine::Vec2 okPlace{0.5f * w, 0.26f * h - 45};
    switch (type) {
    case eNotice_Ok: {
        auto ok = PopupFrame::button("global/global_btn_smallok.webp", kOk, onPress);
        ok->setPosition(okPlace);
        addChild(PopupFrame::menuAtOrigin({ok}));
        break;
    }
    case eNotice_Close: {
        auto closeButton = PopupFrame::button("global/global_btn_close.webp", kClose, onPress);
        closeButton->setPosition(0.93f * w, 0.43f * h);
        auto ok = PopupFrame::button("global/global_btn_smallok.webp", kOk, onPress);
        ok->setPosition(okPlace);
        addChild(PopupFrame::menuAtOrigin({closeButton, ok}));
        break;
    }
    case eNotice_YesNo: {
        auto no = PopupFrame::button("global/global_btn_smallno.webp", kNo, onPress);
        auto yes = PopupFrame::button("global/global_btn_smallyes.webp", kYes, onPress);
        auto menu = engine::Menu::createWithItems({no, yes});
        menu->alignItemsHorizontally(0.1f * w);
        menu->setPosition(okPlace);
        addChild(menu);
        break;
    }
    }
}

void NoticeLayer::ButtonCallback(engine::MenuItem* item)
{
    // The layer can outlive its answer by the advertisement wait, so a second press must not carry
    // the answer out again.
    if (m_bAnswered) {
        return;
    }
    m_bAnswered = true;
    PopupFrame::playClick();
    answer(item->getUserData());
}

float NoticeLayer::requestAdvertisement(bool due)
{
    // Zero makes afterWait run its action immediately, so callers need no separate path for the
    // case without an advertisement.
    if (!due) {
        return 0;
    }
    PopupFrame::sendCode(PopupFrame::kCodeFullScreenAd);
    return kAdvertisementWait;
}

void NoticeLayer::afterWait(float seconds, std::function<void()> action)
{
    if (seconds <= 0) {
        action();
        return;
    }
    // The layer is hidden but not removed, because the timer belongs to it and the actions passed
    // in still call close() on it.
    setVisible(false);
    scheduleOnce(
        "NoticeLayer::afterWait", [action = std::move(action)](float) { action(); }, seconds);
}

void NoticeLayer::answer(int id)
{
    hGameControl* control = hGameControl::shareInstance();
    // Null when no game scene is running, so each branch tests it before use.
    GameSceneActions* game = runningGameScene();
    const bool yes = id == kYes;
    const bool no = id == kNo;
    switch (m_nationWord) {
    case eNationWord_EnemyExit:
    case eNationWord_EnemyExit2:
        if (id == kOk) {
            // Here the advertisement is due only at review state 5; the give-up answers below ask
            // for it from 4 upwards.
            const float wait = requestAdvertisement(control->m_reviewState == kReviewAnswered);
            PopupFrame::sendCode(PopupFrame::kCodeDialogClosed);
            afterWait(wait, [this] {
                PopupFrame::sendCode(PopupFrame::kCodeDialogClosed);
                leaveRunningGame();
                close(false, false);
            });
            return;
        }
        break;
    case eNationWord_MultiInvited:
        PopupFrame::sendCode(PopupFrame::kCodeDialogClosed);
        if (id == kOk) {
            // Any state but the main menu means leaving for it first; the acceptance is sent after
            // that change is requested. Every button other than ok declines and sends the
            // leave-room code.
            if (control->m_nowPlayGameKind != eNowPlay_MainMenu) {
                if (game) {
                    game->releaseScene();
                }
                engine::Director::instance().replaceScene(MainMenuScene::scene());
            }
            PopupFrame::sendCode(MessageCode::kAcceptInvitation);
        } else {
            PopupFrame::sendCode(MessageCode::kLeaveRoom);
        }
        close(false, false);
        return;
    case eNationWord_ContinueGame:
        if (yes || no) {
            PopupFrame::sendCode(PopupFrame::kCodeDialogClosed);
            if (game) {
                // Yes starts a new game and no continues the saved one, so neither answer is a
                // plain cancel.
                if (yes) {
                    game->startNewGameInsteadOfSaved();
                } else {
                    game->continueSavedGame();
                }
            }
            close(false, false);
            return;
        }
        break;
    case eNationWord_GiveupNowGame:
    case eNationWord_GiveupNowGame2:
        if (yes) {
            const float wait = requestAdvertisement(control->m_reviewState >= kReviewAsked);
            if (game) {
                // Keeps the Back key from acting on the game while the advertisement wait runs.
                game->setBackKeyEnabled(false);
            }
            if (m_nationWord == eNationWord_GiveupNowGame) {
                afterWait(wait, [this] {
                    PopupFrame::sendCode(PopupFrame::kCodeDialogClosed);
                    hGameControl* gameControl = hGameControl::shareInstance();
                    // The running game is looked up again because the wait may have passed since
                    // the answer; the earlier pointer is not carried into the action.
                    if (GameSceneActions* running = runningGameScene()) {
                        running->releaseScene();
                    }
                    gameControl->m_nowPlayGameKind = stageSelectOf(hGameControl::getGameKind());
                    engine::Director::instance().replaceScene(stageSelectScene());
                    close(false, false);
                });
            } else {
                // Only classic games are saved, and before the wait, while the game scene is still
                // in place.
                if (game && isClassicPlayState(control->m_nowPlayGameKind)) {
                    game->saveBeforeLeaving();
                }
                afterWait(wait, [this] {
                    PopupFrame::sendCode(PopupFrame::kCodeDialogClosed);
                    leaveRunningGame();
                    close(false, false);
                });
            }
            return;
        }
        break;
    case eNationWord_GiveupRetry:
        if (yes) {
            PopupFrame::sendCode(PopupFrame::kCodeDialogClosed);
            if (game) {
                // The game scene stays and is dealt again in place, so its info panel has to be
                // reset separately.
                game->retrySameDeal();
                game->resetInfoPanel();
            }
            close(false, false);
            return;
        }
        break;
    case eNationWord_GiveupNewGame:
        if (yes) {
            PopupFrame::sendCode(PopupFrame::kCodeDialogClosed);
            if (game) {
                game->startNextDeal();
                game->resetInfoPanel();
            }
            close(false, false);
            return;
        }
        break;
    default:
        break;
    }
    // Reached by answers that change nothing, such as no to a give-up question or ok on a plain
    // message. The closed code has not been sent on these paths and a paused game must go on,
    // hence both flags.
    close(true, true);
}

void NoticeLayer::close(bool resume, bool sendClosed)
{
    if (sendClosed) {
        PopupFrame::sendCode(PopupFrame::kCodeDialogClosed);
    }
    if (resume) {
        if (GameSceneActions* game = runningGameScene()) {
            game->resumeFromPause();
        }
    }
    // Comes last because removal can release the final reference to this layer.
    removeFromParent();
}
