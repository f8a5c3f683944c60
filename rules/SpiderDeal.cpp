/*
 * Builds a Spider table from a description that is either the classic default or parsed from a
 * stage's number list. The pack starts in order, and the randomness comes from picking places in
 * it. Completed suits leave first, while the pack still consists of whole 13-card blocks; stock
 * rows are drawn next, then the columns, and leftovers end in the last column. Since all steps
 * consume the same pack, their order decides which part goes short when a description asks for too
 * many cards.
 */
#include "rules/SpiderDeal.h"

#include <algorithm>

namespace {
constexpr int kRanks = 13;
constexpr int kShortList = 13;

using Pack = std::vector<engine::RefPtr<CardInfo_Spider>>;

bool isValidLevel(int level)
{
    return level >= 1 && level <= 3;
}

// Draws until the rank is not yet in `row`, taking the eighth draw whatever it is.
engine::RefPtr<CardInfo_Spider> drawFor(Pack& pack, const CardRowInfo& row, const std::function<int()>& random)
{
    // The pack must not be empty, or the modulo divides by zero; fillRow checks this before each
    // call.
    std::size_t place = 0;
    // The limit also ends the loop when the pack holds only ranks already in the row; `place` then
    // keeps the last draw.
    for (int draw = 1; draw <= SpiderDeal::kRankDraws; ++draw) {
        place = static_cast<std::size_t>(random()) % pack.size();
        const int rank = pack[place]->m_number;
        const bool repeated = std::any_of(
            row.m_pCards.begin(), row.m_pCards.end(), [rank](const auto& card) { return card->m_number == rank; });
        if (!repeated) {
            break;
        }
    }
    auto card = pack[place];
    pack.erase(pack.begin() + static_cast<std::ptrdiff_t>(place));
    return card;
}

void fillRow(Pack& pack, CardRowInfo& row, int count, const std::function<int()>& random)
{
    for (int i = 0; i < count && !pack.empty(); ++i) {
        auto card = drawFor(pack, row, random);
        card->m_bOpen = false;
        row.addCardInfo(card.get());
    }
}
} // namespace

SpiderDealDescription SpiderDeal::classicDescription(int level)
{
    SpiderDealDescription description;
    description.level = level;
    return description;
}

std::optional<SpiderDealDescription> SpiderDeal::fromList(const std::vector<int>& list)
{
    // The first 13 entries are required: three settings and ten column counts, so the column loop
    // can index up to 12 unchecked.
    if (list.size() < static_cast<std::size_t>(kShortList) || !isValidLevel(list[0]) || list[1] < 0 || list[2] < 0) {
        return std::nullopt;
    }
    SpiderDealDescription description;
    description.level = list[0];
    description.completedSuits = list[1];
    description.stockRows = std::min(list[2], PosInfo_Spider::kStockRows);
    for (int column = 0; column < PosInfo_Spider::kColumns; ++column) {
        const int count = list[static_cast<std::size_t>(3 + column)];
        if (count < 0) {
            return std::nullopt;
        }
        description.columnCounts[static_cast<std::size_t>(column)] = count;
    }
    if (list.size() > static_cast<std::size_t>(kShortList)) {
        std::array<int, 3> times{};
        for (std::size_t i = 0; i < times.size(); ++i) {
            const std::size_t at = static_cast<std::size_t>(kShortList) + i;
            // A partly given set of times is filled up with zeros, so 14 entries yield one time
            // and two zeros.
            times[i] = at < list.size() ? list[at] : 0;
        }
        description.stageTimes = times;
    }
    return description;
}

std::vector<int> SpiderDeal::completedSuitDigits(int completedSuits)
{
    std::vector<int> digits;
    // For 21 this gives 1, then 2; for 0 it gives an empty list, so no suit starts at home.
    for (int rest = completedSuits; rest > 0; rest /= 10) {
        digits.push_back(rest % 10);
    }
    return digits;
}

engine::RefPtr<PosInfo_Spider> SpiderDeal::shuffle(
    const SpiderDealDescription& description, const std::function<int()>& random)
{
    if (!isValidLevel(description.level)) {
        return nullptr;
    }
    Pack pack;
    // Ids run in order, so every 13 neighbours form one block with ranks 0 to 12, which the home
    // step below relies on.
    for (int id = 0; id < CardInfo_Spider::kCardCount; ++id) {
        pack.push_back(CardInfo_Spider::createWithCardInfo(
            id, CardInfo_Spider::suitForLevel(id, description.level), id % kRanks, false));
    }
    auto table = PosInfo_Spider::create();

    std::size_t homeRow = 0;
    for (const int digit : completedSuitDigits(description.completedSuits)) {
        // Whole blocks leave the pack, so the remaining blocks stay on multiples of 13.
        for (std::size_t start = 0; start < pack.size(); start += kRanks) {
            // Only the block's first card is tested. A digit 0 looks for suit -1, and a digit
            // whose blocks are used up finds none either; both leave the home rows unchanged.
            if (pack[start]->m_suit != digit - 1) {
                continue;
            }
            if (homeRow >= table->m_aHomeCell.size()) {
                table->m_aHomeCell.push_back(CardRowInfo::create());
            }
            auto& row = *table->m_aHomeCell[homeRow++];
            for (std::size_t i = start; i < start + kRanks; ++i) {
                pack[i]->m_bOpen = true;
                row.addCardInfo(pack[i].get());
            }
            pack.erase(pack.begin() + static_cast<std::ptrdiff_t>(start),
                pack.begin() + static_cast<std::ptrdiff_t>(start + kRanks));
            break;
        }
    }

    for (int row = 0; row < description.stockRows; ++row) {
        if (row >= static_cast<int>(table->m_aDeckCell.size())) {
            table->m_aDeckCell.push_back(CardRowInfo::create());
        }
        // A row object exists even if the pack is already empty, so the table may hold empty stock
        // rows.
        fillRow(pack, *table->m_aDeckCell[static_cast<std::size_t>(row)], kRowLength, random);
    }

    for (int column = 0; column < PosInfo_Spider::kColumns; ++column) {
        auto& row = *table->m_CFieldCell[static_cast<std::size_t>(column)];
        fillRow(pack, row, description.columnCounts[static_cast<std::size_t>(column)], random);
        // A column with count 0, or one reached after the pack ran out, has no last card to open.
        if (auto* last = row.lastCardInfo()) {
            last->m_bOpen = true;
        }
    }

    auto& lastColumn = *table->m_CFieldCell[PosInfo_Spider::kColumns - 1];
    // The classic deal leaves nothing here: 5 stock rows of 10 and 54 column cards use all 104.
    // Otherwise the rest follows in pack order, below the card just opened.
    for (const auto& card : pack) {
        card->m_bOpen = false;
        lastColumn.addCardInfo(card.get());
    }
    return table;
}
