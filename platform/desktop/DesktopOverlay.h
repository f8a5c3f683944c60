#pragma once
// What the desktop's Java side draws: toasts above everything and the achievements and
// leader-board panel over the running scene.
#include <string>
#include <utility>
#include <vector>

#include "engine/Node.h"

class DesktopProfile;

class DesktopOverlay {
public:
    static constexpr int kToastTag = 7001;
    static constexpr int kBoardPanelTag = 7002;
    static constexpr int kBoardPanelZOrder = 10000;
    static constexpr float kToastSeconds = 2.0f;

    // A new toast replaces the one on screen; it fades out after about two seconds.
    void showToast(const std::string& text);
    void showAchievements(const DesktopProfile& profile);
    void showLeaderBoards(const DesktopProfile& profile);

private:
    // The node drawn after the scene; the driver's own overlay, if any, is shared.
    engine::Node* overlayRoot();
    void showBoardPanel(const std::string& title, const std::vector<std::pair<std::string, std::string>>& rows);
};
