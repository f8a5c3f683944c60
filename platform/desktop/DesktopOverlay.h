#pragma once
// What the desktop's Java side draws: toasts above everything, where they cover no button, and
// the achievements, leader-board, about and key panels over the running scene.
#include <string>
#include <utility>
#include <vector>

#include "engine/Node.h"

class DesktopProfile;

class DesktopOverlay {
public:
    static constexpr int kToastTag = 7001;
    static constexpr int kBoardPanelTag = 7002;
    static constexpr int kAboutTag = 7003;
    static constexpr int kKeyHelpTag = 7004;
    static constexpr int kBoardPanelZOrder = 10000;
    static constexpr float kToastSeconds = 2.0f;

    // A new toast replaces the one on screen; it fades out after about two seconds.
    void showToast(const std::string& text);
    void showAchievements(const DesktopProfile& profile);
    void showLeaderBoards(const DesktopProfile& profile);
    void showAbout(const std::vector<std::pair<std::string, std::string>>& rows);
    // F1: the keyboard's shortcuts; F1 again, a tap or any key closes it.
    void toggleKeyHelp();
    // Keys come here before the scene. F1 toggles the key list; while any panel is up a key only
    // closes it, so a Back key never reaches the screen below. True when the key was taken.
    bool takeKey(int keyCode);

    // The toast's height on screen: the first of a few places, low first, where it covers no
    // button of the scene; the least covering one when every place covers some.
    static float toastCentreY(engine::Node* scene, engine::Size toastSize);

private:
    // The node drawn after the scene; the driver's own overlay, if any, is shared.
    engine::Node* overlayRoot();
    // The panel on the running scene, or null.
    static engine::Node* shownPanel();
    void showBoardPanel(const std::string& title, const std::vector<std::pair<std::string, std::string>>& rows,
        int tag = kBoardPanelTag);
};
