/*
 * Reads the scene graph in two ways: as nested JSON of the whole tree, and as a list of the nodes
 * that show a given picture. The JSON keeps hidden nodes and marks them, while the search skips a
 * hidden node with everything below it. Both walk getSortedChildren() recursively and change
 * nothing in the nodes themselves.
 */
#include "engine/TreeDump.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {

namespace {

nlohmann::json dumpNode(Node* node, bool parentVisible)
{
    // Passed down to the children, so a node under a hidden ancestor is reported as not visible
    // even if its own flag is set.
    const bool visible = parentVisible && node->isVisible();
    const Rect box = node->getWorldBoundingBox();
    const Color3B color = node->getDisplayedColor();
    nlohmann::json json = {
        {"type", node->typeName()},
        {"tag", node->getTag()},
        {"z", node->getLocalZOrder()},
        {"box", {box.minX(), box.minY(), box.size.width, box.size.height}},
        {"visible", visible},
        {"opacity", node->getDisplayedOpacity()},
        {"color", {color.r, color.g, color.b}},
        {"userData", node->getUserData()},
        {"actions", node->getNumberOfRunningActions()},
    };
    if (const std::string image = node->imageName(); !image.empty()) {
        json["image"] = image;
    }
    if (const std::string text = node->text(); !text.empty()) {
        json["text"] = text;
    }
    // Made an array from the start, so a node without children gives [] and not null.
    nlohmann::json children = nlohmann::json::array();
    for (Node* child : node->getSortedChildren()) {
        children.push_back(dumpNode(child, visible));
    }
    json["children"] = std::move(children);
    return json;
}

// Drawing order, back to front, of the visible nodes.
void collectVisible(Node* node, std::vector<Node*>& out)
{
    if (!node->isVisible()) {
        return;
    }
    const std::vector<Node*> sorted = node->getSortedChildren();
    std::size_t index = 0;
    // Relies on the children being sorted by rising z: those below 0 are drawn behind their
    // parent. Children at -1, 0 and 2 give the order -1, parent, 0, 2.
    for (; index < sorted.size() && sorted[index]->getLocalZOrder() < 0; ++index) {
        collectVisible(sorted[index], out);
    }
    out.push_back(node);
    for (; index < sorted.size(); ++index) {
        collectVisible(sorted[index], out);
    }
}

} // namespace

nlohmann::json dumpNodeTree(Node* node)
{
    if (node == nullptr) {
        return nullptr;
    }
    return dumpNode(node, true);
}

std::vector<Node*> findVisibleNodesWithImage(Node* root, const std::string& image)
{
    std::vector<Node*> drawn;
    if (root != nullptr) {
        collectVisible(root, drawn);
    }
    std::vector<Node*> matches;
    // The list runs back to front, so walking it in reverse puts the front-most match first.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        if ((*it)->imageName() == image && (*it)->getDisplayedOpacity() > 0) {
            matches.push_back(*it);
        }
    }
    return matches;
}

} // namespace engine
