#pragma once
// The pieces every popup is built from: the dimming layers that swallow touches meant for what
// lies below, the nine-slice panel, buttons whose id is their user data, and the bridge codes.
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/MessageCodes.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Scale9Sprite.h"

class PopupFrame {
public:
    static constexpr int kCodeDialogOpened = MessageCode::kDialogOpened;
    static constexpr int kCodeDialogClosed = MessageCode::kDialogClosed;
    static constexpr int kCodeFullScreenAd = MessageCode::kFullScreenAd;
    static constexpr int kCodeReview = MessageCode::kReview;
    static constexpr const char* kClickSound = "sound/03.ogg";
    static constexpr const char* kPanelPicture = "global/global_popup_bg.webp";
    static constexpr const char* kFont = "Helvetica";

    // Two full-screen black layers, each the only item of a centred menu.
    static void addDimmers(engine::Node* popup, std::uint8_t alpha = 120);
    static engine::RefPtr<engine::Scale9Sprite> addPanel(engine::Node* popup, engine::Size size, engine::Vec2 centre);

    // The picture and the same picture tinted grey while pressed; id in the user data.
    static engine::RefPtr<engine::MenuItemSprite> button(
        const std::string& file, int id, engine::MenuItem::Callback callback);
    // Gives a button a new picture (and its grey pressed copy).
    static void setButtonPicture(engine::MenuItemSprite* item, const std::string& file);
    // A menu whose items sit at their own positions in the parent's space.
    static engine::RefPtr<engine::Menu> menuAtOrigin(const std::vector<engine::RefPtr<engine::MenuItem>>& items);

    // Centred text that wraps inside maxWidth, so a long translation stays on the panel.
    static engine::RefPtr<engine::Label> text(
        const std::string& content, float fontSize, engine::Color3B color, float maxWidth);

    static void playClick();
    static void sendCode(int code, int argument = 0);
};
