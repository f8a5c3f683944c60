#pragma once
// Between the FreeCell rules' plain values and the game's records: the saved grid of points and
// the undo entries of CardInfo_Freecell pairs.
#include <vector>

#include "model/CardInfo_Freecell.h"
#include "model/FreecellGrid.h"
#include "model/StackGameData.h"
#include "rules/FreecellTable.h"

namespace freecell {

FreecellGrid toGrid(const FreecellTable& table);
// A cell that does not hold an exact card reads as empty.
FreecellTable fromGrid(const FreecellGrid& grid);

engine::RefPtr<CardInfo_Freecell> toCardInfo(const FreecellRecord& record);
FreecellRecord fromCardInfo(const CardInfo_Freecell& card);

engine::RefPtr<StackGameData> toStackGameData(const FreecellEntry& entry);
// Pairs whose A or B record is missing or of another type are left out.
FreecellEntry fromStackGameData(const StackGameData& data);

std::vector<engine::RefPtr<StackGameData>> toUndoList(const std::vector<FreecellEntry>& entries);
std::vector<FreecellEntry> fromUndoList(const std::vector<engine::RefPtr<StackGameData>>& list);

} // namespace freecell
