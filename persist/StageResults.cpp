// The stage tables and stage results of hGameControl.
#include "app/hGameControl.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Files.h"
#include "engine/Plist.h"
#include "persist/SaveFiles.h"
#include "persist/StageResultsFormat.h"
#include "persist/StageTableFormat.h"

namespace {

bool isStageGame(_cardGameKind kind)
{
    return kind == eCardGame_Freecell || kind == eCardGame_Solitaire || kind == eCardGame_Spider;
}

// Reduces the list to plain pairs in the same order, since an entry's position is its stage index.
std::vector<persist::StageResult> resultsOf(const std::vector<engine::RefPtr<StageClearInfo>>& list)
{
    std::vector<persist::StageResult> results;
    for (const auto& info : list) {
        results.push_back({info->m_starCount, info->m_clearTime});
    }
    return results;
}

// The default stands for Spider; saveStageResult has already turned away any kind that is not a
// stage game.
const char* cloudSaveName(_cardGameKind kind)
{
    switch (kind) {
    case eCardGame_Freecell:
        return "Freecell_Result_Standby";
    case eCardGame_Solitaire:
        return "Solitaire_Result_Standby";
    default:
        return "Spider_Result_Standby";
    }
}

} // namespace

// Rows are added after those already in the list, so a second call for one kind would add them
// again. An unknown kind or unreadable asset leaves the list as it is.
void hGameControl::stageDataInit(_cardGameKind kind)
{
    StageList* list = getStageList(kind);
    if (list == nullptr) {
        return;
    }
    const std::string path = engine::Files::instance().fullPathForAsset(persist::stageTableAssetName(kind));
    const auto text = engine::Files::readWhole(path);
    if (!text) {
        return;
    }
    auto lines = persist::parseStageTable(*text);
    // A short line reads as zeros where it ends, never past its end.
    persist::padStageLines(lines, persist::stageValueCount(kind));
    list->insert(list->end(), lines.begin(), lines.end());
}

// The list and star total are replaced only once the file has been decoded; without a file or a
// readable count, both stay as they were.
void hGameControl::loadStageResult(_cardGameKind kind)
{
    if (!isStageGame(kind)) {
        return;
    }
    const std::string path = fullPath(persist::stageResultFileName(kind));
    const auto dictionary = persist::readDictionaryFile(path);
    if (!dictionary) {
        return;
    }
    const auto decoded = persist::decodeStageResults(*dictionary);
    if (!decoded) {
        return;
    }
    if (decoded->damaged) {
        // The stages before the damaged entry are kept; the file itself is kept aside so that the
        // next clear does not write over the rest of it.
        persist::keepAside(path);
    }
    auto& list = m_stageResults[kind];
    list.clear();
    for (const auto& result : decoded->results) {
        list.push_back(StageClearInfo::createStageClearInfo(result.stars, result.time));
    }
    // Counted from the entries that were kept: with stars 3 and 2 before a damaged entry, the
    // total is 5.
    m_totalStars[kind] = persist::starTotal(decoded->results);
}

// Merges one clear into the list, then brings the totals, the network records and the file up to
// date from it. A stage's index is its position in the list, so stages have to be first cleared in
// order.
void hGameControl::saveStageResult(_cardGameKind kind, int index, int stars, int time)
{
    if (!isStageGame(kind) || index < 0) {
        return;
    }
    auto& list = m_stageResults[kind];
    const persist::StageResult clear{stars, time};
    // An index at or past the end means a first clear and appends one entry: with three entries,
    // index 3 becomes the fourth.
    if (index >= static_cast<int>(list.size())) {
        list.push_back(StageClearInfo::createStageClearInfo(stars, time));
    } else {
        auto& entry = list[static_cast<std::size_t>(index)];
        const auto better = persist::betterStageResult({entry->m_starCount, entry->m_clearTime}, clear);
        if (!better) {
            // Nothing improved, so the file, the totals and the network calls are all skipped.
            return;
        }
        entry = StageClearInfo::createStageClearInfo(better->stars, better->time);
    }

    const auto results = resultsOf(list);
    m_totalStars[kind] = persist::starTotal(results);
    // The sum spans all three games, so the results of the other two must already be loaded for it
    // to be complete.
    const int allStars
        = m_totalStars[eCardGame_Freecell] + m_totalStars[eCardGame_Solitaire] + m_totalStars[eCardGame_Spider];
    auto* network = hNetworkMessage::SharedInstance();
    network->setAchievementRecode(0, allStars);
    network->setLeaderBoardRecode(1, allStars);

    const std::string path = fullPath(persist::stageResultFileName(kind));
    // The file is written before the network call, which is handed the path and not the results
    // themselves.
    persist::writeGameFile(path, persist::encodeStageResults(results));
    network->savedGame_SaveInfo(kind, cloudSaveName(kind), path);
}
