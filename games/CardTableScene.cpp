/*
 * Drives what the card games share around their own rules: the registration as running game, app
 * switches, dealing, undo and hint lists, and popups. New, next and retried games first go through
 * clearTableForNewDeal, then hand over to the game's hooks for the current mode. Pausing on return
 * and leaving for the menu are scheduled under fixed keys, so they run after the call that asked
 * for them. A delayed pause checks the game's phase again when it fires, since a result may have
 * come in between.
 */
#include "games/CardTableScene.h"

#include "app/PlayState.h"
#include "app/hGameControl.h"
#include "engine/Director.h"
#include "menus/MainMenuScene.h"
#include "menus/NoticeLayer.h"
#include "menus/WarningLayer.h"

CardTableScene::~CardTableScene()
{
    // Everything that could still call into this object is cut off first: the registration, the
    // scheduled callbacks and the touch listener, whose handlers hold a plain this. The listener
    // is null if initTable failed early.
    clearRunningGame(this);
    unscheduleAllCallbacks();
    if (m_pTouchListener) {
        m_pTouchListener->setEnabled(false);
        engine::Director::instance().eventDispatcher().removeTouchListener(m_pTouchListener.get());
    }
    m_pUndoList.clear();
    m_pHintList.clear();
}

bool CardTableScene::initTable()
{
    // The HUD comes first; if it fails, no listener has been registered.
    if (!GameUI::init()) {
        return false;
    }
    m_pTouchListener = engine::TouchListener::create();
    m_pTouchListener->setSwallowTouches(true);
    m_pTouchListener->onTouchBegan = [this](engine::Touch& touch) { return onTouchBegan(touch); };
    m_pTouchListener->onTouchMoved = [this](engine::Touch& touch) { onTouchMoved(touch); };
    m_pTouchListener->onTouchEnded = [this](engine::Touch& touch) { onTouchEnded(touch); };
    m_pTouchListener->onTouchCancelled = [this](engine::Touch& touch) { onTouchCancelled(touch); };
    engine::Director::instance().eventDispatcher().addTouchListenerWithFixedPriority(
        m_pTouchListener, kTouchPriority, this);
    m_bTouchMoved = false;
    m_touchStart = {};
    m_touchOffset = {};
    m_stageTimes = {};
    return true;
}

void CardTableScene::onEnter()
{
    GameUI::onEnter();
    setRunningGameScene(this);
}

void CardTableScene::onExit()
{
    // Another game scene may already have taken over the registration.
    clearRunningGame(this);
    GameUI::onExit();
}

void CardTableScene::onAppBackground()
{
    const int state = hGameControl::shareInstance()->m_nowPlayGameKind;
    // The current play state may name another card game; the event is then not for this table. The
    // foreground handler checks the same.
    if (cardGameOf(state) != cardGame()) {
        return;
    }
    switch (playModeOf(state)) {
    case PlayMode::Classic:
        // A half-animated table is never written; the position stored before stays.
        if (isGamePlaying() && isCardMoveCheck(cardGame())) {
            saveClassicGameInProgress();
        }
        break;
    case PlayMode::Multi:
        sceneChangeDelay1();
        break;
    // A stage game is not saved on the way to the background; it is paused when the app returns.
    default:
        break;
    }
}

void CardTableScene::onAppForeground()
{
    const int state = hGameControl::shareInstance()->m_nowPlayGameKind;
    if (cardGameOf(state) != cardGame()) {
        return;
    }
    switch (playModeOf(state)) {
    case PlayMode::Classic:
    case PlayMode::Stage:
        if (isGamePlaying()) {
            setGameOnStop();
        }
        break;
    case PlayMode::Multi:
        sceneChangeDelay1();
        break;
    default:
        break;
    }
}

void CardTableScene::startFirstGame()
{
    if (isClassicState()) {
        if (hasSavedClassicGame()) {
            // Nothing is dealt while the question is open. Declining the saved game leads to
            // newClassicGame through startNewGameInsteadOfSaved.
            if (auto notice = NoticeLayer::createWithNotice(eNotice_YesNo, eNationWord_ContinueGame)) {
                addChild(notice, kZSavedGameNotice, kTagSavedGameNotice);
            }
        } else {
            newClassicGame();
        }
    } else if (isStageState()) {
        startStageGame(true);
    } else if (isMultiState()) {
        startRaceGame(true);
    }
}

void CardTableScene::newClassicGame()
{
    clearTableForNewDeal();
    startNewClassicGame();
}

void CardTableScene::startNextGame()
{
    clearTableForNewDeal();
    if (isClassicState()) {
        startNewClassicGame();
    } else if (isStageState()) {
        startStageGame(false);
    } else if (isMultiState()) {
        startRaceGame(false);
    }
}

void CardTableScene::retryGame()
{
    clearTableForNewDeal();
    // The counters restart here because dealRetryTable is only asked to deal, whereas
    // startNewClassicGame resets them itself.
    m_nMove = 0;
    m_nBack = 0;
    if (isClassicState()) {
        dealRetryTable();
        setItemNum(hGameControl::shareInstance()->m_itemNum);
    } else if (isStageState()) {
        dealRetryTable();
    }
}

void CardTableScene::clearTableForNewDeal()
{
    m_bTouchMoved = false;
    clearSelection();
    m_pUndoList.clear();
    // Goes through clearHints rather than emptying the list directly, so that the hint pictures
    // leave the table too.
    clearHints();
    clearGameTable();
}

bool CardTableScene::isCardMoveCheck(int gameKind)
{
    // A table whose after-move steps are still to run is not at rest either: an exposed card is
    // not turned up yet, and a save or an undo then would meet half a step.
    return GameUI::isCardMoveCheck(gameKind) && !hasPendingSteps();
}

bool CardTableScene::isAtRest() const
{
    // Stricter than the HUD's gate: a pause popup still waiting for its delay also counts as
    // unrest.
    return !isAnyCardMoving() && !hasPendingSteps() && !isScheduled(kSetGameOnStopKey);
}

void CardTableScene::setGameOnStop()
{
    if (isGamePaused()) {
        return;
    }
    scheduleOnce(
        kSetGameOnStopKey, [this](float deltaTime) { setGameOnStopDelayTime(deltaTime); }, kGameOnStopSeconds);
}

void CardTableScene::setGameOnStopDelayTime(float /*deltaTime*/)
{
    // One pause popup at a time, and none over a result.
    if (getChildByTag(kTagPausePopup) || isGameResult()) {
        return;
    }
    openPausePopup();
    // The popup can open while the game is not playing, and the phase then stays as it is.
    // resumeFromPause acts only on a paused game, so closing the popup does not start play early.
    if (isGamePlaying()) {
        setGamePaused();
    }
}

void CardTableScene::sceneChangeDelay1()
{
    scheduleOnce(
        kSceneChangeKey, [this](float deltaTime) { sceneChangeDelay2(deltaTime); }, kSceneChangeSeconds);
}

void CardTableScene::sceneChangeDelay2(float /*deltaTime*/)
{
    // The new scene is set before this one is let go. releaseScene drops the instance's own
    // reference and may destroy this object, so no member may be touched after it.
    engine::Director::instance().replaceScene(MainMenuScene::scene());
    releaseScene();
}

void CardTableScene::imgDestroy(engine::Node* node)
{
    // A picture already taken off the table, for instance by clearHints, has another parent or
    // none and is left alone.
    if (node != nullptr && node->getParent() == this) {
        removeChild(node, true);
    }
}

void CardTableScene::resumeFromPause()
{
    if (isGamePaused()) {
        setGamePlaying();
    }
}

void CardTableScene::clearHints()
{
    // Several hint pictures can carry the same tag, so removal repeats until none is found.
    while (getChildByTag(kTagHintPicture)) {
        removeChildByTag(kTagHintPicture);
    }
    m_pHintList.clear();
}

void CardTableScene::setBackKeyEnabled(bool enabled)
{
    if (m_pKeyListener) {
        m_pKeyListener->setEnabled(enabled);
    }
}

void CardTableScene::pushUndo(const StackGameData::RecordList& a, const StackGameData::RecordList& b)
{
    m_pUndoList.push_back(StackGameData::createWithUndoData(&a, &b));
}

void CardTableScene::appendToNewestUndo(const StackGameData::RecordList& a, const StackGameData::RecordList& b)
{
    if (m_pUndoList.empty()) {
        return;
    }
    // The records join the last entry instead of making a new one, so a move and its after-effects
    // form one undo step. With no entry to join, they are dropped.
    StackGameData& newest = *m_pUndoList.back();
    newest.m_aACardPostionInfo.insert(newest.m_aACardPostionInfo.end(), a.begin(), a.end());
    newest.m_aBCardPostionInfo.insert(newest.m_aBCardPostionInfo.end(), b.begin(), b.end());
}

void CardTableScene::addScore(int moves)
{
    m_nMove += moves;
    setMove_Classic(m_nMove);
}

void CardTableScene::showResultPopup(engine::RefPtr<engine::Node> popup)
{
    // A game ends once: a second result over the first would double the records.
    if (!popup || getChildByTag(kTagResultPopup)) {
        return;
    }
    // A race can end under the player's finger: the dragged cards go back to their places.
    if (hasSelection()) {
        // The cards go back before the selection is cleared, because the selection is what tells
        // returnSelection which pictures to move.
        returnSelection();
        clearSelection();
    }
    // The phase changes before the popup is added, and setGameOnStopDelayTime opens no pause popup
    // once the game is in its result phase.
    setGameResult();
    addChild(popup, kZResultPopup, kTagResultPopup);
}

void CardTableScene::showWarning(int message)
{
    if (auto warning = WarningLayer::createWithWarningMsg(static_cast<_warningmsg>(message))) {
        addChild(warning, kZWarning);
    }
}

void CardTableScene::showEnemyLeftNotice()
{
    // A repeated report of the opponent leaving keeps the notice already shown.
    if (getChildByTag(kTagEnemyLeftNotice)) {
        return;
    }
    if (auto notice = NoticeLayer::createWithNotice(eNotice_Ok, eNationWord_EnemyExit)) {
        addChild(notice, kZResultPopup, kTagEnemyLeftNotice);
    }
}
