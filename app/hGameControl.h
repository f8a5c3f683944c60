#pragma once
// The single game-state object: play state, settings and records, stage tables and results,
// saved positions and the item stock with its cool-down. A node only so that it can own the
// cool-down's schedule; it is never added to a scene.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/GameEnums.h"
#include "engine/Node.h"
#include "model/CardInfo_Solitaire.h"
#include "model/FreecellGrid.h"
#include "model/PosInfo_Solitaire.h"
#include "model/PosInfo_Spider.h"
#include "model/StackGameData.h"
#include "model/StageClearInfo.h"
#include "persist/StageTableFormat.h"

class hGameControl : public engine::Node {
public:
    // An undo list, oldest entry first.
    using UndoStack = std::vector<engine::RefPtr<StackGameData>>;
    using StageList = std::vector<persist::StageLine>;
    // Whether the scene's picture of this field card shows its face.
    using FaceQuery = std::function<bool(const CardInfo_Solitaire& card)>;

    static constexpr int kItemDelaySeconds = 300;
    // Told once per run when a file could not be written.
    static constexpr const char* kSaveFailedText = "The game could not be saved: the disk is full or read-only.";
    static constexpr int kStageGames = 3;

    // Created, and loaded from the writable folder, on the first call.
    static hGameControl* shareInstance();
    // Drops the instance so that the next shareInstance() starts over (tests, shutdown).
    static void destroyInstance();

    // The start-up load.
    virtual bool init();

    // The card game of the play state: none on the main menu and the sub-menus.
    static _cardGameKind getGameKind();
    static _cardGameKind getGameKind(_nowPlayGameKind state);
    // The text of `word` in the player's language, empty for identifiers without one.
    const std::string& getNationWord(_nationWord word) const;

    void startItemDelay();
    void delayTimeCheck(float deltaTime);
    // The schedule key of the cool-down tick.
    static constexpr const char* kItemDelayKey = "delayTimeCheck";

    // Settings and records ("etcGameData.txt", "savedGameData.txt").
    void etcGameData_Load();
    // The Spider records (kinds 0-2) are kept per suit level: pass the level of the game played.
    void etcGameData_Save(_saveGameDataKind kind, int value, int spiderLevel = 0);
    void savedGame_Load();
    void savedGame_Save(bool flag);

    // Stage tables and results.
    void stageDataInit(_cardGameKind kind);
    void loadStageResult(_cardGameKind kind);
    void saveStageResult(_cardGameKind kind, int index, int stars, int time);
    // The stage list of a game; null for eCardGame_None.
    StageList* getStageList(_cardGameKind kind);
    const StageList* getStageList(_cardGameKind kind) const;
    // One value of a stage line, 0 where the line (or the table) has none.
    int getStageValue(_cardGameKind kind, int stageIndex, int position) const;

    // Klondike position and undo files. `showsFace` answers for the scene's card pictures when
    // the game in progress (kind 21) is saved.
    void savePosInfo_Solitaire(_saveGameDataKind kind, PosInfo_Solitaire* table, int time, int move, int undo,
        const FaceQuery& showsFace = {});
    void loadPosInfo_Solitaire(_saveGameDataKind kind);
    bool isPosInfo_Solitaire(_saveGameDataKind kind) const;
    // The caller saves only while no card picture is moving.
    // False when the file could not be written.
    bool saveUndoInfo_Solitaire(const UndoStack* undoStack);
    std::optional<UndoStack> loadUndoInfo_Solitaire();
    void removeUndoInfo_Solitaire();
    void removeDataFile_Solitaire();

    // Spider position and undo files. The counters are those of the running Spider scene; only
    // the game in progress (kind 22) stores them.
    void savePosInfo_Spider(
        _saveGameDataKind kind, PosInfo_Spider* table, int time = 0, int move = 0, int score = 0, int level = 1);
    void loadPosInfo_Spider(_saveGameDataKind kind);
    bool isPosInfo_Spider(_saveGameDataKind kind) const;
    // The caller saves only while no card picture is moving.
    bool saveUndoInfo_Spider(const UndoStack* undoStack);
    std::optional<UndoStack> loadUndoInfo_Spider();
    void removeUndoInfo_Spider();
    void removeDataFile_Spider();
    // The classic game in progress as one save: the undo file, then the table (kind 22) only when
    // the undo file was written, so a failed write never pairs a new table with an old stack.
    void saveGameInProgress_Spider(
        PosInfo_Spider* table, const UndoStack* undoStack, int time, int move, int score, int level);
    // How many of the saved stack's oldest entries the continue path keeps: those that replay onto
    // the saved game in progress with the saved level, every entry matching — the whole stack, or
    // what leads from the retry deal to the table when a newer stack lies beside an older table
    // (0 when there is no saved game).
    std::size_t savedUndoEntriesToKeep_Spider(const UndoStack& undoStack) const;

    // The FreeCell game in progress.
    void gameDataSave_Freecell(const FreecellGrid& grid, const UndoStack* undoStack, int time, int move, int undo);
    void gameDataLoad_Freecell();
    void removeDataFile_Freecell();

    // The Klondike and Spider copies by save kind (null for other kinds, or a Spider copy not made yet).
    PosInfo_Solitaire* posInfo_Solitaire(_saveGameDataKind kind) const;
    PosInfo_Spider* posInfo_Spider(_saveGameDataKind kind) const;
    std::string fullPath(const std::string& fileName) const { return m_writablePath + fileName; }

    _nowPlayGameKind m_nowPlayGameKind = eNowPlay_None;
    // 1: the home cells on the left, 0: on the right.
    int m_homeCellPosition = 1;
    bool m_bEmptyDeal = true;
    // yymmdd
    std::optional<std::string> m_pToday;
    std::optional<std::string> m_pSaveDay;
    int m_crossPromoIndex = 0;
    // Indexed by _cardGameKind; the prefix of cleared stages.
    std::array<std::vector<engine::RefPtr<StageClearInfo>>, kStageGames> m_stageResults;
    engine::RefPtr<PosInfo_Spider> m_pRetryClassic_Spider;
    engine::RefPtr<PosInfo_Spider> m_pRetryStage_Spider;
    engine::RefPtr<PosInfo_Spider> m_pNowClassic_Spider;
    engine::RefPtr<PosInfo_Solitaire> m_pRetryClassic_Solitaire;
    engine::RefPtr<PosInfo_Solitaire> m_pRetryStage_Solitaire;
    engine::RefPtr<PosInfo_Solitaire> m_pNowClassic_Solitaire;
    // (-2, -2) in cell (0, 0): nothing saved.
    FreecellGrid m_freecellCardPos = makeFreecellGrid(kFreecellNothingSaved);
    UndoStack m_pFreecellUndo;
    bool m_bShowYoutube = true;
    bool m_bAutoCompleteOffer = true;
    bool m_bAutoCompleting = false;
    int m_savedTime_Freecell = 0;
    int m_savedMove_Freecell = 0;
    int m_savedUndo_Freecell = 0;
    int m_savedTime_Solitaire = 0;
    int m_savedMove_Solitaire = 0;
    int m_savedUndo_Solitaire = 0;
    int m_savedTime_Spider = 0;
    int m_savedMove_Spider = 0;
    int m_savedScore_Spider = 0;
    int m_savedLevel_Spider = 1;
    // 0-based; -1 while a classic game is played.
    int m_stageIndex = 0;
    // Per suit level 1, 2, 3; 999 = no record.
    std::array<int, 3> m_spiderBestTime{999, 999, 999};
    std::array<int, 3> m_spiderBestMove{999, 999, 999};
    std::array<int, 3> m_spiderBestScore{999, 999, 999};
    int m_solitaireBestTime = 999;
    int m_solitaireBestMove = 999;
    int m_solitaireBestBack = 999;
    int m_freecellBestTime = 999;
    int m_freecellBestMove = 999;
    int m_freecellBestBack = 999;
    std::vector<engine::RefPtr<CardInfo_Solitaire>> m_pFrontFlipCards;
    bool m_bDrawOne = true;
    int m_multiWinCount = 0;
    std::array<int, kStageGames> m_totalStars{0, 0, 0};
    // Ends with a path separator.
    std::string m_writablePath;
    StageList m_pStageList_Solitaire;
    StageList m_pStageList_Freecell;
    StageList m_pStageList_Spider;
    bool m_bAgree = false;
    int m_reviewState = 0;
    bool m_bSavedGame = false;
    int m_itemNum = 5;
    int m_itemDelayTime = 0;

protected:
    hGameControl();
    ~hGameControl() override;

private:
    // The members behind the accessors, for const and non-const callers alike.
    template <typename Self> static auto* stageListOf(Self& self, _cardGameKind kind);
    template <typename Self> static auto* solitaireCopyOf(Self& self, _saveGameDataKind kind);
    template <typename Self> static auto* spiderCopyOf(Self& self, _saveGameDataKind kind);
    engine::RefPtr<PosInfo_Solitaire>* solitaireCopy(_saveGameDataKind kind);
    engine::RefPtr<PosInfo_Spider>* spiderCopy(_saveGameDataKind kind);
    void resetFreecellSave();
    // One line on standard error and one toast per run; the game goes on from memory.
    void reportSaveFailure(const std::string& path);
    bool m_bSaveFailureReported = false;
};
