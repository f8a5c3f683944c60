/*
 * Keeps one entry per target with its actions in the order they were added, and steps them once
 * per update. Actions may call back into the manager while they start, step or stop, so the
 * methods work on copies, look entries up again after such calls and change the lists before
 * calling stop. Entries left empty during an update stay until its end; outside an update they are
 * dropped at once.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {

ActionManager::Element* ActionManager::find(const Node* target)
{
    for (Element& element : m_elements) {
        if (element.target == target) {
            return &element;
        }
    }
    return nullptr;
}

const ActionManager::Element* ActionManager::find(const Node* target) const
{
    for (const Element& element : m_elements) {
        if (element.target == target) {
            return &element;
        }
    }
    return nullptr;
}

void ActionManager::addAction(const RefPtr<Action>& action, Node* target)
{
    if (!action || target == nullptr) {
        return;
    }
    Element* element = find(target);
    if (element == nullptr) {
        // May move all entries in memory, so an Element pointer obtained earlier is invalid after
        // this.
        m_elements.push_back(Element{target, {}});
        element = &m_elements.back();
    }
    element->actions.push_back(action);
    // Comes last because starting may add further actions and move the entries; element is not
    // used after it.
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action)
{
    if (action == nullptr) {
        return;
    }
    for (Element& element : m_elements) {
        auto found = std::find(element.actions.begin(), element.actions.end(), action);
        if (found != element.actions.end()) {
            // The list may hold the last reference. Without this one, erase could destroy the
            // action before stop is called on it.
            RefPtr<Action> keepAlive = *found;
            element.actions.erase(found);
            keepAlive->stop();
            break;
        }
    }
    if (!m_updating) {
        dropEmptyElements();
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target)
{
    // Removes only the first match; two actions with the same tag take two calls.
    if (Action* action = getActionByTag(tag, target)) {
        removeAction(action);
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target)
{
    Element* element = find(target);
    if (element == nullptr) {
        return;
    }
    std::vector<RefPtr<Action>> removed;
    // Empties the list before any stop runs, so a stop that adds or removes actions cannot disturb
    // the loop below.
    removed.swap(element->actions);
    for (const RefPtr<Action>& action : removed) {
        action->stop();
    }
    if (!m_updating) {
        dropEmptyElements();
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    if (const Element* element = find(target)) {
        for (const RefPtr<Action>& action : element->actions) {
            if (action->getTag() == tag) {
                return action.get();
            }
        }
    }
    return nullptr;
}

int ActionManager::numberOfRunningActionsInTarget(const Node* target) const
{
    const Element* element = find(target);
    return element ? static_cast<int>(element->actions.size()) : 0;
}

void ActionManager::dropEmptyElements()
{
    std::erase_if(m_elements, [](const Element& element) { return element.actions.empty(); });
}

void ActionManager::update(float deltaTime)
{
    m_updating = true;
    // Targets by pointer, looked up again each time: an action may add, stop or destroy anything.
    std::vector<Node*> targets;
    targets.reserve(m_elements.size());
    for (const Element& element : m_elements) {
        targets.push_back(element.target);
    }
    for (Node* target : targets) {
        Element* element = find(target);
        if (element == nullptr || !target->isRunning()) {
            continue;
        }
        // Keeps the node alive if one of its own actions drops the last other reference to it.
        RefPtr<Node> keepTarget(target);
        // An action added to this target during the loop waits for the next frame. One added to a
        // target later in the order is stepped in this frame, as that list is copied only when its
        // turn comes.
        const std::vector<RefPtr<Action>> actions = element->actions;
        for (const RefPtr<Action>& action : actions) {
            element = find(target);
            if (element == nullptr) {
                break;
            }
            if (std::find(element->actions.begin(), element->actions.end(), action) == element->actions.end()) {
                continue; // stopped by an earlier action this frame
            }
            action->step(deltaTime);
            if (action->isDone()) {
                // The step may have added targets and moved the entries, so the earlier pointer
                // cannot be used again.
                element = find(target);
                if (element != nullptr) {
                    auto found = std::find(element->actions.begin(), element->actions.end(), action);
                    // If the step removed its own action, removeAction has already stopped it, and
                    // this test prevents a second stop.
                    if (found != element->actions.end()) {
                        element->actions.erase(found);
                        action->stop();
                    }
                }
            }
        }
    }
    m_updating = false;
    dropEmptyElements();
}

bool ActionManager::hasActionsToStep() const
{
    // Leaves out nodes that are not running, as update does, so they do not keep the frame loop
    // awake.
    return std::any_of(m_elements.begin(), m_elements.end(),
        [](const Element& element) { return !element.actions.empty() && element.target->isRunning(); });
}

} // namespace engine
