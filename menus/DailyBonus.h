#pragma once
// The daily item bonus as a rule over dates, and the local clock it reads (replaceable in tests).
#include <functional>
#include <optional>
#include <string>

struct LocalDate {
    int year = 2000;
    int month = 1;
    int day = 1;
};

// "%.2d%.2d%.2d" of (year - 2000, month, day).
std::string bonusDayText(const LocalDate& date);

enum class BonusOutcome {
    FirstStart, // store today, give nothing
    SameDay, // nothing
    Capped, // the stock stays at the cap; the bonus day is not moved
    Given, // one item more, today stored, the popup shown
};

struct BonusDecision {
    BonusOutcome outcome;
    int itemNum;
};

constexpr int kMaxItemStock = 99;

// Any other day than the stored one counts, earlier or later. The days are compared as numbers:
// the stored day is read back without its leading zero ("51231" for 2005-12-31).
BonusDecision decideDailyBonus(const std::string& today, const std::optional<std::string>& savedDay, int itemNum);

using LocalDateSource = std::function<LocalDate()>;
// The local calendar date now; a test installs its own source, an empty one restores the clock.
LocalDate localToday();
void setLocalDateSource(LocalDateSource source);
