/*
 * Builds a modal list over the running scene: a dimming layer, a panel sized to its rows, a
 * heading, one menu item per entry and a closing hint. A tap on a row removes the board and
 * reports that row's id; a tap elsewhere removes it and reports nothing. The finished board is
 * attached last under a fixed tag, by which the next call finds and replaces a list that is still
 * open.
 */
#include "platform/desktop/RacePicker.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"

namespace {

constexpr const char* kFont = "Helvetica";
constexpr const char* kPanelPicture = "global/global_popup_bg.webp";
constexpr engine::Rect kPanelCentre{18, 18, 12, 12};
constexpr engine::Color3B kPanelTint{40, 40, 46};
constexpr float kRowHeight = 44;

// Called from callbacks that belong to children of the node, so the removal is posted instead of
// done under their feet. The RefPtr in the closure keeps the node alive until then.
void removeNextFrame(engine::Node* node)
{
    engine::Director::instance().postToMainThread(
        [keep = engine::RefPtr<engine::Node>(node)] { keep->removeFromParent(); });
}

std::string rowText(const race::PlayerEntry& entry)
{
    // Both "none" and an empty code mean no country: "Ann" with "DE" reads "Ann  (DE)", with
    // "none" just "Ann".
    return entry.country == "none" || entry.country.empty() ? entry.name : entry.name + "  (" + entry.country + ")";
}

} // namespace

void RacePicker::show(const std::string& title, const std::vector<race::PlayerEntry>& entries,
    std::function<void(std::uint64_t id)> picked)
{
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (scene == nullptr) {
        return;
    }
    scene->removeChildByTag(kTag);
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    // Rows past kMaxRows are not shown, which bounds the panel: 8 rows give 120 + 44 * 8 = 472.
    const std::size_t rows = std::min(entries.size(), kMaxRows);

    auto board = engine::LayerColor::create({0, 0, 0, 150}, visible.width, visible.height);
    const float panelHeight = 120 + kRowHeight * static_cast<float>(rows);
    const float panelWidth = visible.width * 0.84f;
    if (auto panel = engine::Scale9Sprite::create(kPanelPicture, kPanelCentre)) {
        panel->setContentSize({panelWidth, panelHeight});
        panel->setColor(kPanelTint);
        panel->setPosition(visible.width / 2, visible.height / 2);
        board->addChild(panel);
    }
    // Everything is laid out downwards from the panel's upper edge. With two rows the panel is 208
    // high, the names sit at top - 86 and top - 130, and the hint at top - 188.
    const float top = visible.height / 2 + panelHeight / 2;
    if (auto heading = engine::Label::createWithSystemFont(title, kFont, 26)) {
        heading->setColor({255, 214, 120});
        heading->setPosition(visible.width / 2, top - 36);
        board->addChild(heading, 1);
    }

    engine::Node* boardNode = board.get();
    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    for (std::size_t index = 0; index < rows; ++index) {
        auto label = engine::Label::createWithSystemFont(rowText(entries[index]), kFont, 20);
        if (!label) {
            continue;
        }
        label->setColor(engine::kColorWhite);
        auto pressed = engine::Label::createWithSystemFont(rowText(entries[index]), kFont, 20);
        if (pressed) {
            pressed->setColor(engine::kColorGrey);
        }
        // Copied out of the entry because the tap comes after show has returned, when the caller's
        // vector may be gone.
        const std::uint64_t id = entries[index].id;
        auto item = engine::MenuItemSprite::create(label, pressed, [boardNode, picked, id](engine::MenuItem*) {
            removeNextFrame(boardNode);
            picked(id);
        });
        item->setPosition(visible.width / 2, top - 86 - kRowHeight * static_cast<float>(index));
        menu->addItem(item);
    }
    board->addChild(menu, 2);
    if (auto hint = engine::Label::createWithSystemFont("Tap a name, or elsewhere to close", kFont, 14)) {
        hint->setColor(engine::kColorGrey);
        hint->setPosition(visible.width / 2, top - panelHeight + 20);
        board->addChild(hint, 1);
    }

    auto listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch&) { return true; };
    listener->onTouchEnded = [boardNode](engine::Touch&) { removeNextFrame(boardNode); };
    engine::Director::instance().eventDispatcher().addTouchListenerWithSceneGraphPriority(listener, boardNode);
    scene->addChild(board, kZOrder, kTag);
}
