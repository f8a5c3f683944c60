#pragma once
// The Spider game screen: the level choice, the deal, its 104 pictures, touch play, completed runs,
// undo, hints and the line-up item. The rules live in rules/Spider*; this scene changes the table
// through them and then moves the pictures to where the table says. One instance at a time.
#include <array>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "games/GameSceneActions.h"
#include "games/GameUI.h"
#include "games/SpiderImgInfo.h"
#include "model/PosInfo_Spider.h"
#include "model/StackGameData.h"
#include "rules/SpiderDeal.h"
#include "rules/SpiderRules.h"

enum _gameOrder_Spider {
    eSpiderOrder_LevelSelect = 1,
    eSpiderOrder_Created = 2,
    eSpiderOrder_Ready = 3,
    eSpiderOrder_Dealing = 4,
    eSpiderOrder_Playing = 5,
    eSpiderOrder_Paused = 6,
    eSpiderOrder_Result = 7,
};

class SpiderGameScene : public GameUI, public GameSceneActions {
public:
    static constexpr int kTagLineUpMarker = 3;
    static constexpr int kTagHintPicture = 100;
    static constexpr int kZHintShadow = 300;
    static constexpr int kZHintPicture = 301;
    static constexpr int kZLineUpDimmer = 302;
    static constexpr int kZWarning = 400;
    static constexpr int kZFlying = 200;
    static constexpr int kTouchPriority = 200;
    static constexpr float kDealStep = 0.02f;
    static constexpr float kMoveStep = 0.05f;
    static constexpr float kMoveSeconds = 0.2f;
    static constexpr float kTapLimit = 12.0f;
    static constexpr float kDragPitch = 22.0f;
    static constexpr float kRunPitch = 26.0f;
    static constexpr float kFaceDownPitch = 8.0f;
    static constexpr engine::Color3B kGrey{200, 200, 200};

    static engine::RefPtr<engine::Scene> scene();
    static SpiderGameScene* sharedInstand();
    static void destroyInstance();

    bool init() override;

    // Starting and clearing games (SpiderGameScene.cpp, SpiderTableDeal.cpp).
    void initGameInfo();
    void resetGameInfo() override;
    void retryGameInfo();
    void loadGameInfo() override;
    void removeGameInfo();
    void cardShuffle(const SpiderDealDescription& description);
    void cardDeal(const PosInfo_Spider& table);
    engine::Vec2 getImgPos(const PosData* pos) const;
    void setGameOrder(_gameOrder_Spider order) { m_gameOrder = order; }
    void setGameOnStop();
    void setSpiderLevel(int level) override { m_level = level; }

    // Touch play and the after-move check (SpiderTouch.cpp).
    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);
    void setSelectCardAdd(int index);
    bool isFieldCellPaste();
    int touchMoveCheck() const;
    bool setFieldCardAdd(int column);
    void deckCardPaste();
    void posCheck(float deltaTime);
    bool homeMoveCheck();
    bool cardOpenCheck();
    bool isGameOver();
    void disCardRePos(int column);

    // Undo, hints and the line-up item (SpiderUndoHint.cpp).
    void UndoButtonCallback() override;
    void HintButtonCallback() override;
    void HintCardMove();
    void HintCardDeckChoice();
    void ItemButtonCallback() override;
    void deckSortItemTouch(engine::Touch& touch);
    void imgDestroy(engine::Node* node);

    // What the driver's `dump game` shows (SpiderDump.cpp).
    nlohmann::json dumpGame() const;
    ImgInfo_Spider* imgOf(int cardId) const;
    ImgInfo_Spider* imgOf(const CardInfo_Spider* card) const { return card ? imgOf(card->m_cardId) : nullptr; }
    bool isAnyCardMoving() const;
    // Every picture at rest stands where the table puts it, showing the table's face.
    bool picturesMatchTable() const;

    // GameUI hooks.
    bool isGamePlaying() const override { return m_gameOrder == eSpiderOrder_Playing; }
    bool isGamePaused() const override { return m_gameOrder == eSpiderOrder_Paused; }
    bool isGameResult() const override { return m_gameOrder == eSpiderOrder_Result; }
    void setGamePlaying() override { m_gameOrder = eSpiderOrder_Playing; }
    void setGamePaused() override { m_gameOrder = eSpiderOrder_Paused; }
    void setGameLevelSelect() override { m_gameOrder = eSpiderOrder_LevelSelect; }
    bool isButtonPressBlocked() override;
    bool isCardMoveCheck(int gameKind) override;
    void saveClassicGameInProgress() override;
    void releaseSharedScene() override { destroyInstance(); }
    std::array<int, 3> stageTimeValues() const override { return m_stageTimes; }

    // GameSceneActions.
    _cardGameKind cardGame() const override { return eCardGame_Spider; }
    void startNewGameInsteadOfSaved() override;
    void continueSavedGame() override { loadGameInfo(); }
    void retrySameDeal() override { retryGameInfo(); }
    void startNextDeal() override;
    void resetInfoPanel() override { reset_InfoPanel(); }
    void saveBeforeLeaving() override { saveClassicGameInProgress(); }
    void resumeFromPause() override;
    void clearHints() override;
    void setBackKeyEnabled(bool enabled) override;
    void releaseScene() override { destroyInstance(); }
    bool isSuitLevelChoiceShown() const override { return getChildByTag(kTagLevelSelect) != nullptr; }

    void onEnter() override;
    void onExit() override;
    const char* typeName() const override { return "SpiderGameScene"; }

    _gameOrder_Spider m_gameOrder = eSpiderOrder_Created;
    engine::RefPtr<PosInfo_Spider> m_pPosInfo;
    std::array<std::array<engine::RefPtr<ImgInfo_Spider>, 13>, 8> m_pImgInfo;
    std::array<int, 3> m_stageTimes{};
    int m_level = 1;
    bool m_bTouchMoved = false;
    bool m_bDeckTouched = false;
    engine::Vec2 m_touchStart;
    engine::Vec2 m_touchOffset;
    // The picked-up pictures, the touched card first; empty when none.
    std::vector<engine::RefPtr<ImgInfo_Spider>> m_pSelectCards;
    std::vector<engine::RefPtr<StackGameData>> m_pHintList;
    std::vector<engine::RefPtr<StackGameData>> m_pUndoList;
    // Colour and gap class of each column card from the last layout pass.
    std::array<std::vector<SpiderCardLook>, PosInfo_Spider::kColumns> m_looks;
    engine::RefPtr<engine::TouchListener> m_pTouchListener;

protected:
    SpiderGameScene() = default;
    ~SpiderGameScene() override;

private:
    static engine::RefPtr<SpiderGameScene> create();
    static bool isClassic();
    static bool isStage();

    void registerWhileOnScreen();
    void unregister();
    void makeViews();
    void dealFromTable(const PosInfo_Spider& table);
    // The pictures of every card to where the table puts them, in `order`, `step` seconds apart.
    void flyCard(ImgInfo_Spider* img, engine::Vec2 target, bool open, float delay, bool check);
    void moveViewTo(ImgInfo_Spider* img, _posData kind, int row, int index);
    // Where a card newly at place `index` of a column lands: below the card above it at rest.
    engine::Vec2 fieldLanding(int column, int index, int runStart, int offset) const;
    void layoutColumn(int column, bool refold);
    void placeColumn(int column);
    void returnSelection();
    void showWarning(int message);
    void showResult();
    bool isGrey(const ImgInfo_Spider* img) const;
    void afterUndoStep();

    static engine::RefPtr<SpiderGameScene> s_instance;
};
