/*
 * Turns a touch into at most one button press. Between onEnter and onExit a menu has one touch
 * listener: a touch that begins on an item selects it, moving changes or clears the selection, and
 * lifting activates the item still selected. Inside a scroll view, a finger that travels too far
 * gives up the press and the rest of its touch goes to the scroll view. m_tracking, m_selectedItem
 * and m_forwardingTo carry this from one handler to the next. Items know only their own state and
 * callback; MenuItemSprite turns that state into which image is visible.
 */
#include "engine/Menu.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

namespace engine {

MenuItem::MenuItem(Callback callback)
    : m_callback(std::move(callback))
{
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

void MenuItem::selected()
{
    m_selected = true;
}

void MenuItem::unselected()
{
    m_selected = false;
}

void MenuItem::activate()
{
    if (m_enabled && m_callback) {
        // The callback may drop the last other reference to this item or replace m_callback, so
        // the item and a copy of the function are both held until it returns.
        RefPtr<MenuItem> keepAlive(this);
        const Callback callback = m_callback;
        callback(this);
    }
}

void MenuItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
}

MenuItemSprite::MenuItemSprite(const RefPtr<Node>& normalImage, const RefPtr<Node>& selectedImage,
    const RefPtr<Node>& disabledImage, Callback callback)
    : MenuItem(std::move(callback))
{
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    if (disabledImage) {
        m_disabled = disabledImage;
        placeImage(m_disabled);
    }
    // The setters above updated visibility before m_disabled was set, so one more pass is needed
    // to hide it.
    updateShownImage();
}

RefPtr<MenuItemSprite> MenuItemSprite::create(const RefPtr<Node>& normalImage, const RefPtr<Node>& selectedImage,
    const RefPtr<Node>& disabledImage, Callback callback)
{
    if (!normalImage) {
        return nullptr;
    }
    return RefPtr<MenuItemSprite>(new MenuItemSprite(normalImage, selectedImage, disabledImage, std::move(callback)));
}

RefPtr<MenuItemSprite> MenuItemSprite::create(
    const RefPtr<Node>& normalImage, const RefPtr<Node>& selectedImage, Callback callback)
{
    return create(normalImage, selectedImage, nullptr, std::move(callback));
}

RefPtr<MenuItemSprite> MenuItemSprite::createButton(const std::string& file, Callback callback)
{
    // Two nodes for one picture, since each needs its own tint and visibility.
    RefPtr<Sprite> normal = Sprite::create(file);
    RefPtr<Sprite> pressed = Sprite::create(file);
    if (!normal || !pressed) {
        return nullptr;
    }
    pressed->setColor(kColorGrey);
    return create(normal, pressed, std::move(callback));
}

void MenuItemSprite::placeImage(const RefPtr<Node>& image)
{
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
    addChild(image);
}

void MenuItemSprite::setNormalImage(const RefPtr<Node>& image)
{
    if (m_normal) {
        removeChild(m_normal.get());
    }
    m_normal = image;
    if (m_normal) {
        placeImage(m_normal);
        // The normal image alone sets the item's size, and with it the area that takes touches; a
        // null image leaves the old size.
        setContentSize(m_normal->getContentSize());
    }
    updateShownImage();
}

void MenuItemSprite::setSelectedImage(const RefPtr<Node>& image)
{
    if (m_selectedImage) {
        removeChild(m_selectedImage.get());
    }
    m_selectedImage = image;
    if (m_selectedImage) {
        placeImage(m_selectedImage);
    }
    updateShownImage();
}

void MenuItemSprite::updateShownImage()
{
    // At most one image is visible. The normal one stands in for an absent image, so a disabled
    // item without a disabled image shows it even if the item was pressed.
    const bool showDisabled = !m_enabled && m_disabled;
    const bool showSelected = m_enabled && m_selected && m_selectedImage;
    if (m_normal) {
        m_normal->setVisible(!showDisabled && !showSelected);
    }
    if (m_selectedImage) {
        m_selectedImage->setVisible(showSelected);
    }
    if (m_disabled) {
        m_disabled->setVisible(showDisabled);
    }
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    updateShownImage();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateShownImage();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    updateShownImage();
}

RefPtr<MenuItemImage> MenuItemImage::create(
    const std::string& normalFile, const std::string& selectedFile, Callback callback)
{
    RefPtr<Sprite> normal = Sprite::create(normalFile);
    // An empty name means no pressed picture; a name that fails to load means no item at all.
    RefPtr<Sprite> selected = selectedFile.empty() ? nullptr : Sprite::create(selectedFile);
    if (!normal || (!selectedFile.empty() && !selected)) {
        return nullptr;
    }
    return RefPtr<MenuItemImage>(new MenuItemImage(normal, selected, nullptr, std::move(callback)));
}

Menu::Menu()
{
    // Like a layer: the origin sits at the position, which starts at the screen centre.
    const Size screen = Director::instance().getVisibleSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(screen);
    setPosition(screen.width / 2, screen.height / 2);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

RefPtr<Menu> Menu::create()
{
    return RefPtr<Menu>(new Menu());
}

RefPtr<Menu> Menu::createWithItems(const std::vector<RefPtr<MenuItem>>& items)
{
    RefPtr<Menu> menu = create();
    for (const RefPtr<MenuItem>& item : items) {
        if (item) {
            menu->addChild(item);
        }
    }
    return menu;
}

void Menu::onEnter()
{
    Node::onEnter();
    // The handlers capture this, so the listener must be gone before the menu is; onExit removes
    // it. The check keeps a repeated onEnter from adding a second one.
    if (!m_listener) {
        m_listener = TouchListener::create();
        m_listener->setSwallowTouches(true);
        m_listener->onTouchBegan = [this](Touch& touch) { return onTouchBegan(touch); };
        m_listener->onTouchMoved = [this](Touch& touch) { onTouchMoved(touch); };
        m_listener->onTouchEnded = [this](Touch& touch) { onTouchEnded(touch); };
        m_listener->onTouchCancelled = [this](Touch& touch) { onTouchCancelled(touch); };
        Director::instance().eventDispatcher().addTouchListenerWithSceneGraphPriority(m_listener, this);
    }
}

void Menu::onExit()
{
    if (m_listener) {
        Director::instance().eventDispatcher().removeTouchListener(m_listener.get());
        m_listener.reset();
    }
    // Ends a touch cut short by leaving, without activating its item. Were m_tracking left set,
    // onTouchBegan would refuse touches once the menu is entered again.
    select(nullptr);
    m_forwardingTo = nullptr;
    m_tracking = false;
    Node::onExit();
}

MenuItem* Menu::itemForTouch(const Touch& touch) const
{
    const Vec2 local = convertToNodeSpace(touch.getLocation());
    const auto& children = const_cast<Menu*>(this)->getSortedChildren();
    // Goes from the last sorted child to the first, so of two overlapping items the later one
    // wins. A hidden or disabled item is passed over, and one beneath it can still be found.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

ScrollView* Menu::enclosingScrollView() const
{
    for (Node* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent()) {
        if (auto* scrollView = dynamic_cast<ScrollView*>(ancestor)) {
            return scrollView;
        }
    }
    return nullptr;
}

void Menu::select(MenuItem* item)
{
    // Moves call this repeatedly with the same item; returning early runs selected() and
    // unselected() only on a change.
    if (item == m_selectedItem.get()) {
        return;
    }
    if (m_selectedItem) {
        m_selectedItem->unselected();
    }
    m_selectedItem = item;
    if (m_selectedItem) {
        m_selectedItem->selected();
    }
}

bool Menu::onTouchBegan(Touch& touch)
{
    // One touch at a time: a second finger is refused until the first has ended.
    if (m_tracking || !m_enabled || !isEffectivelyVisible()) {
        return false;
    }
    // Inside a scroll view, only touches within its visible window count.
    if (ScrollView* scrollView = enclosingScrollView(); scrollView && !scrollView->isTouchInside(touch.getLocation())) {
        return false;
    }
    MenuItem* item = itemForTouch(touch);
    if (item == nullptr) {
        return false;
    }
    select(item);
    m_tracking = true;
    m_forwardingTo = nullptr;
    return true;
}

void Menu::onTouchMoved(Touch& touch)
{
    if (m_forwardingTo) {
        m_forwardingTo->dragMoved(touch.getLocation());
        return;
    }
    ScrollView* scrollView = enclosingScrollView();
    // Measured from where the touch began, not from the last move: (100, 200) to (100, 209) is 9
    // points, over the limit of 8. The drag begins at the start point, so the scroll view is told
    // the whole distance, and this touch doesn't go back to an item.
    if (scrollView && touch.getLocation().distance(touch.getStartLocation()) > kScrollTakeOverDistance) {
        // The finger is scrolling the list, not pressing the button.
        select(nullptr);
        m_forwardingTo = scrollView;
        scrollView->dragBegan(touch.getStartLocation());
        scrollView->dragMoved(touch.getLocation());
        return;
    }
    // Sliding off an item clears the selection, and sliding onto another selects that one instead.
    select(itemForTouch(touch));
}

bool Menu::finishForwardedDrag(Touch& touch)
{
    m_tracking = false;
    if (!m_forwardingTo) {
        return false;
    }
    ScrollView* scrollView = m_forwardingTo;
    m_forwardingTo = nullptr;
    scrollView->dragEnded(touch.getLocation());
    return true;
}

void Menu::onTouchEnded(Touch& touch)
{
    if (finishForwardedDrag(touch)) {
        return;
    }
    // Taken out of the menu first, so the callback finds no selected item while the local
    // reference keeps this one alive. No member is used after activate(), since the callback may
    // remove the menu.
    RefPtr<MenuItem> item = std::move(m_selectedItem);
    m_selectedItem.reset();
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch& touch)
{
    if (!finishForwardedDrag(touch)) {
        select(nullptr);
    }
}

void Menu::alignItemsVertically(float padding)
{
    // Starts at minus one padding because n children have n - 1 gaps. Three of height 40 with
    // padding 5 make 130, so y starts at 65 and the centres fall at 45, 0 and -45. Placing by
    // centre relies on the middle anchor that MenuItem sets.
    float height = -padding;
    for (const RefPtr<Node>& child : getChildren()) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    float y = height / 2.0f;
    for (const RefPtr<Node>& child : getChildren()) {
        const float childHeight = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - childHeight / 2.0f);
        y -= childHeight + padding;
    }
}

void Menu::alignItemsHorizontally(float padding)
{
    // Same sum across: widths 100 and 60 with padding 5 span 165, so x starts at -82.5 and the
    // centres fall at -32.5 and 52.5.
    float width = -padding;
    for (const RefPtr<Node>& child : getChildren()) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    float x = -width / 2.0f;
    for (const RefPtr<Node>& child : getChildren()) {
        const float childWidth = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + childWidth / 2.0f, 0);
        x += childWidth + padding;
    }
}

} // namespace engine
