#pragma once
// The two-player race of the desktop services: the race session on an MQTT broker, ticked every
// frame, answering the game through the bridge as the Java side does.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Node.h"
#include "platform/desktop/RaceGame.h"
#include "platform/desktop/RaceSettings.h"

namespace race {
class Session;
class MosquittoTransport;
} // namespace race

struct DesktopRaceOptions {
    race::BrokerSettings broker;
    std::string name;
    std::string country;
};

class DesktopRace : public race::GameSide {
public:
    using Toast = std::function<void(const std::string&)>;

    DesktopRace(const DesktopRaceOptions& options, Toast toast);
    ~DesktopRace() override;
    DesktopRace(const DesktopRace&) = delete;
    DesktopRace& operator=(const DesktopRace&) = delete;

    // True when the code belongs to the race and was handled; the main menu's tick is seen and passed on.
    bool jniMessage(int code, int arg);
    // Tells the peer, clears the presence, disconnects; idempotent.
    void stop();
    nlohmann::json dump() const;

    void letter(char letter, std::optional<int> value) override;
    void opponent(const std::string& name, const std::string& country, const std::string& ownCountry) override;
    void toast(const std::string& text) override;
    void showPlayers(const std::vector<race::PlayerEntry>& players) override;
    void showInvitations(const std::vector<race::PlayerEntry>& invitations) override;

private:
    // The tick on every frame while the session has something under way, none otherwise.
    void pace();
    void catchUp();
    bool handleJniMessage(int code, int arg);

    class Relay;
    Toast m_toast;
    std::shared_ptr<Relay> m_relay;
    std::unique_ptr<race::MosquittoTransport> m_transport;
    std::unique_ptr<race::Session> m_session;
    engine::RefPtr<engine::Node> m_ticker;
};

// The local player's name and country when neither the command line nor the profile gives one:
// the login name and the territory of the locale.
std::string defaultPlayerName();
std::string defaultPlayerCountry();
