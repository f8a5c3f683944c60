#pragma once
// The FreeCell game screen: the grid of cells, its 52 pictures, touch play under the move limit,
// the automatic home moves, undo, hints and the line-up item. One instance at a time.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "games/CardTableScene.h"
#include "model/CardInfo_Freecell.h"
#include "rules/FreecellDeal.h"
#include "rules/FreecellRules.h"

enum _gameOrder_Freecell {
    eFreecellOrder_None = 0,
    eFreecellOrder_Playing = 2,
    eFreecellOrder_Paused = 3,
    eFreecellOrder_Result = 4,
};

class FreeCellGameScene : public CardTableSceneOf<FreeCellGameScene, CardInfo_Freecell> {
public:
    // Children by tag, beside the HUD's and the table's.
    static constexpr int kTagItemMarker = 3;
    static constexpr int kTagItemLayer = 221;
    static constexpr int kTagWarning = 222;
    static constexpr int kZDealBack = 2;
    static constexpr int kZItemLayer = 5;
    static constexpr int kZTableWarning = 101;
    static constexpr int kZFlying = 200;
    static constexpr int kZItemMarker = 200;
    static constexpr int kZHintShadow = 300;
    static constexpr int kZHintPicture = 301;
    static constexpr int kZResult = 500;
    static constexpr int kZOwnPause = 600;
    static constexpr float kCardScale = 0.85f;
    static constexpr float kDealStep = 0.05f;
    static constexpr float kFlightSeconds = 0.2f;
    static constexpr float kFastFlightSeconds = 0.05f;
    static constexpr float kReturnSeconds = 0.1f;
    static constexpr float kHomeCheckDelay = 0.21f;
    static constexpr float kLineUpJumpSeconds = 0.2f;
    static constexpr float kTapLimit = 12.0f;
    static constexpr float kDragPitch = 22.0f;
    // A card picture's user data while it is not dealt.
    static constexpr int kNotDealt = -1;

    // Schedule keys, for the tests that wait on them.
    static constexpr const char* kCardDealKey = "FreeCellGameScene::CardDeal";
    static constexpr const char* kHomeCheckKey = "FreeCellGameScene::homeCellMoveCheck";
    static constexpr const char* kResultCheckKey = "FreeCellGameScene::resultCheckCallback";
    static constexpr const char* kResultDelayKey = "FreeCellGameScene::resultLayerDelay";
    static constexpr const char* kLineUpHomeKey = "FreeCellGameScene::itemUseCardMove";

    static int cellData(int column, int row) { return column * 100 + row; }
    // The face picture of a card.
    static std::string faceFile(int suit, int number);

    bool init() override;

    // The four operations the HUD reaches the scene through, in slot order.
    virtual void PauseButtonCallback();
    void UndoButtonCallback() override;
    void HintButtonCallback() override;
    void firstItemUseCallback();

    // Starting games (FreeCellDeal.cpp).
    void CardShuffle();
    void CardReset();
    void NextStage();
    void RetryGame();
    void classicLoadGameStart();
    void CardDeal();
    void CardDealInfoSet(int suit, int number, int column, int row, bool last);
    void CardDealNextAction(engine::Node* node);
    void setGameOrder(_gameOrder_Freecell order) { m_gameOrder = order; }

    // Touch play (FreeCellMoves.cpp).
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;
    void onTouchCancelled(engine::Touch& touch) override;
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
    nlohmann::json dumpGame() const override;

    engine::Sprite* spriteOf(int suit, int number) const;
    engine::Vec2 cellPoint(int column, int row) const;
    bool isAnyCardMoving() const override;
    // The undo list and the picked-up cards as the rules see them.
    std::vector<FreecellEntry> undoEntries() const;
    FreecellRun selectedRun() const;

    // GameUI hooks.
    bool isGamePlaying() const override { return m_gameOrder == eFreecellOrder_Playing; }
    bool isGamePaused() const override { return m_gameOrder == eFreecellOrder_Paused; }
    bool isGameResult() const override { return m_gameOrder == eFreecellOrder_Result; }
    void setGamePlaying() override { m_gameOrder = eFreecellOrder_Playing; }
    void setGamePaused() override { m_gameOrder = eFreecellOrder_Paused; }
    void setGameResult() override { m_gameOrder = eFreecellOrder_Result; }
    int gamePhase() const override { return m_gameOrder; }
    bool isButtonPressBlocked() override;
    bool isCardMoveCheck(int gameKind) override;
    void saveClassicGameInProgress() override;
    // Every pause of this table, from the HUD, the Back key or a return to the foreground.
    void openPausePopup() override { PauseButtonCallback(); }
    void useItem() override { firstItemUseCallback(); }
    void continueSavedGame() override { classicLoadGameStart(); }
    void setTableLayout() override { setFreeCellUI(); }
    _cardGameKind cardGame() const override { return eCardGame_Freecell; }
    // The same deal again by undoing the whole list on the grid, which the base's retry, clearing
    // the list first, would lose.
    void retrySameDeal() override { RetryGame(); }

    const char* typeName() const override { return "FreeCellGameScene"; }

    _gameOrder_Freecell m_gameOrder = eFreecellOrder_None;
    FreecellTable m_grid;
    std::array<std::array<engine::RefPtr<engine::Sprite>, 13>, 4> m_pCardSprite;
    bool m_bViewEnabled = true;
    bool m_bSettled = false;
    bool m_bTouchBusy = false;
    bool m_bTap = false;
    FreecellRecord m_pLastMoved;

protected:
    friend class CardTableSceneOf<FreeCellGameScene, CardInfo_Freecell>;
    FreeCellGameScene() = default;
    ~FreeCellGameScene() override;

    // CardTableScene: the game's part of the shared branching.
    void returnSelection() override { returnPickedCards(); }
    void clearGameTable() override;
    bool hasSavedClassicGame() const override;
    void startNewClassicGame() override;
    void startStageGame(bool first) override;
    void dealRetryTable() override { RetryGame(); }
    bool hasPendingSteps() const override;

private:
    static bool isClassic();
    static bool isStage();

    void dealStage();
    std::optional<FreecellStageShape> currentStage() const;
    void pushUndo(const FreecellEntry& entry);
    void setSelectedRun(const FreecellRun& run);
    void returnPickedCards();
    // Warnings of this table stand at z-order 101 under one tag; a limit warning replaces the one
    // shown, the others keep it.
    void showTableWarning(int message, bool replace);
    void addItemMarkers();
    void removeItemPannelOnly();
    engine::Vec2 dealPoint() const;
};
