// What the popups ask of the Klondike table, and the popups the table opens.
#include "app/hGameControl.h"
#include "games/SolitaireGameScene.h"
#include "menus/NoticeLayer.h"
#include "menus/WarningLayer.h"
#include "results/ResultLayer.h"

void SolitaireGameScene::saveBeforeLeaving()
{
    saveClassicGameInProgress();
}

void SolitaireGameScene::resumeFromPause()
{
    if (m_gameOrder == eSolitaireOrder_Paused) {
        setGamePlaying();
    }
}

void SolitaireGameScene::clearHints()
{
    while (getChildByTag(kTagHintPicture)) {
        removeChildByTag(kTagHintPicture);
    }
    m_pHintList.clear();
}

void SolitaireGameScene::setBackKeyEnabled(bool enabled)
{
    if (m_pKeyListener) {
        m_pKeyListener->setEnabled(enabled);
    }
}

void SolitaireGameScene::acceptAutoComplete()
{
    m_gameOrder = eSolitaireOrder_Playing;
    autoCompleteGameClear();
    setButVision(false);
}

void SolitaireGameScene::declineAutoComplete()
{
    m_gameOrder = eSolitaireOrder_Playing;
    initAutoComplete();
}

void SolitaireGameScene::autoCompleteQuestionGone()
{
    if (m_gameOrder != eSolitaireOrder_Result) {
        m_gameOrder = eSolitaireOrder_Playing;
    }
}

void SolitaireGameScene::openMultiResult(int result)
{
    stopAllActions();
    removeChildByTag(kTagAutoCompletePrompt);
    removeChildByTag(kTagAutoCompleteButton);
    showResultPopup(
        ResultLayer::createWithMultiGameMode(static_cast<_gameResult>(result), m_nMyCardCount, m_nEnemyCardCount));
}

void SolitaireGameScene::showResultPopup(engine::RefPtr<engine::Node> popup)
{
    // A game ends once: a second result over the first would double the records.
    if (!popup || getChildByTag(kTagResultPopup)) {
        return;
    }
    // A race can end under the player's finger: the dragged cards go back to their places.
    if (!m_pSelectCards.empty()) {
        returnSelection();
        m_pSelectCards.clear();
    }
    m_gameOrder = eSolitaireOrder_Result;
    addChild(popup, kZResultPopup, kTagResultPopup);
}

void SolitaireGameScene::showWarning(int message)
{
    if (auto warning = WarningLayer::createWithWarningMsg(static_cast<_warningmsg>(message))) {
        addChild(warning, kZWarning);
    }
}

void SolitaireGameScene::showEnemyLeftNotice()
{
    if (getChildByTag(kTagEnemyLeftNotice)) {
        return;
    }
    if (auto notice = NoticeLayer::createWithNotice(eNotice_Ok, eNationWord_EnemyExit)) {
        addChild(notice, kZResultPopup, kTagEnemyLeftNotice);
    }
}
