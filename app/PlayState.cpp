/*
 * Translates between play state numbers and pairs of game and mode, and hands out the display
 * table of a game. A game's five states are consecutive, so its first state and a position in
 * kModeOrder are enough for both directions: statesOf finds the range, playModeOf and cardGameOf
 * read from it, and playStateOf adds the position back.
 */
#include "app/PlayState.h"

#include <array>

#include "app/hGameControl.h"

namespace {
// Each game owns five consecutive play states in this order, from its sub-menu on.
constexpr std::array<PlayMode, 5> kModeOrder
    = {PlayMode::Menu, PlayMode::StageSelect, PlayMode::Classic, PlayMode::Stage, PlayMode::Multi};

struct GameStates {
    _cardGameKind game;
    // The sub-menu state; the game's other four follow it directly.
    _nowPlayGameKind first;
};
constexpr std::array<GameStates, 3> kGameStates = {{
    {eCardGame_Solitaire, eNowPlay_SolitaireMenu},
    {eCardGame_Freecell, eNowPlay_FreecellMenu},
    {eCardGame_Spider, eNowPlay_SpiderMenu},
}};

// The race flag is true here and false in the two tables below.
constexpr GameTable kSolitaireTable{eCardGame_Solitaire, "global/global_bg_solitaire.webp",
    "stageselect/stageselect_text_solitaire.webp", "SOLITAIRE_CLASSIC", "SOLITAIRE_STAGE", true,
    &hGameControl::m_savedTime_Solitaire, &hGameControl::m_savedMove_Solitaire, &hGameControl::m_savedUndo_Solitaire};
constexpr GameTable kFreecellTable{eCardGame_Freecell, "global/global_bg_freecell.webp",
    "stageselect/stageselect_text_freecell.webp", "FREECELL_CLASSIC", "FREECELL_STAGE", false,
    &hGameControl::m_savedTime_Freecell, &hGameControl::m_savedMove_Freecell, &hGameControl::m_savedUndo_Freecell};
constexpr GameTable kSpiderTable{eCardGame_Spider, "global/global_bg_spider.webp",
    "stageselect/stageselect_text_spider.webp", "SPIDER_CLASSIC", "SPIDER_STAGE", false,
    &hGameControl::m_savedTime_Spider, &hGameControl::m_savedMove_Spider, &hGameControl::m_savedScore_Spider};

// The ranges must not overlap, since the first match is returned. A state outside them gives null.
const GameStates* statesOf(int playState)
{
    for (const GameStates& states : kGameStates) {
        const int offset = playState - states.first;
        if (offset >= 0 && offset < static_cast<int>(kModeOrder.size())) {
            return &states;
        }
    }
    return nullptr;
}
} // namespace

// For eNowPlay_FreecellMenu + 2 the offset is 2, which kModeOrder maps to Classic.
PlayMode playModeOf(int playState)
{
    const GameStates* states = statesOf(playState);
    return states ? kModeOrder[static_cast<std::size_t>(playState - states->first)] : PlayMode::None;
}

_cardGameKind cardGameOf(int playState)
{
    const GameStates* states = statesOf(playState);
    return states ? states->game : eCardGame_None;
}

// hasRace is not consulted, so Multi yields a state for games without a race too.
_nowPlayGameKind playStateOf(_cardGameKind game, PlayMode mode)
{
    if (mode == PlayMode::None) {
        return eNowPlay_None;
    }
    for (const GameStates& states : kGameStates) {
        if (states.game != game) {
            continue;
        }
        for (std::size_t k = 0; k < kModeOrder.size(); ++k) {
            if (kModeOrder[k] == mode) {
                return static_cast<_nowPlayGameKind>(states.first + static_cast<int>(k));
            }
        }
    }
    return eNowPlay_None;
}

const GameTable& gameTableOf(_cardGameKind game)
{
    // There is no default, so compilers that check enum switches can point out a game added later.
    switch (game) {
    case eCardGame_Freecell:
        return kFreecellTable;
    case eCardGame_Spider:
        return kSpiderTable;
    case eCardGame_Solitaire:
    case eCardGame_None:
        break;
    }
    return kSolitaireTable;
}
