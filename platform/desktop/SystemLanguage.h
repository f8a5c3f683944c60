#pragma once
// The game's language index (0 English … 15 Turkish) from the system locale.
#include <string>

int languageIndexFromLocaleName(const std::string& locale);
int languageIndexFromLocale();
