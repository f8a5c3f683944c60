#pragma once
// The play-service reporting rules: which achievements a value reaches, which ad requests pass.
#include <vector>

// `_AchieveType`: what the value given to setAchievementRecode measures.
enum _AchieveType {
    eAchieve_TotalStars = 0,
    eAchieve_Count = 1,
    eAchieve_ClassicTime = 2,
};

// `_achievementType`: the leader board a value given to setLeaderBoardRecode belongs to.
enum _achievementType {
    eLeaderBoard_TotalStars = 1,
    eLeaderBoard_MultiWins = 2,
};

// The saved-game slots of the cloud copy, one per stage results file.
enum _savedGameKind {
    eSavedGame_Freecell = 0,
    eSavedGame_Solitaire = 1,
    eSavedGame_Spider = 2,
};

// Every achievement number the value has reached, in increasing order; unknown types reach none.
std::vector<int> achievementsReached(int type, int value);

// The bridge code of a leader board type, or 0 for a type that has no board.
int leaderBoardCode(int type);

// Full-screen ads are requested only when the drawn number modulo 10 is 0 to 3 (about 40 %).
bool advertisementRequestPasses(int drawnNonNegative);

// "Freecell_Result_Standby" and its kin; empty for a kind outside 0 to 2.
const char* savedGameName(int kind);
