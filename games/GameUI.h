#pragma once
// The HUD layer every game scene derives from: background, top bar and mode panel, buttons, the
// per-game screen tables, the game clock, the counters, the periodic save and the Back key.
// The game scenes fill in the virtual hooks; the HUD never reads a scene's own fields.
#include <array>
#include <string>

#include "app/GameEnums.h"
#include "engine/EventDispatcher.h"
#include "engine/Geometry.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "games/GameShortcuts.h"
#include "results/MyCommaNumberLayer.h"
#include "results/MyTimeNumberLayer.h"
#include "results/scoreGaugeLayer.h"

class GameUI : public engine::Layer {
public:
    // Children of the game layer by tag.
    static constexpr int kTagPausePopup = 0;
    static constexpr int kTagResultPopup = 1;
    static constexpr int kTagSavedGameNotice = 2;
    static constexpr int kTagClassicMinutes = 200;
    static constexpr int kTagClassicSeconds = 201;
    static constexpr int kTagClassicMoves = 202;
    static constexpr int kTagClassicBack = 203;
    static constexpr int kTagStageNumber = 204;
    static constexpr int kTagStageTimePannel = 205;
    // The hint/undo menu and the item menu share this tag.
    static constexpr int kTagButtonMenu = 207;
    static constexpr int kTagHintButton = 208;
    static constexpr int kTagUndoButton = 209;
    static constexpr int kTagItemDelayTime = 210;
    static constexpr int kTagItemDelayShade = 211;
    static constexpr int kTagEnemyLeftNotice = 212;
    static constexpr int kTagLevelSelect = 213;
    static constexpr int kTagStandbyPannel = 214;
    static constexpr int kTagPauseNotice = 215;
    static constexpr int kTagLineUpDimmer = 216;
    static constexpr int kTagAutoCompletePrompt = 217;
    static constexpr int kTagAutoCompleteButton = 218;
    static constexpr int kTagMultiClock = 220;
    static constexpr int kTagItemButton = 300;
    static constexpr int kTagItemCount = 301;

    static constexpr int kZPausePopup = 500;
    static constexpr int kZResultPopup = 502;
    static constexpr int kZSavedGameNotice = 501;
    static constexpr int kZItemHelp = 402;
    static constexpr int kZStandbyPannel = 401;
    static constexpr int kZAutoCompleteButton = 303;
    static constexpr int kZItemDelayTime = 8;
    static constexpr int kZItemDelayShade = 6;
    static constexpr int kZMultiClock = 7;

    // Button ids (user data), reported to MenuCallback.
    static constexpr int kButtonLevel1 = 1;
    static constexpr int kButtonLevel2 = 2;
    static constexpr int kButtonLevel3 = 3;
    static constexpr int kButtonPause = 4;
    static constexpr int kButtonHint = 5;
    static constexpr int kButtonUndo = 6;
    static constexpr int kButtonItem = 7;
    static constexpr int kButtonAutoComplete = 8;

    static constexpr int kMultiRaceSeconds = 270;
    static constexpr int kMultiCardCount = 52;
    static constexpr int kItemDelaySeconds = 300;
    static constexpr float kStandbyGiveUpSeconds = 20.0f;
    static constexpr float kRematchGiveUpSeconds = 30.0f;

    // Schedule keys, for the scenes that start or cancel them.
    static constexpr const char* kTimerKey = "GameUI::timerSchedule";
    static constexpr const char* kItemTimerKey = "GameUI::setItemTimerschedule";
    static constexpr const char* kDelayTimeOverKey = "GameUI::delayTimeOver";
    static constexpr const char* kSaveAtRestKey = "GameUI::saveAtRest";

    // The initialisation on creation: layer, game music, key listener. Scenes call it first.
    virtual bool init();

    // Builds the game screen; each scene calls it once from its own initialisation.
    void setGameUI();
    void setClassGameUI();
    void setStageModeUI();
    void setMultiModeUI();
    void setSolitaireUI();
    void setFreeCellUI();
    void setSpiderUI();
    void setLvSelect();

    void MenuCallback(engine::MenuItem* item);
    // What a HUD button of that id does, under the same refusals, without the click.
    void pressButton(int button);
    void setButVision(bool on);

    // The game clock.
    void startTimer(float deltaTime);
    void pauseTimer();
    void timerSchedule(float deltaTime);
    void setTimer_Classic(int seconds);
    void setTimer_Stage(int seconds);
    void setTimer_Multi(int seconds);

    // Counters.
    void setMove_Classic(int moves);
    void setBack_Classic(int backs);
    void loadClassGameUI();
    void reset_InfoPanel();
    void reset_InfoPanel_Classic();
    void reset_InfoPanel_Stage();
    void init_InfoPanel_Stage();

    // Items.
    void initGameItem();
    void setItemNum(int count);
    void setItemEnable(bool on);
    void itemUseLindUp();
    void setDelayTimeStart();
    void setItemTimerschedule(float deltaTime);

    // Klondike auto-complete button.
    void initAutoComplete();
    void destroyAutoComplete();

    // Two-player panel.
    void standbyPannel();
    void setPannelInfo();
    void setMeScore_Multi(int count);
    void setEnemyScore_Multi(int count);
    void delayTimeOver(float deltaTime);

    // Klondike position index -> screen point and z-order (tables of setSolitaireUI).
    engine::Vec2 idxToPos(int index) const;
    float idxToPosX(int index) const;
    float idxToPosY(int index) const;
    static int idxTozOrder(int index);
    // Lays out the 22 cells of a Klondike column with a new vertical gap (the re-layout step).
    void setSolitaireColumnGap(int column, int gap);

    // The Back key, and the keyboard's shortcuts.
    void onKeyReleased(engine::KeyEvent& event);
    void onShortcutKey(GameShortcut shortcut);
    // Z-order from which a child of the game layer or of its scene is a popup over the table.
    static constexpr int kZPopupFloor = kZStandbyPannel;
    bool isPopupOpen() const;

    // The given game's card pictures are all at rest and Klondike's auto-complete is not running
    // (the one input gate).
    virtual bool isCardMoveCheck(int gameKind);

    // Klondike after-move processing; the Klondike scene implements both.
    virtual void setFieldPosY(float deltaTime);
    virtual void setFieldPosY_Callback();

    // What every game scene answers; pure, so a scene that forgets one does not build.
    // Phase of the current game.
    virtual bool isGamePlaying() const = 0;
    virtual bool isGamePaused() const = 0;
    virtual bool isGameResult() const = 0;
    virtual void setGamePlaying() = 0;
    virtual void setGamePaused() = 0;
    // Some card picture of the table runs an action.
    virtual bool isAnyCardMoving() const = 0;
    // A HUD press is ignored: auto-complete running, a card moving, cards picked up, deal unsettled.
    virtual bool isButtonPressBlocked() = 0;
    // The periodic save of the classic game in progress (only called while at rest and playing).
    virtual void saveClassicGameInProgress() = 0;
    virtual void HintButtonCallback() = 0;
    virtual void UndoButtonCallback() = 0;
    // The item button with an item in stock: Klondike itemUsedeckSort, Spider ItemButtonCallback,
    // FreeCell firstItemUseCallback.
    virtual void useItem() = 0;
    // Continue the saved classic game: Klondike and FreeCell classicLoadGameStart, Spider loadGameInfo.
    virtual void continueSavedGame() = 0;
    // The game's cell tables and placeholders: setSolitaireUI, setFreeCellUI or setSpiderUI.
    virtual void setTableLayout() = 0;

    // Phases and steps only some games have.
    // Klondike two-player waiting panel.
    virtual void setGameReady() { }
    // Spider suit-level choice phase.
    virtual void setGameLevelSelect() { }
    // A touch on the stock, from the keyboard: Klondike turns it, Spider deals a row; the scene
    // refuses it as it refuses the touch.
    virtual void touchStockFromKey() { }
    // Spider level buttons: the level, then the game start.
    virtual void setSpiderLevel(int /*level*/) { }
    virtual void resetGameInfo() { }
    // Spider Back key on the level choice: drop the shared scene before the sub-menu opens.
    virtual void releaseSharedScene() { }

    // Seams to popups built elsewhere; each has a working default (see GameUI_Popups.cpp).
    virtual void openPausePopup();
    virtual void openItemHelp();
    virtual void openMultiResult(int result);
    virtual bool isResultPopupClosing();
    virtual void resultPopupMainMenu();
    virtual void openSubMenu(int playState);
    // The scene's three stage times as it stores them (Klondike: two-star, three-star, limit;
    // FreeCell and Spider: limit, three-star, two-star).
    virtual std::array<int, 3> stageTimeValues() const;
    // Seams to the stage timer panel (see GameUI_StagePanel.cpp).
    virtual engine::RefPtr<engine::Node> createStageTimePannel();
    virtual void setStageTimePannelTime(engine::Node* pannel, int seconds);
    virtual void resetStageTimePannelStars(engine::Node* pannel);

    std::array<engine::RefPtr<engine::Sprite>, 4> m_pHomeCellBg;
    std::array<engine::RefPtr<engine::Sprite>, 7> m_pFieldCellBg;
    // Column-major: [column 0..7][row 0..19].
    std::array<std::array<engine::Vec2, 20>, 8> m_vFreecellPos{};
    std::array<engine::RefPtr<engine::Sprite>, 10> m_pSpiderCellBg;
    std::array<engine::Vec2, 10> m_vSpiderPos{};
    std::array<engine::Vec2, 4> m_vHomeCellPos{};
    std::array<engine::Vec2, 4> m_vDeckPos{};
    std::array<std::array<engine::Vec2, 22>, 7> m_vFieldCellPos{};
    int m_nTime = 0;
    int m_nMove = 0;
    int m_nBack = 0;
    int m_nMyCardCount = kMultiCardCount;
    int m_nEnemyCardCount = kMultiCardCount;
    engine::RefPtr<engine::Sprite> m_pDeckCellBg;
    engine::RefPtr<engine::Menu> m_pItemMenu;
    int m_nMultiItemNum = 1;
    engine::RefPtr<scoreGaugeLayer> m_pMyGauge;
    engine::RefPtr<scoreGaugeLayer> m_pEnemyGauge;
    engine::RefPtr<engine::KeyListener> m_pKeyListener;

    const char* typeName() const override { return "GameUI"; }

protected:
    GameUI();
    ~GameUI() override;

    // The game's mode from the play state.
    static bool isClassicState();
    static bool isStageState();
    static bool isMultiState();

private:
    // The clock labels without the save check (restored and reset counters).
    void showClassicClock(int seconds);
    void addFlagAndName(const std::string& nation, const std::string& name, engine::Vec2 flagPoint,
        engine::Vec2 namePoint, engine::Vec2 nameAnchor);
    engine::Size screenSize() const;
    float topBarLine() const;
    void addTopBar();
    void addPauseButton();
    engine::MenuItemSprite* hudButton(int tag) const;
    engine::MenuItemSprite* itemButton() const;
    void tintItemCount(bool white);
    void openPausePopupIfAtRest();

    // The hint and undo menu (the item menu carries the same tag).
    engine::RefPtr<engine::Menu> m_pButtonMenu;
};
