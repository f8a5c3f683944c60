/*
 * Moves a container node inside a fixed window by finger, wheel, animation or glide, and lays out
 * table rows in such a container. The container's position is the scroll offset, so there is no
 * second copy to keep in step. Touches go through dragBegan, dragMoved and dragEnded, which ends
 * in a tap or leaves a velocity for update to run down. Drags, wheel turns and glides pass through
 * moveContainerTo and its limits, while setContentOffset places the list directly. Changes made by
 * these paths are reported through offsetChanged, which TableView extends to its delegate.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Menu.h"

namespace engine {

namespace {
// Measured in world points from where the touch began; a move of exactly 8 still counts as a tap.
constexpr float kDragThreshold = 8.0f;
// Applied once per update whatever its time step. A glide starting at 10 points per update falls
// below kStopSpeed on the 45th update.
constexpr float kDecelerationPerFrame = 0.95f;
constexpr float kStopSpeed = 1.0f;
} // namespace

ScrollView::ScrollView(Size viewSize)
{
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0, 0});
    setContentSize(viewSize);
}

RefPtr<ScrollView> ScrollView::create(Size viewSize, const RefPtr<Node>& container)
{
    RefPtr<ScrollView> view(new ScrollView(viewSize));
    view->setContainer(container ? container : Node::create());
    return view;
}

void ScrollView::setViewSize(Size size)
{
    setContentSize(size);
    // Sets the same offset again, so a view that does not bounce is clamped to its new limits.
    // This also stops a glide or animation under way.
    setContentOffset(getContentOffset());
}

void ScrollView::setContainer(const RefPtr<Node>& container)
{
    if (m_container) {
        removeChild(m_container.get());
    }
    m_container = container;
    if (m_container) {
        // With the anchor ignored, the position is the container's bottom-left corner, which the
        // offset limits rely on.
        m_container->setIgnoreAnchorPointForPosition(true);
        m_container->setPosition(0, 0);
        addChild(m_container);
    }
}

void ScrollView::setContainerSize(Size size)
{
    if (m_container) {
        m_container->setContentSize(size);
        setContentOffset(getContentOffset());
    }
}

Size ScrollView::getContainerSize() const
{
    return m_container ? m_container->getContentSize() : Size();
}

Vec2 ScrollView::minContainerOffset() const
{
    const Size view = getViewSize();
    const Size container = getContainerSize();
    // A window 300 high over a container 1000 high gives -700, where the container's top meets the
    // window's top. A container of 200 gives 0 and cannot be scrolled.
    return {std::min(0.0f, view.width - container.width * m_container->getScaleX()),
        std::min(0.0f, view.height - container.height * m_container->getScaleY())};
}

Vec2 ScrollView::maxContainerOffset() const
{
    return {0, 0};
}

Vec2 ScrollView::clampOffset(Vec2 offset) const
{
    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    // std::clamp needs low <= high; minContainerOffset never exceeds 0, so this holds.
    return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

Vec2 ScrollView::restrictToDirection(Vec2 delta) const
{
    if (m_direction == ScrollDirection::Vertical) {
        delta.x = 0;
    } else if (m_direction == ScrollDirection::Horizontal) {
        delta.y = 0;
    }
    return delta;
}

void ScrollView::setContentOffset(Vec2 offset, bool animated)
{
    if (!m_container) {
        return;
    }
    // The game placing the list wins over any glide still under way. A bouncing list may be
    // placed past its ends (the stage list opens with its last row at the bottom).
    m_decelerating = false;
    const Vec2 clamped = m_bounceable ? offset : clampOffset(offset);
    if (animated) {
        m_animating = true;
        // Only the goal is stored here; update moves the container and reports the changes.
        m_animationTarget = clamped;
        return;
    }
    m_animating = false;
    if (clamped != m_container->getPosition()) {
        m_container->setPosition(clamped);
        offsetChanged();
    }
}

void ScrollView::moveContainerTo(Vec2 offset)
{
    // A finger never drags the list further past an end than it already is.
    const Vec2 current = m_container->getPosition();
    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    // The limits widen to take in the current position. With a low end of -700 and the list at
    // -750, a drag may go anywhere from -750 to 0, so the list can come back without jumping.
    const Vec2 clamped(std::clamp(offset.x, std::min(low.x, current.x), std::max(high.x, current.x)),
        std::clamp(offset.y, std::min(low.y, current.y), std::max(high.y, current.y)));
    if (clamped == current) {
        return;
    }
    m_container->setPosition(clamped);
    offsetChanged();
}

Vec2 ScrollView::getContentOffset() const
{
    return m_container ? m_container->getPosition() : Vec2();
}

void ScrollView::offsetChanged()
{
    if (onScroll) {
        onScroll(this);
    }
}

bool ScrollView::isTouchInside(Vec2 worldPoint) const
{
    const Size view = getViewSize();
    return Rect(0, 0, view.width, view.height).containsPoint(convertToNodeSpace(worldPoint));
}

Rect ScrollView::clippingRectInWorld(const AffineTransform& worldTransform) const
{
    const Size view = getViewSize();
    return worldTransform.applyToRect(Rect(0, 0, view.width, view.height));
}

void ScrollView::dragBegan(Vec2 worldPoint)
{
    // A new touch takes hold of the list, stopping any glide or animation.
    m_dragging = true;
    m_moved = false;
    m_decelerating = false;
    m_animating = false;
    m_velocity = {};
    m_lastDragPoint = worldPoint;
    m_dragStartPoint = worldPoint;
}

void ScrollView::dragMoved(Vec2 worldPoint)
{
    if (!m_dragging) {
        return;
    }
    // m_lastDragPoint stays at the start until the threshold is passed, so the first real move
    // covers the whole distance: from 100, a move to 106 is ignored and one to 110 shifts the list
    // by 10.
    if (!m_moved && worldPoint.distance(m_dragStartPoint) <= kDragThreshold) {
        return;
    }
    m_moved = true;
    // Drag in the scroll view's own units, so a scaled list follows the finger.
    const Vec2 delta = restrictToDirection(convertToNodeSpace(worldPoint) - convertToNodeSpace(m_lastDragPoint));
    m_lastDragPoint = worldPoint;
    // The latest move alone sets the speed of the glide, which update treats as points per update.
    m_velocity = delta;
    moveContainerTo(getContentOffset() + delta);
}

void ScrollView::dragEnded(Vec2 worldPoint)
{
    if (!m_dragging) {
        return;
    }
    m_dragging = false;
    if (!m_moved) {
        tapped(worldPoint);
        return;
    }
    m_decelerating = m_velocity.length() > kStopSpeed;
}

void ScrollView::scrollBy(Vec2 worldDelta)
{
    if (m_dragging || !m_container) {
        return;
    }
    m_decelerating = false;
    m_animating = false;
    // The delta is a direction, not a place. Subtracting the converted origin cancels the view's
    // position and leaves its scale: in a view scaled by 2, a world delta of 10 becomes 5.
    const Vec2 delta = restrictToDirection(convertToNodeSpace(worldDelta) - convertToNodeSpace(Vec2()));
    moveContainerTo(getContentOffset() + delta);
}

namespace {

// Nothing lets the search go on behind this node; Blocked and Found both end it, and only Found
// yields a list.
enum class WheelHit { Nothing, Blocked, Found };

// Front to back, as a touch would be offered: children in front of their parent first.
WheelHit findWheelTarget(Node* node, Vec2 worldPoint, bool insideList, ScrollView*& found)
{
    if (!node->isVisible()) {
        return WheelHit::Nothing;
    }
    auto* list = dynamic_cast<ScrollView*>(node);
    if (list != nullptr && !list->isTouchInside(worldPoint)) {
        return WheelHit::Nothing; // clipped: nothing of it shows here
    }
    const std::vector<Node*>& children = node->getSortedChildren();
    auto* menu = dynamic_cast<Menu*>(node);
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        // Items are tested in the menu's space and never searched further. Inside a list a button
        // does not block, so the wheel still scrolls when the pointer is over one.
        if (auto* item = dynamic_cast<MenuItem*>(*child); menu != nullptr && item != nullptr) {
            const bool takesTouch = menu->isEnabled() && item->isVisible() && item->isEnabled()
                && item->rect().containsPoint(menu->convertToNodeSpace(worldPoint));
            if (takesTouch && !insideList && list == nullptr) {
                return WheelHit::Blocked;
            }
            continue;
        }
        const WheelHit hit = findWheelTarget(*child, worldPoint, insideList || list != nullptr, found);
        if (hit != WheelHit::Nothing) {
            return hit;
        }
    }
    // Reached only when no child claimed the point, so a list nested in another wins over the
    // outer one.
    if (list != nullptr) {
        found = list;
        return WheelHit::Found;
    }
    return WheelHit::Nothing;
}

} // namespace

ScrollView* scrollViewForWheel(Node* root, Vec2 worldPoint)
{
    ScrollView* found = nullptr;
    if (root == nullptr || findWheelTarget(root, worldPoint, false, found) != WheelHit::Found) {
        return nullptr;
    }
    return found;
}

void ScrollView::update(float)
{
    if (m_animating) {
        const Vec2 current = getContentOffset();
        // Each update covers a quarter of the remaining way: 100 points left become 75, then
        // 56.25. Once a step is under half a point, with less than 2 points left, the list snaps
        // to its goal.
        const Vec2 step = (m_animationTarget - current) * 0.25f;
        if (step.length() < 0.5f) {
            m_animating = false;
            m_container->setPosition(m_animationTarget);
        } else {
            m_container->setPosition(current + step);
        }
        offsetChanged();
        return;
    }
    if (!m_decelerating || m_dragging) {
        return;
    }
    m_velocity = m_velocity * kDecelerationPerFrame;
    const Vec2 before = getContentOffset();
    moveContainerTo(before + m_velocity);
    // An unchanged offset means the list has met its end, so the glide stops without waiting for
    // the speed to run down.
    if (m_velocity.length() < kStopSpeed || getContentOffset() == before) {
        m_decelerating = false;
    }
}

void ScrollView::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
    if (!m_listener) {
        m_listener = TouchListener::create();
        m_listener->setSwallowTouches(true);
        // The listener's callbacks hold a plain this, so onExit has to remove the listener before
        // the view goes away.
        m_listener->onTouchBegan = [this](Touch& touch) {
            if (!isEffectivelyVisible() || !isTouchInside(touch.getLocation())) {
                return false;
            }
            dragBegan(touch.getLocation());
            return true;
        };
        m_listener->onTouchMoved = [this](Touch& touch) { dragMoved(touch.getLocation()); };
        m_listener->onTouchEnded = [this](Touch& touch) { dragEnded(touch.getLocation()); };
        // A cancelled touch skips dragEnded, so it neither taps a row nor starts a glide.
        m_listener->onTouchCancelled = [this](Touch&) {
            m_dragging = false;
            m_moved = false;
        };
        Director::instance().eventDispatcher().addTouchListenerWithSceneGraphPriority(m_listener, this);
    }
}

void ScrollView::onExit()
{
    if (m_listener) {
        Director::instance().eventDispatcher().removeTouchListener(m_listener.get());
        // Cleared so that the next onEnter registers a new listener.
        m_listener.reset();
    }
    unscheduleUpdate();
    m_dragging = false;
    m_decelerating = false;
    Node::onExit();
}

RefPtr<TableViewCell> TableViewCell::create()
{
    return RefPtr<TableViewCell>(new TableViewCell());
}

TableView::TableView(TableViewDataSource* dataSource, Size viewSize)
    : ScrollView(viewSize)
    , m_dataSource(dataSource)
{
    // The table creates its own container, since reloadData sizes it and fills it with rows.
    setContainer(Node::create());
    setDirection(ScrollDirection::Vertical);
}

RefPtr<TableView> TableView::create(TableViewDataSource* dataSource, Size viewSize)
{
    if (dataSource == nullptr) {
        return nullptr;
    }
    return RefPtr<TableView>(new TableView(dataSource, viewSize));
}

void TableView::setVerticalFillOrder(VerticalFillOrder order)
{
    // Rows already placed stay where they are until reloadData runs.
    m_fillOrder = order;
}

void TableView::reloadData()
{
    // Old rows leave the container before the list of them is cleared. Every row is then built at
    // once, so cost and memory grow with the row count.
    for (const RefPtr<TableViewCell>& cell : m_cells) {
        cell->removeFromParent();
    }
    m_cells.clear();
    m_rowStarts.clear();
    const long count = std::max(0L, m_dataSource->numberOfCellsInTableView(this));
    float total = 0;
    std::vector<Size> sizes;
    // Sizes are collected in a first pass because top-down positions need the total height before
    // any row is placed.
    for (long index = 0; index < count; ++index) {
        sizes.push_back(m_dataSource->tableCellSizeForIndex(this, index));
        m_rowStarts.push_back(total);
        total += sizes.back().height;
    }
    const float containerWidth = getViewSize().width;
    const float containerHeight = std::max(total, 0.0f);
    getContainer()->setContentSize({containerWidth, containerHeight});
    for (long index = 0; index < count; ++index) {
        RefPtr<TableViewCell> cell = m_dataSource->tableCellAtIndex(this, index);
        if (!cell) {
            // A blank cell stands in for a null one, so m_cells keeps one entry per row and its
            // indexes match the data source's.
            cell = TableViewCell::create();
        }
        cell->setIdx(index);
        cell->setAnchorPoint({0, 0});
        cell->setContentSize(sizes[static_cast<std::size_t>(index)]);
        // Row 0 at the top for top-down tables, at the bottom otherwise.
        const float y = m_fillOrder == VerticalFillOrder::TopDown ? containerHeight
                - m_rowStarts[static_cast<std::size_t>(index)] - sizes[static_cast<std::size_t>(index)].height
                                                                  : m_rowStarts[static_cast<std::size_t>(index)];
        // For heights 50, 70 and 30 the container is 150 high. Row 1 starts at 50, so top-down it
        // sits at 150 - 50 - 70 = 30, and bottom-up at 50.
        cell->setPosition(0, y);
        getContainer()->addChild(cell);
        m_cells.push_back(cell);
    }
    // Start at the first row.
    setContentOffset(m_fillOrder == VerticalFillOrder::TopDown ? minContainerOffset() : Vec2(0, 0));
}

TableViewCell* TableView::cellAtIndex(long index) const
{
    if (index < 0 || index >= static_cast<long>(m_cells.size())) {
        return nullptr;
    }
    return m_cells[static_cast<std::size_t>(index)].get();
}

Vec2 TableView::offsetForRowAtTop(long index) const
{
    // An unknown row gives the current offset, so applying the result leaves the list in place.
    if (index < 0 || index >= static_cast<long>(m_rowStarts.size())) {
        return getContentOffset();
    }
    const float containerHeight = getContainerSize().height;
    const float rowTop = m_fillOrder == VerticalFillOrder::TopDown
        ? containerHeight - m_rowStarts[static_cast<std::size_t>(index)]
        : m_rowStarts[static_cast<std::size_t>(index)]
            + m_cells[static_cast<std::size_t>(index)]->getContentSize().height;
    // With those heights and a window of 100, top-down row 0 has its top at 150 and gives -50. The
    // result is not clamped: row 2 has its top at 30 and gives 70, past the upper limit of 0.
    return {0, getViewSize().height - rowTop};
}

void TableView::offsetChanged()
{
    // onScroll hears of the change before the delegate does.
    ScrollView::offsetChanged();
    if (m_delegate) {
        m_delegate->scrollViewDidScroll(this);
    }
}

void TableView::tapped(Vec2 worldPoint)
{
    if (!m_delegate) {
        return;
    }
    const Vec2 local = getContainer()->convertToNodeSpace(worldPoint);
    for (const RefPtr<TableViewCell>& cell : m_cells) {
        if (cell->getBoundingBox().containsPoint(local)) {
            // The return follows directly, so a delegate that calls reloadData here does not leave
            // this loop running over a rebuilt m_cells.
            m_delegate->tableCellTouched(this, cell.get());
            return;
        }
    }
}

} // namespace engine
