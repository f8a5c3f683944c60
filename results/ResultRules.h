#pragma once
// The decisions of the result screens, as pure functions over plain values: records, the classic
// score, stars, the stage bonus item, the advertisement and review progress, outcomes and buttons.
#include <optional>
#include <vector>

#include "app/GameEnums.h"

enum _gameResult {
    eGameResult_Win = 0,
    // The opponent left; it counts as a win.
    eGameResult_EnemyLeave = 1,
    eGameResult_Lose = 2,
    eGameResult_Draw = 3,
};

namespace result_rules {

// The three classic records.
enum class ClassicRecord { Time, Move, Undo };
// The stores hold 999 until a first record, and an equal value beats nothing. No game is won in
// 0 seconds or 0 moves, so a stored time or move count of 0 is no record and is beaten by anything;
// 0 undos is a real best. A negative record (a damaged file) is no record of any kind.
bool isNewRecord(ClassicRecord record, int value, int storedBest);

// The score reported for a won classic game.
int classicScore(int backCount, int playTime, int moveCount);

// The three timer values of a stage, in seconds; both star times are remaining times.
struct StageTimes {
    int limit = 0;
    int threeStarTime = 0;
    int twoStarTime = 0;
};
// Where each game keeps them in its stage line (Klondike stores the limit last).
struct StageTimePositions {
    int limit;
    int threeStarTime;
    int twoStarTime;
};
std::optional<StageTimePositions> stageTimePositions(_cardGameKind game);

// One to three stars; never fewer than one.
int stageStars(int playTime, const StageTimes& times);

// The bonus item for the first clear of every tenth stage. `clearedStages` is counted before the
// new result is saved.
struct ItemBonus {
    bool granted = false;
    int itemNum = 0;
    // An empty stock given its item has no cool-down left.
    bool clearDelayTime = false;
};
constexpr int kItemStockLimit = 99;
ItemBonus stageItemBonus(int clearedStages, int stageIndex, int itemNum);

// The stage's best time before this clear; 0 when it has none (a negative record counts as none).
int previousStageBest(int clearedStages, int stageIndex, int recordedTime);

// What the best-time row of the stage result counts to, and whether it earns the badge.
struct StageBestDisplay {
    int target = 0;
    bool newRecord = false;
};
StageBestDisplay stageBestDisplay(int previousBest, int playTime);

// Review progress and full-screen advertisement after a stage result (stage number 1-based).
struct StageAdvertStep {
    bool advertisement = false;
    std::optional<int> reviewState;
};
StageAdvertStep stageAdvertStep(int reviewState, int stageNumber);

// The classic and two-player results make a due review request out of the early progress.
std::optional<int> classicReviewProgress(int reviewState);
std::optional<int> multiReviewProgress(int reviewState, _gameResult result);
// After the classic count: an advertisement once the review request has been shown.
bool classicAdvertisement(int reviewState);
constexpr int kReviewDue = 3;
constexpr int kReviewShown = 4;

// The two-player outcome: what it plays and shows.
struct MultiOutcome {
    const char* sound;
    const char* largeText;
    const char* ownText;
    const char* enemyText;
    bool countsAsWin;
};
MultiOutcome multiOutcome(_gameResult result);

// Buttons, by the id each item carries as its user data.
enum ResultButton {
    eResultButton_NewGame = 0,
    eResultButton_Rematch = 1,
    eResultButton_MainMenu = 2,
    eResultButton_Menu = 3,
    eResultButton_Retry = 4,
    eResultButton_NextStage = 5,
    eResultButton_Share = 7,
};
const char* buttonPicture(ResultButton button);
// Left to right as they stand in the row.
std::vector<ResultButton> classicButtons();
std::vector<ResultButton> stageButtons(bool hasNextStage);
std::vector<ResultButton> multiButtons(_gameResult result);

// The menu state of each game, where the result's menu button leads.
_nowPlayGameKind subMenuOf(_cardGameKind game);

} // namespace result_rules
