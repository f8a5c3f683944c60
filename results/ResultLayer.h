#pragma once
// The popup a game scene lays over the table when a game ends: the classic form (records), the
// stage form (stars, best time, bonus item) and the two-player form (win, lose or draw).
// The scene adds it with kTag above everything else.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Menu.h"
#include "engine/Scene.h"
#include "results/ResultRules.h"

class ResultLayer : public engine::Layer {
public:
    static constexpr int kTag = 1;
    // Number displays of the classic form: this game's time, best time, moves, best moves, undos, best undos.
    static constexpr int kTagTime = 100;
    static constexpr int kTagBestTime = 101;
    static constexpr int kTagMove = 102;
    static constexpr int kTagBestMove = 103;
    static constexpr int kTagBack = 104;
    static constexpr int kTagBestBack = 105;
    static constexpr int kTagReviewPopup = 107;
    static constexpr int kTagItemHelpPopup = 108;
    static constexpr int kZReviewPopup = 1001;
    static constexpr int kZItemHelpPopup = 1002;
    static constexpr int kZButtons = 10;

    // Steps of the classic count sequence.
    static constexpr int kAniTime = 100;
    static constexpr int kAniBestTime = 101;
    static constexpr int kAniMove = 102;
    static constexpr int kAniBestMove = 103;
    static constexpr int kAniBack = 104;
    static constexpr int kAniBestBack = 105;
    static constexpr int kAniDone = 106;

    // Null when the layer cannot be built.
    static engine::RefPtr<ResultLayer> createWithClassicMode(int backCount, int playTime, int moveCount);
    static engine::RefPtr<ResultLayer> createWithStageMode(int playTime);
    // Scores are the cards each side still has to play (52 at the deal).
    static engine::RefPtr<ResultLayer> createWithMultiGameMode(_gameResult result, int myScore, int enemyScore);

    bool initWithClassicMode(int backCount, int playTime, int moveCount);
    bool initWithStageMode(int playTime);
    bool initWithMultiGameMode(_gameResult result, int myScore, int enemyScore);

    // Closes the item-help popup, else the review popup; false when neither is open. One per call.
    bool isDestroyPopup();
    // The Back key: the same as the menu button.
    void callbackMainMenu();
    void buttonCallback(engine::MenuItem* item);

    // The stage form's star count, 0 in the other forms.
    int getStarCount() const { return m_starCount; }

    const char* typeName() const override { return "ResultLayer"; }

    _gameResult gameResult = eGameResult_Win;
    // Owned as a child; the classic and stage forms only.
    engine::Menu* shareMenu = nullptr;
    int aniState = 0;
    int playTime = 0;
    int moveCount = 0;
    int backCount = 0;
    // The records as they stood before this game.
    int bestTime = 0;
    int bestMove = 0;
    int bestBack = 0;
    bool isItemBonus = false;
    int myScore = 0;
    int enemyScore = 0;

protected:
    ResultLayer();
    ~ResultLayer() override;

private:
    // Shared by the three forms (ResultLayer.cpp).
    void pressButton(int id);
    void addFrame(std::uint8_t alpha);
    void addSprite(const std::string& file, float x, float y);
    void addShareButton(float x, float y);
    void showButtonRow(const std::vector<result_rules::ResultButton>& buttons, float spacing, float centreY);
    void fadeInShareMenu();
    void newRecordAni(float x, float y, int pulses);
    void addReviewPopup();
    void sendResultViewEvent();
    void closeLayer();
    void leaveToMainMenu();
    void leaveToSubMenu();

    // Classic form (ResultLayer_Classic.cpp).
    void addClassicNumbers();
    void classicCountStep(float deltaTime);
    void finishClassicCount();
    void delayClassicMenu();
    void saveTimeRecord();
    void saveMoveRecord();
    void saveBackRecord();

    // Stage form (ResultLayer_Stage.cpp).
    void starAni(int index);
    void delayStageMenu();

    // Two-player form (ResultLayer_Multi.cpp).
    void addPlayerRow();
    void winAndLoseView();
    void delayMultiMenu();

    int m_starCount = 0;
    // A leaving button was pressed: the scene change is pending and no other button may act.
    bool m_leaving = false;
};
