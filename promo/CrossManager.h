#pragma once
// The promotion service as the intro, the main menu and the options ask for it. This platform
// gets no promotions delivered, so it never has one to show; the push-notification choice is
// still the player's and is kept in "promoSettings.plist".
#include <functional>
#include <string>

#include "engine/Ref.h"

class CrossManager : public engine::Ref {
public:
    static constexpr const char* kSettingsFileName = "promoSettings.plist";
    static constexpr const char* kPushKey = "pushTopicOn";

    static CrossManager* getInstance();
    // Tests and shutdown: the next getInstance() reads the file again.
    static void destroyInstance();

    // The intro: the application's name, the push topic and whether a promotion scene waits.
    void registerAppName(const std::string& name) { m_appName = name; }
    const std::string& appName() const { return m_appName; }
    void checkPushTopic();
    bool hasPromotionScene() const { return false; }
    void setDownloadEnabled(bool enabled) { m_bDownload = enabled; }
    bool isDownloadEnabled() const { return m_bDownload; }

    // The main menu's promotion popup.
    bool isOn() const { return false; }

    // The options: on by default, until the player turns it off.
    bool getNotiOn() const { return m_bNotiOn; }
    void setPushTopic(bool on);
    // Who hears of the player's choice once it is stored: the platform's topic service, or on
    // a platform without one, whatever tells the player so. Empty: nobody.
    static void setPushTopicService(std::function<void(bool on)> service);

private:
    CrossManager() = default;
    void load();

    std::string m_appName;
    bool m_bDownload = true;
    bool m_bNotiOn = true;
};
