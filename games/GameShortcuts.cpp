/*
 * Maps a key code to a game shortcut, testing Control combinations before plain keys and giving
 * None for the rest.
 */
#include "games/GameShortcuts.h"

#include "engine/KeyCodes.h"

GameShortcut gameShortcutForKey(int keyCode)
{
    // Control is a bit or-ed into the code, so Control+Z has to match before the mask test turns
    // the other Control codes away. Plain z gives None.
    if (keyCode == (engine::keyCodeForLetter('z') | engine::kKeyModifierControl)) {
        return GameShortcut::Undo;
    }
    // Other keys with Control held are the desktop's, not the game's.
    if ((keyCode & engine::kKeyModifierControl) != 0) {
        return GameShortcut::None;
    }
    if (keyCode == engine::keyCodeForLetter('u')) {
        return GameShortcut::Undo;
    }
    if (keyCode == engine::keyCodeForLetter('h')) {
        return GameShortcut::Hint;
    }
    if (keyCode == engine::kKeyCodeSpace || keyCode == engine::keyCodeForLetter('d')) {
        return GameShortcut::Stock;
    }
    if (keyCode == engine::keyCodeForLetter('p') || keyCode == engine::kKeyCodePause) {
        return GameShortcut::Pause;
    }
    if (keyCode == engine::keyCodeForLetter('n') || keyCode == engine::keyCodeForFunctionKey(2)) {
        return GameShortcut::NewGame;
    }
    return GameShortcut::None;
}
