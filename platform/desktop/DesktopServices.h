#pragma once
// The Java side on desktop: answers every bridge call the way a desktop player would expect.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/JavaBridge.h"
#include "platform/desktop/DesktopAnalyticsLog.h"
#include "platform/desktop/DesktopCloudFolder.h"
#include "platform/desktop/DesktopOverlay.h"
#include "platform/desktop/DesktopProfile.h"
#include "platform/desktop/DesktopRace.h"

struct DesktopServicesOptions {
    // The game's writable folder, ending with '/'.
    std::string writablePath;
    // Empty: "<writable>/cloud/".
    std::string cloudPath;
    // --analytics-log: screens and events go to "<writable>/analytics.log".
    bool analyticsLog = false;
    // Share puts its text here; absent or false: there is no clipboard to reach.
    std::function<bool(const std::string&)> copyToClipboard;
    // Shown in the about box.
    std::string version;
    // The two-player race over this broker; none: the race is off.
    std::optional<race::BrokerSettings> broker;
    // The window joins the race after its first frame (startRace()), so the network library
    // and the connection do not hold that frame back.
    bool raceStartsLater = false;
    // Empty: the profile's, else the login name and the locale's territory.
    std::string playerName;
    std::string playerCountry;
};

class DesktopServices : public engine::JavaBridge {
public:
    static constexpr const char* kNoOpponentText = "No opponent is available right now.";

    explicit DesktopServices(const DesktopServicesOptions& options);
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    bool callStatic(const engine::JavaCall& call) override;

    // Tells the game the sign-in state, as the play service does once the game has launched.
    void announceSignIn();

    const DesktopProfile& profile() const { return m_profile; }
    const DesktopCloudFolder& cloud() const { return m_cloud; }
    DesktopOverlay& overlay() { return m_overlay; }
    // Null when the race is off or not started yet.
    DesktopRace* race() const { return m_race.get(); }
    // Joins the race a broker was given for, once; after stopRace() it stays off.
    void startRace();
    // Leaves the race cleanly before the game's services go.
    void stopRace();

private:
    void jniMessage(int code, int arg);
    void googlePlayMessage(int code, int value);
    void saveToCloud(int kind, const std::string& name, const std::string& path);
    void loadFromCloud(int kind, const std::string& name, const std::string& path);
    void setSignedIn(bool signedIn);

    std::function<bool(const std::string&)> m_copyToClipboard;
    std::string m_version;
    DesktopProfile m_profile;
    DesktopCloudFolder m_cloud;
    DesktopAnalyticsLog m_analytics;
    DesktopOverlay m_overlay;
    std::shared_ptr<DesktopOverlay*> m_pushAnswerer = std::make_shared<DesktopOverlay*>(&m_overlay);
    std::optional<DesktopRaceOptions> m_raceToStart;
    std::unique_ptr<DesktopRace> m_race;
};

// The overlay's panels take the keys before any scene does (F1, and any key while a panel is up).
void listenForOverlayKeys(const std::shared_ptr<DesktopServices>& services);
