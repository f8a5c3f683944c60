/*
 * Plays random FreeCell from a seeded deal and checks the rules against two invariants: the deck
 * stays whole, and undo restores the exact earlier table. A step picks an action, and a move runs
 * through play, which stores its entry beside a copy of the table before it and then lets the
 * automatic home moves follow. The two stacks grow and shrink together, so undo can compare its
 * result with the matching copy. At the end of a seed, undoing everything must lead back to the
 * deal.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "rules/FreecellDeal.h"
#include "rules/FreecellHint.h"
#include "rules/FreecellRules.h"

namespace {

// Long random play: picks of any cell, taps, drops on whatever the dragged card might overlap,
// the line-up item, undos and the automatic home moves after each move. After every step the
// 52 cards are there once each, and each step's undo gives back the table before it.
class FreecellPlay {
public:
    // One generator both deals and picks the actions, so a failing seed and step can be played
    // again.
    explicit FreecellPlay(std::uint32_t seed)
        : m_random(seed)
        , m_deal(FreecellDeal::classicDeal([this] { return static_cast<int>(m_random() & 0x7fffffffu); }))
        , m_table(m_deal)
    {
    }

    void step()
    {
        // Out of 100 draws, 8 undo, 2 line up a column, 5 follow a hint, 40 tap and 45 drag.
        const int action = uniform(0, 99);
        if (action < 8) {
            undo();
        } else if (action < 10) {
            const int column = uniform(0, 7);
            play([column](FreecellTable& table) { return std::optional(FreecellRules::lineUp(table, column)); });
        } else if (action < 15) {
            hintMove();
        } else {
            touch(action < 55);
        }
    }

    // Takes back one entry, which may be a single automatic home move rather than the whole step
    // that led to it. The comparison comes before the pops, while the saved table still belongs to
    // the entry just undone.
    void undo()
    {
        if (m_entries.empty()) {
            return;
        }
        FreecellRules::applyUndo(m_table, m_entries.back());
        ASSERT_EQ(m_table, m_before.back()) << "undo of entry " << m_entries.size();
        m_entries.pop_back();
        m_before.pop_back();
    }

    void undoAll()
    {
        while (!m_entries.empty()) {
            undo();
        }
    }

    const FreecellTable& table() const { return m_table; }
    const FreecellTable& deal() const { return m_deal; }
    std::size_t entries() const { return m_entries.size(); }
    int wins() const { return m_wins; }

private:
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    // The table before each entry is kept, so that its undo can be checked exactly.
    template <typename Move> void play(Move move)
    {
        const FreecellTable before = m_table;
        if (auto entry = move(m_table)) {
            m_entries.push_back(*entry);
            m_before.push_back(before);
            autoHome();
        } else {
            ASSERT_EQ(m_table, before) << "a refused move changes nothing";
        }
    }

    void autoHome()
    {
        // Here the rule only proposes a move and applyMove carries it out, so the copy can be
        // taken between the two. Each card sent home gets an entry of its own.
        while (auto entry = FreecellRules::autoHomeMove(m_table)) {
            const FreecellTable before = m_table;
            FreecellRules::applyMove(m_table, *entry);
            m_entries.push_back(*entry);
            m_before.push_back(before);
        }
        m_wins += FreecellRules::isWon(m_table) ? 1 : 0;
    }

    void touch(bool tap)
    {
        const int column = uniform(0, 7);
        // The top row is picked one time in four; an even draw over all 20 rows would reach it
        // only one time in twenty.
        const int row = uniform(0, 3) == 0 ? 0 : uniform(1, 19);
        const FreecellRun run = FreecellRules::pickUp(m_table, column, row);
        if (run.empty()) {
            return;
        }
        if (tap) {
            play([&](FreecellTable& table) { return FreecellRules::tapMove(table, run, m_lastMoved); });
            return;
        }
        std::vector<FreecellRecord> overlapped;
        // Up to three cells are drawn and the empty ones skipped, so the list may be shorter or
        // empty, and may name a cell twice.
        for (int count = uniform(0, 3); count > 0; --count) {
            const int targetColumn = uniform(0, 7);
            const int targetRow = uniform(0, 19);
            const FreecellCard card = m_table.at(targetColumn, targetRow);
            if (card.isCard()) {
                overlapped.push_back({card.suit, card.rank, targetColumn, targetRow});
            }
        }
        const int underColumn = uniform(0, 7);
        const int underRow = uniform(0, 1);
        // Exactly one cell answers yes, in the top row or the first row of a column, whether or
        // not it holds a card.
        const auto under = [&](int c, int r) { return c == underColumn && r == underRow; };
        play([&](FreecellTable& table) {
            return FreecellRules::dropMove(table, run, overlapped, under, m_lastMoved).entry;
        });
    }

    // A hint as the player would follow it: pick its first card and drop it on the named cell.
    void hintMove()
    {
        const auto hints = FreecellHint::findHints(m_table);
        if (hints.empty()) {
            return;
        }
        const FreecellEntry& hint = hints[static_cast<std::size_t>(uniform(0, static_cast<int>(hints.size()) - 1))];
        // The last record of a hint belongs to the top card of its run: a is where the run is
        // picked up and b where that card lands.
        const FreecellRecord& top = hint.back().a;
        const FreecellRun run = FreecellRules::pickUp(m_table, top.column, top.row);
        ASSERT_EQ(run.size(), hint.size()) << "a hinted run can be picked up";
        const FreecellRecord target = hint.back().b;
        play([&](FreecellTable& table) {
            auto entry = FreecellRules::moveRun(table, run, target.column, target.row, m_lastMoved);
            // EXPECT is used because ASSERT returns without a value, which a lambda returning an
            // entry does not allow.
            EXPECT_TRUE(entry) << "a hinted move is within the limit";
            return entry;
        });
    }

    // The order of these members matters: dealing draws from m_random, and m_table is copied from
    // m_deal, so each must be built before the next.
    std::mt19937 m_random;
    FreecellTable m_deal;
    FreecellTable m_table;
    FreecellRecord m_lastMoved;
    std::vector<FreecellEntry> m_entries;
    std::vector<FreecellTable> m_before;
    int m_wins = 0;
};

TEST(FreecellProperty, LongRandomPlayKeepsTheDeckAndUndoRestoresTheDeal)
{
    std::size_t longest = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        FreecellPlay play(seed);
        for (int step = 0; step < 3000; ++step) {
            play.step();
            ASSERT_TRUE(FreecellRules::isDeckIntact(play.table())) << "seed " << seed << " step " << step;
            // A failed ASSERT inside a helper of the play leaves only that helper, so the test has
            // to look for it and stop here.
            if (HasFatalFailure()) {
                return;
            }
        }
        // Read before undoAll empties the stack.
        longest = std::max(longest, play.entries());
        play.undoAll();
        ASSERT_EQ(play.table(), play.deal()) << "seed " << seed;
    }
    // Guards against a play whose moves are nearly all refused, which would pass the other checks
    // without testing much.
    EXPECT_GT(longest, 100u) << "the play reaches deep tables";
}

} // namespace
