#pragma once
// The stage table text: one stage per line, comma-separated decimal integers.
#include <string_view>
#include <vector>

namespace persist {

using StageLine = std::vector<int>;

// Reading stops once fewer than 4 characters remain; an empty field or junk reads as 0.
std::vector<StageLine> parseStageTable(std::string_view text);

// Decimal conversion as the table reader does it: leading blanks, an optional sign, digits up to
// the first other character; nothing convertible gives 0.
int parseLeadingInt(std::string_view field);

} // namespace persist

namespace persist {

// How many values a stage line of a game holds (game 0 FreeCell 15, 1 Klondike 14, 2 Spider 16; 0 otherwise).
std::size_t stageValueCount(int game);
// Lines shorter than `count` get zeros at the end, so the games can read every position.
void padStageLines(std::vector<StageLine>& lines, std::size_t count);

} // namespace persist
