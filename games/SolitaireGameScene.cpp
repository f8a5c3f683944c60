#include "games/SolitaireGameScene.h"
#include "persist/SolitaireUndoFit.h"

#include "app/hGameControl.h"
#include "app/hSound.h"

namespace {
constexpr const char* kMoveSound = "sound/06.ogg";
const int kClassicHomeCounts[4] = {0, 0, 0, 0};
const int kClassicColumnCounts[7] = {1, 2, 3, 4, 5, 6, 7};
// The race deals one column as a sorted run of seven.
const int kRaceColumnCounts[7] = {1, 2, 3, 4, 5, 6, 107};
} // namespace

bool SolitaireGameScene::init()
{
    if (!initTable()) {
        return false;
    }
    m_gameOrder = eSolitaireOrder_Ready;
    hGameControl::shareInstance()->m_bAutoCompleting = false;
    m_pPosInfo = PosInfo_Solitaire::create();
    m_bAutoHomeStop = false;
    m_bDeckTouched = false;

    const engine::Vec2 origin = idxToPos(-1);
    for (int suit = 0; suit < 4; ++suit) {
        for (int number = 0; number < 13; ++number) {
            const auto card = CardInfo_Solitaire::createWithCardInfo(suit, number);
            auto img = ImgInfo_Solitaire::createWithImgInfo(card.get(), -1, false, origin);
            if (!img) {
                return false;
            }
            addChild(img->m_pSprite);
            m_pImgInfo[suit][number] = img;
        }
    }

    setGameUI();
    startFirstGame();
    return true;
}

bool SolitaireGameScene::hasSavedClassicGame() const
{
    return hGameControl::shareInstance()->isPosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire);
}

void SolitaireGameScene::startNewClassicGame()
{
    // The undo file of the game given up must not meet the new table.
    hGameControl::shareInstance()->removeDataFile_Solitaire();
    m_nTime = 0;
    m_nMove = 0;
    m_nBack = 0;
    cardShuffle(kClassicHomeCounts, kClassicColumnCounts);
    cardDeal(false);
}

void SolitaireGameScene::startStageGame(bool first)
{
    int homeCounts[4];
    int columnCounts[7];
    // The stage index may have changed since the last game.
    readStageRecord(homeCounts, columnCounts);
    if (first) {
        init_InfoPanel_Stage();
    } else {
        setItemNum(hGameControl::shareInstance()->m_itemNum);
    }
    cardShuffle(homeCounts, columnCounts);
    cardDeal(false);
}

void SolitaireGameScene::startRaceGame(bool first)
{
    // No deal until the peer's start message.
    cardShuffle(kClassicHomeCounts, kRaceColumnCounts);
    if (first) {
        schedule(kNetworkKey, [this](float deltaTime) { networkUpdate(deltaTime); });
        return;
    }
    m_nMultiItemNum = 1;
    setItemNum(1);
    scheduleOnce(
        kDelayTimeOverKey, [this](float deltaTime) { delayTimeOver(deltaTime); }, kRematchGiveUpSeconds);
}

void SolitaireGameScene::dealRetryTable()
{
    hGameControl* control = hGameControl::shareInstance();
    m_pPosInfo->setPosInfo(
        isClassic() ? control->m_pRetryClassic_Solitaire.get() : control->m_pRetryStage_Solitaire.get());
    cardDeal(false);
}

bool SolitaireGameScene::hasPendingSteps() const
{
    return isScheduled(kRelayoutKey) || isScheduled(kRearrangeKey) || isScheduled(kGameStartKey);
}

void SolitaireGameScene::readStageRecord(int* homeCounts, int* columnCounts)
{
    const hGameControl* control = hGameControl::shareInstance();
    const int stage = control->m_stageIndex;
    for (int k = 0; k < 4; ++k) {
        homeCounts[k] = control->getStageValue(eCardGame_Solitaire, stage, k);
    }
    for (int k = 0; k < 7; ++k) {
        columnCounts[k] = control->getStageValue(eCardGame_Solitaire, stage, 4 + k);
    }
    for (int k = 0; k < 3; ++k) {
        m_stageTimes[static_cast<std::size_t>(k)] = control->getStageValue(eCardGame_Solitaire, stage, 11 + k);
    }
}

bool SolitaireGameScene::isClassic()
{
    return hGameControl::shareInstance()->m_nowPlayGameKind == eNowPlay_SolitaireClassic;
}

bool SolitaireGameScene::isStage()
{
    return hGameControl::shareInstance()->m_nowPlayGameKind == eNowPlay_SolitaireStage;
}

bool SolitaireGameScene::isMulti()
{
    return hGameControl::shareInstance()->m_nowPlayGameKind == eNowPlay_SolitaireMulti;
}

void SolitaireGameScene::clearGameTable()
{
    hGameControl::shareInstance()->m_bAutoCompleting = false;
    m_bAutoHomeStop = false;
    m_pPosInfo->resetPosInfo();
    const engine::Vec2 origin = idxToPos(-1);
    for (auto& suit : m_pImgInfo) {
        for (auto& img : suit) {
            img->resetImgInfo(origin);
            img->m_pSprite->setLocalZOrder(0);
        }
    }
    unschedule(kRearrangeKey);
    // Whatever the last game left on the table goes with it.
    while (getChildByTag(kTagAutoCompletePrompt)) {
        removeChildByTag(kTagAutoCompletePrompt);
    }
    while (getChildByTag(kTagAutoCompleteButton)) {
        removeChildByTag(kTagAutoCompleteButton);
    }
    while (getChildByTag(kTagLineUpMarker)) {
        removeChildByTag(kTagLineUpMarker);
    }
    removeChildByTag(kTagLineUpDimmer);
    // The table waits for its deal: the last game's result or question must not keep the new
    // deal from asking its own.
    m_gameOrder = eSolitaireOrder_Ready;
}

void SolitaireGameScene::classicLoadGameStart()
{
    hGameControl* control = hGameControl::shareInstance();
    if (!isClassic()) {
        return;
    }
    clearTableForNewDeal();
    // The counters come with the table they were saved with.
    control->loadPosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire);
    loadClassGameUI();
    m_pPosInfo->setPosInfo(control->m_pNowClassic_Solitaire.get());
    // A saved table that does not hold the whole deck cannot be played on: deal afresh.
    if (!m_pPosInfo->isDeckIntact() || m_pPosInfo->cardCount() != SolitaireRules::kCards) {
        classicNewGameStart();
        return;
    }
    if (auto undo = control->loadUndoInfo_Solitaire()) {
        // The undo file is written apart from the table: entries recorded on another table would
        // break the deck, so only the steps that lead soundly to this table are kept. A whole stack
        // need not reach the deal: a game once continued without its stack begins a new one from
        // its table.
        const std::size_t keep = persist::solitaireUndoEntriesToKeep(*m_pPosInfo,
            persist::savedSolitaireFaces(*m_pPosInfo, control->m_pFrontFlipCards), *undo,
            control->m_pRetryClassic_Solitaire.get());
        for (std::size_t index = 0; index < keep; ++index) {
            const auto& entry = (*undo)[index];
            m_pUndoList.push_back(
                StackGameData::createWithUndoData(&entry->m_aACardPostionInfo, &entry->m_aBCardPostionInfo));
        }
    }
    cardDeal(true);
}

void SolitaireGameScene::delayMoveSound()
{
    hSound::sharedInstand()->Sound_Effect(kMoveSound);
}

void SolitaireGameScene::delayDontSound()
{
}

ImgInfo_Solitaire* SolitaireGameScene::imgOf(int suit, int number) const
{
    if (!CardInfo_Solitaire::isValidCard(suit, number)) {
        return nullptr;
    }
    return m_pImgInfo[static_cast<std::size_t>(suit)][static_cast<std::size_t>(number)].get();
}

ImgInfo_Solitaire* SolitaireGameScene::imgOf(const CardInfo_Solitaire* card) const
{
    return card ? imgOf(card->m_suit, card->m_number) : nullptr;
}

bool SolitaireGameScene::isAnyCardMoving() const
{
    for (const auto& suit : m_pImgInfo) {
        for (const auto& img : suit) {
            if (img && img->isMoving()) {
                return true;
            }
        }
    }
    return false;
}

bool SolitaireGameScene::isFaceUp(int column, int row) const
{
    const ImgInfo_Solitaire* img = imgOf(m_pPosInfo->m_CFieldCell[column][row].get());
    return img != nullptr && img->m_bFlip;
}

bool SolitaireGameScene::isButtonPressBlocked()
{
    return hGameControl::shareInstance()->m_bAutoCompleting || isAnyCardMoving() || !m_pSelectCards.empty();
}

void SolitaireGameScene::saveClassicGameInProgress()
{
    if (!isClassic()) {
        return;
    }
    hGameControl* control = hGameControl::shareInstance();
    // The two files are one save: with the undo file not written, a new table beside the old
    // stack would cost the stack on the next start, so the old pair stays as it is.
    if (!control->saveUndoInfo_Solitaire(&m_pUndoList)) {
        return;
    }
    control->savePosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire, m_pPosInfo.get(), m_nTime, m_nMove, m_nBack,
        [this](const CardInfo_Solitaire& card) {
            const ImgInfo_Solitaire* img = imgOf(&card);
            return img != nullptr && img->m_bFlip;
        });
}
