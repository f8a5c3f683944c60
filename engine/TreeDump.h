#pragma once
// The scene graph as JSON, for the automation driver and the scene tests.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Node;

// type, tag, z, box [x, y, w, h] in world points, visible (through every ancestor), opacity,
// color, image, text, userData, actions, children.
nlohmann::json dumpNodeTree(Node* node);

// Visible nodes showing the picture, front-most first.
std::vector<Node*> findVisibleNodesWithImage(Node* root, const std::string& image);

} // namespace engine
