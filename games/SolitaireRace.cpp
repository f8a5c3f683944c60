// The two-player race as the table sees it: the own count out, the peer's messages in.
#include "bridge/MessageCodes.h"
#include "bridge/hNetworkMessage.h"
#include "games/SolitaireGameScene.h"
#include "results/ResultLayer.h"
#include "rules/SolitaireRaceRules.h"

void SolitaireGameScene::homeDeckCount()
{
    const int count = SolitaireRules::cardsNotHome(*m_pPosInfo);
    // An unchanged count is not sent, so a move within the field costs no message to the peer.
    if (count == m_nMyCardCount) {
        return;
    }
    m_nMyCardCount = count;
    setMeScore_Multi(count);
    hNetworkMessage::SharedInstance()->JniMessage(MessageCode::kMyCardCount, count);
}

void SolitaireGameScene::networkUpdate(float /*deltaTime*/)
{
    hNetworkMessage* network = hNetworkMessage::SharedInstance();
    const MessageStack* message = network->frontMessage();
    if (message == nullptr) {
        return;
    }
    // One message is handled per call. The step is worked out from the order as it stands now,
    // before any branch below can change it.
    const SolitaireRaceStep step = solitaireRaceStep(
        message->m_code, message->m_value, m_gameOrder == eSolitaireOrder_Ready, m_gameOrder == eSolitaireOrder_Result);
    // Read before the pop, since message belongs to the queue and must not be used once its front
    // is gone.
    const int value = message->m_value;
    if (step.pop) {
        network->popFrontMessage();
    }
    switch (step.action) {
    case SolitaireRaceStep::Action::None:
        break;
    case SolitaireRaceStep::Action::StartRace:
        // removeChildByTag takes away one child at a time, hence the loop in case several panels
        // share the tag.
        while (getChildByTag(kTagStandbyPannel)) {
            removeChildByTag(kTagStandbyPannel);
        }
        unschedule(kDelayTimeOverKey);
        scheduleOnce(
            kStartTimerKey, [this](float deltaTime) { startTimer(deltaTime); }, 1.0f);
        cardDeal(false);
        // Every race starts from the full deck on both sides, a rematch too.
        m_nMyCardCount = kMultiCardCount;
        m_nEnemyCardCount = kMultiCardCount;
        setMeScore_Multi(kMultiCardCount);
        setEnemyScore_Multi(kMultiCardCount);
        break;
    case SolitaireRaceStep::Action::ShowPlayers:
        setPannelInfo();
        break;
    case SolitaireRaceStep::Action::PeerCount:
        m_nEnemyCardCount = value;
        setEnemyScore_Multi(value);
        // When this count loses the race, the result is given 0 for the peer instead of value.
        if (step.lose) {
            stopAllActions();
            removeChildByTag(kTagAutoCompletePrompt);
            removeChildByTag(kTagAutoCompleteButton);
            showResultPopup(ResultLayer::createWithMultiGameMode(eGameResult_Lose, m_nMyCardCount, 0));
        }
        break;
    case SolitaireRaceStep::Action::PeerLeft:
        stopAllActions();
        showResultPopup(
            ResultLayer::createWithMultiGameMode(eGameResult_EnemyLeave, m_nMyCardCount, m_nEnemyCardCount));
        showEnemyLeftNotice();
        break;
    case SolitaireRaceStep::Action::MatchOver:
        stopAllActions();
        // Only the step tells whether play must be halted; without pause the order stays as it was
        // and just the notice appears.
        if (step.pause) {
            m_gameOrder = eSolitaireOrder_Paused;
        }
        showEnemyLeftNotice();
        break;
    }
    // Emptied last, after the action, so messages queued behind the one just handled do not reach
    // the next call.
    if (step.clearQueue) {
        network->clearMessages();
    }
}
