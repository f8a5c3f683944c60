#pragma once
// What the desktop says for the buttons whose phone service it has no counterpart for, the share
// text, and the about box's lines.
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The bridge codes of the buttons the desktop answers with words.
inline constexpr int kCodeInviteFriends = 60;
inline constexpr int kCodeInvitations = 61;
inline constexpr int kCodeSocial = 90;
inline constexpr int kCodeVideos = 91;
inline constexpr int kCodeShare = 92;
inline constexpr int kCodeMoreGames = 101;
inline constexpr int kCodeReview = 102;
inline constexpr int kCodePromotion = 104;
inline constexpr int kCodeInformation = 118;

// The toast for a button with nothing behind it on a desktop; nullopt for every other code.
std::optional<std::string> unavailableOnDesktopText(int code);

// Invite friends and open invitations, until the desktop plays the two-player race itself.
std::string raceNeedsText(int code);

// The push-notification switch of the options: kept, but nothing on a desktop sends them.
inline constexpr const char* kPushToast = "Push notifications are a phone feature; not on the desktop.";

inline constexpr const char* kShareText
    = "I play Orvanta: Klondike, Spider and FreeCell, classic deals and stages, on my desktop.";
inline constexpr const char* kSharedToast = "Share text copied to the clipboard.";
inline constexpr const char* kShareFailedToast = "The clipboard cannot be reached; nothing was copied.";

// The about box: the version, then what the game is drawn and sounded with and under which
// licence, as (name, licence) rows.
std::vector<std::pair<std::string, std::string>> aboutRows(const std::string& version);
