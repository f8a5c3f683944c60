#pragma once
// The Spider game screen: the level choice, the deal, its 104 pictures, touch play, completed runs,
// undo, hints and the line-up item. The rules live in rules/Spider*; this scene changes the table
// through them and then moves the pictures to where the table says. One instance at a time.
#include <array>
#include <vector>

#include <nlohmann/json.hpp>

#include "games/CardTableScene.h"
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

class SpiderGameScene : public CardTableSceneOf<SpiderGameScene, ImgInfo_Spider> {
public:
    static constexpr int kTagLineUpMarker = 3;
    static constexpr int kZHintPicture = 301;
    static constexpr int kZLineUpDimmer = 302;
    static constexpr int kZFlying = 200;
    static constexpr float kDealStep = 0.02f;
    static constexpr float kMoveStep = 0.05f;
    static constexpr float kMoveSeconds = 0.2f;
    static constexpr float kTapLimit = 12.0f;
    static constexpr float kDragPitch = 22.0f;
    static constexpr float kRunPitch = 26.0f;
    static constexpr float kFaceDownPitch = 8.0f;
    static constexpr engine::Color3B kGrey{200, 200, 200};

    // Schedule keys of the one-shot steps.
    static constexpr const char* kStartPlayKey = "SpiderGameScene::startPlay";

    bool init() override;

    // Starting and clearing games (SpiderGameScene.cpp, SpiderTableDeal.cpp).
    void initGameInfo();
    void resetGameInfo() override;
    void retryGameInfo() { retryGame(); }
    void loadGameInfo();
    void removeGameInfo() { clearTableForNewDeal(); }
    void cardShuffle(const SpiderDealDescription& description);
    void cardDeal(const PosInfo_Spider& table);
    engine::Vec2 getImgPos(const PosData* pos) const;
    void setGameOrder(_gameOrder_Spider order) { m_gameOrder = order; }
    void setSpiderLevel(int level) override { m_level = level; }

    // Touch play and the after-move check (SpiderTouch.cpp).
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;
    // A cancelled touch ends like a lifted one: the cards go where they fit or fly back.
    void onTouchCancelled(engine::Touch& touch) override { onTouchEnded(touch); }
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
    void ItemButtonCallback();
    void deckSortItemTouch(engine::Touch& touch);

    // What the driver's `dump game` shows (SpiderDump.cpp).
    nlohmann::json dumpGame() const override;
    ImgInfo_Spider* imgOf(int cardId) const;
    ImgInfo_Spider* imgOf(const CardInfo_Spider* card) const { return card ? imgOf(card->m_cardId) : nullptr; }
    bool isAnyCardMoving() const override;
    // Every picture at rest stands where the table puts it, showing the table's face.
    bool picturesMatchTable() const;

    // GameUI and card-table hooks.
    bool isGamePlaying() const override { return m_gameOrder == eSpiderOrder_Playing; }
    bool isGamePaused() const override { return m_gameOrder == eSpiderOrder_Paused; }
    bool isGameResult() const override { return m_gameOrder == eSpiderOrder_Result; }
    void setGamePlaying() override { m_gameOrder = eSpiderOrder_Playing; }
    void setGamePaused() override { m_gameOrder = eSpiderOrder_Paused; }
    void setGameResult() override { m_gameOrder = eSpiderOrder_Result; }
    void setGameLevelSelect() override { m_gameOrder = eSpiderOrder_LevelSelect; }
    int gamePhase() const override { return static_cast<int>(m_gameOrder); }
    _cardGameKind cardGame() const override { return eCardGame_Spider; }
    bool isButtonPressBlocked() override;
    void saveClassicGameInProgress() override;
    void useItem() override { ItemButtonCallback(); }
    void continueSavedGame() override { loadGameInfo(); }
    void setTableLayout() override { setSpiderUI(); }
    void releaseSharedScene() override { destroyInstance(); }
    bool isSuitLevelChoiceShown() const override { return getChildByTag(kTagLevelSelect) != nullptr; }
    // A paused classic game is a game in progress too: it is saved when the application leaves.
    void onAppBackground() override;

    const char* typeName() const override { return "SpiderGameScene"; }

    _gameOrder_Spider m_gameOrder = eSpiderOrder_Created;
    engine::RefPtr<PosInfo_Spider> m_pPosInfo;
    std::array<std::array<engine::RefPtr<ImgInfo_Spider>, 13>, 8> m_pImgInfo;
    std::array<int, 3> m_stageTimes{};
    int m_level = 1;
    bool m_bDeckTouched = false;
    // Colour and gap class of each column card from the last layout pass.
    std::array<std::vector<SpiderCardLook>, PosInfo_Spider::kColumns> m_looks;

protected:
    friend class CardTableSceneOf<SpiderGameScene, ImgInfo_Spider>;
    SpiderGameScene() = default;
    ~SpiderGameScene() override = default;

    // The card-table base's parts of a game.
    void returnSelection() override;
    void clearGameTable() override;
    bool hasSavedClassicGame() const override;
    void startNewClassicGame() override;
    void startStageGame(bool first) override;
    void dealRetryTable() override;
    bool hasPendingSteps() const override { return isScheduled(kStartPlayKey); }

private:
    void makeViews();
    void dealFromTable(const PosInfo_Spider& table);
    // The pictures of every card to where the table puts them, in `order`, `step` seconds apart.
    void flyCard(ImgInfo_Spider* img, engine::Vec2 target, bool open, float delay, bool check);
    void moveViewTo(ImgInfo_Spider* img, _posData kind, int row, int index);
    // Where a card newly at place `index` of a column lands: below the card above it at rest.
    engine::Vec2 fieldLanding(int column, int runStart, int offset) const;
    void layoutColumn(int column, bool refold);
    void placeColumn(int column);
    void showResult();
    bool isGrey(const ImgInfo_Spider* img) const;
};
