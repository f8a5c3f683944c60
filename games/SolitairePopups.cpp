// Klondike's answers to the auto-complete question, and the race result the HUD's clock opens.
#include "app/hGameControl.h"
#include "games/SolitaireGameScene.h"
#include "results/ResultLayer.h"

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
    // A result already on show keeps its order, so the question going away after the race has
    // ended cannot put the table back into play.
    if (m_gameOrder != eSolitaireOrder_Result) {
        m_gameOrder = eSolitaireOrder_Playing;
    }
}

void SolitaireGameScene::openMultiResult(int result)
{
    stopAllActions();
    // Neither the question nor its button may stay up to be answered once the race is decided.
    removeChildByTag(kTagAutoCompletePrompt);
    removeChildByTag(kTagAutoCompleteButton);
    showResultPopup(
        ResultLayer::createWithMultiGameMode(static_cast<_gameResult>(result), m_nMyCardCount, m_nEnemyCardCount));
}
