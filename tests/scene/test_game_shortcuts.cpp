// The keyboard's shortcuts in a Klondike game: the buttons' actions, refused where the buttons
// would do nothing.
#include "engine/KeyCodes.h"
#include "games/GameShortcuts.h"
#include "menus/NoticeLayer.h"
#include "test_solitaire_fixture.h"

namespace {

// Sends a key release, which is what the shortcuts act on. An unknown name fails the assertion and
// returns before the empty optional is read, but only from this helper: the calling test runs on.
void press(const char* name)
{
    const std::optional<int> code = engine::keyCodeForName(name);
    ASSERT_TRUE(code) << name;
    engine::Director::instance().injectKeyRelease(*code);
}

TEST(GameShortcutKeys, EachKeyStandsForOneAction)
{
    struct Case {
        const char* key;
        GameShortcut shortcut;
    };
    // The code of a name includes its control key, so ctrl+z and z arrive as different values. A
    // name listed here must be known to keyCodeForName, because its result is dereferenced below.
    for (const Case& check : {
             Case{"ctrl+z", GameShortcut::Undo},
             Case{"u", GameShortcut::Undo},
             Case{"h", GameShortcut::Hint},
             Case{"space", GameShortcut::Stock},
             Case{"d", GameShortcut::Stock},
             Case{"p", GameShortcut::Pause},
             Case{"pause", GameShortcut::Pause},
             Case{"n", GameShortcut::NewGame},
             Case{"f2", GameShortcut::NewGame},
             // Control with anything else is the desktop's; plain z and other keys are nothing.
             Case{"ctrl+u", GameShortcut::None},
             Case{"ctrl+h", GameShortcut::None},
             Case{"z", GameShortcut::None},
             Case{"f1", GameShortcut::None},
             Case{"enter", GameShortcut::None},
             Case{"back", GameShortcut::None},
         }) {
        EXPECT_EQ(gameShortcutForKey(*engine::keyCodeForName(check.key)), check.shortcut) << check.key;
    }
}

// Adds nothing to its base; it gives these tests a suite name of their own.
class KlondikeShortcuts : public SolitaireSceneTest { };

TEST_F(KlondikeShortcuts, KeysDoWhatTheButtonsDoOnceTheDealIsDone)
{
    openKlondike();
    // Mid-deal the buttons are grey and the stock takes no touch: the keys do nothing either.
    frames(5);
    for (const char* key : {"space", "d", "ctrl+z", "u", "h", "n"}) {
        press(key);
    }
    frames(1);
    EXPECT_EQ(game()->m_nMove, 0);
    EXPECT_FALSE(hasChild(GameUI::kTagPauseNotice));
    settle();

    // Taken once the deal is done: from here two turns bring the stock down to stock - 2, and two
    // undos bring it back.
    const std::size_t stock = table().m_aDisDeck.size();
    press("space");
    settle();
    EXPECT_EQ(table().m_aDisDeck.size(), stock - 1) << "Space turned one card";
    press("d");
    settle();
    EXPECT_EQ(table().m_aDisDeck.size(), stock - 2) << "D turned the next";
    const int moves = game()->m_nMove;
    const std::size_t undos = game()->m_pUndoList.size();
    press("ctrl+z");
    settle();
    EXPECT_EQ(game()->m_pUndoList.size(), undos - 1) << "Ctrl+Z undid one entry";
    press("u");
    settle();
    EXPECT_EQ(game()->m_pUndoList.size(), undos - 2) << "U undid the next";
    EXPECT_EQ(table().m_aDisDeck.size(), stock);
    // The count must be at least what it was before the undos: taking a turn back does not lower
    // m_nMove.
    EXPECT_GT(game()->m_nMove, moves - 1);
    expectPicturesAgree("after turning and undoing by keys");
}

TEST_F(KlondikeShortcuts, APopupStopsTheKeysAndNewGameAsksFirst)
{
    openKlondike();
    settle();
    // One turned card leaves an undo entry, so the undo keys pressed under the popup would have
    // something to take back if they got through.
    press("space");
    settle();
    const std::size_t stock = table().m_aDisDeck.size();
    const std::size_t undos = game()->m_pUndoList.size();

    // P opens the pause popup, as its button does; under it the keys do nothing.
    press("p");
    frames(1);
    ASSERT_TRUE(hasChild(GameUI::kTagPausePopup));
    EXPECT_TRUE(game()->isGamePaused());
    // P is pressed again as well: it must not reach the game while its own popup is open.
    for (const char* key : {"space", "ctrl+z", "u", "h", "n", "p"}) {
        press(key);
    }
    settle();
    EXPECT_EQ(table().m_aDisDeck.size(), stock);
    EXPECT_EQ(game()->m_pUndoList.size(), undos) << "no undo under the popup";
    EXPECT_FALSE(hasChild(GameUI::kTagPauseNotice));
    keyBack();
    frames(1);
    ASSERT_FALSE(hasChild(GameUI::kTagPausePopup));
    EXPECT_TRUE(game()->isGamePlaying());

    // N (and F2) ask the pause popup's new-game question; the game waits paused meanwhile.
    press("f2");
    frames(1);
    ASSERT_TRUE(hasChild(NoticeLayer::kConfirmTag));
    EXPECT_TRUE(game()->isGamePaused());
    press("space");
    settle();
    EXPECT_EQ(table().m_aDisDeck.size(), stock) << "the question is a popup too";
    // Back answers the question with no: the notice goes and the same game leaves its pause.
    keyBack();
    frames(1);
    EXPECT_FALSE(hasChild(NoticeLayer::kConfirmTag));
    EXPECT_TRUE(game()->isGamePlaying()) << "no new game: back to this one";
}

TEST_F(KlondikeShortcuts, NewGameIsOnlyWherePauseOffersIt)
{
    openKlondike(eNowPlay_SolitaireMulti);
    // The deal has to be over first, otherwise N would be refused for that reason and the test
    // would pass without touching the race's rule.
    settle();
    press("n");
    frames(1);
    EXPECT_FALSE(hasChild(NoticeLayer::kConfirmTag)) << "the race's pause popup has no new game";
}

} // namespace
