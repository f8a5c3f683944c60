#pragma once
// The plain board text patience solvers exchange: one column per line from its top card down,
// cards written rank then suit (A 2-9 T J Q K; S H D C), boards separated by a blank line.
// Klondike adds "Stock:" (turning order) and "Waste:" (bottom first) lines and writes a face-down
// card in parentheses and an empty column as "-"; an optional "Foundations:" line gives the top card of each home pile.
// FreeCell has eight columns and may add a "Freecells:" line (a card or "-" per cell) and the
// "Foundations:" line; a column line may start with ":" as some solvers write it.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/FreecellTable.h"
#include "rules/SolitaireSolver.h"
#include "rules/SpiderSolver.h"

namespace BoardText {

// A card as suit * 13 + number (suit 0 spades, 1 hearts, 2 diamonds, 3 clubs), or nothing.
std::optional<int> parseCard(std::string_view text);
std::string cardText(int card);
// A foundation as (suit, cards on it): "S-5", "H-0" or a top card such as "5S".
std::optional<std::pair<int, int>> parseFoundation(std::string_view word);

struct KlondikeBoards {
    std::vector<KlondikeBoard> boards;
    // Empty when every board read; else which board and why.
    std::string error;
};
KlondikeBoards parseKlondike(std::string_view text);
std::string klondikeText(const KlondikeBoard& board);

// Spider: ten column lines (face-down cards in parentheses, "-" for an empty column), a "Stock:"
// line with the stock in dealing order (ten cards a deal, the first onto column 0) and an optional
// "Foundations:" line with the King of each completed run at home. The suits present give the
// level: spades alone one suit, spades and hearts two, all four four.
struct SpiderBoards {
    std::vector<SpiderBoard> boards;
    std::string error;
};
SpiderBoards parseSpider(std::string_view text);
std::string spiderText(const SpiderBoard& board);

struct FreecellBoards {
    std::vector<FreecellTable> boards;
    std::string error;
};
FreecellBoards parseFreecell(std::string_view text);
// The lines for free cells and home cells only when they hold something.
std::string freecellText(const FreecellTable& table);

// The text split into boards at blank lines; lines keep their order.
std::vector<std::vector<std::string>> splitBoards(std::string_view text);

} // namespace BoardText
