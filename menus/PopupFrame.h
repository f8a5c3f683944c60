#pragma once
// The pieces every popup is built from: the dimming layers that swallow touches meant for what
// lies below, the nine-slice panel, buttons whose id is their user data, and the bridge codes.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Scale9Sprite.h"

namespace popup {

constexpr int kCodeDialogOpened = 80;
constexpr int kCodeDialogClosed = 81;
constexpr int kCodeFullScreenAd = 84;
constexpr int kCodeReview = 102;
constexpr const char* kClickSound = "sound/03.ogg";
constexpr const char* kPanelPicture = "global/global_popup_bg.webp";
constexpr const char* kFont = "Helvetica";

// Two full-screen black layers, each the only item of a centred menu.
void addDimmers(engine::Node* popup, std::uint8_t alpha = 120);
engine::RefPtr<engine::Scale9Sprite> addPanel(engine::Node* popup, engine::Size size, engine::Vec2 centre);

// The picture and the same picture tinted grey while pressed; id in the user data.
engine::RefPtr<engine::MenuItemSprite> button(const std::string& file, int id, engine::MenuItem::Callback callback);
// Gives a button a new picture (and its grey pressed copy).
void setButtonPicture(engine::MenuItemSprite* item, const std::string& file);
// A menu whose items sit at their own positions in the parent's space.
engine::RefPtr<engine::Menu> menuAtOrigin(const std::vector<engine::RefPtr<engine::MenuItem>>& items);

// Centred text that wraps inside maxWidth, so a long translation stays on the panel.
engine::RefPtr<engine::Label> text(const std::string& content, float fontSize, engine::Color3B color, float maxWidth);

void playClick();
void sendCode(int code, int argument = 0);

} // namespace popup
