/*
 * Decides how a Spider game begins, and restores, clears and saves it. init makes the table object
 * and initGameInfo picks the way in: the level choice, the question about a saved game, a saved
 * game loaded, or a stage dealt. Loading and retrying copy a stored table, make the pictures and
 * then deal, and both turn to another start when the stored deck is not whole. The table in
 * m_pPosInfo and the pictures in m_pImgInfo, indexed by card id, are shared by these methods, and
 * saving is skipped while a picture is moving.
 */
#include "games/SpiderGameScene.h"

#include "app/hGameControl.h"
#include "menus/NoticeLayer.h"

namespace {
// Null gives false, so callers can pass a table that was never stored.
bool isWholeDeck(const PosInfo_Spider* table)
{
    return table != nullptr && table->isDeckIntact() && table->cardCount() == CardInfo_Spider::kCardCount;
}
} // namespace

bool SpiderGameScene::init()
{
    if (!initTable()) {
        return false;
    }
    m_gameOrder = eSpiderOrder_Ready;
    m_pPosInfo = PosInfo_Spider::create();
    m_bDeckTouched = false;
    initGameInfo();
    return true;
}

void SpiderGameScene::initGameInfo()
{
    setGameUI();
    hGameControl* control = hGameControl::shareInstance();
    if (isClassicState()) {
        if (!control->m_pNowClassic_Spider) {
            setLvSelect();
        } else if (hasSavedClassicGame()) {
            if (auto notice = NoticeLayer::createWithNotice(eNotice_YesNo, eNationWord_ContinueGame)) {
                addChild(notice, kZSavedGameNotice, kTagSavedGameNotice);
            }
        } else {
            // No question here: loadGameInfo tests the table itself and falls back to the level
            // choice.
            loadGameInfo();
        }
    } else if (isStageState()) {
        startStageGame(true);
    }
}

bool SpiderGameScene::hasSavedClassicGame() const
{
    return hGameControl::shareInstance()->isPosInfo_Spider(eSaveKind_NowClassicMode_Spider);
}

void SpiderGameScene::startNewClassicGame()
{
    // A new classic game starts on the level choice; its deal waits for the level.
    hGameControl::shareInstance()->removeDataFile_Spider();
    reset_InfoPanel_Classic();
    setButVision(false);
    setLvSelect();
}

void SpiderGameScene::resetGameInfo()
{
    hGameControl* control = hGameControl::shareInstance();
    removeGameInfo();
    if (isClassicState()) {
        cardShuffle(SpiderDeal::classicDescription(m_level));
        // Stored straight after the shuffle, before any move, so that dealRetryTable can deal this
        // same game again.
        control->savePosInfo_Spider(eSaveKind_RetryClassicMode_Spider, m_pPosInfo.get());
        control->removeUndoInfo_Spider();
    } else if (isStageState()) {
        startStageGame(false);
    }
}

void SpiderGameScene::startStageGame(bool /*first*/)
{
    hGameControl* control = hGameControl::shareInstance();
    std::optional<SpiderDealDescription> description;
    // With 20 stages, indexes 0 to 19 are read; a null list or an index of -1 or 20 leaves
    // description empty.
    if (const auto* stages = control->getStageList(eCardGame_Spider);
        stages != nullptr && control->m_stageIndex >= 0 && control->m_stageIndex < static_cast<int>(stages->size())) {
        description = SpiderDeal::fromList((*stages)[static_cast<std::size_t>(control->m_stageIndex)]);
    }
    // A stage line that does not read still gives a game rather than an empty table.
    cardShuffle(description.value_or(SpiderDeal::classicDescription(1)));
    control->savePosInfo_Spider(eSaveKind_RetryStageMode_Spider, m_pPosInfo.get());
    control->removeUndoInfo_Spider();
}

void SpiderGameScene::dealRetryTable()
{
    hGameControl* control = hGameControl::shareInstance();
    const PosInfo_Spider* retry
        = isClassicState() ? control->m_pRetryClassic_Spider.get() : control->m_pRetryStage_Spider.get();
    if (!isWholeDeck(retry)) {
        resetGameInfo();
        return;
    }
    // The saved table must not change as the game is played through it.
    auto start = PosInfo_Spider::create();
    start->setPosInfo(retry);
    makeViews();
    cardDeal(*start);
}

void SpiderGameScene::loadGameInfo()
{
    hGameControl* control = hGameControl::shareInstance();
    if (!isClassicState()) {
        return;
    }
    removeGameInfo();
    auto saved = PosInfo_Spider::create();
    saved->setPosInfo(control->m_pNowClassic_Spider.get());
    // A saved table that does not hold the whole deck cannot be played on: choose a new game.
    if (!isWholeDeck(saved.get())) {
        setLvSelect();
        return;
    }
    loadClassGameUI();
    // A level outside 1 to 3 is pulled to the nearer end: 0 becomes 1 and 7 becomes 3.
    m_level = std::clamp(control->m_savedLevel_Spider, 1, 3);
    makeViews();
    cardDeal(*saved);
    // A kill between the two files leaves a newer stack beside the table: only the steps that
    // lead soundly to the table are kept.
    if (auto undo = control->loadUndoInfo_Spider()) {
        // Only the front of the stack is kept: with 10 entries and keep of 8, entries 0 to 7 are
        // rebuilt and the last two dropped.
        const std::size_t keep = control->savedUndoEntriesToKeep_Spider(*undo);
        for (std::size_t index = 0; index < keep; ++index) {
            const auto& entry = (*undo)[index];
            m_pUndoList.push_back(
                StackGameData::createWithUndoData(&entry->m_aACardPostionInfo, &entry->m_aBCardPostionInfo));
        }
    }
}

void SpiderGameScene::clearGameTable()
{
    m_bDeckTouched = false;
    // Cancelled before the table is emptied, so the delayed start cannot run on a table without
    // cards.
    unschedule(kStartPlayKey);
    m_pPosInfo->resetPosInfo();
    for (auto& block : m_pImgInfo) {
        for (auto& img : block) {
            if (img) {
                removeChild(img->m_pSprite.get(), true);
                img = nullptr;
            }
        }
    }
    for (auto& looks : m_looks) {
        looks.clear();
    }
    while (getChildByTag(kTagLineUpMarker)) {
        removeChildByTag(kTagLineUpMarker);
    }
    removeChildByTag(kTagLineUpDimmer);
}

void SpiderGameScene::onAppBackground()
{
    if (hGameControl::shareInstance()->m_nowPlayGameKind == eNowPlay_SpiderClassic) {
        // Saved only between moves: with a card in flight or held by the player, nothing is
        // written here. The base handler is not called for the classic game, saved or not.
        if ((isGamePlaying() || isGamePaused()) && !isAnyCardMoving() && m_pSelectCards.empty()) {
            saveClassicGameInProgress();
        }
        return;
    }
    CardTableScene::onAppBackground();
}

ImgInfo_Spider* SpiderGameScene::imgOf(int cardId) const
{
    if (cardId < 0 || cardId >= CardInfo_Spider::kCardCount) {
        return nullptr;
    }
    // Thirteen pictures to a block: id 30 lies in block 2 at place 4. The result is null after
    // clearGameTable until pictures are made again.
    return m_pImgInfo[static_cast<std::size_t>(cardId / 13)][static_cast<std::size_t>(cardId % 13)].get();
}

bool SpiderGameScene::isAnyCardMoving() const
{
    for (const auto& block : m_pImgInfo) {
        for (const auto& img : block) {
            if (img && img->isMoving()) {
                return true;
            }
        }
    }
    return false;
}

bool SpiderGameScene::isButtonPressBlocked()
{
    return m_gameOrder == eSpiderOrder_Dealing || isAnyCardMoving() || !m_pSelectCards.empty();
}

void SpiderGameScene::saveClassicGameInProgress()
{
    // These tests are made here too, so a caller need not make them; the deck test keeps a broken
    // table from replacing a stored good one.
    if (!isClassicState() || !isWholeDeck(m_pPosInfo.get()) || isAnyCardMoving()) {
        return;
    }
    hGameControl::shareInstance()->saveGameInProgress_Spider(
        m_pPosInfo.get(), &m_pUndoList, m_nTime, m_nMove, m_nBack, m_level);
}
