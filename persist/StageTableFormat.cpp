/*
 * Turns the stage table text into rows of integers and evens out the row lengths. parseStageTable
 * cuts the text into lines and fields and hands each field to parseLeadingInt, which yields a
 * number for any input, so a damaged table gives odd values rather than an error. padStageLines
 * can then fill the rows up to a count such as the one stageValueCount gives.
 */
#include "persist/StageTableFormat.h"

#include <climits>

namespace persist {

int parseLeadingInt(std::string_view field)
{
    std::size_t position = 0;
    while (position < field.size() && (field[position] == ' ' || field[position] == '\t')) {
        ++position;
    }
    bool negative = false;
    if (position < field.size() && (field[position] == '-' || field[position] == '+')) {
        negative = field[position] == '-';
        ++position;
    }
    long long value = 0;
    while (position < field.size() && field[position] >= '0' && field[position] <= '9') {
        // The clamp holds value at INT_MAX or below between digits, so ten times it plus a digit
        // still fits in a long long.
        value = value * 10 + (field[position] - '0');
        if (value > INT_MAX) {
            value = INT_MAX; // clamp rather than overflow on a corrupted table
        }
        ++position;
    }
    return static_cast<int>(negative ? -value : value);
}

std::vector<StageLine> parseStageTable(std::string_view text)
{
    std::vector<StageLine> lines;
    // The limit is on all the text left, not on one line: a final "1,2" is dropped, but a row "7"
    // with more rows after it is read.
    while (text.size() >= 4) {
        const std::size_t lineFeed = text.find('\n');
        const std::string_view line = text.substr(0, lineFeed);
        text = lineFeed == std::string_view::npos ? std::string_view() : text.substr(lineFeed + 1);

        StageLine values;
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = line.find(',', start);
            // Without a further comma, comma - start is a huge count, which substr cuts down to
            // the rest of the line.
            values.push_back(parseLeadingInt(line.substr(start, comma - start)));
            if (comma == std::string_view::npos) {
                break;
            }
            start = comma + 1;
        }
        lines.push_back(std::move(values));
    }
    return lines;
}

} // namespace persist

namespace persist {

std::size_t stageValueCount(int game)
{
    switch (game) {
    case 0:
        return 15;
    case 1:
        return 14;
    case 2:
        return 16;
    default:
        // Padding to 0 changes nothing, so rows of any other game keep their length.
        return 0;
    }
}

void padStageLines(std::vector<StageLine>& lines, std::size_t count)
{
    for (StageLine& line : lines) {
        if (line.size() < count) {
            line.resize(count, 0);
        }
    }
}

} // namespace persist
