#pragma once
// The undo files of Klondike and Spider: the records A[j] and B[j] of entry e under
// "m_aACardPostionInfo[e][j]" and "m_aBCardPostionInfo[e][j]"; each game formats its own records.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Plist.h"
#include "model/StackGameData.h"

namespace persist {

using UndoStack = std::vector<engine::RefPtr<StackGameData>>;
// The text of a record, or nullopt when the record is not of the game's type.
using UndoRecordWriter = std::function<std::optional<std::string>(const engine::Ref& record)>;
// The record of a value, or null when the value names something that does not exist.
using UndoRecordReader = std::function<engine::RefPtr<engine::Ref>(const std::vector<int>& values)>;

engine::PlistDictionary encodeUndoStack(const UndoStack& stack, const UndoRecordWriter& writeRecord);
// nullopt when any record fails to read.
std::optional<UndoStack> decodeUndoStack(const engine::PlistDictionary& dictionary, const UndoRecordReader& readRecord);

} // namespace persist
