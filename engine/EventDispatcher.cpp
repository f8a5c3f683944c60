/*
 * Keeps the registered touch and key listeners and decides who hears each input event. Every
 * delivery first asks for a sorted snapshot of the listeners that are enabled and in the running
 * scene, then walks it while checking that each one is still registered, because a handler may add
 * or remove listeners. A touch is offered to that snapshot only when it begins; the listeners that
 * accept are stored under its id, and later phases go to them alone. The entry for an id lives
 * until the touch ends, is cancelled or everything is removed.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Node.h"

namespace engine {

namespace {

// Climbs from the node to its topmost parent and compares that with the scene, so a running node
// in a detached tree or in another scene gives false. A null node or scene also gives false.
bool isInScene(const Node* node, const Node* scene)
{
    if (node == nullptr || scene == nullptr || !node->isRunning()) {
        return false;
    }
    const Node* root = node;
    while (root->getParent() != nullptr) {
        root = root->getParent();
    }
    return root == scene;
}

// Drawing order of every node of the scene: later means more in front.
void collectDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& counter)
{
    // Children with a negative local z are numbered before their parent, the others after it. A
    // node with children at z -1 and 0 yields 0 for the first child, 1 for itself and 2 for the
    // second.
    const std::vector<Node*> sorted = node->getSortedChildren();
    std::size_t index = 0;
    for (; index < sorted.size() && sorted[index]->getLocalZOrder() < 0; ++index) {
        collectDrawOrder(sorted[index], order, counter);
    }
    order[node] = counter++;
    for (; index < sorted.size(); ++index) {
        collectDrawOrder(sorted[index], order, counter);
    }
}

} // namespace

void EventDispatcher::addTouchListenerWithSceneGraphPriority(const RefPtr<TouchListener>& listener, Node* node)
{
    if (listener && node) {
        // The counter is shared by touch and key registrations and only grows, so it settles ties
        // between equal priorities in ordered().
        m_touchListeners.push_back({listener, node, true, 0, ++m_registrationCounter});
    }
}

// Without an owner the listener hears input whatever scene runs, and only an explicit removal or
// removeAll() takes it out.
void EventDispatcher::addTouchListenerWithFixedPriority(
    const RefPtr<TouchListener>& listener, int priority, Node* owner)
{
    if (listener) {
        m_touchListeners.push_back({listener, owner, false, priority, ++m_registrationCounter});
    }
}

void EventDispatcher::addKeyListenerWithSceneGraphPriority(const RefPtr<KeyListener>& listener, Node* node)
{
    if (listener && node) {
        m_keyListeners.push_back({listener, node, true, 0, ++m_registrationCounter});
    }
}

void EventDispatcher::addKeyListenerWithFixedPriority(const RefPtr<KeyListener>& listener, int priority, Node* owner)
{
    if (listener) {
        m_keyListeners.push_back({listener, owner, false, priority, ++m_registrationCounter});
    }
}

// Drops every registration of this listener. A claim it holds on a touch stays in the map, but
// dispatchTouch() skips claimants that are no longer registered.
void EventDispatcher::removeTouchListener(TouchListener* listener)
{
    std::erase_if(m_touchListeners, [&](const auto& registration) { return registration.listener.get() == listener; });
}

void EventDispatcher::removeKeyListener(KeyListener* listener)
{
    std::erase_if(m_keyListeners, [&](const auto& registration) { return registration.listener.get() == listener; });
}

void EventDispatcher::removeListenersForNode(const Node* node)
{
    if (node == nullptr) {
        return;
    }
    // These pointers are collected before the erase, since the registrations that name them are
    // about to go. They serve only for comparison and are not dereferenced.
    std::vector<TouchListener*> removed;
    for (const auto& registration : m_touchListeners) {
        if (registration.node == node) {
            removed.push_back(registration.listener.get());
        }
    }
    std::erase_if(m_touchListeners, [&](const auto& registration) { return registration.node == node; });
    std::erase_if(m_keyListeners, [&](const auto& registration) { return registration.node == node; });
    // A removed listener gets no more of a touch it had claimed.
    for (auto& [id, active] : m_activeTouches) {
        std::erase_if(active.claimants, [&](const RefPtr<TouchListener>& claimant) {
            return std::find(removed.begin(), removed.end(), claimant.get()) != removed.end();
        });
    }
}

// Touches in progress are forgotten without a cancelled callback; use cancelAllTouches() first if
// the claimants must hear about it.
void EventDispatcher::removeAll()
{
    m_touchListeners.clear();
    m_keyListeners.clear();
    m_activeTouches.clear();
}

bool EventDispatcher::isRegistered(const TouchListener* listener) const
{
    return std::any_of(m_touchListeners.begin(), m_touchListeners.end(),
        [&](const auto& registration) { return registration.listener.get() == listener; });
}

// Filters and sorts in one go. With a null scene every listener tied to a node drops out, leaving
// the fixed ones without an owner.
template <typename ListenerType>
std::vector<RefPtr<ListenerType>> EventDispatcher::ordered(
    const std::vector<Registration<ListenerType>>& registrations, Node* runningScene) const
{
    std::unordered_map<const Node*, int> drawOrder;
    if (runningScene != nullptr) {
        int counter = 0;
        collectDrawOrder(runningScene, drawOrder, counter);
    }
    // Pointers into the registrations are enough here, because nothing changes that vector before
    // the result is built.
    std::vector<const Registration<ListenerType>*> live;
    for (const auto& registration : registrations) {
        if (!registration.listener->isEnabled()) {
            continue;
        }
        if (registration.node != nullptr && !isInScene(registration.node, runningScene)) {
            continue;
        }
        live.push_back(&registration);
    }
    // Three bands: priority -5 lands in 0, a scene-graph listener in 1, and priorities 0 and 3
    // both in 2.
    auto band = [](const Registration<ListenerType>* registration) {
        if (registration->sceneGraph) {
            return 1;
        }
        return registration->priority < 0 ? 0 : 2;
    };
    std::stable_sort(live.begin(), live.end(), [&](const auto* a, const auto* b) {
        if (band(a) != band(b)) {
            return band(a) < band(b);
        }
        if (a->sceneGraph) {
            const int orderA = drawOrder.count(a->node) ? drawOrder.at(a->node) : -1;
            const int orderB = drawOrder.count(b->node) ? drawOrder.at(b->node) : -1;
            if (orderA != orderB) {
                return orderA > orderB; // front-most first
            }
            // On the same node the listener registered last goes first, the reverse of equal fixed
            // priorities below.
            return a->order > b->order;
        }
        if (a->priority != b->priority) {
            return a->priority < b->priority;
        }
        return a->order < b->order;
    });
    // The result holds references, so a listener removed by a handler stays alive until the walk
    // over the snapshot ends.
    std::vector<RefPtr<ListenerType>> result;
    for (const auto* registration : live) {
        result.push_back(registration->listener);
    }
    return result;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, Vec2 location, Node* runningScene)
{
    if (phase == TouchPhase::Began) {
        if (m_activeTouches.count(touchId)) {
            // A second "down" without an "up": finish the old touch first so nobody waits for it.
            dispatchTouch(
                TouchPhase::Cancelled, touchId, m_activeTouches.at(touchId).touch.getLocation(), runningScene);
        }
        ActiveTouch active{Touch(touchId, location), {}};
        for (const RefPtr<TouchListener>& listener : ordered(m_touchListeners, runningScene)) {
            if (!isRegistered(listener.get()) || !listener->onTouchBegan) {
                continue;
            }
            if (listener->onTouchBegan(active.touch)) {
                active.claimants.push_back(listener);
                if (listener->isSwallowTouches()) {
                    break;
                }
            }
        }
        // Stored only once the offers are over. A touch nobody claimed leaves no entry, so its
        // moves and end are dropped by the lookup below.
        if (!active.claimants.empty()) {
            m_activeTouches.insert_or_assign(touchId, std::move(active));
        }
        return;
    }

    auto found = m_activeTouches.find(touchId);
    if (found == m_activeTouches.end()) {
        return;
    }
    // Moving the stored touch keeps the previous location for getDelta(): from (10, 10) to (10,
    // 25) the handlers see (0, 15).
    found->second.touch.moveTo(location);
    // The touch and its claimants are copied because a handler may cancel touches or remove
    // listeners, which changes or erases the map entry.
    Touch touch = found->second.touch;
    const std::vector<RefPtr<TouchListener>> claimants = found->second.claimants;
    // The entry goes before the handlers run, so a handler that calls cancelAllTouches() cannot
    // deliver a second ending for this touch.
    if (phase != TouchPhase::Moved) {
        m_activeTouches.erase(found);
    }
    for (const RefPtr<TouchListener>& listener : claimants) {
        if (!isRegistered(listener.get())) {
            continue;
        }
        if (phase == TouchPhase::Moved) {
            // An earlier handler of this same move may have ended the touch or withdrawn this
            // claim. Endings skip the test, as their entry is already erased.
            auto still = m_activeTouches.find(touchId);
            if (still == m_activeTouches.end()
                || std::find(still->second.claimants.begin(), still->second.claimants.end(), listener)
                    == still->second.claimants.end()) {
                continue;
            }
        }
        const auto& handler = phase == TouchPhase::Moved ? listener->onTouchMoved
            : phase == TouchPhase::Ended                 ? listener->onTouchEnded
                                                         : listener->onTouchCancelled;
        if (handler) {
            handler(touch);
        }
    }
}

// One event object passes through all listeners, so a stop requested by one handler is seen right
// after it returns and ends the walk.
void EventDispatcher::dispatchKeyRelease(int keyCode, Node* runningScene)
{
    KeyEvent event(keyCode);
    for (const RefPtr<KeyListener>& listener : ordered(m_keyListeners, runningScene)) {
        const bool registered = std::any_of(m_keyListeners.begin(), m_keyListeners.end(),
            [&](const auto& registration) { return registration.listener == listener; });
        if (!registered || !listener->onKeyReleased) {
            continue;
        }
        listener->onKeyReleased(event);
        if (event.isStopped()) {
            break;
        }
    }
}

void EventDispatcher::cancelAllTouches(Node* runningScene)
{
    // Ids and locations are copied first, since each dispatch erases from the map being read. A
    // touch that a handler has ended meanwhile is simply not found.
    std::vector<std::pair<int, Vec2>> touches;
    for (const auto& [id, active] : m_activeTouches) {
        touches.emplace_back(id, active.touch.getLocation());
    }
    for (const auto& [id, location] : touches) {
        dispatchTouch(TouchPhase::Cancelled, id, location, runningScene);
    }
}

} // namespace engine
