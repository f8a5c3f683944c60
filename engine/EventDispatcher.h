#pragma once
// Touch and key delivery. Touch listeners are one-by-one: a listener that claims a touch in
// "began" receives its moves and its end; a swallowing claim hides the touch from the rest.
#include <functional>
#include <map>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Node;

class Touch {
public:
    Touch(int id, Vec2 location)
        : m_id(id)
        , m_location(location)
        , m_previousLocation(location)
        , m_startLocation(location)
    {
    }
    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previousLocation; }
    Vec2 getStartLocation() const { return m_startLocation; }
    Vec2 getDelta() const { return m_location - m_previousLocation; }
    void moveTo(Vec2 location)
    {
        m_previousLocation = m_location;
        m_location = location;
    }

private:
    int m_id;
    Vec2 m_location;
    Vec2 m_previousLocation;
    Vec2 m_startLocation;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class TouchListener : public Ref {
public:
    static RefPtr<TouchListener> create() { return RefPtr<TouchListener>(new TouchListener()); }
    std::function<bool(Touch&)> onTouchBegan;
    std::function<void(Touch&)> onTouchMoved;
    std::function<void(Touch&)> onTouchEnded;
    std::function<void(Touch&)> onTouchCancelled;
    void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }
    bool isSwallowTouches() const { return m_swallowTouches; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

private:
    TouchListener() = default;
    bool m_swallowTouches = false;
    bool m_enabled = true;
};

class KeyEvent {
public:
    explicit KeyEvent(int keyCode)
        : m_keyCode(keyCode)
    {
    }
    int keyCode() const { return m_keyCode; }
    // Listeners after this one do not see the key.
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }

private:
    int m_keyCode;
    bool m_stopped = false;
};

inline constexpr int kKeyCodeBack = 6;

class KeyListener : public Ref {
public:
    static RefPtr<KeyListener> create() { return RefPtr<KeyListener>(new KeyListener()); }
    std::function<void(KeyEvent&)> onKeyReleased;
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

private:
    KeyListener() = default;
    bool m_enabled = true;
};

class EventDispatcher {
public:
    // Scene-graph priority: the front-most node's listener goes first.
    void addTouchListenerWithSceneGraphPriority(const RefPtr<TouchListener>& listener, Node* node);
    // Fixed priority: lower first; negative before every scene-graph listener, positive after.
    // The owner, if given, removes the listener when it is cleaned up and silences it while it is
    // not in the running scene.
    void addTouchListenerWithFixedPriority(const RefPtr<TouchListener>& listener, int priority, Node* owner = nullptr);
    void addKeyListenerWithSceneGraphPriority(const RefPtr<KeyListener>& listener, Node* node);
    void addKeyListenerWithFixedPriority(const RefPtr<KeyListener>& listener, int priority, Node* owner = nullptr);
    void removeTouchListener(TouchListener* listener);
    void removeKeyListener(KeyListener* listener);
    void removeListenersForNode(const Node* node);
    void removeAll();

    void dispatchTouch(TouchPhase phase, int touchId, Vec2 location, Node* runningScene);
    void dispatchKeyRelease(int keyCode, Node* runningScene);
    // Ends every touch in progress as cancelled (scene change, window lost the mouse).
    void cancelAllTouches(Node* runningScene);
    bool hasTouchInProgress() const { return !m_activeTouches.empty(); }
    std::size_t touchListenerCount() const { return m_touchListeners.size(); }

private:
    template <typename ListenerType> struct Registration {
        RefPtr<ListenerType> listener;
        Node* node = nullptr;
        bool sceneGraph = false;
        int priority = 0;
        std::uint64_t order = 0;
    };
    struct ActiveTouch {
        Touch touch;
        std::vector<RefPtr<TouchListener>> claimants;
    };

    template <typename ListenerType>
    std::vector<RefPtr<ListenerType>> ordered(
        const std::vector<Registration<ListenerType>>& registrations, Node* runningScene) const;
    bool isRegistered(const TouchListener* listener) const;

    std::vector<Registration<TouchListener>> m_touchListeners;
    std::vector<Registration<KeyListener>> m_keyListeners;
    std::map<int, ActiveTouch> m_activeTouches;
    std::uint64_t m_registrationCounter = 0;
};

} // namespace engine
