/*
 * Keeps a tree of nodes and turns it into a picture. A parent owns its children through m_children
 * while the link back up is a bare pointer, so insertChild and detachChild change both sides
 * together. Setters that alter the picture go through changeLook or notePictureChange, which
 * record that something on screen differs. Visiting carries transforms down from the root, whereas
 * the world-space queries climb the parent pointers and compute afresh. Entering and leaving
 * spread the running flag down the tree; actions, schedules and listeners live in the Director's
 * services, keyed by node.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/PictureRevision.h"
#include "engine/RenderTarget.h"
#include "engine/Scheduler.h"

namespace engine {

namespace {
// One counter serves all parents, so no two insertions share a number. It starts at 1, which
// leaves 0 for a node that was never inserted.
std::uint64_t nextOrderOfArrival()
{
    static std::uint64_t counter = 0;
    return ++counter;
}
} // namespace

RefPtr<Node> Node::create()
{
    return RefPtr<Node>(new Node());
}

Node::Node() = default;

Node::~Node()
{
    // Children outlive nothing: their back pointer to this parent must not dangle.
    for (const RefPtr<Node>& child : m_children) {
        child->m_parent = nullptr;
    }
    Director& director = Director::instance();
    // These services are handed the bare this pointer, so their entries have to go before the
    // memory does.
    director.scheduler().unscheduleAllForTarget(this);
    director.actionManager().removeAllActionsFromTarget(this);
    director.eventDispatcher().removeListenersForNode(this);
}

void Node::addChild(const RefPtr<Node>& child)
{
    addChild(child, child ? child->m_localZOrder : 0);
}

void Node::addChild(const RefPtr<Node>& child, int localZOrder)
{
    insertChild(child, localZOrder);
}

void Node::addChild(const RefPtr<Node>& child, int localZOrder, int tag)
{
    if (child) {
        child->m_tag = tag;
    }
    insertChild(child, localZOrder);
}

void Node::insertChild(const RefPtr<Node>& child, int localZOrder)
{
    // A child that already has a parent is ignored silently, so moving a node means removing it
    // from the old parent first.
    if (!child || child->m_parent != nullptr || child.get() == this) {
        return;
    }
    child->m_parent = this;
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = nextOrderOfArrival();
    m_children.push_back(child);
    m_childrenOrderDirty = true;
    notePictureChange();
    // Entering comes last, when parent, z-order and list are all in place for an onEnter override
    // to use. Under a parent that is not running, the child waits for that parent's own onEnter.
    if (m_running) {
        child->onEnter();
    }
}

// The index must be below m_children.size(). Exit and cleanup run while the child is still linked,
// so their overrides can still reach the parent.
void Node::detachChild(std::size_t index, bool cleanupChild)
{
    RefPtr<Node> child = m_children[index]; // keeps it alive until the detach is complete
    if (child->m_running) {
        child->onExit();
    }
    // Without cleanup the child's actions and schedules stay registered, which lets it be added
    // again later and carry on with them.
    if (cleanupChild) {
        child->cleanup();
    }
    child->m_parent = nullptr;
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    // m_sortedChildren still holds a bare pointer to the removed child; the flag forces a rebuild
    // before that list is handed out again.
    m_childrenOrderDirty = true;
    notePictureChange();
}

void Node::removeChild(Node* child, bool cleanupChild)
{
    for (std::size_t index = 0; index < m_children.size(); ++index) {
        if (m_children[index].get() == child) {
            detachChild(index, cleanupChild);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanupChild)
{
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanupChild);
    }
}

void Node::removeAllChildren(bool cleanupChild)
{
    // Taking the last child each time means erase has nothing to shift. Three children leave in
    // the order 2, 1, 0.
    while (!m_children.empty()) {
        detachChild(m_children.size() - 1, cleanupChild);
    }
}

void Node::removeFromParent(bool cleanupChild)
{
    if (m_parent) {
        // The parent may hold the last reference, in which case this node is destroyed before the
        // call returns. Callers should touch no member afterwards.
        m_parent->removeChild(this, cleanupChild);
    }
}

void Node::reorderChild(Node* child, int localZOrder)
{
    if (child && child->m_parent == this) {
        child->m_localZOrder = localZOrder;
        // A new arrival number is given even when the z-order stays the same, which lifts the
        // child above its equals. With A and B both at z 0 and arrivals 1 and 2, reordering A to 0
        // gives it 3, so it now draws after B.
        child->m_orderOfArrival = nextOrderOfArrival();
        m_childrenOrderDirty = true;
        notePictureChange();
    }
}

void Node::setLocalZOrder(int localZOrder)
{
    if (m_parent) {
        m_parent->reorderChild(this, localZOrder);
    } else {
        changeLook(m_localZOrder, localZOrder);
    }
}

// Looks at direct children only, and the first match in insertion order wins. Tags default to -1,
// so asking for -1 finds the first untagged child. The caller does not own the result.
Node* Node::getChildByTag(int tag) const
{
    for (const RefPtr<Node>& child : m_children) {
        if (child->m_tag == tag) {
            return child.get();
        }
    }
    return nullptr;
}

const std::vector<Node*>& Node::getSortedChildren()
{
    if (m_childrenOrderDirty || m_sortedChildren.size() != m_children.size()) {
        m_sortedChildren.clear();
        for (const RefPtr<Node>& child : m_children) {
            m_sortedChildren.push_back(child.get());
        }
        // std::sort is not stable, but unique arrival numbers leave no ties. Children given as (z
        // 0, arrival 5), (z -1, arrival 7) and (z 0, arrival 2) come out with arrivals 7, 2, 5.
        std::sort(m_sortedChildren.begin(), m_sortedChildren.end(), [](const Node* a, const Node* b) {
            if (a->m_localZOrder != b->m_localZOrder) {
                return a->m_localZOrder < b->m_localZOrder;
            }
            return a->m_orderOfArrival < b->m_orderOfArrival;
        });
        m_childrenOrderDirty = false;
    }
    return m_sortedChildren;
}

void Node::setPosition(Vec2 position)
{
    changeLook(m_position, position);
}

void Node::setAnchorPoint(Vec2 anchor)
{
    changeLook(m_anchorPoint, anchor);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    changeLook(m_ignoreAnchorPointForPosition, ignore);
}

void Node::setContentSize(Size size)
{
    changeLook(m_contentSize, size);
}

void Node::setScale(float scale)
{
    changeLook(m_scaleX, scale);
    changeLook(m_scaleY, scale);
}

void Node::setScaleX(float scaleX)
{
    changeLook(m_scaleX, scaleX);
}

void Node::setScaleY(float scaleY)
{
    changeLook(m_scaleY, scaleY);
}

void Node::setRotation(float degrees)
{
    changeLook(m_rotation, degrees);
}

void Node::setVisible(bool visible)
{
    changeLook(m_visible, visible);
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    changeLook(m_cascadeOpacity, enabled);
}

void Node::setCascadeColorEnabled(bool enabled)
{
    changeLook(m_cascadeColor, enabled);
}

AffineTransform Node::nodeToParentTransform() const
{
    // The anchor is a fraction of the content size: (0.5, 0.5) on a 100 by 40 node gives (50, 20).
    const Vec2 anchorInPoints(m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height);
    // Rotation is clockwise in degrees, as on screen with y pointing up.
    const float radians = -m_rotation * std::numbers::pi_v<float> / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);

    AffineTransform transform;
    transform.a = cosine * m_scaleX;
    transform.b = sine * m_scaleX;
    transform.c = -sine * m_scaleY;
    transform.d = cosine * m_scaleY;
    // The anchor stays at the position. A node that ignores its anchor for its position (layers,
    // scenes, menus) puts its unscaled corner there, but still scales and turns about the anchor.
    Vec2 origin = m_position;
    if (m_ignoreAnchorPointForPosition) {
        origin = origin + anchorInPoints;
    }
    // Solves for the translation that lands the anchor on origin. With position (10, 10), anchor
    // (50, 20), scale 2 and no rotation, tx is 10 - 100 = -90 and ty is 10 - 40 = -30. If the
    // anchor is ignored, origin becomes (60, 30) and the result is (-40, -10).
    transform.tx = origin.x - (transform.a * anchorInPoints.x + transform.c * anchorInPoints.y);
    transform.ty = origin.y - (transform.b * anchorInPoints.x + transform.d * anchorInPoints.y);
    return transform;
}

AffineTransform Node::nodeToWorldTransform() const
{
    AffineTransform transform = nodeToParentTransform();
    for (const Node* ancestor = m_parent; ancestor != nullptr; ancestor = ancestor->m_parent) {
        // The order matters: the node's own transform applies first, then each ancestor's
        // outwards, matching what visit builds on the way down.
        transform = transform.then(ancestor->nodeToParentTransform());
    }
    return transform;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const
{
    return nodeToWorldTransform().inverted().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const
{
    return nodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const
{
    return nodeToParentTransform().applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

Rect Node::getWorldBoundingBox() const
{
    return nodeToWorldTransform().applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

bool Node::isEffectivelyVisible() const
{
    for (const Node* node = this; node != nullptr; node = node->m_parent) {
        if (!node->m_visible) {
            return false;
        }
    }
    return true;
}

void Node::setOpacity(std::uint8_t opacity)
{
    changeLook(m_opacity, opacity);
}

std::uint8_t Node::getDisplayedOpacity() const
{
    int opacity = m_opacity;
    for (const Node* parent = m_parent; parent != nullptr; parent = parent->m_parent) {
        // The first ancestor that does not cascade ends the walk, so those above it have no effect
        // even if they cascade themselves.
        if (!parent->m_cascadeOpacity) {
            break;
        }
        // Worked in int because the product exceeds a byte, and rounded down at each level: 128
        // under a parent at 128 gives 16384 / 255 = 64.
        opacity = opacity * parent->m_opacity / 255;
    }
    return static_cast<std::uint8_t>(opacity);
}

void Node::setColor(Color3B color)
{
    changeLook(m_color, color);
}

Color3B Node::getDisplayedColor() const
{
    int red = m_color.r, green = m_color.g, blue = m_color.b;
    for (const Node* parent = m_parent; parent != nullptr; parent = parent->m_parent) {
        if (!parent->m_cascadeColor) {
            break;
        }
        red = red * parent->m_color.r / 255;
        green = green * parent->m_color.g / 255;
        blue = blue * parent->m_color.b / 255;
    }
    return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue)};
}

Action* Node::runAction(const RefPtr<Action>& action)
{
    if (!action) {
        return nullptr;
    }
    Director::instance().actionManager().addAction(action, this);
    return action.get();
}

void Node::stopAllActions()
{
    Director::instance().actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    Director::instance().actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    Director::instance().actionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    return Director::instance().actionManager().getActionByTag(tag, this);
}

int Node::getNumberOfRunningActions() const
{
    return Director::instance().actionManager().numberOfRunningActionsInTarget(this);
}

void Node::schedule(const std::string& key, ScheduleCallback callback, float interval, unsigned repeat, float delay)
{
    Director::instance().scheduler().schedule(this, key, std::move(callback), interval, repeat, delay);
}

void Node::scheduleOnce(const std::string& key, ScheduleCallback callback, float delay)
{
    // A repeat count of 0 replaces the default of kRepeatForever, leaving the delay as the only
    // wait.
    schedule(key, std::move(callback), 0.0f, 0, delay);
}

void Node::unschedule(const std::string& key)
{
    Director::instance().scheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const
{
    return Director::instance().scheduler().isScheduled(this, key);
}

void Node::scheduleUpdate()
{
    Director::instance().scheduler().scheduleUpdate(this);
}

void Node::unscheduleUpdate()
{
    Director::instance().scheduler().unscheduleUpdate(this);
}

void Node::unscheduleAllCallbacks()
{
    Director::instance().scheduler().unscheduleAllForTarget(this);
}

void Node::onEnter()
{
    // Set before the children are entered, so a child added by one of their onEnter calls is
    // entered at once by insertChild.
    m_running = true;
    // Copy: a child's onEnter may add or remove siblings.
    const std::vector<RefPtr<Node>> children = m_children;
    for (const RefPtr<Node>& child : children) {
        // The copy may list a child that has since been removed, or removed and added again and so
        // already entered. Both are skipped here.
        if (child->m_parent == this && !child->m_running) {
            child->onEnter();
        }
    }
}

void Node::onExit()
{
    m_running = false;
    const std::vector<RefPtr<Node>> children = m_children;
    for (const RefPtr<Node>& child : children) {
        // A child detached during this loop has already had its onExit from detachChild, so the
        // check keeps it from running twice.
        if (child->m_parent == this && child->m_running) {
            child->onExit();
        }
    }
}

void Node::cleanup()
{
    // Dropping actions, callbacks or listeners may release the last other reference to this node,
    // so one is held until the end.
    RefPtr<Node> self(this);
    stopAllActions();
    unscheduleAllCallbacks();
    Director::instance().eventDispatcher().removeListenersForNode(this);
    const std::vector<RefPtr<Node>> children = m_children;
    for (const RefPtr<Node>& child : children) {
        child->cleanup();
    }
}

void Node::update(float)
{
}

void Node::draw(RenderTarget&, const AffineTransform&)
{
}

void Node::visit(RenderTarget& target, const AffineTransform& parentTransform)
{
    if (!m_visible) {
        return;
    }
    const AffineTransform worldTransform = nodeToParentTransform().then(parentTransform);
    // Asked once and kept, so that pushClip and popClip stay paired even if the answer changes
    // during drawing. The clip also covers this node's own draw.
    const bool clipping = clipsChildren();
    if (clipping) {
        target.pushClip(clippingRectInWorld(worldTransform));
    }
    RefPtr<Node> self(this);
    // Copied because a nested call to getSortedChildren may rebuild the cached vector during the
    // walk.
    const std::vector<Node*> sorted = getSortedChildren();
    std::size_t index = 0;
    // Children with negative z draw behind their parent.
    for (; index < sorted.size() && sorted[index]->m_localZOrder < 0; ++index) {
        sorted[index]->visit(target, worldTransform);
    }
    // Children at z -1, 0 and 2 therefore give the order -1, this node, 0, 2.
    draw(target, worldTransform);
    for (; index < sorted.size(); ++index) {
        sorted[index]->visit(target, worldTransform);
    }
    if (clipping) {
        target.popClip();
    }
}

} // namespace engine
