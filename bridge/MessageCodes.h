#pragma once
// The codes the game sends to the Java side through `hNetworkMessage::JniMessage` and
// `JniGooglePlayMsg`, in one place for the game and for the desktop services that answer them.
namespace MessageCode {
// JniMessage
inline constexpr int kSignIn = 40; // side bar button 6
inline constexpr int kSignOut = 41; // side bar button 7
inline constexpr int kMultiPlay = 52; // ask for a two-player match
inline constexpr int kMultiWaiting = 53; // the two-player waiting panel opens
inline constexpr int kMyCardCount = 54; // arg: the own cards not yet home, 0 to 52
inline constexpr int kRematch = 56;
inline constexpr int kLeaveRoom = 57; // the race is left or the invitation declined
inline constexpr int kInviteFriends = 60;
inline constexpr int kOpenInvitations = 61;
inline constexpr int kAcceptInvitation = 64;
inline constexpr int kWaitOver = 66; // the wait for the peer's start ran out
inline constexpr int kLeaderBoards = 70;
inline constexpr int kAchievements = 71;
inline constexpr int kAchievement = 78; // arg: the achievement reached, 0 to 7
inline constexpr int kDialogOpened = 80;
inline constexpr int kDialogClosed = 81; // also a scene left or entered; arg 1 from the options
inline constexpr int kMenuTick = 82; // the intro ticks, the main menu is built, promotions done
inline constexpr int kPromotionShown = 83;
inline constexpr int kFullScreenAd = 84; // sent with a 40 % chance
inline constexpr int kSocial = 90;
inline constexpr int kVideoChannel = 91;
inline constexpr int kShare = 92;
inline constexpr int kMoreGamesFallback = 101;
inline constexpr int kReview = 102;
inline constexpr int kPromotion = 104; // arg 104
inline constexpr int kInformation = 118; // a button of the pause and options dialogs
inline constexpr int kIntroStarts = 122;
inline constexpr int kMainMenuBack = 123;

// JniGooglePlayMsg
inline constexpr int kLeaderBoardStars = 74;
inline constexpr int kLeaderBoardMultiWins = 75;

// Events of the two-player queue that the Klondike table reads (from the peer's letters).
inline constexpr int kEventMatchStart = 200;
inline constexpr int kEventEnemyNation = 201;
inline constexpr int kEventEnemyCount = 202;
inline constexpr int kEventEnemyLeft = 204;
inline constexpr int kEventMatchOver = 207;
} // namespace MessageCode
