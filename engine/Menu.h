#pragma once
// Buttons: menu items (any node as normal, selected and disabled image) in a menu that tracks a
// touch and activates the item when the finger is lifted inside it.
#include <functional>
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Node.h"

namespace engine {

class ScrollView;

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;

    virtual void selected();
    virtual void unselected();
    virtual void activate();
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setCallback(Callback callback) { m_callback = std::move(callback); }
    // The item's rectangle in its menu's space.
    Rect rect() const { return getBoundingBox(); }

    const char* typeName() const override { return "MenuItem"; }

protected:
    explicit MenuItem(Callback callback);
    Callback m_callback;
    bool m_selected = false;
    bool m_enabled = true;
};

class MenuItemSprite : public MenuItem {
public:
    // selectedImage and disabledImage may be null: the normal image stands in.
    static RefPtr<MenuItemSprite> create(const RefPtr<Node>& normalImage, const RefPtr<Node>& selectedImage,
        const RefPtr<Node>& disabledImage, Callback callback);
    static RefPtr<MenuItemSprite> create(
        const RefPtr<Node>& normalImage, const RefPtr<Node>& selectedImage, Callback callback);
    // The usual button: the picture, and the same picture tinted grey while pressed.
    static RefPtr<MenuItemSprite> createButton(const std::string& file, Callback callback);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    Node* getNormalImage() const { return m_normal.get(); }
    Node* getSelectedImage() const { return m_selectedImage.get(); }
    void setNormalImage(const RefPtr<Node>& image);
    void setSelectedImage(const RefPtr<Node>& image);

    // The picture shows through the image children, so the item itself names none.
    const char* typeName() const override { return "MenuItemSprite"; }

protected:
    MenuItemSprite(const RefPtr<Node>& normalImage, const RefPtr<Node>& selectedImage,
        const RefPtr<Node>& disabledImage, Callback callback);

private:
    void placeImage(const RefPtr<Node>& image);
    void updateShownImage();
    RefPtr<Node> m_normal;
    RefPtr<Node> m_selectedImage;
    RefPtr<Node> m_disabled;
};

class MenuItemImage : public MenuItemSprite {
public:
    // Null when a picture is missing.
    static RefPtr<MenuItemImage> create(
        const std::string& normalFile, const std::string& selectedFile, Callback callback);
    const char* typeName() const override { return "MenuItemImage"; }

private:
    using MenuItemSprite::MenuItemSprite;
};

class Menu : public Node {
public:
    static RefPtr<Menu> create();
    static RefPtr<Menu> createWithItems(const std::vector<RefPtr<MenuItem>>& items);

    void addItem(const RefPtr<MenuItem>& item) { addChild(item); }
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    MenuItem* getSelectedItem() const { return m_selectedItem.get(); }

    void onEnter() override;
    void onExit() override;
    const char* typeName() const override { return "Menu"; }

    // Points a finger may travel on an item inside a scroll view before the list takes the drag.
    static constexpr float kScrollTakeOverDistance = 8.0f;

protected:
    Menu();
    virtual bool onTouchBegan(Touch& touch);
    virtual void onTouchMoved(Touch& touch);
    virtual void onTouchEnded(Touch& touch);
    virtual void onTouchCancelled(Touch& touch);
    MenuItem* itemForTouch(const Touch& touch) const;

private:
    ScrollView* enclosingScrollView() const;
    void select(MenuItem* item);
    // Hands the end of a drag to the scroll view that took it over; false when none did.
    bool finishForwardedDrag(Touch& touch);
    RefPtr<TouchListener> m_listener;
    // Held, so an item removed while pressed is still safe to release.
    RefPtr<MenuItem> m_selectedItem;
    ScrollView* m_forwardingTo = nullptr;
    bool m_enabled = true;
    bool m_tracking = false;
};

} // namespace engine
