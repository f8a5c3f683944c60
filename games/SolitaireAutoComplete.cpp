// After every move: the column re-layout, the automatic home moves, the auto-complete passes and
// the end of the game.
#include "app/hGameControl.h"
#include "games/SolitaireGameScene.h"
#include "menus/CompleteNoticeLayer.h"
#include "results/ResultLayer.h"

namespace {
constexpr float kRearrangeInterval = 0.1f;
} // namespace

void SolitaireGameScene::setFieldPosY_Callback()
{
    setFieldPosY(0);
}

void SolitaireGameScene::relayoutColumns()
{
    PosInfo_Solitaire& table = *m_pPosInfo;
    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        const int count = SolitaireRules::columnCount(table, column);
        const int gap = SolitaireRules::columnGap(count);
        if (gap == table.m_nFieldGap[static_cast<std::size_t>(column)]) {
            continue;
        }
        table.m_nFieldGap[static_cast<std::size_t>(column)] = gap;
        setSolitaireColumnGap(column, gap);
        for (int row = 0; row < count; ++row) {
            if (ImgInfo_Solitaire* img = imgOf(table.m_CFieldCell[column][row].get())) {
                img->m_pSprite->setPosition(idxToPos(fieldIndex(column, row)));
            }
        }
    }
}

void SolitaireGameScene::setFieldPosY(float /*deltaTime*/)
{
    // Nothing may move under the player's finger: look again once the cards are put down.
    if (!m_pSelectCards.empty()) {
        scheduleOnce(
            kRelayoutKey, [this](float deltaTime) { setFieldPosY(deltaTime); }, kRearrangeInterval);
        return;
    }
    relayoutColumns();
    hGameControl* control = hGameControl::shareInstance();
    if (isMulti()) {
        homeDeckCount();
    }
    if (m_gameOrder == eSolitaireOrder_Playing) {
        if (control->m_bAutoCompleting) {
            autoCompleteGameClear();
        } else if (control->m_bAutoCompleteOffer && !m_bAutoHomeStop && !getChildByTag(kTagAutoCompleteButton)) {
            autoComplete();
        }
    }
    // A game that has ended is not offered anything more.
    if (m_gameOrder == eSolitaireOrder_Result) {
        return;
    }
    if (!isGameOver()) {
        while (getChildByTag(kTagAutoCompleteButton)) {
            removeChildByTag(kTagAutoCompleteButton);
        }
        return;
    }
    if (control->m_bAutoCompleting) {
        setButVision(false);
    }
    if (!getChildByTag(kTagAutoCompletePrompt) && !getChildByTag(kTagAutoCompleteButton)) {
        if (!isMulti()) {
            m_gameOrder = eSolitaireOrder_Paused;
        }
        if (auto prompt = CompleteNoticeLayer::create()) {
            addChild(prompt, kZAutoCompletePrompt, kTagAutoCompletePrompt);
        }
    }
    if (isGameResult()) {
        finishWin();
    } else if (SolitaireRules::allKingsHome(*m_pPosInfo)) {
        // Won while the last cards still fly: the result waits for the table to come to rest.
        schedule(
            kRearrangeKey, [this](float deltaTime) { setRearrange(deltaTime); }, kRearrangeInterval);
    }
}

void SolitaireGameScene::setGamePlaying()
{
    // An unanswered question holds the clock, whoever asks for play: the deal's start, a closed
    // pause. The race clock never waits.
    if (isAutoCompleteQuestionOpen() && !isMulti()) {
        m_gameOrder = eSolitaireOrder_Paused;
        return;
    }
    m_gameOrder = eSolitaireOrder_Playing;
    // A pause stops an accepted auto-complete between two passes; the next pass starts here.
    if (hGameControl::shareInstance()->m_bAutoCompleting) {
        restartAutoCompletePasses();
    }
}

bool SolitaireGameScene::isAutoCompleteQuestionOpen() const
{
    // An accepted question stays attached, unseen, until the game ends.
    const engine::Node* prompt = getChildByTag(kTagAutoCompletePrompt);
    return prompt != nullptr && prompt->isVisible();
}

void SolitaireGameScene::finishWin()
{
    hGameControl* control = hGameControl::shareInstance();
    while (getChildByTag(kTagAutoCompletePrompt)) {
        removeChildByTag(kTagAutoCompletePrompt);
    }
    while (getChildByTag(kTagAutoCompleteButton)) {
        removeChildByTag(kTagAutoCompleteButton);
    }
    control->m_bAutoCompleting = false;
    m_bAutoHomeStop = true;
    if (isMulti()) {
        showResultPopup(ResultLayer::createWithMultiGameMode(eGameResult_Win, m_nMyCardCount, m_nEnemyCardCount));
        return;
    }
    if (getChildByTag(kTagPausePopup)) {
        // Won behind the pause popup: it goes, and the result follows once it is gone.
        removeChildByTag(kTagPausePopup);
        schedule(
            kRearrangeKey, [this](float deltaTime) { setRearrange(deltaTime); }, kRearrangeInterval);
        return;
    }
    if (isClassic()) {
        showResultPopup(ResultLayer::createWithClassicMode(m_nBack, m_nTime, m_nMove));
        control->removeDataFile_Solitaire();
        setButVision(false);
    } else if (isStage()) {
        showResultPopup(ResultLayer::createWithStageMode(m_nTime));
        setButVision(false);
    }
}

bool SolitaireGameScene::isGameOver() const
{
    return SolitaireRules::isGameOver(*m_pPosInfo, [this](int column, int row) { return isFaceUp(column, row); });
}

bool SolitaireGameScene::isGameResult()
{
    return !isAnyCardMoving() && SolitaireRules::allKingsHome(*m_pPosInfo);
}

void SolitaireGameScene::sendCardsHome(const std::vector<SolitaireHomeMove>& moves, bool recordSteps)
{
    for (const SolitaireHomeMove& move : moves) {
        const auto card = CardInfo_Solitaire::createWithCardInfo(move.suit, move.number);
        if (recordSteps) {
            const ImgInfo_Solitaire* img = imgOf(card.get());
            if (move.fromCell == eCellType_FieldCell && img != nullptr && !img->m_bFlip) {
                // A face-down card that goes home is turned up on the way; undo must turn it back.
                appendToNewestUndo({CardMoveInfo_Solitaire::createWithCardMoveInfo(
                                       card.get(), move.fromX, move.fromY, false, eCellType_FieldCell)},
                    {CardMoveInfo_Solitaire::createWithCardMoveInfo(
                        card.get(), move.fromX, move.fromY, true, eCellType_FieldCell)});
            }
            const bool fromStock = move.fromCell == eCellType_DisDeck;
            appendToNewestUndo({CardMoveInfo_Solitaire::createWithCardMoveInfo(
                                   card.get(), move.fromX, move.fromY, !fromStock, move.fromCell)},
                {CardMoveInfo_Solitaire::createWithCardMoveInfo(
                    card.get(), move.suit, move.number, true, eCellType_HomeCell)});
        }
        addScore(1);
        cardDeckMove(card.get(), homeIndex(move.suit, move.number), true, 0, move.number, false);
    }
    if (!moves.empty()) {
        schedule(
            kRearrangeKey, [this](float deltaTime) { setRearrange(deltaTime); }, kRearrangeInterval);
    }
}

void SolitaireGameScene::autoComplete()
{
    sendCardsHome(SolitaireRules::applyAutoHome(*m_pPosInfo), !m_pUndoList.empty());
    cardOpenCheck();
}

void SolitaireGameScene::autoCompleteGameClear()
{
    sendCardsHome(SolitaireRules::applyAutoCompletePass(*m_pPosInfo), m_bTouchMoved && !m_pUndoList.empty());
    cardOpenCheck();
}

void SolitaireGameScene::restartAutoCompletePasses()
{
    schedule(
        kRearrangeKey, [this](float deltaTime) { setRearrange(deltaTime); }, kRearrangeInterval);
}

void SolitaireGameScene::setRearrange(float /*deltaTime*/)
{
    if (isAnyCardMoving() || !m_pSelectCards.empty()) {
        return;
    }
    unschedule(kRearrangeKey);
    setDecRearrange();
    setHomeRearrange();
    setFieldPosY(0);
}
