#pragma once
// What the three files of the result popup share: bridge codes, pictures and the button factory.
#include "engine/Menu.h"
#include "results/ResultRules.h"

namespace result_parts {

constexpr int kCodeRematch = 56;
constexpr int kCodeLeaveRoom = 57;
constexpr int kCodeDialogClosed = 81;
constexpr int kCodeFullScreenAd = 84;
constexpr int kCodeShare = 92;

constexpr const char* kCountKey = "ResultLayer::classicCount";
constexpr const char* kDigitStrip = "global/global_text_whitenum.webp";
constexpr const char* kColon = "game/game_img_colon.webp";
constexpr const char* kComma = "game/game_img_comma.webp";
constexpr int kDigitWidth = 24;
constexpr int kDigitHeight = 28;
constexpr float kNumberScale = 0.64f;

// The picture and its grey pressed copy; the id travels as the item's user data.
engine::RefPtr<engine::MenuItemSprite> button(result_rules::ResultButton id, engine::MenuItem::Callback callback);

} // namespace result_parts
