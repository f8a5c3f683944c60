// The two-player panel: gauges, race clock, waiting panel, players' flags and names.
#include "app/hGameControl.h"
#include "bridge/MessageCodes.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "games/GameUI.h"
#include "games/GameUI_Rules.h"
#include "games/GameUiLayout.h"

namespace {
constexpr const char* kDigitStrip = "global/global_text_whitenum.webp";
constexpr const char* kColonFile = "game/game_img_colon.webp";
constexpr const char* kGaugeFile = "game/game_img_multigauge.webp";
constexpr const char* kGaugeBgFile = "game/game_img_multigaugebg.webp";
constexpr float kMultiClockScale = 0.9f;
constexpr float kFlagScale = 1.2f;
constexpr float kFadeInSeconds = 0.5f;

// Both players' gauges start at 0 and are full at 52 cards.
engine::RefPtr<scoreGaugeLayer> makeGauge()
{
    return scoreGaugeLayer::createWithGauge(
        kGaugeFile, kGaugeBgFile, kDigitStrip, scoreGaugeLayer::kSlashFile, 0, GameUI::kMultiCardCount);
}
} // namespace

// Builds the race panel and then enters the waiting state. The gauges have to exist before
// standbyPannel, which resets them through setters that skip a missing gauge.
void GameUI::setMultiModeUI()
{
    addTopBar();
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    // The gauges mirror each other around the middle at one height: on a screen 400 wide they
    // stand at x 100 and x 300.
    const engine::Vec2 myGaugePoint{0.25f * screen.width, 0.861f * screen.height};
    m_pMyGauge = makeGauge();
    if (m_pMyGauge) {
        m_pMyGauge->setPosition(myGaugePoint);
        addChild(m_pMyGauge);
    }
    if (auto pannel = engine::Sprite::create("stageselect/stageselect_img_panel.webp")) {
        pannel->setPosition(screen.width / 2, 0.877f * screen.height - 4);
        addChild(pannel);
    }
    // Starts at the full 270 seconds; setTimer_Multi later finds this clock by its tag.
    if (auto clock = MyTimeNumberLayer::createWithResultLayer(kMultiRaceSeconds, kDigitStrip, kColonFile, 24, 28)) {
        clock->setScale(kMultiClockScale);
        clock->setPosition(kMultiClockPoint);
        addChild(clock, kZMultiClock, kTagMultiClock);
    }
    m_pEnemyGauge = makeGauge();
    if (m_pEnemyGauge) {
        m_pEnemyGauge->setPosition(0.75f * screen.width, myGaugePoint.y);
        addChild(m_pEnemyGauge);
    }
    initGameItem();
    standbyPannel();
    // The waiting panel's 20 s request is already pending, so this one only counts for a rematch.
    scheduleOnce(
        kDelayTimeOverKey, [this](float deltaTime) { delayTimeOver(deltaTime); }, kRematchGiveUpSeconds);
}

// Switches the scene to its ready phase, sends the waiting message, draws the notice and resets
// the race values, so a race starts with 270 seconds and both gauges at 0.
void GameUI::standbyPannel()
{
    setGameReady();
    hNetworkMessage::SharedInstance()->JniMessage(MessageCode::kMultiWaiting, 0);

    const engine::Size screen = engine::Director::instance().getVisibleSize();
    auto band = engine::LayerColor::create({0, 0, 0, 200}, screen.width, 60);
    // The band is 60 high, so starting 30 below the middle centres it on the text line.
    band->setPosition(0, screen.height / 2 - 30);
    // Band, text and spinner share one tag, so taking the panel down means removing by tag until
    // no such child is left.
    addChild(band, kZStandbyPannel, kTagStandbyPannel);

    const std::string& waiting = hGameControl::shareInstance()->getNationWord(eNationWord_EnemyWaiting);
    auto text = engine::Label::createWithSystemFont(waiting, "Helvetica", 22);
    float spinnerX = screen.width / 2 + 30;
    if (text) {
        text->setColor(engine::kColorWhite);
        text->setPosition(screen.width / 2, screen.height / 2);
        addChild(text, kZStandbyPannel, kTagStandbyPannel);
        // Keeps the spinner 30 to the right of the text whatever its length: a text 200 wide on a
        // screen 480 wide gives 240 + 100 + 30 = 370. Without a label it stays near the middle.
        spinnerX = text->getPositionX() + text->getContentSize().width / 2 + 30;
    }
    if (auto spinner = engine::Sprite::create("game/game_img_loading.webp")) {
        spinner->setPosition(spinnerX, screen.height / 2);
        // At -30 degrees every 0.1 seconds, a full turn takes 1.2 seconds.
        spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.1f, -30)));
        addChild(spinner, kZStandbyPannel, kTagStandbyPannel);
    }

    scheduleOnce(
        kDelayTimeOverKey, [this](float deltaTime) { delayTimeOver(deltaTime); }, kStandbyGiveUpSeconds);
    setButVision(false);
    m_nTime = kMultiRaceSeconds;
    setMeScore_Multi(0);
    setEnemyScore_Multi(0);
}

// Runs when a waiting period ends and reports it over the bridge. Once the game is in its result
// phase the wait no longer matters and nothing is sent.
void GameUI::delayTimeOver(float /*deltaTime*/)
{
    if (!isGameResult()) {
        hNetworkMessage::SharedInstance()->JniMessage(MessageCode::kWaitOver, 0);
    }
}

void GameUI::addFlagAndName(const std::string& nation, const std::string& name, engine::Vec2 flagPoint,
    engine::Vec2 namePoint, engine::Vec2 nameAnchor)
{
    auto flag = engine::Sprite::create(flagFileForNation(nation));
    // A nation without a flag picture gets the fallback flag; if that fails too, the name is still
    // added.
    if (!flag) {
        flag = engine::Sprite::create(kFlagFallbackFile);
    }
    if (flag) {
        flag->setPosition(flagPoint);
        flag->setScale(kFlagScale);
        // The flag starts invisible so that the fade-in has something to raise.
        flag->setOpacity(0);
        flag->runAction(engine::FadeIn::create(kFadeInSeconds));
        addChild(flag);
    }
    if (auto label = engine::Label::createWithSystemFont(name, "Helvetica", 18)) {
        label->setColor(engine::kColorWhite);
        label->setAnchorPoint(nameAnchor);
        label->setPosition(namePoint);
        addChild(label);
    }
}

// Shows both players once the opponent is known; before that not even the own flag appears. The
// added nodes carry no tag and are not replaced, so a second call would draw another set on top.
void GameUI::setPannelInfo()
{
    hNetworkMessage* network = hNetworkMessage::SharedInstance();
    if (!network->m_pEnemy) {
        return;
    }
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    const float flagY = 0.87f * screen.height;
    const float nameY = 0.883f * screen.height;
    if (network->m_pMe) {
        addFlagAndName(network->m_pMe->getNation(), network->m_pMe->getName(), {0.07f * screen.width, flagY},
            {0.335f * screen.width, nameY}, {0.5f, 0.5f});
    }
    // The opponent's name is anchored at its left edge and grows to the right, while the own name
    // is centred on its point.
    addFlagAndName(network->m_pEnemy->getNation(), network->m_pEnemy->getName(), {0.93f * screen.width, flagY},
        {0.64f * screen.width, nameY}, {0, 0.5f});
}

void GameUI::setMeScore_Multi(int count)
{
    if (m_pMyGauge) {
        m_pMyGauge->setScore(count);
    }
}

void GameUI::setEnemyScore_Multi(int count)
{
    if (m_pEnemyGauge) {
        m_pEnemyGauge->setScore(count);
    }
}

// Draws the race clock and, on reaching 0, ends the race. Calls outside the two-player mode are
// ignored.
void GameUI::setTimer_Multi(int seconds)
{
    if (!isMultiState()) {
        return;
    }
    if (auto* clock = dynamic_cast<MyTimeNumberLayer*>(getChildByTag(kTagMultiClock))) {
        clock->setScore(seconds);
    }
    // Only exactly 0 ends the race: a value of 1 just updates the clock.
    if (seconds != 0) {
        return;
    }
    // The clock is stopped before the result opens, so no further tick can end the race a second
    // time.
    unschedule(kTimerKey);
    // The outcome is decided from the two card counts held at this moment.
    const int result = multiTimeOverResult(m_nMyCardCount, m_nEnemyCardCount);
    stopAllActions();
    // Removal by tag takes one child at a time, so the loop runs until none remains. Here the
    // auto-complete button is really removed, not hidden as in destroyAutoComplete.
    while (getChildByTag(kTagAutoCompletePrompt)) {
        removeChildByTag(kTagAutoCompletePrompt);
    }
    while (getChildByTag(kTagAutoCompleteButton)) {
        removeChildByTag(kTagAutoCompleteButton);
    }
    // Comes last, when the prompt and the button are already gone from the table.
    openMultiResult(result);
}
