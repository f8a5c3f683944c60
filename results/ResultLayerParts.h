#pragma once
// What the three files of the result popup share: bridge codes, pictures and the button factory.
#include "bridge/MessageCodes.h"
#include "engine/Menu.h"
#include "results/ResultRules.h"

namespace result_parts {

constexpr int kCodeRematch = MessageCode::kRematch;
constexpr int kCodeLeaveRoom = MessageCode::kLeaveRoom;
constexpr int kCodeDialogClosed = MessageCode::kDialogClosed;
constexpr int kCodeFullScreenAd = MessageCode::kFullScreenAd;
constexpr int kCodeShare = MessageCode::kShare;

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
