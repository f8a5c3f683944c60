#pragma once
// The dialog, warning and notice texts in the sixteen player languages.

#include <string>

#include "GameEnums.h"

// Columns of every message table, in language-index order: 0 English, 1 Korean,
// 2 Japanese, 3 Chinese (traditional), 4 Spanish, 5 Russian, 6 Portuguese,
// 7 German, 8 French, 9 Chinese (simplified), 10 Italian, 11 Thai,
// 12 Indonesian, 13 Vietnamese, 14 Hindi, 15 Turkish.
constexpr int kNationLanguageCount = 16;

// UTF-8 text of `word` in language `languageIndex`. An index outside the table
// falls back to English; an identifier without a text gives an empty string.
// The reference stays valid for the life of the process.
const std::string& nationWordText(_nationWord word, int languageIndex);
