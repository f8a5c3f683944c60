// Every play state against its game and mode, both ways, and the per-game tables.
#include <gtest/gtest.h>

#include <string>

#include "app/PlayState.h"
#include "app/hGameControl.h"

namespace {
// The state is a plain int so that numbers outside the named states can be listed as well.
struct StateCase {
    int state;
    _cardGameKind game;
    PlayMode mode;
};

// The main menu belongs to no game and shares its pair with eNowPlay_None. The last three rows are
// numbers that name no state; they must read as no game and no mode instead of being taken for a
// neighbouring state.
const StateCase kStates[] = {
    {eNowPlay_None, eCardGame_None, PlayMode::None},
    {eNowPlay_MainMenu, eCardGame_None, PlayMode::None},
    {eNowPlay_SolitaireMenu, eCardGame_Solitaire, PlayMode::Menu},
    {eNowPlay_SolitaireStageSelect, eCardGame_Solitaire, PlayMode::StageSelect},
    {eNowPlay_SolitaireClassic, eCardGame_Solitaire, PlayMode::Classic},
    {eNowPlay_SolitaireStage, eCardGame_Solitaire, PlayMode::Stage},
    {eNowPlay_SolitaireMulti, eCardGame_Solitaire, PlayMode::Multi},
    {eNowPlay_FreecellMenu, eCardGame_Freecell, PlayMode::Menu},
    {eNowPlay_FreecellStageSelect, eCardGame_Freecell, PlayMode::StageSelect},
    {eNowPlay_FreecellClassic, eCardGame_Freecell, PlayMode::Classic},
    {eNowPlay_FreecellStage, eCardGame_Freecell, PlayMode::Stage},
    {eNowPlay_FreecellMulti, eCardGame_Freecell, PlayMode::Multi},
    {eNowPlay_SpiderMenu, eCardGame_Spider, PlayMode::Menu},
    {eNowPlay_SpiderStageSelect, eCardGame_Spider, PlayMode::StageSelect},
    {eNowPlay_SpiderClassic, eCardGame_Spider, PlayMode::Classic},
    {eNowPlay_SpiderStage, eCardGame_Spider, PlayMode::Stage},
    {eNowPlay_SpiderMulti, eCardGame_Spider, PlayMode::Multi},
    {-1, eCardGame_None, PlayMode::None},
    {17, eCardGame_None, PlayMode::None},
    {1000, eCardGame_None, PlayMode::None},
};
} // namespace

TEST(PlayState, EveryStateHasOneGameAndModeAndComesBackFromThem)
{
    for (const StateCase& c : kStates) {
        // All rows run in one test, so each failure needs the state number to show which row it
        // came from.
        const std::string label = "state " + std::to_string(c.state);
        EXPECT_EQ(playModeOf(c.state), c.mode) << label;
        EXPECT_EQ(cardGameOf(c.state), c.game) << label;
        // The three mode checks must agree with playModeOf on every row, including those without a
        // game, where all of them are false.
        EXPECT_EQ(isClassicPlayState(c.state), c.mode == PlayMode::Classic) << label;
        EXPECT_EQ(isStagePlayState(c.state), c.mode == PlayMode::Stage) << label;
        EXPECT_EQ(isMultiPlayState(c.state), c.mode == PlayMode::Multi) << label;
        // Only the modes in which cards are played count here, so a game's menu and its stage
        // select are not game play.
        EXPECT_EQ(isGamePlayState(c.state),
            c.mode == PlayMode::Classic || c.mode == PlayMode::Stage || c.mode == PlayMode::Multi)
            << label;
        // The way back exists only where a game is given: no game with no mode belongs to several
        // rows, so it cannot name one state. The test also keeps unnamed numbers away from the
        // cast to the enum below.
        if (c.game != eCardGame_None) {
            EXPECT_EQ(playStateOf(c.game, c.mode), c.state) << label;
            // Sub-menus have no game kind; stage selects and games do.
            EXPECT_EQ(hGameControl::getGameKind(static_cast<_nowPlayGameKind>(c.state)),
                c.mode == PlayMode::Menu ? eCardGame_None : c.game)
                << label;
        }
    }
    // Half a pair is not enough: a mode without a game and a game without a mode both give
    // eNowPlay_None.
    EXPECT_EQ(playStateOf(eCardGame_None, PlayMode::Classic), eNowPlay_None);
    EXPECT_EQ(playStateOf(eCardGame_Spider, PlayMode::None), eNowPlay_None);
}

TEST(PlayState, EachGameHasItsOwnPicturesAndScreenNames)
{
    // The screen names are pointers so that a row can also expect a missing name; the pictures are
    // strings and compare by content.
    struct TableCase {
        _cardGameKind game;
        std::string background;
        std::string title;
        const char* classicScreen;
        const char* stageScreen;
        bool race;
    };
    const TableCase cases[] = {
        {eCardGame_Solitaire, "global/global_bg_solitaire.webp", "stageselect/stageselect_text_solitaire.webp",
            "SOLITAIRE_CLASSIC", "SOLITAIRE_STAGE", true},
        {eCardGame_Freecell, "global/global_bg_freecell.webp", "stageselect/stageselect_text_freecell.webp",
            "FREECELL_CLASSIC", "FREECELL_STAGE", false},
        {eCardGame_Spider, "global/global_bg_spider.webp", "stageselect/stageselect_text_spider.webp", "SPIDER_CLASSIC",
            "SPIDER_STAGE", false},
        // Screens that do not know the game fall back to Klondike's look.
        {eCardGame_None, "global/global_bg_solitaire.webp", "stageselect/stageselect_text_solitaire.webp",
            "SOLITAIRE_CLASSIC", "SOLITAIRE_STAGE", true},
    };
    for (const TableCase& c : cases) {
        const GameTable& table = gameTableOf(c.game);
        EXPECT_EQ(table.background, c.background) << c.game;
        EXPECT_EQ(table.title, c.title) << c.game;
        // Whether a name is present is compared first, so a name missing on one side fails here
        // and the text comparison is skipped.
        EXPECT_EQ(table.classicScreen == nullptr, c.classicScreen == nullptr) << c.game;
        if (c.classicScreen != nullptr && table.classicScreen != nullptr) {
            EXPECT_STREQ(table.classicScreen, c.classicScreen) << c.game;
            // The stage name is compared only when both classic names are set, since the classic
            // name decides for the two of them.
            EXPECT_STREQ(table.stageScreen, c.stageScreen) << c.game;
        }
        // Only Klondike has a race, and the row without a game expects one too because it falls
        // back to Klondike's table.
        EXPECT_EQ(table.hasRace, c.race) << c.game;
    }
}
