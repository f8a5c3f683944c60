// The two-player race as the table sees it: the own count out, the peer's messages in.
#include "bridge/hNetworkMessage.h"
#include "games/SolitaireGameScene.h"
#include "results/ResultLayer.h"

namespace {
constexpr int kCodeMyCardCount = 54;
constexpr const char* kStartTimerKey = "SolitaireGameScene::startTimer";
} // namespace

void SolitaireGameScene::homeDeckCount()
{
    const int count = SolitaireRules::cardsNotHome(*m_pPosInfo);
    if (count == m_nMyCardCount) {
        return;
    }
    m_nMyCardCount = count;
    setMeScore_Multi(count);
    hNetworkMessage::SharedInstance()->JniMessage(kCodeMyCardCount, count);
}

void SolitaireGameScene::networkUpdate(float /*deltaTime*/)
{
    hNetworkMessage* network = hNetworkMessage::SharedInstance();
    const MessageStack* message = network->frontMessage();
    if (message == nullptr) {
        return;
    }
    switch (message->m_code) {
    case hNetworkMessage::kEventMatchStart:
        if (m_gameOrder != eSolitaireOrder_Ready) {
            return;
        }
        while (getChildByTag(kTagStandbyPannel)) {
            removeChildByTag(kTagStandbyPannel);
        }
        unschedule(kDelayTimeOverKey);
        scheduleOnce(
            kStartTimerKey, [this](float deltaTime) { startTimer(deltaTime); }, 1.0f);
        network->popFrontMessage();
        cardDeal(false);
        // Every race starts from the full deck on both sides, a rematch too.
        m_nMyCardCount = kMultiCardCount;
        m_nEnemyCardCount = kMultiCardCount;
        setMeScore_Multi(kMultiCardCount);
        setEnemyScore_Multi(kMultiCardCount);
        return;
    case hNetworkMessage::kEventEnemyNation:
        setPannelInfo();
        network->popFrontMessage();
        return;
    case hNetworkMessage::kEventEnemyCount: {
        if (m_gameOrder == eSolitaireOrder_Result) {
            return;
        }
        const int count = message->m_value;
        network->popFrontMessage();
        m_nEnemyCardCount = count;
        setEnemyScore_Multi(count);
        if (count == 0) {
            stopAllActions();
            removeChildByTag(kTagAutoCompletePrompt);
            removeChildByTag(kTagAutoCompleteButton);
            showResultPopup(ResultLayer::createWithMultiGameMode(eGameResult_Lose, m_nMyCardCount, 0));
        }
        return;
    }
    case hNetworkMessage::kEventEnemyLeft:
        stopAllActions();
        showResultPopup(
            ResultLayer::createWithMultiGameMode(eGameResult_EnemyLeave, m_nMyCardCount, m_nEnemyCardCount));
        showEnemyLeftNotice();
        network->clearMessages();
        return;
    case hNetworkMessage::kEventMatchOver:
        stopAllActions();
        if (m_gameOrder != eSolitaireOrder_Result) {
            m_gameOrder = eSolitaireOrder_Paused;
        }
        showEnemyLeftNotice();
        network->clearMessages();
        return;
    default:
        return;
    }
}
