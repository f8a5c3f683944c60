#pragma once
// Key codes of key releases beyond the Back key (kKeyCodeBack, 6), for hosts with a keyboard.
// A key is kKeyCodeOtherBase plus its USB HID usage id (the id keyboards report: A is 4, Space
// 44, F1 58); a letter key carries the letter it types, so the shortcuts follow the layout.
// Holding Control adds kKeyModifierControl.
#include <optional>
#include <string_view>

namespace engine {

inline constexpr int kKeyCodeOtherBase = 1000;
inline constexpr int kKeyModifierControl = 1 << 16;

inline constexpr int kKeyCodeA = kKeyCodeOtherBase + 4; // A..Z follow in order
inline constexpr int kKeyCodeEnter = kKeyCodeOtherBase + 40;
inline constexpr int kKeyCodeSpace = kKeyCodeOtherBase + 44;
inline constexpr int kKeyCodeF1 = kKeyCodeOtherBase + 58; // F1..F12 follow in order
inline constexpr int kKeyCodePause = kKeyCodeOtherBase + 72;

constexpr int keyCodeForLetter(char letter)
{
    return kKeyCodeA + (letter - 'a');
}
constexpr int keyCodeForFunctionKey(int number)
{
    return kKeyCodeF1 + (number - 1);
}

// "back", "space", "pause", "enter", "a".."z", "f1".."f12", each optionally after "ctrl+";
// nullopt for anything else. The driver's key command and the tests name keys this way.
std::optional<int> keyCodeForName(std::string_view name);

} // namespace engine
