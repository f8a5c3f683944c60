/*
 * Turns a lower-case key name into its code by taking off one "ctrl+" prefix, matching what is
 * left and putting the modifier bit back in.
 */
#include "engine/KeyCodes.h"

#include "engine/EventDispatcher.h"

namespace engine {

std::optional<int> keyCodeForName(std::string_view name)
{
    int modifiers = 0;
    constexpr std::string_view kControl = "ctrl+";
    if (name.starts_with(kControl)) {
        modifiers = kKeyModifierControl;
        name.remove_prefix(kControl.size());
    }
    if (name == "back") {
        return modifiers == 0 ? std::optional<int>(kKeyCodeBack) : std::nullopt;
    }
    if (name == "space") {
        // The modifier is bit 16, above the key codes used here, so OR adds it: ctrl+space is 1044
        // + 65536 = 66580.
        return kKeyCodeSpace | modifiers;
    }
    if (name == "pause") {
        return kKeyCodePause | modifiers;
    }
    if (name == "enter") {
        return kKeyCodeEnter | modifiers;
    }
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        return keyCodeForLetter(name[0]) | modifiers;
    }
    // A lone f was taken as a letter above. For f10, number goes to 1, then 10, giving 1058 + 9 =
    // 1067.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int number = 0;
        for (char digit : name.substr(1)) {
            if (digit < '0' || digit > '9') {
                return std::nullopt;
            }
            number = number * 10 + (digit - '0');
        }
        // The check on name[1] refuses a leading zero, as in f05.
        if (number >= 1 && number <= 12 && name[1] != '0') {
            return keyCodeForFunctionKey(number) | modifiers;
        }
    }
    return std::nullopt;
}

} // namespace engine
