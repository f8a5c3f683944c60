#pragma once
// The side bar's two lists on desktop: players to invite, invitations to accept. A tap on a name
// picks it; a tap anywhere else closes the list.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/desktop/RaceGame.h"

namespace RacePicker {

inline constexpr int kTag = 7003;
inline constexpr int kZOrder = 10000;
inline constexpr std::size_t kMaxRows = 8;

void show(const std::string& title, const std::vector<race::PlayerEntry>& entries,
    std::function<void(std::uint64_t id)> picked);

} // namespace RacePicker
