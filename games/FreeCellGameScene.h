#pragma once
// The FreeCell game screen: the grid of cells, its 52 pictures, touch play under the move limit,
// the automatic home moves, undo, hints and the line-up item. One instance at a time.
#include <array>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "games/GameSceneActions.h"
#include "games/GameUI.h"
#include "model/StackGameData.h"
#include "rules/FreecellDeal.h"
#include "rules/FreecellRules.h"

enum _gameOrder_Freecell {
    eFreecellOrder_None = 0,
    eFreecellOrder_Playing = 2,
    eFreecellOrder_Paused = 3,
    eFreecellOrder_Result = 4,
};

class FreeCellGameScene : public GameUI, public GameSceneActions {
public:
    // Children by tag, beside the HUD's.
    static constexpr int kTagItemMarker = 3;
    static constexpr int kTagHintPicture = 100;
    static constexpr int kTagItemLayer = 221;
    static constexpr int kTagWarning = 222;
    static constexpr int kZDealBack = 2;
    static constexpr int kZItemLayer = 5;
    static constexpr int kZWarning = 101;
    static constexpr int kZFlying = 200;
    static constexpr int kZItemMarker = 200;
    static constexpr int kZHintShadow = 300;
    static constexpr int kZHintPicture = 301;
    static constexpr int kZResult = 500;
    static constexpr int kZPauseOnReturn = 500;
    static constexpr int kZOwnPause = 600;
    static constexpr int kTouchPriority = 200;
    static constexpr float kCardScale = 0.85f;
    static constexpr float kDealStep = 0.05f;
    static constexpr float kFlightSeconds = 0.2f;
    static constexpr float kFastFlightSeconds = 0.05f;
    static constexpr float kReturnSeconds = 0.1f;
    static constexpr float kHomeCheckDelay = 0.21f;
    static constexpr float kLineUpJumpSeconds = 0.2f;
    static constexpr float kHintStep = 0.5f;
    static constexpr float kTapLimit = 12.0f;
    static constexpr float kDragPitch = 22.0f;
    // A card picture's user data while it is not dealt.
    static constexpr int kNotDealt = -1;

    // Schedule keys, for the tests that wait on them.
    static constexpr const char* kCardDealKey = "FreeCellGameScene::CardDeal";
    static constexpr const char* kHomeCheckKey = "FreeCellGameScene::homeCellMoveCheck";
    static constexpr const char* kResultCheckKey = "FreeCellGameScene::resultCheckCallback";
    static constexpr const char* kResultDelayKey = "FreeCellGameScene::resultLayerDelay";
    static constexpr const char* kGameOnStopKey = "FreeCellGameScene::setGameOnStop";

    static int cellData(int column, int row) { return column * 100 + row; }

    static engine::RefPtr<engine::Scene> scene();
    // The instance, made and initialised on first use; null when none can be built.
    static FreeCellGameScene* sharedInstand();
    // Drops the creator's reference (leaving the screen; tests between runs).
    static void destroyInstance();

    bool init() override;

    // The four operations the HUD reaches the scene through, in slot order.
    virtual void PauseButtonCallback();
    void UndoButtonCallback() override;
    void HintButtonCallback() override;
    void firstItemUseCallback() override;

    // Starting games (FreeCellDeal.cpp).
    void CardShuffle();
    void CardReset();
    void NextStage();
    void RetryGame();
    void classicLoadGameStart() override;
    void CardDeal();
    void CardDealInfoSet(int suit, int number, int column, int row, bool last);
    void CardDealNextAction(engine::Node* node);
    void setGameOrder(_gameOrder_Freecell order) { m_gameOrder = order; }
    void setGameOnStop();

    // Touch play (FreeCellMoves.cpp).
    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);
    void onTouchCancelled(engine::Touch& touch);
    bool MenuForTouch(const engine::Touch& touch, const engine::Node* node) const;
    void SetSelectCardArray(int index);
    int MaxMoveCardNumber(bool toEmptyColumn) const;
    FreecellRecord getLengthwiseLastCardInfo_Freecell(int column) const;
    void CardMove(bool homeCheck, bool fast);
    void homeCellMoveCheck(float deltaTime);
    void homeCellMoveCheck_Callback();
    void homePosCardCheck();
    void setCardTouchCallback(engine::Node* node, int zOrder);

    // Undo, hints, the line-up item and the end of the game (FreeCellUndoHint.cpp).
    void HintCardMove();
    void HintImgKill(engine::Node* node);
    void itemCardSort(int column);
    void itemUseCardMove();
    void ResetItemPannel();
    void resultCheckCallback(float deltaTime);
    void resultLayerDelay(float deltaTime);

    // What the driver's `dump game` shows (FreeCellDump.cpp).
    nlohmann::json dumpGame() const;

    engine::Sprite* spriteOf(int suit, int number) const;
    engine::Vec2 cellPoint(int column, int row) const;
    bool isAnyCardMoving() const;
    // The undo list as the rules see it.
    std::vector<FreecellEntry> undoEntries() const;

    // GameUI hooks.
    bool isGamePlaying() const override { return m_gameOrder == eFreecellOrder_Playing; }
    bool isGamePaused() const override { return m_gameOrder == eFreecellOrder_Paused; }
    bool isGameResult() const override { return m_gameOrder == eFreecellOrder_Result; }
    void setGamePlaying() override { m_gameOrder = eFreecellOrder_Playing; }
    void setGamePaused() override { m_gameOrder = eFreecellOrder_Paused; }
    bool isButtonPressBlocked() override;
    bool isCardMoveCheck(int gameKind) override;
    void saveClassicGameInProgress() override;
    void openPausePopup() override { PauseButtonCallback(); }
    std::array<int, 3> stageTimeValues() const override { return m_stageTimes; }

    // GameSceneActions: what the popups ask of the table.
    _cardGameKind cardGame() const override { return eCardGame_Freecell; }
    void startNewGameInsteadOfSaved() override { CardReset(); }
    void continueSavedGame() override { classicLoadGameStart(); }
    void retrySameDeal() override { RetryGame(); }
    // New game and next stage: the result popup has already moved the stage on.
    void startNextDeal() override;
    void resetInfoPanel() override { reset_InfoPanel(); }
    void saveBeforeLeaving() override { saveClassicGameInProgress(); }
    void resumeFromPause() override;
    void clearHints() override;
    void setBackKeyEnabled(bool enabled) override;
    void releaseScene() override { destroyInstance(); }

    void onEnter() override;
    void onExit() override;
    const char* typeName() const override { return "FreeCellGameScene"; }

    _gameOrder_Freecell m_gameOrder = eFreecellOrder_None;
    FreecellTable m_grid;
    std::array<std::array<engine::RefPtr<engine::Sprite>, 13>, 4> m_pCardSprite;
    bool m_bViewEnabled = true;
    bool m_bSettled = false;
    bool m_bTouchBusy = false;
    bool m_bTap = false;
    // The picked-up cards, top card first; empty when none.
    FreecellRun m_pSelectCards;
    FreecellRecord m_pLastMoved;
    engine::Vec2 m_touchStart;
    engine::Vec2 m_touchOffset;
    std::vector<engine::RefPtr<StackGameData>> m_pUndoList;
    std::vector<engine::RefPtr<StackGameData>> m_pHintList;
    std::array<int, 3> m_stageTimes{};
    engine::RefPtr<engine::TouchListener> m_pTouchListener;

protected:
    FreeCellGameScene() = default;
    ~FreeCellGameScene() override;

private:
    static engine::RefPtr<FreeCellGameScene> create();
    static bool isClassic();
    static bool isStage();

    void registerWhileOnScreen();
    void unregister();
    // Every picture back at the deal point, hidden, not dealt; the grid empty.
    void clearTable();
    void dealStage();
    std::optional<FreecellStageShape> currentStage() const;
    void pushUndo(const FreecellEntry& entry);
    void returnPickedCards();
    void showWarning(int message, bool replace);
    void addItemMarkers();
    void removeItemPannelOnly();
    engine::Vec2 dealPoint() const;

    static engine::RefPtr<FreeCellGameScene> s_instance;
};
