/*
 * Builds and runs the frame around a card game: background, buttons, top bar, clock, counters and
 * keys. setGameUI picks the panel by play state; later setters find its labels again by tag and
 * leave out those that are absent. Presses go through pressButton, while onKeyReleased passes
 * shortcuts on or chooses one step for the back key. The playing or paused phase ties these
 * together: timerSchedule counts and the periodic save is written only while playing. The clock
 * does not run until startTimer has been called.
 */
#include "games/GameUI.h"

#include <cstdio>

#include "app/PlayState.h"
#include "app/hGameControl.h"
#include "app/hSound.h"
#include "bridge/MessageCodes.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "games/GameShortcuts.h"
#include "games/GameUI_Rules.h"
#include "games/GameUiLayout.h"

namespace {
constexpr const char* kClickSound = "sound/03.ogg";
constexpr const char* kDigitStrip = "global/global_text_whitenum.webp";
constexpr const char* kCommaFile = "game/game_img_comma.webp";
constexpr int kCellWidth = 24;
constexpr int kCellHeight = 28;
constexpr float kPanelDigitScale = 0.64f;
constexpr float kStageDigitScale = 0.7f;
constexpr int kReviewCountLimit = 2;

// The format takes exactly one int: "%03d" with 7 gives "007". Text longer than 31 characters is
// cut off, not written past the buffer.
std::string formatted(const char* format, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
} // namespace

GameUI::GameUI() = default;

// The scheduled callbacks and the key listener hold a plain this pointer, so they are taken down
// before the object goes. The listener is null if init was never called.
GameUI::~GameUI()
{
    unschedule(kItemTimerKey);
    unschedule(kTimerKey);
    unschedule(kSaveAtRestKey);
    if (m_pKeyListener) {
        m_pKeyListener->setEnabled(false);
        engine::Director::instance().eventDispatcher().removeKeyListener(m_pKeyListener.get());
    }
}

bool GameUI::init()
{
    hSound::sharedInstand()->Sound_StartBg(hSound::kGameMusic);
    m_pKeyListener = engine::KeyListener::create();
    m_pKeyListener->onKeyReleased = [this](engine::KeyEvent& event) { onKeyReleased(event); };
    engine::Director::instance().eventDispatcher().addKeyListenerWithFixedPriority(m_pKeyListener, 1, this);
    return true;
}

bool GameUI::isClassicState()
{
    return isClassicPlayState(hGameControl::shareInstance()->m_nowPlayGameKind);
}

bool GameUI::isStageState()
{
    return isStagePlayState(hGameControl::shareInstance()->m_nowPlayGameKind);
}

bool GameUI::isMultiState()
{
    return isMultiPlayState(hGameControl::shareInstance()->m_nowPlayGameKind);
}

engine::Size GameUI::screenSize() const
{
    return engine::Director::instance().getVisibleSize();
}

float GameUI::topBarLine() const
{
    return hudTopBarLine(screenSize());
}

void GameUI::setGameUI()
{
    hGameControl* control = hGameControl::shareInstance();
    // Counts the first runs and then stops: a state of 2 still saves 3, and at 3 nothing more is
    // saved.
    if (control->m_reviewState <= kReviewCountLimit) {
        control->etcGameData_Save(eSaveKind_Review, control->m_reviewState + 1);
    }
    const engine::Size screen = screenSize();

    // Behind the cards, which a scene may have added already.
    if (auto background = engine::Sprite::create("global/global_bg_spider.webp")) {
        background->setPosition(screen.width / 2, screen.height / 2);
        addChild(background, -2);
    }

    float cardWidth = 0;
    // This sprite is made just to measure the card and is not added to the scene. Without the
    // picture the width stays 0 and the columns are still placed.
    if (auto back = engine::Sprite::create("card/card.webp")) {
        cardWidth = back->getContentSize().width;
    }
    for (int column = 0; column < 10; ++column) {
        m_vSpiderPos[static_cast<std::size_t>(column)] = spiderBasePoint(column, cardWidth, screen);
    }

    auto hint = engine::MenuItemSprite::createButton(
        "game/game_btn_hint.webp", [this](engine::MenuItem* item) { MenuCallback(item); });
    auto undo = engine::MenuItemSprite::createButton(
        "game/game_btn_undo.webp", [this](engine::MenuItem* item) { MenuCallback(item); });
    // The row exists with both buttons or not at all, so code that uses m_pButtonMenu has to allow
    // for null.
    if (hint && undo) {
        hint->setUserData(kButtonHint);
        hint->setTag(kTagHintButton);
        undo->setUserData(kButtonUndo);
        undo->setTag(kTagUndoButton);
        // The item button sits between them.
        hint->setPosition(-0.4f * screen.width, 0);
        undo->setPosition(0.4f * screen.width, 0);
        m_pButtonMenu = engine::Menu::createWithItems({hint, undo});
        m_pButtonMenu->setPosition(screen.width / 2, hint->getContentSize().height / 2 + 5);
        addChild(m_pButtonMenu, 0, kTagButtonMenu);
    }

    if (isMultiState()) {
        setMultiModeUI();
    } else if (isStageState()) {
        setStageModeUI();
    } else if (isClassicState()) {
        setClassGameUI();
        // The classic buttons start disabled; startTimer turns them on when play begins.
        setButVision(false);
    }

    setTableLayout();
}

void GameUI::addTopBar()
{
    if (auto bar = engine::Sprite::create("game/game_img_topbarbg.webp")) {
        bar->setPosition(screenSize().width / 2, topBarLine());
        addChild(bar);
    }
}

void GameUI::addPauseButton()
{
    auto pause = engine::MenuItemSprite::createButton(
        "game/game_btn_pause.webp", [this](engine::MenuItem* item) { MenuCallback(item); });
    if (!pause) {
        return;
    }
    pause->setUserData(kButtonPause);
    pause->setPosition(0.955f * screenSize().width, topBarLine());
    auto menu = engine::Menu::createWithItems({pause});
    // With the menu at the origin, the button's position can be given in screen coordinates.
    menu->setPosition(0, 0);
    addChild(menu);
}

// The counters are set to zero first, because the display of steps back is created from m_nBack
// and the setters at the end write the fields over the "00" the labels start with. Those setters
// find the labels by tag, so they have to come after the labels are added.
void GameUI::setClassGameUI()
{
    addTopBar();
    m_nTime = 0;
    m_nMove = 0;
    m_nBack = 0;
    const float width = screenSize().width;
    const float bar = topBarLine();

    if (auto timeText = engine::Sprite::create("game/game_text_time.webp")) {
        timeText->setPosition(0.06f * width, bar - 1);
        addChild(timeText);
    }
    const float colonX = 0.18f * width;
    if (auto colon = engine::Sprite::create("game/game_img_colon.webp")) {
        colon->setPosition(colonX, bar);
        colon->setScale(kPanelDigitScale);
        addChild(colon);
    }
    for (const auto& [tag, x] :
        {std::pair{kTagClassicMinutes, colonX - 18}, std::pair{kTagClassicSeconds, colonX + 18}}) {
        // The two digit pairs are centred 18 to each side of the colon and keep their tags, by
        // which showClassicClock finds them.
        if (auto digits = engine::LabelAtlas::create("00", kDigitStrip, kCellWidth, kCellHeight, '0')) {
            digits->setAnchorPoint({0.5f, 0.5f});
            digits->setScale(kPanelDigitScale);
            digits->setPosition(x, bar);
            addChild(digits, 0, tag);
        }
    }

    const float moveTextX = 0.4f * width;
    if (auto moveText = engine::Sprite::create("game/game_text_move.webp")) {
        moveText->setPosition(moveTextX, bar - 1);
        addChild(moveText);
    }
    if (auto moves = engine::LabelAtlas::create("00", kDigitStrip, kCellWidth, kCellHeight, '0')) {
        // Anchored at its left edge, so the number grows to the right and keeps clear of its
        // caption as digits are added.
        moves->setAnchorPoint({0, 0.5f});
        moves->setScale(kPanelDigitScale);
        moves->setPosition(moveTextX + 45, bar);
        addChild(moves, 0, kTagClassicMoves);
    }

    if (auto backText = engine::Sprite::create("game/game_text_back.webp")) {
        backText->setPosition(0.68f * width, bar - 1);
        addChild(backText);
    }
    if (auto backs = MyCommaNumberLayer::createWithResultLayer(
            m_nBack, kDigitStrip, kCommaFile, kCellWidth, kCellHeight, kPanelDigitScale)) {
        backs->setPosition(0.8f * width, bar - 8);
        addChild(backs, 0, kTagClassicBack);
    }

    setTimer_Classic(m_nTime);
    setMove_Classic(m_nMove);
    setBack_Classic(m_nBack);
    addPauseButton();
    initGameItem();
}

void GameUI::setStageModeUI()
{
    addTopBar();
    const float bar = topBarLine();
    const float stageTextX = 0.07f * screenSize().width;
    if (auto stageText = engine::Sprite::create("game/game_text_stage.webp")) {
        stageText->setPosition(stageTextX, bar - 5);
        addChild(stageText);
    }
    // The index starts at 0 and the number shown at 1: index 0 appears as "001".
    const int stageNumber = hGameControl::shareInstance()->m_stageIndex + 1;
    if (auto number
        = engine::LabelAtlas::create(formatted("%03d", stageNumber), kDigitStrip, kCellWidth, kCellHeight, '0')) {
        number->setAnchorPoint({0.5f, 0.5f});
        number->setScale(kStageDigitScale);
        number->setPosition(stageTextX + 57, bar - 4);
        addChild(number, 0, kTagStageNumber);
    }
    addPauseButton();
}

// Can be called again for a new stage: old time panels are removed before a new one is added, so
// they do not pile up. The number label belongs to setStageModeUI and just gets new text here.
void GameUI::init_InfoPanel_Stage()
{
    while (getChildByTag(kTagStageTimePannel)) {
        removeChildByTag(kTagStageTimePannel);
    }
    m_nTime = 0;
    const engine::Size screen = screenSize();
    if (auto pannel = createStageTimePannel()) {
        pannel->setPosition(0.56f * screen.width, screen.height - 112);
        addChild(pannel, 0, kTagStageTimePannel);
    }
    if (auto* number = dynamic_cast<engine::LabelAtlas*>(getChildByTag(kTagStageNumber))) {
        number->setString(formatted("%03d", hGameControl::shareInstance()->m_stageIndex + 1));
    }
    initGameItem();
}

// Tint and enabled state change together, so a grey button is also a dead one. Nothing happens
// without a button row attached to this node, and buttons that cannot be found are passed over.
void GameUI::setButVision(bool on)
{
    if (!m_pButtonMenu || m_pButtonMenu->getParent() != this) {
        return;
    }
    const engine::Color3B tint = on ? engine::kColorWhite : engine::kColorGrey;
    for (const int tag : {kTagHintButton, kTagUndoButton}) {
        if (engine::MenuItemSprite* button = hudButton(tag)) {
            button->setColor(tint);
            button->setEnabled(on);
        }
    }
    if (engine::MenuItemSprite* item = itemButton()) {
        item->setColor(tint);
        item->setEnabled(on);
    }
    tintItemCount(on);
}

engine::MenuItemSprite* GameUI::hudButton(int tag) const
{
    return m_pButtonMenu ? dynamic_cast<engine::MenuItemSprite*>(m_pButtonMenu->getChildByTag(tag)) : nullptr;
}

// The click sounds even when pressButton then refuses the press.
void GameUI::MenuCallback(engine::MenuItem* item)
{
    hSound::sharedInstand()->Sound_Effect(kClickSound);
    if (item) {
        pressButton(item->getUserData());
    }
}

// Carries out a press by its button number. While presses are blocked or the line-up dimmer is up,
// all buttons are ignored, the pause button included.
void GameUI::pressButton(int button)
{
    if (isButtonPressBlocked() || getChildByTag(kTagLineUpDimmer)) {
        return;
    }
    hGameControl* control = hGameControl::shareInstance();
    switch (button) {
    case kButtonLevel1:
    case kButtonLevel2:
    case kButtonLevel3:
        // The button number is itself the level passed on. The choice is taken off the table
        // before the game information is reset.
        setSpiderLevel(button);
        setButVision(true);
        while (getChildByTag(kTagLevelSelect)) {
            removeChildByTag(kTagLevelSelect);
        }
        resetGameInfo();
        break;
    case kButtonPause:
        openPausePopup();
        // The race clock runs on behind the popup.
        if (!isMultiState() && isGamePlaying()) {
            setGamePaused();
        }
        break;
    case kButtonHint:
        HintButtonCallback();
        break;
    case kButtonUndo:
        UndoButtonCallback();
        break;
    case kButtonItem:
        // With no item left, the press opens the help instead of using one.
        if (control->m_itemNum < 1) {
            openItemHelp();
            break;
        }
        useItem();
        break;
    case kButtonAutoComplete:
        // Set first, because isCardMoveCheck reads this flag to treat a Solitaire table as moving
        // between two animations, which holds back saves and the pause by back key.
        control->m_bAutoCompleting = true;
        setFieldPosY(0);
        destroyAutoComplete();
        break;
    default:
        break;
    }
}

// The phase is set to playing along with the schedule, since timerSchedule ignores its ticks in
// any other phase.
void GameUI::startTimer(float /*deltaTime*/)
{
    setButVision(true);
    setGamePlaying();
    schedule(
        kTimerKey, [this](float deltaTime) { timerSchedule(deltaTime); }, 1.0f);
}

// Stops the clock in two ways, by phase and by removing its tick. Setting the phase back to
// playing is therefore not enough afterwards; startTimer has to schedule it again.
void GameUI::pauseTimer()
{
    setGamePaused();
    unschedule(kTimerKey);
}

void GameUI::timerSchedule(float /*deltaTime*/)
{
    // A popup that takes the phase out of playing holds the count without unscheduling.
    if (!isGamePlaying()) {
        return;
    }
    // A race counts down and the other two states count up, each through the setter for its own
    // panel.
    if (isMultiState()) {
        --m_nTime;
        setTimer_Multi(m_nTime);
    } else if (isStageState()) {
        ++m_nTime;
        setTimer_Stage(m_nTime);
    } else if (isClassicState()) {
        ++m_nTime;
        setTimer_Classic(m_nTime);
    }
}

// Changes the digits and nothing else. Loading and resetting use it instead of setTimer_Classic,
// which could also set off a periodic save.
void GameUI::showClassicClock(int seconds)
{
    const TimeNumberTexts texts = timeNumberTexts(seconds);
    if (auto* minutes = dynamic_cast<engine::LabelAtlas*>(getChildByTag(kTagClassicMinutes))) {
        minutes->setString(texts.minutes);
    }
    if (auto* secondsLabel = dynamic_cast<engine::LabelAtlas*>(getChildByTag(kTagClassicSeconds))) {
        secondsLabel->setString(texts.seconds);
    }
}

// Shows the time and, on the seconds isPeriodicSaveSecond picks, also saves the game. The save is
// written at once at rest, or by a waiting check that replaces any earlier one.
void GameUI::setTimer_Classic(int seconds)
{
    if (!isClassicState()) {
        return;
    }
    showClassicClock(seconds);
    if (!isPeriodicSaveSecond(seconds)) {
        return;
    }
    // Never while anything moves, so a half-animated table is never written; a save that falls
    // due in brisk play waits for the first frame at rest instead of being lost.
    unschedule(kSaveAtRestKey);
    if (isGamePlaying() && isCardMoveCheck(hGameControl::getGameKind())) {
        saveClassicGameInProgress();
        return;
    }
    schedule(kSaveAtRestKey, [this](float) {
        if (isGamePlaying() && isCardMoveCheck(hGameControl::getGameKind())) {
            // The check removes itself before saving, so one due second leads to one save.
            unschedule(kSaveAtRestKey);
            saveClassicGameInProgress();
        }
    });
}

void GameUI::setTimer_Stage(int seconds)
{
    if (!isStageState()) {
        return;
    }
    if (engine::Node* pannel = getChildByTag(kTagStageTimePannel)) {
        setStageTimePannelTime(pannel, seconds);
    }
}

// Shows the number without storing it: the caller sets m_nMove itself, as the load and reset
// methods do.
void GameUI::setMove_Classic(int moves)
{
    if (!isClassicState()) {
        return;
    }
    if (auto* label = dynamic_cast<engine::LabelAtlas*>(getChildByTag(kTagClassicMoves))) {
        label->setString(formatted("%d", moves));
    }
}

void GameUI::setBack_Classic(int backs)
{
    if (!isClassicState()) {
        return;
    }
    // A negative count is brought up to 0 in the field as well as on the display. Other values are
    // shown but not stored.
    if (backs < 0) {
        m_nBack = 0;
        backs = 0;
    }
    if (auto* display = dynamic_cast<MyCommaNumberLayer*>(getChildByTag(kTagClassicBack))) {
        display->setScore(backs);
    }
}

// Restores the counters of the current game. The table entry holds pointers to members of
// hGameControl, so one piece of code reads the saved values of whichever game is running. With no
// game chosen there is nothing to look up, and the fields stay unchanged.
void GameUI::loadClassGameUI()
{
    const _cardGameKind game = hGameControl::getGameKind();
    if (game == eCardGame_None) {
        return;
    }
    const hGameControl* control = hGameControl::shareInstance();
    const GameTable& table = gameTableOf(game);
    m_nTime = control->*table.savedTime;
    m_nMove = control->*table.savedMove;
    m_nBack = control->*table.savedBack;
    if (isClassicState()) {
        showClassicClock(m_nTime);
    }
    setMove_Classic(m_nMove);
    setBack_Classic(m_nBack);
}

void GameUI::reset_InfoPanel()
{
    if (isMultiState()) {
        standbyPannel();
    } else if (isStageState()) {
        reset_InfoPanel_Stage();
    } else if (isClassicState()) {
        reset_InfoPanel_Classic();
    }
}

// Zeroes the counters and their display without touching the schedule, so a clock already running
// goes on from 0.
void GameUI::reset_InfoPanel_Classic()
{
    m_nTime = 0;
    m_nMove = 0;
    m_nBack = 0;
    showClassicClock(m_nTime);
    setMove_Classic(m_nMove);
    setBack_Classic(m_nBack);
}

void GameUI::reset_InfoPanel_Stage()
{
    m_nTime = 0;
    if (engine::Node* pannel = getChildByTag(kTagStageTimePannel)) {
        resetStageTimePannelStars(pannel);
    }
    if (auto* number = dynamic_cast<engine::LabelAtlas*>(getChildByTag(kTagStageNumber))) {
        number->setString(formatted("%03d", hGameControl::shareInstance()->m_stageIndex + 1));
    }
}

// True means the table is at rest, the opposite of what the name suggests. The auto-complete flag
// counts for Solitaire alone; in other games it is ignored.
bool GameUI::isCardMoveCheck(int gameKind)
{
    // The running auto-complete is the HUD's to see: it moves cards between animations.
    return !isAnyCardMoving() && !(gameKind == eCardGame_Solitaire && hGameControl::shareInstance()->m_bAutoCompleting);
}

void GameUI::setFieldPosY(float /*deltaTime*/)
{
}

void GameUI::setFieldPosY_Callback()
{
}

// Keys other than back go through gameShortcutForKey. For the back key, the popups and the table's
// state are first gathered into a context, and backKeyStep then picks a single step, so one press
// closes or opens one thing even when several popups are up.
void GameUI::onKeyReleased(engine::KeyEvent& event)
{
    hSound::sharedInstand()->Sound_Effect(kClickSound);
    if (event.keyCode() != engine::kKeyCodeBack) {
        onShortcutKey(gameShortcutForKey(event.keyCode()));
        return;
    }
    BackKeyContext context;
    context.multiState = isMultiState();
    context.savedGameNotice = getChildByTag(kTagSavedGameNotice) != nullptr;
    context.pauseNotice = getChildByTag(kTagPauseNotice) != nullptr;
    context.resultPopup = getChildByTag(kTagResultPopup) != nullptr;
    // Asking the result popup closes one of its own popups, so it is asked only when its turn comes.
    context.resultPopupClosing
        = context.resultPopup && !context.savedGameNotice && !context.pauseNotice && isResultPopupClosing();
    context.pausePopup = getChildByTag(kTagPausePopup) != nullptr;
    context.levelSelect = getChildByTag(kTagLevelSelect) != nullptr;
    context.enemyLeftNotice = getChildByTag(kTagEnemyLeftNotice) != nullptr;
    // The phase and the table both count here: a paused game is not at rest in this sense, nor is
    // one with a card in flight.
    context.playingAtRest = isGamePlaying() && isCardMoveCheck(hGameControl::getGameKind());

    hNetworkMessage* network = hNetworkMessage::SharedInstance();
    switch (backKeyStep(context)) {
    case BackKeyStep::None:
    case BackKeyStep::IgnoreClosingResult:
        break;
    case BackKeyStep::ContinueSavedGame:
        // The back key answers the saved-game question with no: the notice goes and the saved game
        // continues.
        removeChildByTag(kTagSavedGameNotice);
        continueSavedGame();
        break;
    case BackKeyStep::ClosePauseNotice:
        network->JniMessage(MessageCode::kDialogClosed, 0);
        removeChildByTag(kTagPauseNotice);
        // The pause popup hands over to its confirmation and goes, so closing the confirmation
        // is the end of the pause: without this the table would wait with no popup to resume it.
        if (getChildByTag(kTagPausePopup) == nullptr && isGamePaused()) {
            setGamePlaying();
        }
        break;
    case BackKeyStep::ResumeFromPause:
        network->JniMessage(MessageCode::kDialogClosed, 0);
        // Pausing by popup changes the phase but leaves the clock's tick scheduled, so going back
        // to playing is enough for the time to count on.
        if (isGamePaused()) {
            setGamePlaying();
        }
        removeChildByTag(kTagPausePopup);
        break;
    case BackKeyStep::LeaveLevelSelect:
        // The shared scene is released before the menu opens.
        releaseSharedScene();
        openSubMenu(eNowPlay_SpiderMenu);
        break;
    case BackKeyStep::CloseEnemyLeftNotice:
        network->JniMessage(MessageCode::kDialogClosed, 0);
        removeChildByTag(kTagEnemyLeftNotice);
        break;
    case BackKeyStep::ResultMainMenu:
        resultPopupMainMenu();
        break;
    case BackKeyStep::OpenPause:
        openPausePopupIfAtRest();
        break;
    }
}

// Makes no check of its own, so the caller has to know the table is at rest; onKeyReleased gathers
// playingAtRest for that choice. The phase changes before the popup opens, so the clock is already
// held when it appears.
void GameUI::openPausePopupIfAtRest()
{
    setGamePaused();
    openPausePopup();
}
