#pragma once
// The scene-graph node: transform, z-order, look, children, actions and schedules.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/PictureRevision.h"
#include "engine/Ref.h"

namespace engine {

class Action;
class RenderTarget;

class Node : public Ref {
public:
    static RefPtr<Node> create();

    // Hierarchy. A parent owns its children; arrival order breaks z-order ties.
    void addChild(const RefPtr<Node>& child);
    void addChild(const RefPtr<Node>& child, int localZOrder);
    void addChild(const RefPtr<Node>& child, int localZOrder, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int localZOrder);
    Node* getChildByTag(int tag) const;
    const std::vector<RefPtr<Node>>& getChildren() const { return m_children; }
    std::size_t getChildrenCount() const { return m_children.size(); }
    // Children in drawing order: z-order, then arrival.
    const std::vector<Node*>& getSortedChildren();
    Node* getParent() const { return m_parent; }

    // Transform. The position is where the anchor point sits in the parent's space, unless the
    // node ignores its anchor (layers and scenes), in which case it is where the bottom-left
    // corner sits before scaling. Scale and rotation always turn about the anchor.
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return m_anchorPoint; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }
    virtual void setContentSize(Size size);
    Size getContentSize() const { return m_contentSize; }
    void setScale(float scale);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Degrees, clockwise, about the anchor.
    void setRotation(float degrees);
    float getRotation() const { return m_rotation; }

    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The content rectangle mapped into the parent's space (scale and rotation included).
    Rect getBoundingBox() const;
    // The same rectangle in world space.
    Rect getWorldBoundingBox() const;

    // Look. Displayed values multiply in the parent's when cascading is on.
    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    // Visible itself and through every ancestor up to the root.
    bool isEffectivelyVisible() const;
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return m_opacity; }
    std::uint8_t getDisplayedOpacity() const;
    virtual void setColor(Color3B color);
    Color3B getColor() const { return m_color; }
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }

    void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return m_localZOrder; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setUserData(int value) { m_userData = value; }
    int getUserData() const { return m_userData; }
    void setUserObject(RefPtr<Ref> object) { m_userObject = std::move(object); }
    Ref* getUserObject() const { return m_userObject.get(); }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& getName() const { return m_name; }

    // Actions: a node "at rest" has no running action.
    Action* runAction(const RefPtr<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int getNumberOfRunningActions() const;

    // Schedules, one per key. Scheduling a key that is already pending keeps the pending one.
    using ScheduleCallback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    void schedule(const std::string& key, ScheduleCallback callback, float interval = 0.0f,
        unsigned repeat = kRepeatForever, float delay = 0.0f);
    void scheduleOnce(const std::string& key, ScheduleCallback callback, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    void unscheduleAllCallbacks();

    // Lifecycle: schedules and actions tick only while the node is running (in the running scene,
    // or entered by hand like the game-control object).
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return m_running; }
    // Stops actions, schedules and listeners of this node and all its children.
    void cleanup();

    virtual void update(float deltaTime);

    // Drawing: visit walks the tree in z-order; draw emits this node's own geometry.
    void visit(RenderTarget& target, const AffineTransform& parentTransform);
    virtual const char* typeName() const { return "Node"; }
    // The picture file shown by this node, if it shows one (used by the driver).
    virtual std::string imageName() const { return {}; }
    virtual std::string text() const { return {}; }

protected:
    Node();
    ~Node() override;
    virtual void draw(RenderTarget& target, const AffineTransform& worldTransform);
    // Sets a field that draw reads, noting the change when there is one.
    template <typename Value> static void changeLook(Value& field, const Value& value)
    {
        if (!(field == value)) {
            field = value;
            notePictureChange();
        }
    }
    // Called when this node's visit clips its children (scroll views).
    virtual bool clipsChildren() const { return false; }
    virtual Rect clippingRectInWorld(const AffineTransform&) const { return {}; }

private:
    void insertChild(const RefPtr<Node>& child, int localZOrder);
    void detachChild(std::size_t index, bool cleanup);

    std::vector<RefPtr<Node>> m_children;
    std::vector<Node*> m_sortedChildren;
    bool m_childrenOrderDirty = false;
    Node* m_parent = nullptr;
    std::uint64_t m_orderOfArrival = 0;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1;
    float m_scaleY = 1;
    float m_rotation = 0;
    bool m_ignoreAnchorPointForPosition = false;

    bool m_visible = true;
    std::uint8_t m_opacity = 255;
    Color3B m_color = kColorWhite;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;

    int m_localZOrder = 0;
    int m_tag = -1;
    int m_userData = 0;
    RefPtr<Ref> m_userObject;
    std::string m_name;

    bool m_running = false;
};

} // namespace engine
