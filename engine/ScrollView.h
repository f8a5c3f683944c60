#pragma once
// A window onto a larger container that the finger drags, with inertia, clipped to the window.
// TableView fills the container with rows from a data source.
#include <functional>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Node.h"

namespace engine {

enum class ScrollDirection { Horizontal, Vertical, Both };

class ScrollView : public Node {
public:
    static RefPtr<ScrollView> create(Size viewSize, const RefPtr<Node>& container = nullptr);

    void setViewSize(Size size);
    Size getViewSize() const { return getContentSize(); }
    Node* getContainer() const { return m_container.get(); }
    void setContainer(const RefPtr<Node>& container);
    void setContainerSize(Size size);
    Size getContainerSize() const;
    void setDirection(ScrollDirection direction) { m_direction = direction; }
    ScrollDirection getDirection() const { return m_direction; }
    void setBounceable(bool bounceable) { m_bounceable = bounceable; }

    // The container's position inside the window; kept within the limits below unless the view
    // bounces (the default), in which case only drags are kept within them.
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    bool isTouchInside(Vec2 worldPoint) const;
    bool isDragging() const { return m_dragging; }
    // Drags in world points; the scroll view's own listener and menus inside it use these.
    void dragBegan(Vec2 worldPoint);
    void dragMoved(Vec2 worldPoint);
    void dragEnded(Vec2 worldPoint);
    // A mouse wheel or touchpad turn, as the drag of that many world points would move the list,
    // within the same limits; ignored while a finger drags.
    void scrollBy(Vec2 worldDelta);

    std::function<void(ScrollView*)> onScroll;

    void onEnter() override;
    void onExit() override;
    void update(float deltaTime) override;
    const char* typeName() const override { return "ScrollView"; }

protected:
    explicit ScrollView(Size viewSize);
    bool clipsChildren() const override { return true; }
    Rect clippingRectInWorld(const AffineTransform& worldTransform) const override;
    virtual void offsetChanged();
    // A touch that began and ended without dragging.
    virtual void tapped(Vec2) { }

private:
    Vec2 clampOffset(Vec2 offset) const;
    void moveContainerTo(Vec2 offset);
    Vec2 restrictToDirection(Vec2 delta) const;

    RefPtr<Node> m_container;
    RefPtr<TouchListener> m_listener;
    ScrollDirection m_direction = ScrollDirection::Vertical;
    bool m_bounceable = true;
    bool m_dragging = false;
    bool m_moved = false;
    Vec2 m_lastDragPoint;
    Vec2 m_dragStartPoint;
    Vec2 m_velocity;
    bool m_decelerating = false;
    bool m_animating = false;
    Vec2 m_animationTarget;
};

// The scroll view a wheel turn at this world point moves: the front-most visible one under the
// point, unless something in front of it would take a touch there (a popup's dimmer, a button
// outside any list). Null when there is none.
ScrollView* scrollViewForWheel(Node* root, Vec2 worldPoint);

class TableView;

class TableViewCell : public Node {
public:
    static RefPtr<TableViewCell> create();
    long getIdx() const { return m_index; }
    void setIdx(long index) { m_index = index; }
    const char* typeName() const override { return "TableViewCell"; }

protected:
    TableViewCell() = default;

private:
    long m_index = -1;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, long index) = 0;
    virtual RefPtr<TableViewCell> tableCellAtIndex(TableView* table, long index) = 0;
    virtual long numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual void tableCellTouched(TableView*, TableViewCell*) { }
    virtual void scrollViewDidScroll(ScrollView*) { }
};

enum class VerticalFillOrder { TopDown, BottomUp };

class TableView : public ScrollView {
public:
    // The data source and delegate are not owned; the layer that owns the table is both.
    static RefPtr<TableView> create(TableViewDataSource* dataSource, Size viewSize);
    void setDelegate(TableViewDelegate* delegate) { m_delegate = delegate; }
    void setVerticalFillOrder(VerticalFillOrder order);
    void reloadData();
    TableViewCell* cellAtIndex(long index) const;
    // The offset that puts the row at the top of the window.
    Vec2 offsetForRowAtTop(long index) const;
    const char* typeName() const override { return "TableView"; }

protected:
    TableView(TableViewDataSource* dataSource, Size viewSize);
    void offsetChanged() override;
    void tapped(Vec2 worldPoint) override;

private:
    TableViewDataSource* m_dataSource;
    TableViewDelegate* m_delegate = nullptr;
    VerticalFillOrder m_fillOrder = VerticalFillOrder::BottomUp;
    std::vector<RefPtr<TableViewCell>> m_cells;
    std::vector<float> m_rowStarts; // distance of each row's top from the container's top
};

} // namespace engine
