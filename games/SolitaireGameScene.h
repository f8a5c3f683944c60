#pragma once
// The Klondike game screen: the table, its 52 pictures, touch play, undo, hints, the automatic
// home moves, the line-up item and the two-player race. One instance at a time.
#include <array>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "games/GameSceneActions.h"
#include "games/GameUI.h"
#include "games/SolitaireImgInfo.h"
#include "games/SolitaireRules.h"
#include "model/CardMoveInfo_Solitaire.h"
#include "model/PosInfo_Solitaire.h"
#include "model/StackGameData.h"

enum _gameOrder_Solitaire {
    eSolitaireOrder_Ready = 0,
    eSolitaireOrder_Playing = 2,
    eSolitaireOrder_Paused = 3,
    eSolitaireOrder_Result = 4,
};

class SolitaireGameScene : public GameUI, public GameSceneActions {
public:
    // Children by tag, beside the HUD's.
    static constexpr int kTagLineUpMarker = 3;
    static constexpr int kTagHintPicture = 100;
    static constexpr int kZHintPicture = 301;
    static constexpr int kZLineUpDimmer = 302;
    static constexpr int kZWarning = 400;
    static constexpr int kZAutoCompletePrompt = 503;
    static constexpr int kZFlying = 200;
    static constexpr int kTouchPriority = 200;
    // Indexes of the deck places.
    static constexpr int kWasteSlot = 52;
    static constexpr int kStockPos = 55;
    static constexpr int kFieldBase = 104;
    static constexpr float kDealStep = 0.05f;
    static constexpr float kMoveSeconds = 0.2f;
    static constexpr float kTapLimit = 12.0f;
    static constexpr float kDragPitch = 22.0f;

    static int fieldIndex(int column, int row) { return kFieldBase + PosInfo_Solitaire::kRows * column + row; }
    static int homeIndex(int pile, int level) { return pile * PosInfo_Solitaire::kHomeLevels + level; }

    static engine::RefPtr<engine::Scene> scene();
    // The instance, made and initialised on first use; null when none can be built.
    static SolitaireGameScene* sharedInstand();
    // Drops the creator's reference (leaving the screen; tests between runs).
    static void destroyInstance();

    bool init() override;

    // Starting games (SolitaireGameScene.cpp, SolitaireDeal.cpp).
    void classicNewGameStart();
    void classicLoadGameStart() override;
    void retryGameInfo();
    void resetGameInfo() override;
    void cardShuffle(const int* homeCounts, const int* columnCounts);
    void cardDeal(bool resume);
    void setGameOrder(_gameOrder_Solitaire order) { m_gameOrder = order; }
    void setGameOrder_GameStart(float deltaTime);
    void cardMove(const CardInfo_Solitaire* card, int pos, bool front, float delay, bool relayout);
    void cardDeckMove(const CardInfo_Solitaire* card, int pos, bool front, float delay, int zOrder, bool relayout);
    // The move both primitives run: the delay, the sound, the flight with the flip if needed.
    void startCardMove(ImgInfo_Solitaire* img, int pos, bool front, float delay, bool silent, bool relayout);
    void cardImgChange(engine::Sprite* sprite, ImgInfo_Solitaire* img);
    void cardInfoChange(engine::Sprite* sprite, ImgInfo_Solitaire* img);
    void delayMoveSound();
    void delayDontSound();
    void setHomeRearrange();
    void setGameOnStop();
    void setGameOnStopDelayTime(float deltaTime);
    void sceneChangeDelay1();
    void sceneChangeDelay2(float deltaTime);
    void imgDestroy(engine::Node* node);

    // Touch play (SolitaireMoves.cpp).
    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);
    void onTouchCancelled(engine::Touch& touch);
    bool MenuForTouch(const engine::Touch& touch, const engine::Node* node) const;
    bool isSelectCardLink(const ImgInfo_Solitaire* img) const;
    void setSelectCardAdd(int index);
    bool isFieldCellPaste();
    bool isHomeCellPaste();
    bool isHomeCellCardPaste(const CardInfo_Solitaire* card) const;
    void setFieldCardAdd(int column, int row);
    void cardOpenCheck();
    void cardMoveCheck();
    void setDeckShiftLeftCard(const CardInfo_Solitaire* card, int index);
    void setDeckShiftRightCard(const CardInfo_Solitaire* card, int index);
    void deckCardReset();
    // One touch on the stock: the next card up, or the waste turned back over.
    void turnStock();
    void touchStockFromKey() override;
    void setDecRearrange();

    // Undo, hints and the line-up item (SolitaireUndoHint.cpp).
    void UndoButtonCallback() override;
    void HintButtonCallback() override;
    void setHintCardAdd(_cellType fromCell, int fromX, int fromY, _cellType toCell, int toX, int toY);
    void HintCardMove();
    void itemUsedeckSort() override;
    void deckUpItemTouch(engine::Touch& touch);

    // Automatic home moves and the end of the game (SolitaireAutoComplete.cpp).
    void setFieldPosY(float deltaTime) override;
    void setFieldPosY_Callback() override;
    void autoComplete();
    void autoCompleteGameClear();
    void setRearrange(float deltaTime);
    bool isGameOver() const;
    // The game is won and every picture is at rest. (The const overload is the HUD's phase test.)
    bool isGameResult();

    // The race (SolitaireRace.cpp).
    void homeDeckCount();
    void networkUpdate(float deltaTime);

    // What the driver's `dump game` shows (SolitaireDump.cpp).
    nlohmann::json dumpGame() const;
    // The picture of a card; null for an empty card.
    ImgInfo_Solitaire* imgOf(const CardInfo_Solitaire* card) const;
    ImgInfo_Solitaire* imgOf(int suit, int number) const;
    bool isAnyCardMoving() const;

    // GameUI hooks, and the popups the table opens (SolitairePopups.cpp for the popups).
    bool isGamePlaying() const override { return m_gameOrder == eSolitaireOrder_Playing; }
    bool isGamePaused() const override { return m_gameOrder == eSolitaireOrder_Paused; }
    bool isGameResult() const override { return m_gameOrder == eSolitaireOrder_Result; }
    void setGamePlaying() override { m_gameOrder = eSolitaireOrder_Playing; }
    void setGamePaused() override { m_gameOrder = eSolitaireOrder_Paused; }
    void setGameReady() override { m_gameOrder = eSolitaireOrder_Ready; }
    bool isButtonPressBlocked() override;
    bool isCardMoveCheck(int gameKind) override;
    void saveClassicGameInProgress() override;
    void openMultiResult(int result) override;
    std::array<int, 3> stageTimeValues() const override { return m_stageTimes; }

    // GameSceneActions: what the popups ask of the table (SolitairePopups.cpp).
    _cardGameKind cardGame() const override { return eCardGame_Solitaire; }
    void startNewGameInsteadOfSaved() override;
    void continueSavedGame() override { classicLoadGameStart(); }
    void retrySameDeal() override { retryGameInfo(); }
    void startNextDeal() override { resetGameInfo(); }
    void resetInfoPanel() override { reset_InfoPanel(); }
    void saveBeforeLeaving() override;
    void resumeFromPause() override;
    void clearHints() override;
    void setBackKeyEnabled(bool enabled) override;
    void releaseScene() override { destroyInstance(); }
    void acceptAutoComplete() override;
    void declineAutoComplete() override;
    void autoCompleteQuestionGone() override;

    void onEnter() override;
    void onExit() override;
    const char* typeName() const override { return "SolitaireGameScene"; }

    _gameOrder_Solitaire m_gameOrder = eSolitaireOrder_Ready;
    engine::RefPtr<PosInfo_Solitaire> m_pPosInfo;
    std::array<std::array<engine::RefPtr<ImgInfo_Solitaire>, 13>, 4> m_pImgInfo;
    std::array<int, 3> m_stageTimes{};
    // The dragged pictures: the touched card first, then those on it; empty when none.
    std::vector<engine::RefPtr<ImgInfo_Solitaire>> m_pSelectCards;
    bool m_bTouchMoved = false;
    engine::Vec2 m_touchStart;
    engine::Vec2 m_touchOffset;
    std::vector<engine::RefPtr<StackGameData>> m_pUndoList;
    std::vector<engine::RefPtr<StackGameData>> m_pHintList;
    bool m_bAutoHomeStop = false;
    bool m_bDeckTouched = false;
    engine::RefPtr<engine::TouchListener> m_pTouchListener;

protected:
    SolitaireGameScene() = default;
    ~SolitaireGameScene() override;

private:
    using Records = std::vector<engine::RefPtr<CardMoveInfo_Solitaire>>;
    static engine::RefPtr<SolitaireGameScene> create();

    void registerWhileOnScreen();
    void unregister();
    void readStageRecord(int* homeCounts, int* columnCounts);
    void clearTableForNewDeal();
    void pushUndo(const Records& a, const Records& b);
    void appendToNewestUndo(const Records& a, const Records& b);
    void addScore(int moves);
    void relayoutColumns();
    void returnSelection();
    void finishWin();
    void showResultPopup(engine::RefPtr<engine::Node> popup);
    void showEnemyLeftNotice();
    void showWarning(int message);
    void sendCardsHome(const std::vector<SolitaireHomeMove>& moves, bool record);
    bool isFaceUp(int column, int row) const;
    static bool isClassic();
    static bool isStage();
    static bool isMulti();

    static engine::RefPtr<SolitaireGameScene> s_instance;
};
