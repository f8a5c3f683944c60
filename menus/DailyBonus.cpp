/*
 * Compares two day texts and works out the new item stock. Nothing is stored here: the caller acts
 * on the outcome it gets back.
 */
#include "menus/DailyBonus.h"

#include <cstdio>
#include <ctime>

#include "persist/StageTableFormat.h"

namespace {
LocalDateSource& dateSource()
{
    static LocalDateSource source;
    return source;
}

LocalDate clockToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}
} // namespace

std::string bonusDayText(const LocalDate& date)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2d%.2d%.2d", date.year - 2000, date.month, date.day);
    return text;
}

BonusDecision decideDailyBonus(const std::string& today, const std::optional<std::string>& savedDay, int itemNum)
{
    if (!savedDay) {
        return {BonusOutcome::FirstStart, itemNum};
    }
    // "051231" and "51231" differ as texts but are the same number, so they count as one day.
    if (today == *savedDay || persist::parseLeadingInt(today) == persist::parseLeadingInt(*savedDay)) {
        return {BonusOutcome::SameDay, itemNum};
    }
    // A stock of 98 still grows to 99, and 99 is Capped.
    if (itemNum + 1 > kMaxItemStock) {
        return {BonusOutcome::Capped, kMaxItemStock};
    }
    return {BonusOutcome::Given, itemNum + 1};
}

LocalDate localToday()
{
    return dateSource() ? dateSource()() : clockToday();
}

void setLocalDateSource(LocalDateSource source)
{
    dateSource() = std::move(source);
}
