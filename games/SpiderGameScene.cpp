#include "games/SpiderGameScene.h"

#include "app/AppDelegate.h"
#include "app/GameDump.h"
#include "app/hGameControl.h"
#include "engine/Director.h"
#include "menus/NoticeLayer.h"

engine::RefPtr<SpiderGameScene> SpiderGameScene::s_instance;

namespace {
constexpr const char* kSetGameOnStopKey = "SpiderGameScene::setGameOnStop";
constexpr int kSpiderStates[] = {eNowPlay_SpiderClassic, eNowPlay_SpiderStage};

bool isWholeDeck(const PosInfo_Spider* table)
{
    return table != nullptr && table->isDeckIntact() && table->cardCount() == CardInfo_Spider::kCardCount;
}
} // namespace

engine::RefPtr<SpiderGameScene> SpiderGameScene::create()
{
    engine::RefPtr<SpiderGameScene> scene(new SpiderGameScene());
    return scene->init() ? scene : nullptr;
}

SpiderGameScene* SpiderGameScene::sharedInstand()
{
    if (!s_instance) {
        s_instance = create();
    }
    return s_instance.get();
}

void SpiderGameScene::destroyInstance()
{
    s_instance.reset();
}

engine::RefPtr<engine::Scene> SpiderGameScene::scene()
{
    // Entering the screen always starts the mode afresh, even if an old instance lingers.
    destroyInstance();
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    if (SpiderGameScene* layer = sharedInstand()) {
        scene->addChild(engine::RefPtr<engine::Node>(layer));
    }
    return scene;
}

SpiderGameScene::~SpiderGameScene()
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

bool SpiderGameScene::init()
{
    if (!GameUI::init()) {
        return false;
    }
    m_pTouchListener = engine::TouchListener::create();
    m_pTouchListener->setSwallowTouches(true);
    m_pTouchListener->onTouchBegan = [this](engine::Touch& touch) { return onTouchBegan(touch); };
    m_pTouchListener->onTouchMoved = [this](engine::Touch& touch) { onTouchMoved(touch); };
    m_pTouchListener->onTouchEnded = [this](engine::Touch& touch) { onTouchEnded(touch); };
    // A cancelled touch ends like a lifted one: the cards go where they fit or fly back.
    m_pTouchListener->onTouchCancelled = [this](engine::Touch& touch) { onTouchEnded(touch); };
    engine::Director::instance().eventDispatcher().addTouchListenerWithFixedPriority(
        m_pTouchListener, kTouchPriority, this);

    m_gameOrder = eSpiderOrder_Ready;
    m_pPosInfo = PosInfo_Spider::create();
    m_bTouchMoved = false;
    m_bDeckTouched = false;
    m_touchStart = {};
    m_touchOffset = {};
    m_stageTimes = {};
    initGameInfo();
    return true;
}

bool SpiderGameScene::isClassic()
{
    return hGameControl::shareInstance()->m_nowPlayGameKind == eNowPlay_SpiderClassic;
}

bool SpiderGameScene::isStage()
{
    return hGameControl::shareInstance()->m_nowPlayGameKind == eNowPlay_SpiderStage;
}

void SpiderGameScene::initGameInfo()
{
    setGameUI();
    hGameControl* control = hGameControl::shareInstance();
    if (isClassic()) {
        if (!control->m_pNowClassic_Spider) {
            setLvSelect();
        } else if (control->isPosInfo_Spider(eSaveKind_NowClassicMode_Spider)) {
            if (auto notice = NoticeLayer::createWithNotice(eNotice_YesNo, eNationWord_ContinueGame)) {
                addChild(notice, kZSavedGameNotice, kTagSavedGameNotice);
            }
        } else {
            loadGameInfo();
        }
    } else if (isStage()) {
        resetGameInfo();
    }
}

void SpiderGameScene::resetGameInfo()
{
    hGameControl* control = hGameControl::shareInstance();
    removeGameInfo();
    if (isClassic()) {
        cardShuffle(SpiderDeal::classicDescription(m_level));
        control->savePosInfo_Spider(eSaveKind_RetryClassicMode_Spider, m_pPosInfo.get());
        control->removeUndoInfo_Spider();
    } else if (isStage()) {
        std::optional<SpiderDealDescription> description;
        if (const auto* stages = control->getStageList(eCardGame_Spider); stages != nullptr
            && control->m_stageIndex >= 0 && control->m_stageIndex < static_cast<int>(stages->size())) {
            description = SpiderDeal::fromList((*stages)[static_cast<std::size_t>(control->m_stageIndex)]);
        }
        // A stage line that does not read still gives a game rather than an empty table.
        cardShuffle(description.value_or(SpiderDeal::classicDescription(1)));
        control->savePosInfo_Spider(eSaveKind_RetryStageMode_Spider, m_pPosInfo.get());
        control->removeUndoInfo_Spider();
    }
}

void SpiderGameScene::retryGameInfo()
{
    hGameControl* control = hGameControl::shareInstance();
    const PosInfo_Spider* retry
        = isClassic() ? control->m_pRetryClassic_Spider.get() : control->m_pRetryStage_Spider.get();
    if (!isWholeDeck(retry)) {
        resetGameInfo();
        return;
    }
    // The saved table changes as the game is played through it; keep the start apart.
    auto start = PosInfo_Spider::create();
    start->setPosInfo(retry);
    removeGameInfo();
    makeViews();
    cardDeal(*start);
}

void SpiderGameScene::loadGameInfo()
{
    hGameControl* control = hGameControl::shareInstance();
    if (!isClassic()) {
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
    m_level = std::clamp(control->m_savedLevel_Spider, 1, 3);
    makeViews();
    cardDeal(*saved);
    if (auto undo = control->loadUndoInfo_Spider()) {
        for (const auto& entry : *undo) {
            m_pUndoList.push_back(
                StackGameData::createWithUndoData(&entry->m_aACardPostionInfo, &entry->m_aBCardPostionInfo));
        }
    }
}

void SpiderGameScene::removeGameInfo()
{
    m_bTouchMoved = false;
    m_bDeckTouched = false;
    m_pSelectCards.clear();
    m_pUndoList.clear();
    clearHints();
    unschedule("SpiderGameScene::posCheck");
    unschedule("SpiderGameScene::startPlay");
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

void SpiderGameScene::startNewGameInsteadOfSaved()
{
    hGameControl::shareInstance()->removeDataFile_Spider();
    removeGameInfo();
    setLvSelect();
}

void SpiderGameScene::startNextDeal()
{
    if (isClassic()) {
        removeGameInfo();
        hGameControl::shareInstance()->removeDataFile_Spider();
        setButVision(false);
        setLvSelect();
    } else {
        resetGameInfo();
    }
}

void SpiderGameScene::onEnter()
{
    GameUI::onEnter();
    registerWhileOnScreen();
}

void SpiderGameScene::onExit()
{
    unregister();
    GameUI::onExit();
}

void SpiderGameScene::registerWhileOnScreen()
{
    setRunningGameScene(this);
    setGameDumpProvider([this] { return dumpGame(); });
    AppDelegate& application = AppDelegate::instance();
    application.setBackgroundHook(eNowPlay_SpiderClassic, [this] {
        // A paused game is a game in progress too.
        if ((isGamePlaying() || isGamePaused()) && !isAnyCardMoving() && m_pSelectCards.empty()) {
            saveClassicGameInProgress();
        }
    });
    const auto pauseOnReturn = [this] {
        if (isGamePlaying()) {
            setGameOnStop();
        }
    };
    application.setForegroundHook(eNowPlay_SpiderClassic, pauseOnReturn);
    application.setForegroundHook(eNowPlay_SpiderStage, pauseOnReturn);
}

void SpiderGameScene::unregister()
{
    if (runningGameScene() != this) {
        return;
    }
    setRunningGameScene(nullptr);
    setGameDumpProvider({});
    for (int state : kSpiderStates) {
        AppDelegate::instance().setBackgroundHook(state, {});
        AppDelegate::instance().setForegroundHook(state, {});
    }
}

void SpiderGameScene::setGameOnStop()
{
    if (m_gameOrder == eSpiderOrder_Paused) {
        return;
    }
    scheduleOnce(
        kSetGameOnStopKey,
        [this](float) {
            if (getChildByTag(kTagPausePopup) || m_gameOrder == eSpiderOrder_Result) {
                return;
            }
            openPausePopup();
            if (m_gameOrder == eSpiderOrder_Playing) {
                m_gameOrder = eSpiderOrder_Paused;
            }
        },
        0.1f);
}

void SpiderGameScene::resumeFromPause()
{
    if (m_gameOrder == eSpiderOrder_Paused) {
        m_gameOrder = eSpiderOrder_Playing;
    }
}

void SpiderGameScene::clearHints()
{
    while (getChildByTag(kTagHintPicture)) {
        removeChildByTag(kTagHintPicture);
    }
    m_pHintList.clear();
}

void SpiderGameScene::setBackKeyEnabled(bool enabled)
{
    if (m_pKeyListener) {
        m_pKeyListener->setEnabled(enabled);
    }
}

void SpiderGameScene::imgDestroy(engine::Node* node)
{
    if (node != nullptr && node->getParent() == this) {
        removeChild(node, true);
    }
}

ImgInfo_Spider* SpiderGameScene::imgOf(int cardId) const
{
    if (cardId < 0 || cardId >= CardInfo_Spider::kCardCount) {
        return nullptr;
    }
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

bool SpiderGameScene::isCardMoveCheck(int gameKind)
{
    if (gameKind != eCardGame_Spider) {
        return GameUI::isCardMoveCheck(gameKind);
    }
    return !isAnyCardMoving();
}

void SpiderGameScene::saveClassicGameInProgress()
{
    if (!isClassic() || !isWholeDeck(m_pPosInfo.get()) || isAnyCardMoving()) {
        return;
    }
    hGameControl* control = hGameControl::shareInstance();
    control->saveUndoInfo_Spider(&m_pUndoList);
    control->savePosInfo_Spider(eSaveKind_NowClassicMode_Spider, m_pPosInfo.get(), m_nTime, m_nMove, m_nBack, m_level);
}
