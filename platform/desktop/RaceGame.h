#pragma once
// What the race tells the game: the Java side's letters, the opponent's record, toasts and the
// two lists of the side bar. DesktopRace hands them to the bridge; the tests record them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace race {

struct PlayerEntry {
    std::uint64_t id = 0;
    std::string name;
    std::string country;
};

class GameSide {
public:
    virtual ~GameSide() = default;
    // A bridge message: the letter and, where it has one, its value byte.
    virtual void letter(char letter, std::optional<int> value = std::nullopt) = 0;
    virtual void opponent(const std::string& name, const std::string& country, const std::string& ownCountry) = 0;
    virtual void toast(const std::string& text) = 0;
    // Lists the player picks from: online players to invite, invitations received.
    virtual void showPlayers(const std::vector<PlayerEntry>& players) = 0;
    virtual void showInvitations(const std::vector<PlayerEntry>& invitations) = 0;
};

} // namespace race
