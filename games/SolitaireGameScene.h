#pragma once
// The Klondike game screen: the table, its 52 pictures, touch play, undo, hints, the automatic
// home moves, the line-up item and the two-player race. One instance at a time.
#include <array>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "games/CardTableScene.h"
#include "games/SolitaireImgInfo.h"
#include "model/CardMoveInfo_Solitaire.h"
#include "model/PosInfo_Solitaire.h"
#include "model/StackGameData.h"
#include "rules/SolitaireRules.h"

enum _gameOrder_Solitaire {
    eSolitaireOrder_Ready = 0,
    eSolitaireOrder_Playing = 2,
    eSolitaireOrder_Paused = 3,
    eSolitaireOrder_Result = 4,
};

class SolitaireGameScene : public CardTableSceneOf<SolitaireGameScene, ImgInfo_Solitaire> {
public:
    // Children by tag, beside the HUD's and the table's.
    static constexpr int kTagLineUpMarker = 3;
    static constexpr int kZHintPicture = 301;
    static constexpr int kZLineUpDimmer = 302;
    static constexpr int kZAutoCompletePrompt = 503;
    static constexpr int kZFlying = 200;
    // Indexes of the deck places.
    static constexpr int kWasteSlot = 52;
    static constexpr int kStockPos = 55;
    static constexpr int kFieldBase = 104;
    static constexpr float kDealStep = 0.05f;
    static constexpr float kMoveSeconds = 0.2f;
    static constexpr float kTapLimit = 12.0f;
    static constexpr float kDragPitch = 22.0f;

    // Schedule keys of the one-shot steps.
    static constexpr const char* kRelayoutKey = "SolitaireGameScene::setFieldPosY";
    static constexpr const char* kRearrangeKey = "SolitaireGameScene::setRearrange";
    static constexpr const char* kGameStartKey = "SolitaireGameScene::setGameOrder_GameStart";
    static constexpr const char* kNetworkKey = "SolitaireGameScene::networkUpdate";
    static constexpr const char* kStartTimerKey = "SolitaireGameScene::startTimer";

    static int fieldIndex(int column, int row) { return kFieldBase + PosInfo_Solitaire::kRows * column + row; }
    static int homeIndex(int pile, int level) { return pile * PosInfo_Solitaire::kHomeLevels + level; }

    bool init() override;

    // Starting games (SolitaireGameScene.cpp, SolitaireDeal.cpp).
    void classicNewGameStart() { newClassicGame(); }
    void classicLoadGameStart();
    void retryGameInfo() { retryGame(); }
    void resetGameInfo() override { startNextGame(); }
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

    // Touch play (SolitaireMoves.cpp).
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;
    void onTouchCancelled(engine::Touch& touch) override;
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
    void itemUsedeckSort();
    void deckUpItemTouch(engine::Touch& touch);

    // Automatic home moves and the end of the game (SolitaireAutoComplete.cpp).
    void setFieldPosY(float deltaTime) override;
    void setFieldPosY_Callback() override;
    void autoComplete();
    void autoCompleteGameClear();
    void setRearrange(float deltaTime);
    // The next pass once the table is at rest; a pass already waiting is kept.
    void restartAutoCompletePasses();
    bool isGameOver() const;
    // The game is won and every picture is at rest. (The const overload is the HUD's phase test.)
    bool isGameResult();

    // The race (SolitaireRace.cpp).
    void homeDeckCount();
    void networkUpdate(float deltaTime);

    // What the driver's `dump game` shows (SolitaireDump.cpp).
    nlohmann::json dumpGame() const override;
    // The picture of a card; null for an empty card.
    ImgInfo_Solitaire* imgOf(const CardInfo_Solitaire* card) const;
    ImgInfo_Solitaire* imgOf(int suit, int number) const;
    bool isAnyCardMoving() const override;

    // HUD and table hooks, and the popups the table opens (SolitairePopups.cpp for the popups).
    bool isGamePlaying() const override { return m_gameOrder == eSolitaireOrder_Playing; }
    bool isGamePaused() const override { return m_gameOrder == eSolitaireOrder_Paused; }
    bool isGameResult() const override { return m_gameOrder == eSolitaireOrder_Result; }
    void setGamePlaying() override;
    void setGamePaused() override { m_gameOrder = eSolitaireOrder_Paused; }
    void setGameReady() override { m_gameOrder = eSolitaireOrder_Ready; }
    void setGameResult() override { m_gameOrder = eSolitaireOrder_Result; }
    int gamePhase() const override { return static_cast<int>(m_gameOrder); }
    bool isButtonPressBlocked() override;
    void saveClassicGameInProgress() override;
    void useItem() override { itemUsedeckSort(); }
    void continueSavedGame() override { classicLoadGameStart(); }
    void setTableLayout() override { setSolitaireUI(); }
    void openMultiResult(int result) override;

    // GameSceneActions: Klondike's auto-complete question (SolitairePopups.cpp).
    _cardGameKind cardGame() const override { return eCardGame_Solitaire; }
    void acceptAutoComplete() override;
    void declineAutoComplete() override;
    void autoCompleteQuestionGone() override;

    const char* typeName() const override { return "SolitaireGameScene"; }

    _gameOrder_Solitaire m_gameOrder = eSolitaireOrder_Ready;
    engine::RefPtr<PosInfo_Solitaire> m_pPosInfo;
    std::array<std::array<engine::RefPtr<ImgInfo_Solitaire>, 13>, 4> m_pImgInfo;
    bool m_bAutoHomeStop = false;
    bool m_bDeckTouched = false;

protected:
    friend class CardTableSceneOf<SolitaireGameScene, ImgInfo_Solitaire>;
    SolitaireGameScene() = default;
    ~SolitaireGameScene() override = default;

    // The card table's hooks (SolitaireGameScene.cpp).
    void returnSelection() override;
    void clearGameTable() override;
    bool hasSavedClassicGame() const override;
    void startNewClassicGame() override;
    void startStageGame(bool first) override;
    void dealRetryTable() override;
    void startRaceGame(bool first) override;
    bool hasPendingSteps() const override;

private:
    using Records = std::vector<engine::RefPtr<CardMoveInfo_Solitaire>>;

    // The table's undo entries over Klondike's records (so `{record(...)}` lists convert).
    void pushUndo(const Records& a, const Records& b) { CardTableScene::pushUndo(a, b); }
    void appendToNewestUndo(const Records& a, const Records& b) { CardTableScene::appendToNewestUndo(a, b); }
    // Undoing the newest entry on a copy keeps the deck whole and every record at its card.
    bool newestUndoFits() const;
    void readStageRecord(int* homeCounts, int* columnCounts);
    void relayoutColumns();
    void finishWin();
    void sendCardsHome(const std::vector<SolitaireHomeMove>& moves, bool record);
    bool isFaceUp(int column, int row) const;
    bool isAutoCompleteQuestionOpen() const;
    static bool isClassic();
    static bool isStage();
    static bool isMulti();
};
