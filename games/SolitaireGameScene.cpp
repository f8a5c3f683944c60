#include "games/SolitaireGameScene.h"
#include "persist/SolitaireUndoFit.h"

#include "app/AppDelegate.h"
#include "app/GameDump.h"
#include "app/hGameControl.h"
#include "app/hSound.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Director.h"
#include "menus/MainMenuScene.h"
#include "menus/NoticeLayer.h"

engine::RefPtr<SolitaireGameScene> SolitaireGameScene::s_instance;

namespace {
constexpr const char* kSetGameOnStopKey = "SolitaireGameScene::setGameOnStopDelayTime";
constexpr const char* kSceneChangeKey = "SolitaireGameScene::sceneChangeDelay2";
constexpr const char* kNetworkKey = "SolitaireGameScene::networkUpdate";
constexpr const char* kMoveSound = "sound/06.ogg";
constexpr int kKlondikeStates[] = {eNowPlay_SolitaireClassic, eNowPlay_SolitaireStage, eNowPlay_SolitaireMulti};
} // namespace

engine::RefPtr<SolitaireGameScene> SolitaireGameScene::create()
{
    engine::RefPtr<SolitaireGameScene> scene(new SolitaireGameScene());
    return scene->init() ? scene : nullptr;
}

SolitaireGameScene* SolitaireGameScene::sharedInstand()
{
    if (!s_instance) {
        s_instance = create();
    }
    return s_instance.get();
}

void SolitaireGameScene::destroyInstance()
{
    s_instance.reset();
}

engine::RefPtr<engine::Scene> SolitaireGameScene::scene()
{
    // Entering the screen always starts the mode afresh, even if an old instance lingers.
    destroyInstance();
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    if (SolitaireGameScene* layer = sharedInstand()) {
        scene->addChild(engine::RefPtr<engine::Node>(layer));
    }
    return scene;
}

SolitaireGameScene::~SolitaireGameScene()
{
    unregister();
    unscheduleAllCallbacks();
    if (m_pTouchListener) {
        m_pTouchListener->setEnabled(false);
        engine::Director::instance().eventDispatcher().removeTouchListener(m_pTouchListener.get());
    }
    m_pUndoList.clear();
    m_pHintList.clear();
}

bool SolitaireGameScene::init()
{
    if (!GameUI::init()) {
        return false;
    }
    hGameControl* control = hGameControl::shareInstance();
    m_pTouchListener = engine::TouchListener::create();
    m_pTouchListener->setSwallowTouches(true);
    m_pTouchListener->onTouchBegan = [this](engine::Touch& touch) { return onTouchBegan(touch); };
    m_pTouchListener->onTouchMoved = [this](engine::Touch& touch) { onTouchMoved(touch); };
    m_pTouchListener->onTouchEnded = [this](engine::Touch& touch) { onTouchEnded(touch); };
    m_pTouchListener->onTouchCancelled = [this](engine::Touch& touch) { onTouchCancelled(touch); };
    engine::Director::instance().eventDispatcher().addTouchListenerWithFixedPriority(
        m_pTouchListener, kTouchPriority, this);

    m_gameOrder = eSolitaireOrder_Ready;
    control->m_bAutoCompleting = false;
    m_pPosInfo = PosInfo_Solitaire::create();
    m_bAutoHomeStop = false;
    m_bDeckTouched = false;
    m_stageTimes = {};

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

    if (isClassic()) {
        if (control->isPosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire)) {
            if (auto notice = NoticeLayer::createWithNotice(eNotice_YesNo, eNationWord_ContinueGame)) {
                addChild(notice, kZSavedGameNotice, kTagSavedGameNotice);
            }
        } else {
            classicNewGameStart();
        }
    } else if (isStage()) {
        int homeCounts[4];
        int columnCounts[7];
        readStageRecord(homeCounts, columnCounts);
        init_InfoPanel_Stage();
        cardShuffle(homeCounts, columnCounts);
        cardDeal(false);
    } else if (isMulti()) {
        const int homeCounts[4] = {0, 0, 0, 0};
        const int columnCounts[7] = {1, 2, 3, 4, 5, 6, 107};
        cardShuffle(homeCounts, columnCounts);
        schedule(kNetworkKey, [this](float deltaTime) { networkUpdate(deltaTime); });
    }
    return true;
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

void SolitaireGameScene::onEnter()
{
    GameUI::onEnter();
    registerWhileOnScreen();
}

void SolitaireGameScene::onExit()
{
    unregister();
    GameUI::onExit();
}

void SolitaireGameScene::registerWhileOnScreen()
{
    setRunningGameScene(this);
    setGameDumpProvider([this] { return dumpGame(); });
    hNetworkMessage::SharedInstance()->setSolitaireOrderQuery([this] { return static_cast<int>(m_gameOrder); });
    AppDelegate& application = AppDelegate::instance();
    application.setBackgroundHook(eNowPlay_SolitaireClassic, [this] {
        if (isGamePlaying() && isCardMoveCheck(eCardGame_Solitaire)) {
            saveClassicGameInProgress();
        }
    });
    application.setBackgroundHook(eNowPlay_SolitaireMulti, [this] { sceneChangeDelay1(); });
    const auto pauseOnReturn = [this] {
        if (isGamePlaying()) {
            setGameOnStop();
        }
    };
    application.setForegroundHook(eNowPlay_SolitaireClassic, pauseOnReturn);
    application.setForegroundHook(eNowPlay_SolitaireStage, pauseOnReturn);
    application.setForegroundHook(eNowPlay_SolitaireMulti, [this] { sceneChangeDelay1(); });
}

void SolitaireGameScene::unregister()
{
    // Another game scene may already have taken over the registrations.
    if (runningGameScene() != this) {
        return;
    }
    setRunningGameScene(nullptr);
    setGameDumpProvider({});
    hNetworkMessage::SharedInstance()->setSolitaireOrderQuery({});
    for (int state : kKlondikeStates) {
        AppDelegate::instance().setBackgroundHook(state, {});
        AppDelegate::instance().setForegroundHook(state, {});
    }
}

void SolitaireGameScene::clearTableForNewDeal()
{
    hGameControl::shareInstance()->m_bAutoCompleting = false;
    m_bTouchMoved = false;
    m_bAutoHomeStop = false;
    m_pSelectCards.clear();
    m_pPosInfo->resetPosInfo();
    const engine::Vec2 origin = idxToPos(-1);
    for (auto& suit : m_pImgInfo) {
        for (auto& img : suit) {
            img->resetImgInfo(origin);
            img->m_pSprite->setLocalZOrder(0);
        }
    }
    m_pUndoList.clear();
    clearHints();
    unschedule("SolitaireGameScene::setRearrange");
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
}

void SolitaireGameScene::classicNewGameStart()
{
    hGameControl* control = hGameControl::shareInstance();
    // The undo file of the game given up must not meet the new table.
    control->removeDataFile_Solitaire();
    clearTableForNewDeal();
    m_nTime = 0;
    m_nMove = 0;
    m_nBack = 0;
    const int homeCounts[4] = {0, 0, 0, 0};
    const int columnCounts[7] = {1, 2, 3, 4, 5, 6, 7};
    cardShuffle(homeCounts, columnCounts);
    cardDeal(false);
}

void SolitaireGameScene::startNewGameInsteadOfSaved()
{
    classicNewGameStart();
}

void SolitaireGameScene::classicLoadGameStart()
{
    hGameControl* control = hGameControl::shareInstance();
    if (!isClassic()) {
        return;
    }
    clearTableForNewDeal();
    loadClassGameUI();
    control->loadPosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire);
    m_pPosInfo->setPosInfo(control->m_pNowClassic_Solitaire.get());
    // A saved table that does not hold the whole deck cannot be played on: deal afresh.
    if (!m_pPosInfo->isDeckIntact() || m_pPosInfo->cardCount() != SolitaireRules::kCards) {
        classicNewGameStart();
        return;
    }
    if (auto undo = control->loadUndoInfo_Solitaire()) {
        // The undo file is written apart from the table: a stack recorded on another table would
        // break the deck, so the game goes on from the table without it. The deal is not asked
        // for: a game once continued without its stack begins a new one from its table.
        const bool fits = persist::solitaireUndoFits(
            *m_pPosInfo, persist::savedSolitaireFaces(*m_pPosInfo, control->m_pFrontFlipCards), *undo, nullptr);
        for (const auto& entry : fits ? *undo : hGameControl::UndoStack{}) {
            m_pUndoList.push_back(
                StackGameData::createWithUndoData(&entry->m_aACardPostionInfo, &entry->m_aBCardPostionInfo));
        }
    }
    cardDeal(true);
}

void SolitaireGameScene::retryGameInfo()
{
    hGameControl* control = hGameControl::shareInstance();
    clearTableForNewDeal();
    m_nMove = 0;
    m_nBack = 0;
    if (isClassic()) {
        m_pPosInfo->setPosInfo(control->m_pRetryClassic_Solitaire.get());
        cardDeal(false);
        setItemNum(control->m_itemNum);
    } else if (isStage()) {
        m_pPosInfo->setPosInfo(control->m_pRetryStage_Solitaire.get());
        cardDeal(false);
    }
}

void SolitaireGameScene::resetGameInfo()
{
    hGameControl* control = hGameControl::shareInstance();
    clearTableForNewDeal();
    if (isClassic()) {
        control->removeDataFile_Solitaire();
        m_nBack = 0;
        m_nMove = 0;
        m_nTime = 0;
        const int homeCounts[4] = {0, 0, 0, 0};
        const int columnCounts[7] = {1, 2, 3, 4, 5, 6, 7};
        cardShuffle(homeCounts, columnCounts);
        cardDeal(false);
    } else if (isStage()) {
        setItemNum(control->m_itemNum);
        int homeCounts[4];
        int columnCounts[7];
        readStageRecord(homeCounts, columnCounts);
        cardShuffle(homeCounts, columnCounts);
        cardDeal(false);
    } else if (isMulti()) {
        const int homeCounts[4] = {0, 0, 0, 0};
        const int columnCounts[7] = {1, 2, 3, 4, 5, 6, 107};
        cardShuffle(homeCounts, columnCounts);
        m_nMultiItemNum = 1;
        setItemNum(1);
        scheduleOnce(
            kDelayTimeOverKey, [this](float deltaTime) { delayTimeOver(deltaTime); }, kRematchGiveUpSeconds);
    }
}

void SolitaireGameScene::setGameOnStop()
{
    if (m_gameOrder == eSolitaireOrder_Paused) {
        return;
    }
    scheduleOnce(
        kSetGameOnStopKey, [this](float deltaTime) { setGameOnStopDelayTime(deltaTime); }, 0.1f);
}

void SolitaireGameScene::setGameOnStopDelayTime(float /*deltaTime*/)
{
    // One pause popup at a time, and none over a result.
    if (getChildByTag(kTagPausePopup) || m_gameOrder == eSolitaireOrder_Result) {
        return;
    }
    openPausePopup();
    if (m_gameOrder == eSolitaireOrder_Playing) {
        m_gameOrder = eSolitaireOrder_Paused;
    }
}

void SolitaireGameScene::sceneChangeDelay1()
{
    scheduleOnce(
        kSceneChangeKey, [this](float deltaTime) { sceneChangeDelay2(deltaTime); }, 0.01f);
}

void SolitaireGameScene::sceneChangeDelay2(float /*deltaTime*/)
{
    engine::Director::instance().replaceScene(MainMenuScene::scene());
    destroyInstance();
}

void SolitaireGameScene::imgDestroy(engine::Node* node)
{
    if (node != nullptr && node->getParent() == this) {
        removeChild(node, true);
    }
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

bool SolitaireGameScene::isCardMoveCheck(int gameKind)
{
    if (gameKind != eCardGame_Solitaire) {
        return GameUI::isCardMoveCheck(gameKind);
    }
    // A table whose after-move check is still to run is not at rest either: its exposed card is
    // not turned up yet, and a save or an undo then would meet half a step.
    return !hGameControl::shareInstance()->m_bAutoCompleting && !isAnyCardMoving()
        && !isScheduled("SolitaireGameScene::setFieldPosY") && !isScheduled("SolitaireGameScene::setRearrange");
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
