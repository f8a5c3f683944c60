#pragma once
// Runs the actions of every node, in the order they were started.
#include <vector>

#include "engine/Action.h"
#include "engine/Ref.h"

namespace engine {

class Node;

class ActionManager {
public:
    void addAction(const RefPtr<Action>& action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    // Counts the actions of the target that have not finished; an action is dropped in the frame
    // in which it finishes, right after its last step.
    int numberOfRunningActionsInTarget(const Node* target) const;

    void update(float deltaTime);
    std::size_t targetCount() const { return m_elements.size(); }
    // Some running target has an action that the next frame steps.
    bool hasActionsToStep() const;

private:
    struct Element {
        Node* target = nullptr;
        std::vector<RefPtr<Action>> actions;
    };
    Element* find(const Node* target);
    const Element* find(const Node* target) const;
    void dropEmptyElements();

    std::vector<Element> m_elements;
    bool m_updating = false;
};

} // namespace engine
