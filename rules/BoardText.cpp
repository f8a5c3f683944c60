/*
 * Reads card tables written as text into Klondike, Freecell and Spider boards, and writes them
 * back in the same notation. Each parser lets splitBoards cut the text into blocks of trimmed
 * lines, tells labelled lines from columns by their prefix, and turns words into card numbers with
 * parseCard. A board is checked as a whole only after its last line. The first error empties the
 * result and leaves a message with the board's number, so a caller gets all boards or none.
 */
#include "rules/BoardText.h"

#include <cctype>
#include <sstream>

#include "rules/FreecellRules.h"

namespace BoardText {

namespace {

// The position in each string is the number used in the code: ranks run from 0 for the ace to 12
// for the king, suits from 0 for spades to 3 for clubs. A card is suit * 13 + rank, so 5H is 1 *
// 13 + 4 = 17. Changing the order of either string renumbers the cards.
constexpr std::string_view kRanks = "A23456789TJQK";
constexpr std::string_view kSuits = "SHDC";

// The carriage return is in the set so that text with Windows line endings reads the same. A line
// of nothing but blanks becomes empty, which splitBoards takes as a separator.
std::string trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> words(std::string_view line)
{
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;) {
        out.push_back(word);
    }
    return out;
}

bool startsWith(std::string_view line, std::string_view prefix)
{
    // substr shortens the count to what is there, so a line shorter than the prefix simply
    // compares unequal.
    return line.substr(0, prefix.size()) == prefix;
}

} // namespace

// Gives the suit and the number of cards on the pile, counted from 1, so 0 can stand for an empty
// pile. "S-5" and "5S" both give suit 0 and 5. After a hyphen a ten has to be written T, because
// the form is exactly three characters long.
std::optional<std::pair<int, int>> parseFoundation(std::string_view word)
{
    // "S-5" or "H-0" (a suit and its top rank, 0 for none), or the top card itself ("5S").
    if (word.size() == 3 && word[1] == '-') {
        // toupper is undefined for negative values other than EOF, so a char is made unsigned
        // before the call.
        const auto suit = kSuits.find(static_cast<char>(std::toupper(static_cast<unsigned char>(word[0]))));
        if (suit == std::string_view::npos) {
            return std::nullopt;
        }
        // 0 is not among the rank letters and would be refused by the search below.
        if (word[2] == '0') {
            return std::pair<int, int>(static_cast<int>(suit), 0);
        }
        const auto rank = kRanks.find(static_cast<char>(std::toupper(static_cast<unsigned char>(word[2]))));
        if (rank == std::string_view::npos) {
            return std::nullopt;
        }
        return std::pair<int, int>(static_cast<int>(suit), static_cast<int>(rank) + 1);
    }
    const auto card = parseCard(word);
    if (!card) {
        return std::nullopt;
    }
    // From card number to pile: 17 is suit 17 / 13 = 1 with 17 % 13 + 1 = 5 cards.
    return std::pair<int, int>(*card / 13, *card % 13 + 1);
}

// Accepts a rank and a suit in either case, with a ten as "T" or "10". Anything else, including
// extra characters, gives an empty result and not a nearby card.
std::optional<int> parseCard(std::string_view text)
{
    if (text.size() == 3 && text.substr(0, 2) == "10") {
        // Drops the 1, which leaves the suit at index 1 as in the two-letter form. "10H" becomes
        // "0H" and gives 1 * 13 + 9 = 22, the same card as "TH".
        text = text.substr(1);
        const auto suit = kSuits.find(static_cast<char>(std::toupper(static_cast<unsigned char>(text[1]))));
        return suit == std::string_view::npos ? std::nullopt : std::optional<int>(static_cast<int>(suit) * 13 + 9);
    }
    if (text.size() != 2) {
        return std::nullopt;
    }
    const auto rank = kRanks.find(static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))));
    const auto suit = kSuits.find(static_cast<char>(std::toupper(static_cast<unsigned char>(text[1]))));
    if (rank == std::string_view::npos || suit == std::string_view::npos) {
        return std::nullopt;
    }
    return static_cast<int>(suit) * 13 + static_cast<int>(rank);
}

std::string cardText(int card)
{
    if (card < 0 || card >= 52) {
        return "??";
    }
    return {kRanks[static_cast<std::size_t>(card % 13)], kSuits[static_cast<std::size_t>(card / 13)]};
}

std::vector<std::vector<std::string>> splitBoards(std::string_view text)
{
    // Starts with one empty block, so back() is valid from the first line on.
    std::vector<std::vector<std::string>> boards(1);
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        line = trim(line);
        if (line.empty() || line[0] == '#') {
            // Only a blank line ends a board; a comment line may stand in the middle of one. Blank
            // lines in a row, or at the top, open nothing new because the current block is still
            // empty.
            if (line.empty() && !boards.back().empty()) {
                boards.emplace_back();
            }
            continue;
        }
        boards.back().push_back(line);
    }
    // A blank line at the end of the text leaves an unused block behind. For a text without any
    // board this empties the list.
    if (boards.back().empty()) {
        boards.pop_back();
    }
    return boards;
}

// Labelled lines may stand anywhere in the block, while column lines fill the table from left to
// right in the order they come. Text without boards gives an empty list and no error.
KlondikeBoards parseKlondike(std::string_view text)
{
    KlondikeBoards result;
    // Drops the boards already read, so a half-read list can't be taken for a good one. The index
    // counts from 0 and the message from 1.
    const auto fail = [&result](std::size_t board, const std::string& why) {
        result.boards.clear();
        result.error = "board " + std::to_string(board + 1) + ": " + why;
        return result;
    };
    const auto boards = splitBoards(text);
    for (std::size_t index = 0; index < boards.size(); ++index) {
        KlondikeBoard board;
        int column = 0;
        for (const std::string& line : boards[index]) {
            const auto readCards = [&](std::string_view list, std::vector<int>& into) {
                for (const std::string& word : words(list)) {
                    const auto card = parseCard(word);
                    if (!card) {
                        return false;
                    }
                    into.push_back(*card);
                }
                return true;
            };
            if (startsWith(line, "Foundations:")) {
                // 12 is the length of the label with its colon; the other labels are cut off in
                // the same way.
                for (const std::string& word : words(std::string_view(line).substr(12))) {
                    const auto pile = parseFoundation(word);
                    if (!pile) {
                        return fail(index, "bad foundation " + word);
                    }
                    board.home[pile->first] = pile->second;
                }
            } else if (startsWith(line, "Stock:")) {
                std::vector<int> turning;
                if (!readCards(std::string_view(line).substr(6), turning)) {
                    return fail(index, "bad stock card");
                }
                // The text lists the stock from the back of the vector to its front. For "5S 9H"
                // the vector holds 9H, 5S, and klondikeText walks it backwards to print the same
                // line again.
                board.stock.assign(turning.rbegin(), turning.rend());
            } else if (startsWith(line, "Waste:")) {
                if (!readCards(std::string_view(line).substr(6), board.waste)) {
                    return fail(index, "bad waste card");
                }
            } else if (line == "-") {
                // An empty column needs its own line, or the columns after it would move one place
                // to the left.
                if (column == KlondikeBoard::kColumns) {
                    return fail(index, "more than seven columns");
                }
                ++column;
            } else {
                // Tested before the arrays are indexed, because an eighth column would write past
                // their end.
                if (column == KlondikeBoard::kColumns) {
                    return fail(index, "more than seven columns");
                }
                for (const std::string& word : words(line)) {
                    // More than two characters means that there is something between the brackets.
                    // A bare "()" goes to parseCard as it is and is refused there.
                    const bool down = word.size() > 2 && word.front() == '(' && word.back() == ')';
                    const auto card = parseCard(down ? std::string_view(word).substr(1, word.size() - 2) : word);
                    if (!card) {
                        return fail(index, "bad card " + word);
                    }
                    // Face-down cards must lie together at the start of a column, since only their
                    // number is kept. In "(5S) 9H (3D)" the last card finds 1 face-down card among
                    // 2 and is refused.
                    if (down && board.faceDown[column] != static_cast<int>(board.columns[column].size())) {
                        return fail(index, "a face-down card lies on a face-up one");
                    }
                    board.columns[column].push_back(*card);
                    board.faceDown[column] += down ? 1 : 0;
                }
                ++column;
            }
        }
        // Only the finished board can show missing or doubled cards, as they may be spread over
        // the stock, the waste, the piles and the columns.
        if (!board.isValid()) {
            return fail(index, "not a whole deck of 52 distinct cards on a 7-column table");
        }
        result.boards.push_back(board);
    }
    return result;
}

// Writes all three labels even when nothing follows them, then one line for each column.
// parseKlondike reads the result back into the same board if that board is valid.
std::string klondikeText(const KlondikeBoard& board)
{
    std::string text = "Foundations:";
    for (int suit = 0; suit < 4; ++suit) {
        if (board.home[suit] > 0) {
            // A pile is named by its top card: home[1] = 5 gives 1 * 13 + 5 - 1 = 17, which is 5H.
            // Empty piles are left out.
            text += " " + cardText(suit * 13 + board.home[suit] - 1);
        }
    }
    text += "\nStock:";
    for (auto card = board.stock.rbegin(); card != board.stock.rend(); ++card) {
        text += " " + cardText(*card);
    }
    text += "\nWaste:";
    for (int card : board.waste) {
        text += " " + cardText(card);
    }
    text += "\n";
    for (int column = 0; column < KlondikeBoard::kColumns; ++column) {
        for (std::size_t row = 0; row < board.columns[column].size(); ++row) {
            const std::string card = cardText(board.columns[column][row]);
            // The first faceDown cards of a column get brackets, the same rule that the parser
            // enforces.
            text += (row ? " " : "") + (static_cast<int>(row) < board.faceDown[column] ? "(" + card + ")" : card);
        }
        text += board.columns[column].empty() ? "-\n" : "\n";
    }
    return text;
}

// Row 0 of the table holds the free cells and the home piles, and the cards of the columns start
// at row 1. As in parseKlondike, one bad board discards all of them.
FreecellBoards parseFreecell(std::string_view text)
{
    FreecellBoards result;
    const auto fail = [&result](std::size_t board, const std::string& why) {
        result.boards.clear();
        result.error = "board " + std::to_string(board + 1) + ": " + why;
        return result;
    };
    const auto boards = splitBoards(text);
    for (std::size_t index = 0; index < boards.size(); ++index) {
        FreecellTable table;
        int column = 0;
        for (const std::string& line : boards[index]) {
            if (startsWith(line, "Foundations:")) {
                for (const std::string& word : words(std::string_view(line).substr(12))) {
                    const auto pile = parseFoundation(word);
                    if (!pile) {
                        return fail(index, "bad foundation " + word);
                    }
                    // parseFoundation counts cards, while the table keeps the top card's rank from
                    // 0: "H-5" becomes suit 1 with rank 4. A count of 0 puts an empty card there.
                    table.at(FreecellTable::kHomeColumn + pile->first, 0)
                        = pile->second > 0 ? FreecellCard{pile->first, pile->second - 1} : FreecellCard{};
                }
            } else if (startsWith(line, "Freecells:")) {
                int cell = 0;
                for (const std::string& word : words(std::string_view(line).substr(10))) {
                    if (cell == FreecellTable::kFreeCells) {
                        return fail(index, "more than four free cells");
                    }
                    // A word made only of hyphens is an empty cell, and it still uses up its
                    // place: "- 5H" puts the card in the second cell.
                    if (word.find_first_not_of('-') != std::string::npos) {
                        const auto card = parseCard(word);
                        if (!card) {
                            return fail(index, "bad free cell " + word);
                        }
                        table.at(cell, 0) = {*card / 13, *card % 13};
                    }
                    ++cell;
                }
            } else {
                if (column == FreecellTable::kColumns) {
                    return fail(index, "more than eight columns");
                }
                // Row 0 must be left alone, because it belongs to the free cells and home piles.
                int row = 1;
                for (const std::string& word : words(line)) {
                    // Both marks are skipped, so a line with only "-" passes as an empty column
                    // and still moves on to the next one.
                    if (word == ":" || word == "-") {
                        continue;
                    }
                    const auto card = parseCard(word);
                    if (!card) {
                        return fail(index, "bad card " + word);
                    }
                    // Tested before the write, so that the row stays inside the table.
                    if (row == FreecellTable::kRows) {
                        return fail(index, "a column longer than 19 cards");
                    }
                    table.at(column, row++) = {*card / 13, *card % 13};
                }
                ++column;
            }
        }
        if (!FreecellRules::isDeckIntact(table)) {
            return fail(index, "not a whole deck of 52 distinct cards on an 8-column table");
        }
        result.boards.push_back(table);
    }
    return result;
}

// Leaves out the foundation line when all piles are empty and the free-cell line when all cells
// are, so a fresh deal prints as columns only.
std::string freecellText(const FreecellTable& table)
{
    std::string text;
    std::string homes;
    for (int suit = 0; suit < 4; ++suit) {
        const int rank = table.homeRank(suit);
        // A negative rank marks an empty pile and is written as 0. Rank 4 is written as 5, which
        // parseFreecell turns back into 4.
        homes += " " + std::string(1, kSuits[static_cast<std::size_t>(suit)]) + "-"
            + (rank < 0 ? std::string("0") : std::string(1, kRanks[static_cast<std::size_t>(rank)]));
    }
    if (homes != " S-0 H-0 D-0 C-0") {
        text += "Foundations:" + homes + "\n";
    }
    if (FreecellRules::emptyFreeCells(table) < FreecellTable::kFreeCells) {
        text += "Freecells:";
        for (int cell = 0; cell < FreecellTable::kFreeCells; ++cell) {
            const FreecellCard card = table.at(cell, 0);
            // Empty cells are written too, or a card in a later cell would come back in an earlier
            // one.
            text += card.isCard() ? " " + cardText(card.suit * 13 + card.rank) : " -";
        }
        text += "\n";
    }
    for (int column = 0; column < FreecellTable::kColumns; ++column) {
        const int length = FreecellRules::columnLength(table, column);
        // Runs up to and including length, because the cards are numbered from row 1.
        for (int row = 1; row <= length; ++row) {
            const FreecellCard card = table.at(column, row);
            text += (row > 1 ? " " : "") + cardText(card.suit * 13 + card.rank);
        }
        text += length == 0 ? "-\n" : "\n";
    }
    return text;
}

} // namespace BoardText

namespace BoardText {

// Collects the suits it meets while reading, since the text doesn't state the level. The stock is
// gathered as one flat list and cut into deals after the last line, when its full length is known.
SpiderBoards parseSpider(std::string_view text)
{
    SpiderBoards result;
    const auto fail = [&result](std::size_t board, const std::string& why) {
        result.boards.clear();
        result.error = "board " + std::to_string(board + 1) + ": " + why;
        return result;
    };
    const auto boards = splitBoards(text);
    for (std::size_t index = 0; index < boards.size(); ++index) {
        SpiderBoard board;
        std::vector<int> dealing;
        std::array<bool, 4> suits{};
        int column = 0;
        for (const std::string& line : boards[index]) {
            if (startsWith(line, "Foundations:")) {
                for (const std::string& word : words(std::string_view(line).substr(12))) {
                    const auto card = parseCard(word);
                    // A completed run covers a whole suit from king to ace, so its king is enough
                    // to name it. Rank 12 is the king, and only the suit is stored.
                    if (!card || *card % 13 != 12) {
                        return fail(index, "a completed run is named by its king, not " + word);
                    }
                    board.home.push_back(*card / 13);
                    suits[static_cast<std::size_t>(*card / 13)] = true;
                }
            } else if (startsWith(line, "Stock:")) {
                for (const std::string& word : words(std::string_view(line).substr(6))) {
                    const auto card = parseCard(word);
                    if (!card) {
                        return fail(index, "bad stock card " + word);
                    }
                    dealing.push_back(*card);
                    suits[static_cast<std::size_t>(*card / 13)] = true;
                }
            } else {
                if (column == SpiderBoard::kColumns) {
                    return fail(index, "more than ten columns");
                }
                if (line != "-") {
                    for (const std::string& word : words(line)) {
                        const bool down = word.size() > 2 && word.front() == '(' && word.back() == ')';
                        const auto card = parseCard(down ? std::string_view(word).substr(1, word.size() - 2) : word);
                        if (!card) {
                            return fail(index, "bad card " + word);
                        }
                        if (down && board.faceDown[column] != static_cast<int>(board.columns[column].size())) {
                            return fail(index, "a face-down card lies on a face-up one");
                        }
                        board.columns[column].push_back(*card);
                        board.faceDown[column] += down ? 1 : 0;
                        suits[static_cast<std::size_t>(*card / 13)] = true;
                    }
                }
                ++column;
            }
        }
        // The table has to be complete, so an empty column needs its "-" line here as well.
        if (column != SpiderBoard::kColumns) {
            return fail(index, "ten columns are needed");
        }
        // Also protects the cutting below, which takes ten cards for each row and would otherwise
        // lose the rest.
        if (dealing.size() % SpiderBoard::kColumns != 0) {
            return fail(index, "the stock deals ten cards at a time");
        }
        // The first deal comes from the highest stock row.
        const std::size_t rows = dealing.size() / SpiderBoard::kColumns;
        board.stock.assign(rows, {});
        for (std::size_t deal = 0; deal < rows; ++deal) {
            const auto first = dealing.begin() + static_cast<std::ptrdiff_t>(deal * SpiderBoard::kColumns);
            // Fills the rows from the top down: of 20 stock cards, the first ten go to row 1 and
            // the last ten to row 0.
            board.stock[rows - 1 - deal].assign(first, first + SpiderBoard::kColumns);
        }
        // The highest suit in use decides: a diamond or club means level 3 for four suits, a heart
        // without them level 2, spades alone level 1. isValid then checks that the cards fit that
        // pack.
        board.level = suits[2] || suits[3] ? 3 : suits[1] ? 2 : 1;
        if (!board.isValid()) {
            return fail(index, "not the 104 cards of a one-, two- or four-suit pack on ten columns");
        }
        result.boards.push_back(board);
    }
    return result;
}

std::string spiderText(const SpiderBoard& board)
{
    std::string text;
    if (!board.home.empty()) {
        text += "Foundations:";
        for (int suit : board.home) {
            // 12 is the king's rank: suit 2 gives 2 * 13 + 12 = 38, written as KD, the form that
            // parseSpider asks for.
            text += " " + cardText(suit * 13 + 12);
        }
        text += "\n";
    }
    text += "Stock:";
    // Goes from the last row to the first, so the next deal is written first and the parser puts
    // each row back in its place.
    for (auto row = board.stock.rbegin(); row != board.stock.rend(); ++row) {
        for (int card : *row) {
            text += " " + cardText(card);
        }
    }
    text += "\n";
    for (int column = 0; column < SpiderBoard::kColumns; ++column) {
        for (std::size_t place = 0; place < board.columns[column].size(); ++place) {
            const std::string card = cardText(board.columns[column][place]);
            text += (place ? " " : "") + (static_cast<int>(place) < board.faceDown[column] ? "(" + card + ")" : card);
        }
        // The hyphen keeps the count at ten lines, without which parseSpider would refuse the
        // board.
        text += board.columns[column].empty() ? "-\n" : "\n";
    }
    return text;
}

} // namespace BoardText
