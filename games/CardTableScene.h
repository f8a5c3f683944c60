#pragma once
// The card table every game scene stands on, between the HUD and the game: the touch listener,
// the undo and hint lists, the touch state, the stage times, the pause and leave delays, the
// popups a table opens, the registration as the running game, and the new / retry / continue
// branching over classic, stage and two-player. A game scene writes its rules, deal, layout, undo
// records and dump through the pure hooks below; `CardTableSceneOf` adds the single instance and
// the typed selection.
#include <array>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "games/GameSceneActions.h"
#include "games/GameUI.h"
#include "model/StackGameData.h"

class CardTableScene : public GameUI, public GameSceneActions {
public:
    using UndoList = std::vector<engine::RefPtr<StackGameData>>;

    // Children by tag, beside the HUD's.
    static constexpr int kTagHintPicture = 100;
    static constexpr int kZWarning = 400;
    static constexpr int kTouchPriority = 200;
    static constexpr float kGameOnStopSeconds = 0.1f;
    static constexpr float kSceneChangeSeconds = 0.01f;

    // Schedule keys of the base's one-shot steps.
    static constexpr const char* kSetGameOnStopKey = "CardTableScene::setGameOnStopDelayTime";
    static constexpr const char* kSceneChangeKey = "CardTableScene::sceneChangeDelay2";

    // The pause popup 0.1 s later, unless the game is paused already (return to the foreground).
    void setGameOnStop();
    void setGameOnStopDelayTime(float deltaTime);
    // Leave for the main menu 0.01 s later (the race on a change of sides).
    void sceneChangeDelay1();
    void sceneChangeDelay2(float deltaTime);
    // Removes a node of this table with clean-up (the hint ghosts when they land).
    void imgDestroy(engine::Node* node);

    // The table and its pending steps are still: no card picture moves and no step of the game
    // waits to run. Tests settle on this; the game adds its own steps through `hasPendingSteps`.
    bool isAtRest() const;
    // The HUD's gate for buttons and saves: nothing moves and no step of the game waits to run.
    bool isCardMoveCheck(int gameKind) override;

    // GameSceneActions: what the popups ask of every table.
    void startNewGameInsteadOfSaved() override { newClassicGame(); }
    void retrySameDeal() override { retryGame(); }
    void startNextDeal() override { startNextGame(); }
    void resetInfoPanel() override { reset_InfoPanel(); }
    void saveBeforeLeaving() override { saveClassicGameInProgress(); }
    void resumeFromPause() override;
    void clearHints() override;
    void setBackKeyEnabled(bool enabled) override;

    // RunningGame: the defaults every game shares. Background: a classic game playing and at
    // rest is saved, the race is left. Foreground: a game playing is paused, the race is left.
    void onAppBackground() override;
    void onAppForeground() override;

    // The game's phase: the result popup puts every game into its result phase.
    virtual void setGameResult() = 0;

    std::array<int, 3> stageTimeValues() const override { return m_stageTimes; }

    void onEnter() override;
    void onExit() override;

    // For a stage game, the three times of the stage record in the order the game keeps them.
    std::array<int, 3> m_stageTimes{};
    UndoList m_pUndoList;
    UndoList m_pHintList;
    bool m_bTouchMoved = false;
    engine::Vec2 m_touchStart;
    engine::Vec2 m_touchOffset;
    engine::RefPtr<engine::TouchListener> m_pTouchListener;

protected:
    CardTableScene() = default;
    ~CardTableScene() override;

    // The scene's initialisation calls this first: the HUD's and the table's touch listener.
    bool initTable();

    // The mode's first game, from the scene's initialisation: classic asks first when a game is
    // saved (the notice's answers come back through GameSceneActions); stage and race deal.
    void startFirstGame();
    // A new classic game: the table cleared, then `startNewClassicGame`.
    void newClassicGame();
    // The next game of the mode (each game's `resetGameInfo`).
    void startNextGame();
    // The same deal again from its start, classic or stage (each game's `retryGameInfo`).
    void retryGame();
    // Empties the lists, the selection and the touch state, then the game's own table.
    void clearTableForNewDeal();

    // Undo entries and the move counter.
    void pushUndo(const StackGameData::RecordList& a, const StackGameData::RecordList& b);
    void appendToNewestUndo(const StackGameData::RecordList& a, const StackGameData::RecordList& b);
    template <typename A, typename B>
    void pushUndo(const std::vector<engine::RefPtr<A>>& a, const std::vector<engine::RefPtr<B>>& b)
    {
        pushUndo(StackGameData::RecordList(a.begin(), a.end()), StackGameData::RecordList(b.begin(), b.end()));
    }
    template <typename A, typename B>
    void appendToNewestUndo(const std::vector<engine::RefPtr<A>>& a, const std::vector<engine::RefPtr<B>>& b)
    {
        appendToNewestUndo(
            StackGameData::RecordList(a.begin(), a.end()), StackGameData::RecordList(b.begin(), b.end()));
    }
    void addScore(int moves);

    // Popups a table opens. A result opens once: the picked-up cards go back first and the game
    // enters its result phase.
    void showResultPopup(engine::RefPtr<engine::Node> popup);
    void showWarning(int message);
    void showEnemyLeftNotice();

    // What each game writes.
    // Touch play on the table; a cancelled touch does nothing unless the game says so.
    virtual bool onTouchBegan(engine::Touch& touch) = 0;
    virtual void onTouchMoved(engine::Touch& touch) = 0;
    virtual void onTouchEnded(engine::Touch& touch) = 0;
    virtual void onTouchCancelled(engine::Touch& /*touch*/) { }
    // The picked-up cards (`CardTableSceneOf` keeps them).
    virtual bool hasSelection() const = 0;
    virtual void clearSelection() = 0;
    // Sends the picked-up pictures back to their places.
    virtual void returnSelection() = 0;
    // The game's own part of clearing the table for a new deal: its table, pictures and markers.
    virtual void clearGameTable() = 0;
    // A current classic game is saved and may be continued.
    virtual bool hasSavedClassicGame() const = 0;
    // Forget the saved classic game, counters to 0, shuffle and deal.
    virtual void startNewClassicGame() = 0;
    // Read the stage record, shuffle and deal; the first game also builds the stage timer panel.
    virtual void startStageGame(bool first) = 0;
    // Copy the mode's retry deal into the table and deal it.
    virtual void dealRetryTable() = 0;
    // The two-player race, for a game that has one.
    virtual void startRaceGame(bool /*first*/) { }
    // One-shot steps of the game still to run (re-layout, after-move checks, game start).
    virtual bool hasPendingSteps() const { return false; }
};

// The single instance of a game scene and its picked-up pictures.
template <class Scene, class Picture> class CardTableSceneOf : public CardTableScene {
public:
    static engine::RefPtr<engine::Scene> scene()
    {
        // Entering the screen always starts the mode afresh, even if an old instance lingers.
        destroyInstance();
        engine::RefPtr<engine::Scene> holder = engine::Scene::create();
        if (Scene* layer = sharedInstand()) {
            holder->addChild(engine::RefPtr<engine::Node>(layer));
        }
        return holder;
    }
    // The instance, made and initialised on first use; null when none can be built.
    static Scene* sharedInstand()
    {
        if (!s_instance) {
            engine::RefPtr<Scene> made(new Scene());
            s_instance = made->init() ? made : nullptr;
        }
        return s_instance.get();
    }
    // Drops the creator's reference (leaving the screen; tests between runs).
    static void destroyInstance() { s_instance.reset(); }

    void releaseScene() override { destroyInstance(); }

    // The dragged pictures: the touched card first, then those on it; empty when none.
    std::vector<engine::RefPtr<Picture>> m_pSelectCards;

protected:
    bool hasSelection() const override { return !m_pSelectCards.empty(); }
    void clearSelection() override { m_pSelectCards.clear(); }

private:
    inline static engine::RefPtr<Scene> s_instance;
};
