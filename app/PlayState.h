#pragma once
// One mapping between the play states and (game, mode), and one table per game of what the
// screens around a game show for it. Every "is this a classic state" question asks here.
#include "app/GameEnums.h"

class hGameControl;

enum class PlayMode {
    None, // start-up and the main menu
    Menu,
    StageSelect,
    Classic,
    Stage,
    Multi,
};

// The mode of any play state; None for a value outside 0 to 16.
PlayMode playModeOf(int playState);
// The game a play state belongs to, sub-menus included (unlike `hGameControl::getGameKind`).
_cardGameKind cardGameOf(int playState);
// The play state of a game in a mode; eNowPlay_None for no game or mode None.
_nowPlayGameKind playStateOf(_cardGameKind game, PlayMode mode);

inline bool isClassicPlayState(int playState)
{
    return playModeOf(playState) == PlayMode::Classic;
}
inline bool isStagePlayState(int playState)
{
    return playModeOf(playState) == PlayMode::Stage;
}
inline bool isMultiPlayState(int playState)
{
    return playModeOf(playState) == PlayMode::Multi;
}
// A game screen is up: classic, stage or two-player.
inline bool isGamePlayState(int playState)
{
    const PlayMode mode = playModeOf(playState);
    return mode == PlayMode::Classic || mode == PlayMode::Stage || mode == PlayMode::Multi;
}

// What the menus, the stage select and the analytics show for one game.
struct GameTable {
    _cardGameKind game;
    const char* background; // the sub-menu's and the stage select's background picture
    const char* title; // the game's name as a picture (sub-menu, stage select)
    const char* classicScreen; // analytics screen names of the game screen
    const char* stageScreen;
    bool hasRace; // the two-player race exists for this game
    // The counters of the saved classic game (Spider keeps its undo count as a score).
    int hGameControl::*savedTime;
    int hGameControl::*savedMove;
    int hGameControl::*savedBack;
};

// The table of a game; Klondike's for eCardGame_None, as the screens that fall back do.
const GameTable& gameTableOf(_cardGameKind game);
