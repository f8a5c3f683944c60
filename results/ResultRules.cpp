/*
 * Turns plain values into the choices of the result screens; callers do the saving and drawing
 * with what comes back. For a stage, stageTimePositions says where the times are and stageStars
 * rates the play time against them, while stageItemBonus and previousStageBest need the cleared
 * count from before the new result is saved. The review state is a small counter moved on by
 * stageAdvertStep, classicReviewProgress and multiReviewProgress, where an empty optional means
 * that nothing is to be stored.
 */
#include "results/ResultRules.h"
#include "persist/StageResultsFormat.h"

#include <algorithm>

#include "app/PlayState.h"

namespace result_rules {

// A stored 0 is beaten by any time or move count, yet for undos it stands: with 0 stored, another
// game with 0 undos is 0 < 0 and earns no record.
bool isNewRecord(ClassicRecord record, int value, int storedBest)
{
    const bool noRecord = storedBest < 0 || (storedBest == 0 && record != ClassicRecord::Undo);
    return noRecord || value < storedBest;
}

// Each part is held at 0 on its own, so a very slow game can't eat into the points for undos or
// moves. Two undos, 150 seconds and 120 moves give 800 + 4500 + 1800 = 7100; the most possible is
// 10000.
int classicScore(int backCount, int playTime, int moveCount)
{
    return std::max(0, 1000 - 100 * backCount) + std::max(0, 6000 - 10 * playTime) + std::max(0, 3000 - 10 * moveCount);
}

std::optional<StageTimePositions> stageTimePositions(_cardGameKind game)
{
    switch (game) {
    case eCardGame_Solitaire:
        return StageTimePositions{13, 12, 11};
    case eCardGame_Freecell:
        return StageTimePositions{12, 13, 14};
    case eCardGame_Spider:
        return StageTimePositions{13, 14, 15};
    case eCardGame_None:
        break;
    }
    return std::nullopt;
}

// The star times are remaining times, so they are taken from the limit before comparing. With a
// limit of 300 and star times of 200 and 100, up to 100 seconds earns three stars, up to 200 two,
// and 201 or more one.
int stageStars(int playTime, const StageTimes& times)
{
    if (playTime <= times.limit - times.threeStarTime) {
        return 3;
    }
    if (playTime <= times.limit - times.twoStarTime) {
        return 2;
    }
    return 1;
}

ItemBonus stageItemBonus(int clearedStages, int stageIndex, int itemNum)
{
    ItemBonus bonus;
    bonus.itemNum = itemNum;
    // Equal values mean that this is the next uncleared stage; a replay has a higher count. The
    // bonus falls on index 9, 19, 29 and so on: with 9 cleared and index 9, 10 % 10 is 0.
    if (clearedStages != stageIndex || (clearedStages + 1) % 10 != 0) {
        return bonus;
    }
    bonus.granted = true;
    if (itemNum > kItemStockLimit) {
        bonus.itemNum = kItemStockLimit;
    } else if (itemNum == 0) {
        bonus.itemNum = 1;
        bonus.clearDelayTime = true;
    }
    return bonus;
}

int previousStageBest(int clearedStages, int stageIndex, int recordedTime)
{
    // The stage has no result yet, so the recorded time is ignored whatever it holds.
    if (clearedStages <= stageIndex) {
        return 0;
    }
    return std::max(0, recordedTime);
}

StageBestDisplay stageBestDisplay(int previousBest, int playTime)
{
    // The rule the results file keeps, so the screen never shows a record the file does not hold.
    const persist::StageTimeBest best = persist::stageTimeBest(previousBest, playTime);
    return {best.time, best.newRecord};
}

// States up to 2 climb by one per stage result until the review is due at 3, which waits here
// unchanged. After that, stages up to 30 swap between 4 and 5 and advertise only on leaving 5, so
// every second time. From stage 31 each result advertises and the state stays put.
StageAdvertStep stageAdvertStep(int reviewState, int stageNumber)
{
    const bool lateStage = stageNumber > 30;
    if (reviewState <= 2) {
        return {false, reviewState + 1};
    }
    if (reviewState == kReviewDue) {
        return {false, std::nullopt};
    }
    if (reviewState == kReviewShown) {
        return lateStage ? StageAdvertStep{true, 4} : StageAdvertStep{false, 5};
    }
    return lateStage ? StageAdvertStep{true, 5} : StageAdvertStep{true, 4};
}

// Jumps straight to the due state from any early one, where a stage result moves only one step.
std::optional<int> classicReviewProgress(int reviewState)
{
    if (reviewState <= 2) {
        return kReviewDue;
    }
    return std::nullopt;
}

std::optional<int> multiReviewProgress(int reviewState, _gameResult result)
{
    // A win because the opponent left doesn't count here, although multiOutcome treats it as a
    // win.
    if (result == eGameResult_Win && reviewState < kReviewDue) {
        return kReviewDue;
    }
    return std::nullopt;
}

bool classicAdvertisement(int reviewState)
{
    return reviewState >= kReviewShown;
}

MultiOutcome multiOutcome(_gameResult result)
{
    constexpr const char* kWin = "result/result_text_win.webp";
    constexpr const char* kLose = "result/result_text_lose.webp";
    constexpr const char* kDraw = "result/result_text_draw.webp";
    switch (result) {
    case eGameResult_Win:
    case eGameResult_EnemyLeave:
        return {"sound/08.ogg", kWin, kWin, kLose, true};
    case eGameResult_Lose:
        return {"sound/09.ogg", kLose, kLose, kWin, false};
    case eGameResult_Draw:
        break;
    }
    // A draw and any value outside the enum both end here.
    return {"sound/11.ogg", kDraw, kDraw, kDraw, false};
}

const char* buttonPicture(ResultButton button)
{
    switch (button) {
    case eResultButton_NewGame:
        return "result/result_btn_newgame.webp";
    case eResultButton_Rematch:
    case eResultButton_Retry:
        return "result/result_btn_retry.webp";
    case eResultButton_MainMenu:
    case eResultButton_Menu:
        return "result/result_btn_menu.webp";
    case eResultButton_NextStage:
        return "result/result_btn_next.webp";
    case eResultButton_Share:
        break;
    }
    return "result/result_btn_share.png";
}

std::vector<ResultButton> classicButtons()
{
    return {eResultButton_Menu, eResultButton_NewGame, eResultButton_Retry};
}

std::vector<ResultButton> stageButtons(bool hasNextStage)
{
    std::vector<ResultButton> buttons{eResultButton_Menu, eResultButton_Retry};
    if (hasNextStage) {
        buttons.push_back(eResultButton_NextStage);
    }
    return buttons;
}

std::vector<ResultButton> multiButtons(_gameResult result)
{
    std::vector<ResultButton> buttons{eResultButton_MainMenu};
    // With the opponent gone there is nobody to play again, so only the menu button is left.
    if (result != eGameResult_EnemyLeave) {
        buttons.push_back(eResultButton_Rematch);
    }
    return buttons;
}

_nowPlayGameKind subMenuOf(_cardGameKind game)
{
    // The result of a game that is not known goes back to Klondike's menu.
    return playStateOf(game == eCardGame_None ? eCardGame_Solitaire : game, PlayMode::Menu);
}

} // namespace result_rules
