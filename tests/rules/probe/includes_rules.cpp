// Builds against the rules library's folders: the rules, the model and the formats.
#include "persist/SolitaireSaveFormat.h"
#include "rules/FreecellDeal.h"
#include "rules/FreecellHint.h"
#include "rules/FreecellRecords.h"
#include "rules/FreecellRules.h"
#include "rules/SolitaireRaceRules.h"
#include "rules/SolitaireRules.h"
