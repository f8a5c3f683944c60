/*
 * Draws short toasts and closable panels over the game. A toast hangs under the director's overlay
 * node and removes itself after its fade; a panel is a child of the running scene and stays until
 * a tap, a key or another panel removes it. The class holds no state of its own: what is on screen
 * is found again by tag, so a new kind of panel needs its tag in both lists that look for one.
 * Keys must be offered to takeKey before the scene sees them.
 */
#include "platform/desktop/DesktopOverlay.h"

#include <algorithm>
#include <cstdint>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/KeyCodes.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "platform/desktop/DesktopProfile.h"

namespace {

constexpr const char* kFont = "Helvetica";
constexpr const char* kPanelPicture = "global/global_popup_bg.webp";
// The stretching middle of the picture, 12 by 12 and 18 in from its edges, so the corners keep
// their shape at any panel size.
constexpr engine::Rect kPanelCentre{18, 18, 12, 12};
constexpr engine::Color3B kPanelTint{40, 40, 46};
constexpr engine::Color4B kPanelFill{34, 34, 40, 255};
// Toasts let a little of the game show through; the boards panel is solid so its rows read well.
constexpr std::uint8_t kToastOpacity = 240;

// A rounded panel from the popup picture, tinted dark; a plain dark rectangle if the picture is missing.
engine::RefPtr<engine::Node> makePanel(engine::Size size, std::uint8_t opacity)
{
    if (auto panel = engine::Scale9Sprite::create(kPanelPicture, kPanelCentre)) {
        panel->setContentSize(size);
        panel->setColor(kPanelTint);
        panel->setOpacity(opacity);
        return panel;
    }
    auto plain = engine::LayerColor::create(kPanelFill, size.width, size.height);
    plain->setOpacity(opacity);
    // Callers place a panel by its middle, so the plain layer is made to sit centred on its
    // position too.
    plain->setIgnoreAnchorPointForPosition(false);
    plain->setAnchorPoint({0.5f, 0.5f});
    return plain;
}

engine::RefPtr<engine::Label> makeLabel(const std::string& text, float size, engine::Color3B color,
    engine::TextAlignment alignment = engine::TextAlignment::Center, float width = 0)
{
    auto label = engine::Label::createWithSystemFont(text, kFont, size, {width, 0}, alignment);
    label->setColor(color);
    return label;
}

// Removed outside the action or touch walk that asked for it; the node is kept alive until then.
void removeNextFrame(engine::Node* node)
{
    engine::Director::instance().postToMainThread(
        [keep = engine::RefPtr<engine::Node>(node)] { keep->removeFromParent(); });
}

// Buttons by their boxes on screen; a popup's screen-wide dimmer is an item too, but no button.
void collectButtons(engine::Node* node, engine::Size screen, std::vector<engine::Rect>& boxes)
{
    // A hidden node hides its children as well, so nothing below it can be covered by a toast.
    if (!node->isVisible()) {
        return;
    }
    if (dynamic_cast<engine::MenuItem*>(node) != nullptr) {
        const engine::Rect box = node->getWorldBoundingBox();
        // Half the screen's area is the limit: on a 640 by 960 screen that is 307200, so a 200 by
        // 80 button (16000) counts and a full dimmer (614400) does not.
        if (box.size.width * box.size.height < 0.5f * screen.width * screen.height) {
            boxes.push_back(box);
        }
        // The search stops at an item, since what lies inside it belongs to a box already judged.
        return;
    }
    for (const auto& child : node->getChildren()) {
        collectButtons(child.get(), screen, boxes);
    }
}

float overlapArea(const engine::Rect& first, const engine::Rect& second)
{
    const float width = std::min(first.maxX(), second.maxX()) - std::max(first.minX(), second.minX());
    const float height = std::min(first.maxY(), second.maxY()) - std::max(first.minY(), second.minY());
    // Both sides are tested because boxes apart in both directions give two negative numbers: -10
    // times -5 would pass for an overlap of 50.
    return width > 0 && height > 0 ? width * height : 0;
}

} // namespace

// Tries the places in order and returns the first that covers nothing, otherwise the one with the
// smallest covered area. Without a scene there are no buttons and the first place wins. For
// example, on a screen 1000 high a toast 60 high first spans 120 to 180; a button under it at 100
// to 140 sends the toast on to 250 to 310.
float DesktopOverlay::toastCentreY(engine::Node* scene, engine::Size toastSize)
{
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    std::vector<engine::Rect> buttons;
    if (scene != nullptr) {
        collectButtons(scene, visible, buttons);
    }
    // Low on the screen first, where a phone shows its toasts, then up the middle of the table.
    static constexpr float kPlaces[] = {0.15f, 0.28f, 0.5f, 0.38f, 0.62f, 0.72f, 0.06f, 0.85f};
    float bestY = visible.height * kPlaces[0];
    // Negative means no place has been measured yet; a real area of 0 returns at once and is never
    // stored.
    float bestCovered = -1;
    for (float place : kPlaces) {
        const float y = visible.height * place;
        const engine::Rect toast(
            visible.width / 2 - toastSize.width / 2, y - toastSize.height / 2, toastSize.width, toastSize.height);
        float covered = 0;
        for (const engine::Rect& button : buttons) {
            covered += overlapArea(toast, button);
        }
        if (covered == 0) {
            return y;
        }
        // Strictly less, so of two equally covered places the earlier one is kept.
        if (bestCovered < 0 || covered < bestCovered) {
            bestCovered = covered;
            bestY = y;
        }
    }
    return bestY;
}

engine::Node* DesktopOverlay::overlayRoot()
{
    auto& director = engine::Director::instance();
    if (director.getOverlay() == nullptr) {
        director.setOverlay(engine::Node::create());
    }
    return director.getOverlay();
}

void DesktopOverlay::showToast(const std::string& text)
{
    engine::Node* root = overlayRoot();
    root->removeChildByTag(kToastTag);

    const engine::Size visible = engine::Director::instance().getVisibleSize();
    auto toast = engine::Node::create();
    // The fade runs on this empty parent; without the cascade the panel and the label would not
    // fade with it.
    toast->setCascadeOpacityEnabled(true);

    auto label = makeLabel(text, 18, engine::kColorWhite, engine::TextAlignment::Center, visible.width * 0.75f);
    const engine::Size textSize = label->getContentSize();
    // The label is measured first, then gets 20 on each side and 12 above and below. A text 200
    // wide makes a panel 240 wide; the 90% bound matters only on narrow screens, where the 75%
    // wrapping width plus 40 would exceed it.
    const engine::Size panelSize{std::min(visible.width * 0.9f, textSize.width + 40), textSize.height + 24};
    auto panel = makePanel(panelSize, kToastOpacity);
    toast->setPosition(visible.width / 2, toastCentreY(engine::Director::instance().getRunningScene(), panelSize));
    toast->addChild(panel);
    toast->addChild(label, 1);
    root->addChild(toast, 0, kToastTag);

    // A plain pointer, since a counted one inside the toast's own action would let the toast keep
    // itself alive. removeNextFrame takes the reference that is needed once the fade is over.
    engine::Node* toastNode = toast.get();
    toast->runAction(engine::Sequence::create({
        engine::DelayTime::create(kToastSeconds),
        engine::FadeOut::create(0.4f),
        engine::CallFunc::create([toastNode] { removeNextFrame(toastNode); }),
    }));
}

void DesktopOverlay::showAchievements(const DesktopProfile& profile)
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (int achievement = 0; achievement < DesktopProfile::kAchievementCount; ++achievement) {
        // The word "locked" is more than text: showBoardPanel greys a row whose value is exactly
        // that.
        rows.emplace_back(
            DesktopProfile::achievementTitle(achievement), profile.isUnlocked(achievement) ? "unlocked" : "locked");
    }
    showBoardPanel("Achievements", rows);
}

void DesktopOverlay::showLeaderBoards(const DesktopProfile& profile)
{
    // The numbers are the board codes under which reportScore keeps the values; a board with no
    // report shows 0.
    showBoardPanel("Leader boards",
        {{"Stage stars", std::to_string(profile.bestScore(74))},
            {"Two-player wins", std::to_string(profile.bestScore(75))}});
}

void DesktopOverlay::showAbout(const std::vector<std::pair<std::string, std::string>>& rows)
{
    showBoardPanel("Orvanta", rows, kAboutTag);
}

void DesktopOverlay::toggleKeyHelp()
{
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (scene == nullptr) {
        return;
    }
    if (scene->getChildByTag(kKeyHelpTag) != nullptr) {
        scene->removeChildByTag(kKeyHelpTag);
        return;
    }
    // The rows are only words: changing one changes no key.
    showBoardPanel("Keys",
        {
            {"Ctrl+Z or U", "undo"},
            {"H", "hint"},
            {"Space or D", "turn the stock, deal a row"},
            {"P or Pause", "pause"},
            {"N or F2", "new game"},
            {"Esc or Backspace", "back"},
            {"F11 or Alt+Enter", "fullscreen"},
            {"F1", "these keys"},
        },
        kKeyHelpTag);
}

engine::Node* DesktopOverlay::shownPanel()
{
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    // The same tags as in showBoardPanel's list; a panel missing here would let keys through to
    // the scene below it.
    for (int panelTag : {kBoardPanelTag, kAboutTag, kKeyHelpTag}) {
        if (engine::Node* panel = scene->getChildByTag(panelTag)) {
            return panel;
        }
    }
    return nullptr;
}

bool DesktopOverlay::takeKey(int keyCode)
{
    // Comes before the F1 test, so F1 with the key list open closes it here, and toggleKeyHelp
    // below is reached only with no panel up.
    if (engine::Node* panel = shownPanel()) {
        panel->removeFromParent();
        return true;
    }
    if (keyCode == engine::keyCodeForFunctionKey(1)) {
        toggleKeyHelp();
        return true;
    }
    return false;
}

// Builds the panel as one screen-wide dimming layer that carries everything else, so removing that
// single node closes it all. Without a running scene nothing is shown.
void DesktopOverlay::showBoardPanel(
    const std::string& title, const std::vector<std::pair<std::string, std::string>>& rows, int tag)
{
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (scene == nullptr) {
        return;
    }
    // One panel at a time.
    for (int panelTag : {kBoardPanelTag, kAboutTag, kKeyHelpTag}) {
        scene->removeChildByTag(panelTag);
    }
    const engine::Size visible = engine::Director::instance().getVisibleSize();

    auto board = engine::LayerColor::create({0, 0, 0, 150}, visible.width, visible.height);
    // A long list (the about box) is set smaller so that it fits the screen and its columns.
    const bool compact = rows.size() > 10;
    const float kRowHeight = compact ? 27.0f : 34.0f;
    const float rowFont = compact ? 15.0f : 18.0f;
    // The 110 holds the heading, the hint and the margins. Eight rows give 110 + 34 * 8 = 382;
    // twelve compact rows give 110 + 27 * 12 = 434, where full-size rows would need 518.
    const float panelHeight = 110 + kRowHeight * static_cast<float>(rows.size());
    const float panelWidth = visible.width * 0.84f;
    auto panel = makePanel({panelWidth, panelHeight}, kPanelFill.a);
    panel->setPosition(visible.width / 2, visible.height / 2);
    board->addChild(panel);

    // Heading, rows and hint are children of the board, not of the panel, so they are placed in
    // the board's coordinates, measured down from this edge.
    const float top = visible.height / 2 + panelHeight / 2;
    auto heading = makeLabel(title, 26, {255, 214, 120});
    heading->setPosition(visible.width / 2, top - 36);
    board->addChild(heading, 1);
    const float left = visible.width / 2 - panelWidth / 2 + 24;
    const float right = visible.width / 2 + panelWidth / 2 - 24;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Row centres start 80 below the top edge. With eight full-size rows the last is at 80 +
        // 34 * 7 = 318 of 382, which leaves 44 between it and the hint.
        const float y = top - 80 - kRowHeight * static_cast<float>(i);
        const bool dim = rows[i].second == "locked";
        auto name = makeLabel(
            rows[i].first, rowFont, dim ? engine::kColorGrey : engine::kColorWhite, engine::TextAlignment::Left);
        // Names are anchored at their left end and values at their right end, so both columns line
        // up whatever the text lengths.
        name->setAnchorPoint({0, 0.5f});
        name->setPosition(left, y);
        board->addChild(name, 1);
        auto value = makeLabel(rows[i].second, rowFont, dim ? engine::kColorGrey : engine::Color3B{150, 230, 150},
            engine::TextAlignment::Right);
        value->setAnchorPoint({1, 0.5f});
        value->setPosition(right, y);
        board->addChild(value, 1);
    }
    auto hint = makeLabel("Tap to close", 14, engine::kColorGrey);
    hint->setPosition(visible.width / 2, top - panelHeight + 20);
    board->addChild(hint, 1);

    // The panel takes every touch while it is up; any tap closes it.
    auto listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    engine::Node* boardNode = board.get();
    // Returning true claims the touch, which is what lets the swallowing keep it from the scene
    // and brings its end to the handler below. Closing at the end, not the start, means the whole
    // tap is used up by the panel.
    listener->onTouchBegan = [](engine::Touch&) { return true; };
    listener->onTouchEnded = [boardNode](engine::Touch&) { removeNextFrame(boardNode); };
    engine::Director::instance().eventDispatcher().addTouchListenerWithSceneGraphPriority(listener, boardNode);
    scene->addChild(board, kBoardPanelZOrder, tag);
}
