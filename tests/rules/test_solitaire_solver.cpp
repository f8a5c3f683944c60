/*
 * Tests the solver by playing its answers on a real table instead of relying on its verdict.
 * Boards come from text, seeded shuffles, small random deals or the stage table; solveKlondike
 * turns each into a verdict and a move list, and expectWinsOnTheTable plays a won list on a
 * ReplayTable. That table checks moves through SolitaireRules and also turns cards and makes the
 * automatic home moves, so solver and table must agree on these or a later move is refused. Deals
 * draw on the shared random source, which has to be seeded before each shuffle to be repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/Random.h"
#include "persist/StageTableFormat.h"
#include "rules/BoardText.h"
#include "rules/SolitaireRules.h"
#include "rules/SolitaireShuffle.h"
#include "rules/SolitaireSolver.h"
#include "rules/SolitaireStageDeal.h"

namespace {

using Kind = KlondikeMove::Kind;

// The table with the face of every field card, moved only through the table's own rules.
struct ReplayTable {
    engine::RefPtr<PosInfo_Solitaire> table = PosInfo_Solitaire::create();
    // Faces are kept beside the table, by column and row. An emptied cell keeps its old entry, so
    // readers have to check count first; place sets the entry again when a card arrives.
    std::array<std::array<bool, PosInfo_Solitaire::kRows>, PosInfo_Solitaire::kColumns> faceUp{};

    int draw = 1;

    // Board cards are numbered suit * 13 + number, so 30 is suit 2, number 4. faceDown counts
    // hidden cards from the top row: with 2 hidden in a column of 3, rows 0 and 1 are down and row
    // 2 is up.
    explicit ReplayTable(const KlondikeBoard& board, int drawCount = 1)
        : draw(drawCount)
    {
        for (int suit = 0; suit < 4; ++suit) {
            for (int level = 0; level < board.home[suit]; ++level) {
                table->m_CHomeCell[suit][level]->initWithCardInfo(suit, level);
            }
        }
        for (int column = 0; column < 7; ++column) {
            for (std::size_t row = 0; row < board.columns[column].size(); ++row) {
                const int card = board.columns[column][row];
                table->m_CFieldCell[column][row]->initWithCardInfo(card / 13, card % 13);
                faceUp[column][row] = static_cast<int>(row) >= board.faceDown[column];
            }
        }
        // The order is kept, so the board's last stock entry is the card that Turn takes first.
        for (int card : board.stock) {
            table->m_aDisDeck.push_back(CardInfo_Solitaire::createWithCardInfo(card / 13, card % 13));
        }
        for (int card : board.waste) {
            table->m_aEnDeck.push_back(CardInfo_Solitaire::createWithCardInfo(card / 13, card % 13));
        }
    }

    int count(int column) const { return SolitaireRules::columnCount(*table, column); }

    // Turns up the last card of each column. Empty columns are skipped, as their index would be
    // -1.
    void openCheck()
    {
        for (int column = 0; column < 7; ++column) {
            if (count(column) > 0) {
                faceUp[column][count(column) - 1] = true;
            }
        }
    }

    // Brings the table to rest after a move. One pass of home moves can uncover a hidden card or
    // end a suit early, so passes repeat, with a turn-up after each, until one moves nothing. The
    // next move of a list meets the table in this settled state.
    void relayout()
    {
        openCheck();
        while (!SolitaireRules::applyAutoHome(*table).empty()) {
            openCheck();
        }
    }

    // The row is read before the write, so the card lands in the first free place. The argument
    // may refer to the source cell itself, so callers empty the source only after this call.
    void place(int column, const CardInfo_Solitaire& card)
    {
        const int row = count(column);
        table->m_CFieldCell[column][row]->setInfo(&card);
        faceUp[column][row] = true;
    }

    // False when the table refuses the move.
    bool play(const KlondikeMove& move)
    {
        auto& waste = table->m_aEnDeck;
        auto& stock = table->m_aDisDeck;
        switch (move.kind) {
        case Kind::Turn:
            if (stock.empty()) {
                return false;
            }
            // A short stock turns what it has: with draw 3 and two cards left, both go. The last
            // one turned is the new waste top, which relayout may send home.
            for (int k = 0; k < draw && !stock.empty(); ++k) {
                waste.push_back(stock.back());
                stock.pop_back();
            }
            relayout();
            return true;
        case Kind::Recycle:
            if (!stock.empty() || waste.empty()) {
                return false;
            }
            // Turning the waste over reverses it: a, b, c from the bottom become a stock of c, b,
            // a, so a is turned first again. No field card or waste top is uncovered, so no
            // relayout is needed.
            stock.assign(waste.rbegin(), waste.rend());
            waste.clear();
            return true;
        case Kind::WasteToHome: {
            if (waste.empty() || !SolitaireRules::isHomeCellCardPaste(*table, *waste.back())) {
                return false;
            }
            // No relayout follows this move, unlike FieldToHome. Automatic moves that it makes
            // possible wait for a later move that calls relayout, and the solver's list has to fit
            // that timing.
            const auto card = waste.back();
            table->m_CHomeCell[card->m_suit][card->m_number]->setInfo(card.get());
            waste.pop_back();
            return true;
        }
        case Kind::WasteToField: {
            if (waste.empty() || !SolitaireRules::columnTakes(*table, move.to, *waste.back(), -1)) {
                return false;
            }
            place(move.to, *waste.back());
            waste.pop_back();
            relayout();
            return true;
        }
        case Kind::FieldToHome: {
            // Only a column's last card can go home. An empty column gives row -1 and is refused.
            const int row = count(move.from) - 1;
            if (row < 0) {
                return false;
            }
            auto& cell = table->m_CFieldCell[move.from][row];
            if (!SolitaireRules::isHomeCellCardPaste(*table, *cell)) {
                return false;
            }
            table->m_CHomeCell[cell->m_suit][cell->m_number]->setInfo(cell.get());
            cell->setCardInfoZero();
            relayout();
            return true;
        }
        case Kind::FieldToField: {
            // The bounds check comes first because the other tests read the face and the cell at
            // that row. The lead must then be face up, start a run that reaches the column's end,
            // and suit the target.
            if (move.row >= count(move.from) || !faceUp[move.from][move.row]
                || !SolitaireRules::isOrderedRun(*table, move.from, move.row)
                || !SolitaireRules::columnTakes(
                    *table, move.to, *table->m_CFieldCell[move.from][move.row], move.from)) {
                return false;
            }
            // The length is fixed before the loop, since clearing cells shortens the source. With
            // 5 cards and row 2, rows 2, 3 and 4 go over in that order, which keeps the run's
            // sequence.
            const int length = count(move.from);
            for (int row = move.row; row < length; ++row) {
                place(move.to, *table->m_CFieldCell[move.from][row]);
                table->m_CFieldCell[move.from][row]->setCardInfoZero();
            }
            relayout();
            return true;
        }
        case Kind::HomeToField: {
            auto& pile = table->m_CHomeCell[move.from];
            // Searches down from the king for the highest filled level; an empty pile ends at -1.
            int level = 12;
            while (level >= 0 && !pile[level]->isCardInfo()) {
                --level;
            }
            if (level < 0 || !SolitaireRules::columnTakes(*table, move.to, *pile[level], -1)) {
                return false;
            }
            // A relayout after this could send the same card straight home again and undo the
            // move. The field loses no card, so there is nothing to turn up either.
            place(move.to, *pile[level]);
            pile[level]->setCardInfoZero();
            return true;
        }
        case Kind::AutoComplete: {
            const auto shown = [this](int column, int row) { return faceUp[column][row]; };
            // Allowed only once the table is decided. Passes then repeat until one moves nothing,
            // and the move succeeds only if every king is home.
            if (!SolitaireRules::isGameOver(*table, shown)) {
                return false;
            }
            while (!SolitaireRules::applyAutoCompletePass(*table).empty()) { }
            return SolitaireRules::allKingsHome(*table);
        }
        }
        return false;
    }
};

// Seeding just before the shuffle makes the same seed give the same deal. Nothing starts at home,
// and the columns take 1 + 2 + ... + 7 = 28 cards, leaving 24 of the 52.
KlondikeBoard seededDeal(std::uint32_t seed)
{
    static constexpr int kHome[4] = {0, 0, 0, 0};
    static constexpr int kColumns[7] = {1, 2, 3, 4, 5, 6, 7};
    engine::seedSharedRandom(seed);
    const auto table = PosInfo_Solitaire::create();
    SolitaireShuffle::shuffle(*table, kHome, kColumns);
    return klondikeBoardOf(*table, dealtFaceDown(*table));
}

// Every move list the solver hands out must win when the table itself plays it.
void expectWinsOnTheTable(
    const KlondikeBoard& board, const KlondikeSolution& solution, const std::string& name, int draw = 1)
{
    // A failed ASSERT leaves only this helper, so the caller's loop still goes on to its next
    // board.
    ASSERT_EQ(solution.verdict, SolveVerdict::Won) << name;
    ReplayTable replay(board, draw);
    for (std::size_t k = 0; k < solution.moves.size(); ++k) {
        ASSERT_TRUE(replay.play(solution.moves[k]))
            << name << ": move " << k << " (" << describeMove(solution.moves[k]) << ") refused";
    }
    // AutoComplete is accepted only with all kings home, so a list that was accepted throughout
    // and closes with it is a real win.
    EXPECT_EQ(solution.moves.back().kind, Kind::AutoComplete) << name;
}

// EXPECT is used because ASSERT needs a function that returns void. Text that yields no board
// gives a default one.
KlondikeBoard boardFromText(const std::string& text)
{
    const auto parsed = BoardText::parseKlondike(text);
    EXPECT_EQ(parsed.error, "");
    return parsed.boards.empty() ? KlondikeBoard{} : parsed.boards.front();
}

TEST(SolitaireSolver, HandMadePositions)
{
    struct Case {
        const char* name;
        const char* board;
        SolveVerdict verdict;
        std::vector<KlondikeMove> moves; // checked when not empty
    };
    // Cards in brackets are face down and a dash is an empty column. In the first position the
    // stock's king can stay there, as auto-completion takes it from the deck. In the last, all
    // reds are home, so the black cards on show have nothing to lie on, and seven occupied columns
    // leave no place for a king.
    const Case cases[] = {
        {"decided as dealt", "Foundations: KH KD QC\nStock: KC\nWaste:\n2S AS\nKS QS JS TS 9S 8S 7S 6S 5S 4S 3S\n",
            SolveVerdict::Won, {{Kind::AutoComplete}}},
        {"a king leaves its column and the queen below it turns up",
            "Foundations: JS KH KD KC\n(QS) KS\n-\n-\n-\n-\n-\n-\n", SolveVerdict::Won,
            {{Kind::FieldToField, 0, 1, 1}, {Kind::AutoComplete}}},
        {"aces buried under black cards that have nowhere to go",
            "Foundations: KH KD\n(AS) (2S) (3S) 4S\n(AC) (2C) (3C) 4C\n(5S) (6S) 7S\n(5C) (6C) 7C\n(8S) (9S) (TS) "
            "JS\n(8C) (9C) (TC) JC\n(QS) (KS) (QC) KC\n",
            SolveVerdict::Lost, {}},
    };
    for (const Case& test : cases) {
        const KlondikeBoard board = boardFromText(test.board);
        const KlondikeSolution solution = solveKlondike(board, {100'000, 0});
        EXPECT_EQ(solution.verdict, test.verdict) << test.name;
        if (!test.moves.empty()) {
            EXPECT_EQ(solution.moves, test.moves) << test.name;
        }
        if (solution.verdict == SolveVerdict::Won) {
            expectWinsOnTheTable(board, solution, test.name);
        }
    }
}

TEST(SolitaireSolver, SeededDealsItWinsAreWonByTheTable)
{
    // Deals that are lost or undecided are passed over, so the lower bound after the loop keeps
    // the test from passing with hardly any replays.
    int won = 0;
    int recycled = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        const KlondikeBoard board = seededDeal(seed);
        const KlondikeSolution solution = solveKlondike(board, {200'000, 0});
        if (solution.verdict == SolveVerdict::Won) {
            ++won;
            expectWinsOnTheTable(board, solution, "seed " + std::to_string(seed));
            // Adds 1 for a deal with at least one recycle, however many it has.
            recycled += std::count(solution.moves.begin(), solution.moves.end(), KlondikeMove{Kind::Recycle}) > 0;
        }
    }
    EXPECT_GT(won, 30);
    // Wins that pass through the stock more than once check the recycle on the table too.
    EXPECT_GT(recycled, 0);
}

// Small random tables: a few cards left off each home pile, dealt into columns of random height
// with random face-down counts, the rest in the stock.
KlondikeBoard smallRandomBoard(std::mt19937& random)
{
    KlondikeBoard board;
    std::vector<int> left;
    for (int suit = 0; suit < 4; ++suit) {
        // Five to ten cards at home leave three to eight per suit, so a board has 12 to 32 cards
        // to place.
        board.home[suit] = std::uniform_int_distribution<int>(5, 10)(random);
        for (int number = board.home[suit]; number < 13; ++number) {
            left.push_back(suit * 13 + number);
        }
    }
    std::shuffle(left.begin(), left.end(), random);
    std::size_t next = 0;
    for (int column = 0; column < KlondikeBoard::kColumns && next < left.size(); ++column) {
        // The last column may get fewer cards than drawn. One to three cards of a column are face
        // up: height 7 hides 4 to 6, height 2 hides 0 or 1.
        const int height
            = std::min(std::uniform_int_distribution<int>(2, 7)(random), static_cast<int>(left.size() - next));
        // Mostly face down as dealt, so that cards can block the way to each other.
        board.faceDown[column]
            = height == 0 ? 0 : std::uniform_int_distribution<int>(std::max(height - 3, 0), height - 1)(random);
        const bool ordered = random() % 2 == 0;
        for (int row = 0; row < height; ++row) {
            // Face-up cards lie in order as play leaves them, where the cards left allow.
            if (ordered && row > board.faceDown[column]) {
                // Looks for a card one lower in the other colour and swaps it into the next place,
                // so each card is still dealt once. After 21 (suit 1, number 8) both 7 and 46 fit:
                // number 7 in suits 0 and 3. If none is left, the random card stays.
                const int under = board.columns[column].back();
                for (std::size_t k = next; k < left.size(); ++k) {
                    if (left[k] % 13 + 1 == under % 13 && (left[k] / 13 % 3 == 0) != (under / 13 % 3 == 0)) {
                        std::swap(left[k], left[next]);
                        break;
                    }
                }
            }
            board.columns[column].push_back(left[next++]);
        }
    }
    board.stock.assign(left.begin() + static_cast<std::ptrdiff_t>(next), left.end());
    return board;
}

// The shortcuts may only cut off lines that cannot win: on tables small enough to search out
// completely, the verdict must be the one a search of every legal move reaches.
TEST(SolitaireSolver, ShortcutsNeverCutOffAWin)
{
    // The fixed seed repeats the boards, but std::shuffle and the distributions may differ between
    // standard libraries, and the win and loss counts with them. Both draw counts share the
    // generator, so the second continues with new boards.
    std::mt19937 random(20261225);
    for (const int draw : {1, 3}) {
        int won = 0;
        int lost = 0;
        for (int round = 0; round < 300; ++round) {
            const KlondikeBoard board = smallRandomBoard(random);
            ASSERT_TRUE(board.isValid());
            const std::string name = "draw " + std::to_string(draw) + ", board " + std::to_string(round);
            // The search without shortcuts is the reference. When it is undecided there is nothing
            // to compare with, and the board enters neither count.
            const KlondikeSolution plain = solveKlondike(board, {100'000, 0}, draw, KlondikePruning::None);
            if (plain.verdict == SolveVerdict::Undecided) {
                continue;
            }
            const KlondikeSolution pruned = solveKlondike(board, {100'000, 0}, draw);
            // An undecided result fails here too, because the reference has a verdict.
            EXPECT_EQ(pruned.verdict, plain.verdict) << name;
            if (pruned.verdict == SolveVerdict::Won) {
                ++won;
                expectWinsOnTheTable(board, pruned, name, draw);
            } else {
                ++lost;
                // Sizes are compared on losses only, where both searches must run out of
                // positions. A win stops the search early, at a point that depends on the order of
                // moves.
                EXPECT_LE(pruned.states, plain.states) << name;
            }
        }
        // Both verdicts must come up often, or the comparison shows little.
        EXPECT_GT(won, 150) << "draw " << draw;
        EXPECT_GT(lost, 40) << "draw " << draw;
    }
}

TEST(SolitaireSolver, ThreeCardTurnsWinOnATableThatTurnsThree)
{
    int won = 0;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        const KlondikeBoard board = seededDeal(seed);
        // The draw count given here must match the one given to the replay. Otherwise a Turn would
        // leave a different card on the waste and later moves would not fit.
        const KlondikeSolution solution = solveKlondike(board, {200'000, 0}, 3);
        if (solution.verdict == SolveVerdict::Won) {
            ++won;
            expectWinsOnTheTable(board, solution, "seed " + std::to_string(seed), 3);
        }
    }
    EXPECT_GT(won, 10);
}
} // namespace

namespace {

// Reads the stage table from the test assets without checking the file; the test's count of 100
// lines does that. Padding gives each line its full set of values, which the raw pointers passed
// to shuffleWinnable depend on.
std::vector<persist::StageLine> klondikeStages()
{
    std::ifstream file(std::string(ORVANTA_TEST_ASSETS) + "/stageinfotxt/stagedata1.txt", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    auto lines = persist::parseStageTable(text.str());
    persist::padStageLines(lines, persist::stageValueCount(1));
    return lines;
}

TEST(SolitaireStageDeal, EveryStageDealsAWinnableTableOfItsOwnShape)
{
    const auto stages = klondikeStages();
    ASSERT_EQ(stages.size(), 100u);
    for (std::size_t stage = 0; stage < stages.size(); ++stage) {
        const auto& line = stages[stage];
        // Each stage has its own seed, so its deal does not depend on the stages before it.
        engine::seedSharedRandom(static_cast<std::uint32_t>(stage + 1));
        const auto table = PosInfo_Solitaire::create();
        // A line starts with four home heights, and the column sizes follow from index 4. A result
        // of kMaxDraws means that the search for a winnable deal gave up.
        const int draws = SolitaireStageDeal::shuffleWinnable(*table, line.data(), line.data() + 4);
        const std::string name = "stage " + std::to_string(stage + 1);
        EXPECT_LT(draws, SolitaireStageDeal::kMaxDraws) << name << " never found a win";
        EXPECT_TRUE(table->isDeckIntact()) << name;
        const KlondikeBoard board = klondikeBoardOf(*table, dealtFaceDown(*table));
        for (int suit = 0; suit < 4; ++suit) {
            // Heights outside 0 to 13 are expected to be cut to that range, so 15 would mean a
            // full pile of 13.
            EXPECT_EQ(board.home[suit], std::clamp(line[static_cast<std::size_t>(suit)], 0, 13)) << name;
        }
        // The finished table is read back and solved afresh, so the check covers the deal as it
        // lies and not what the shuffle reported.
        const KlondikeSolution solution = solveKlondike(board, SolitaireStageDeal::kBudget);
        if (solution.verdict == SolveVerdict::Won) {
            expectWinsOnTheTable(board, solution, name);
        } else {
            ADD_FAILURE() << name << " dealt a table the solver does not win";
        }
    }
}

} // namespace
