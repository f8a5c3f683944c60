#pragma once
// The keyboard's shortcuts in a game, for hosts with a keyboard: each stands for a HUD button
// or a touch on the stock, and does what that does, only when that would do something.
enum class GameShortcut { None, Undo, Hint, Stock, Pause, NewGame };

GameShortcut gameShortcutForKey(int keyCode);
