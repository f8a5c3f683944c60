#include "games/FreeCellGameScene.h"

#include "app/AppDelegate.h"
#include "app/GameDump.h"
#include "app/hGameControl.h"
#include "engine/Director.h"
#include "menus/PauseLayer.h"
#include "menus/WarningLayer.h"
#include "rules/FreecellRecords.h"

engine::RefPtr<FreeCellGameScene> FreeCellGameScene::s_instance;

namespace {
constexpr int kFreecellStates[] = {eNowPlay_FreecellClassic, eNowPlay_FreecellStage};
} // namespace

engine::RefPtr<FreeCellGameScene> FreeCellGameScene::create()
{
    engine::RefPtr<FreeCellGameScene> scene(new FreeCellGameScene());
    return scene->init() ? scene : nullptr;
}

FreeCellGameScene* FreeCellGameScene::sharedInstand()
{
    if (!s_instance) {
        s_instance = create();
    }
    return s_instance.get();
}

void FreeCellGameScene::destroyInstance()
{
    s_instance.reset();
}

engine::RefPtr<engine::Scene> FreeCellGameScene::scene()
{
    // Entering the screen always starts the mode afresh, even if an old instance lingers.
    destroyInstance();
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    if (FreeCellGameScene* layer = sharedInstand()) {
        scene->addChild(engine::RefPtr<engine::Node>(layer));
    }
    return scene;
}

FreeCellGameScene::~FreeCellGameScene()
{
    unregister();
    unscheduleAllCallbacks();
    if (m_pTouchListener) {
        m_pTouchListener->setEnabled(false);
        engine::Director::instance().eventDispatcher().removeTouchListener(m_pTouchListener.get());
    }
    m_pUndoList.clear();
    m_pHintList.clear();
    m_pSelectCards.clear();
}

bool FreeCellGameScene::init()
{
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

    setGameUI();
    m_gameOrder = eFreecellOrder_None;
    m_bViewEnabled = true;
    m_bTouchBusy = false;
    m_bSettled = false;
    m_bTap = false;
    m_pUndoList.clear();
    m_pHintList.clear();
    m_pLastMoved = {};
    m_grid = {};
    CardShuffle();
    return true;
}

bool FreeCellGameScene::isClassic()
{
    return hGameControl::shareInstance()->m_nowPlayGameKind == eNowPlay_FreecellClassic;
}

bool FreeCellGameScene::isStage()
{
    return hGameControl::shareInstance()->m_nowPlayGameKind == eNowPlay_FreecellStage;
}

void FreeCellGameScene::onEnter()
{
    GameUI::onEnter();
    registerWhileOnScreen();
}

void FreeCellGameScene::onExit()
{
    unregister();
    GameUI::onExit();
}

void FreeCellGameScene::registerWhileOnScreen()
{
    setRunningGameScene(this);
    setGameDumpProvider([this] { return dumpGame(); });
    AppDelegate& application = AppDelegate::instance();
    application.setBackgroundHook(eNowPlay_FreecellClassic, [this] {
        if (isGamePlaying() && !isAnyCardMoving()) {
            saveClassicGameInProgress();
        }
    });
    const auto pauseOnReturn = [this] {
        if (isGamePlaying()) {
            setGameOnStop();
        }
    };
    application.setForegroundHook(eNowPlay_FreecellClassic, pauseOnReturn);
    application.setForegroundHook(eNowPlay_FreecellStage, pauseOnReturn);
}

void FreeCellGameScene::unregister()
{
    // Another game scene may already have taken over the registrations.
    if (runningGameScene() != this) {
        return;
    }
    setRunningGameScene(nullptr);
    setGameDumpProvider({});
    for (int state : kFreecellStates) {
        AppDelegate::instance().setBackgroundHook(state, {});
        AppDelegate::instance().setForegroundHook(state, {});
    }
}

engine::Sprite* FreeCellGameScene::spriteOf(int suit, int number) const
{
    if (suit < 0 || suit > 3 || number < 0 || number > 12) {
        return nullptr;
    }
    return m_pCardSprite[static_cast<std::size_t>(suit)][static_cast<std::size_t>(number)].get();
}

engine::Vec2 FreeCellGameScene::cellPoint(int column, int row) const
{
    if (!FreecellTable::inside(column, row)) {
        return dealPoint();
    }
    return m_vFreecellPos[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

engine::Vec2 FreeCellGameScene::dealPoint() const
{
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    return {screen.width / 2, screen.height / 2 - 300};
}

bool FreeCellGameScene::isAnyCardMoving() const
{
    for (const auto& suit : m_pCardSprite) {
        for (const auto& sprite : suit) {
            if (sprite && sprite->getNumberOfRunningActions() > 0) {
                return true;
            }
        }
    }
    return false;
}

std::vector<FreecellEntry> FreeCellGameScene::undoEntries() const
{
    return freecell::fromUndoList(m_pUndoList);
}

void FreeCellGameScene::pushUndo(const FreecellEntry& entry)
{
    m_pUndoList.push_back(freecell::toStackGameData(entry));
}

bool FreeCellGameScene::isButtonPressBlocked()
{
    return m_gameOrder == eFreecellOrder_Result || !m_bSettled || isAnyCardMoving() || !m_pSelectCards.empty();
}

bool FreeCellGameScene::isCardMoveCheck(int gameKind)
{
    if (gameKind != eCardGame_Freecell) {
        return GameUI::isCardMoveCheck(gameKind);
    }
    return m_bSettled && !isAnyCardMoving();
}

void FreeCellGameScene::saveClassicGameInProgress()
{
    if (!isClassic()) {
        return;
    }
    hGameControl::shareInstance()->gameDataSave_Freecell(
        freecell::toGrid(m_grid), &m_pUndoList, m_nTime, m_nMove, m_nBack);
}

void FreeCellGameScene::PauseButtonCallback()
{
    // One pause popup at a time, and none over a result.
    if (getChildByTag(kTagPausePopup) || m_gameOrder == eFreecellOrder_Result) {
        return;
    }
    if (auto pause = PauseLayer::create()) {
        addChild(pause, kZOwnPause, kTagPausePopup);
    }
}

void FreeCellGameScene::setGameOnStop()
{
    if (m_gameOrder == eFreecellOrder_Paused) {
        return;
    }
    scheduleOnce(
        kGameOnStopKey,
        [this](float) {
            if (getChildByTag(kTagPausePopup) || m_gameOrder == eFreecellOrder_Result) {
                return;
            }
            if (auto pause = PauseLayer::create()) {
                addChild(pause, kZPauseOnReturn, kTagPausePopup);
            }
            if (m_gameOrder == eFreecellOrder_Playing) {
                m_gameOrder = eFreecellOrder_Paused;
            }
        },
        0.1f);
}

void FreeCellGameScene::startNextDeal()
{
    if (isStage()) {
        NextStage();
    } else {
        CardReset();
    }
}

void FreeCellGameScene::resumeFromPause()
{
    if (m_gameOrder == eFreecellOrder_Paused) {
        m_gameOrder = eFreecellOrder_Playing;
    }
}

void FreeCellGameScene::clearHints()
{
    while (getChildByTag(kTagHintPicture)) {
        removeChildByTag(kTagHintPicture);
    }
    m_pHintList.clear();
}

void FreeCellGameScene::setBackKeyEnabled(bool enabled)
{
    if (m_pKeyListener) {
        m_pKeyListener->setEnabled(enabled);
    }
}

void FreeCellGameScene::showWarning(int message, bool replace)
{
    if (getChildByTag(kTagWarning)) {
        if (!replace) {
            return;
        }
        removeChildByTag(kTagWarning);
    }
    if (auto warning = WarningLayer::createWithWarningMsg(static_cast<_warningmsg>(message))) {
        addChild(warning, kZWarning, kTagWarning);
    }
}
