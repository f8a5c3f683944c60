/*
 * Supplies the building blocks that popups share and passes click sounds and codes on to the sound
 * and message singletons. It holds no state, so the calls are independent of one another. A
 * picture that fails to load doesn't stop a popup from being built: a button gets an empty node, a
 * panel is left out and returned as null, and a picture change is skipped.
 */
#include "menus/PopupFrame.h"

#include "app/hSound.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {
const engine::Rect kPanelCapInsets(18, 18, 12, 12);

// Returns null when the picture can't be loaded, and the button is then built without a pressed
// image.
engine::RefPtr<engine::Sprite> greySprite(const std::string& file)
{
    auto sprite = engine::Sprite::create(file);
    if (sprite) {
        sprite->setColor(engine::kColorGrey);
    }
    return sprite;
}
} // namespace

void PopupFrame::addDimmers(engine::Node* popup, std::uint8_t alpha)
{
    // The layers darken in turn: at alpha 120 each lets about 53% of the light through, so
    // together they leave about 28%.
    for (int layer = 0; layer < 2; ++layer) {
        auto dim = engine::LayerColor::create({0, 0, 0, alpha});
        auto item = engine::MenuItemSprite::create(dim, nullptr, nullptr, [](engine::MenuItem*) {});
        auto menu = engine::Menu::createWithItems({item});
        popup->addChild(menu);
    }
}

engine::RefPtr<engine::Scale9Sprite> PopupFrame::addPanel(engine::Node* popup, engine::Size size, engine::Vec2 centre)
{
    auto panel = engine::Scale9Sprite::create(kPanelPicture, kPanelCapInsets);
    // A null result means nothing was added, so callers that use the panel as a parent must test
    // it.
    if (panel) {
        panel->setContentSize(size);
        panel->setPosition(centre);
        popup->addChild(panel);
    }
    return panel;
}

engine::RefPtr<engine::MenuItemSprite> PopupFrame::button(
    const std::string& file, int id, engine::MenuItem::Callback callback)
{
    engine::RefPtr<engine::Node> normal = engine::Sprite::create(file);
    if (!normal) {
        // The empty node keeps the item valid, so callers can place it and give it an id without a
        // null check.
        normal = engine::Node::create();
    }
    auto item = engine::MenuItemSprite::create(normal, greySprite(file), nullptr, std::move(callback));
    item->setUserData(id);
    return item;
}

void PopupFrame::setButtonPicture(engine::MenuItemSprite* item, const std::string& file)
{
    // If the new file can't be loaded, the old pictures stay. The id is not touched; a caller that
    // keeps state in it must change it as well.
    if (auto normal = engine::Sprite::create(file)) {
        item->setNormalImage(normal);
        item->setSelectedImage(greySprite(file));
    }
}

engine::RefPtr<engine::Menu> PopupFrame::menuAtOrigin(const std::vector<engine::RefPtr<engine::MenuItem>>& items)
{
    auto menu = engine::Menu::createWithItems(items);
    menu->setPosition(0, 0);
    return menu;
}

engine::RefPtr<engine::Label> PopupFrame::text(
    const std::string& content, float fontSize, engine::Color3B color, float maxWidth)
{
    auto label = engine::Label::createWithSystemFont(
        content, kFont, fontSize, {}, engine::TextAlignment::Center, engine::VerticalAlignment::Center);
    // The natural width is measured first, so short text keeps its own size. With a maxWidth of
    // 376, a 300-wide text is left alone and a 500-wide one is wrapped; height 0 leaves the height
    // to the text.
    if (label->getContentSize().width > maxWidth) {
        label->setDimensions(maxWidth, 0);
    }
    label->setColor(color);
    return label;
}

void PopupFrame::playClick()
{
    hSound::sharedInstand()->Sound_Effect(kClickSound);
}

void PopupFrame::sendCode(int code, int argument)
{
    hNetworkMessage::SharedInstance()->JniMessage(code, argument);
}
