// The Spider table as the driver's `dump game` prints it, with where each card stands on screen.
#include "games/SpiderGameScene.h"

// Built from small lambdas that feed one another: rows uses card, and entries uses records, so the
// undo and hint lists come out in the same shape.
nlohmann::json SpiderGameScene::dumpGame() const
{
    using nlohmann::json;
    const auto point = [](engine::Vec2 at) { return json::array({at.x, at.y}); };
    const auto card = [this, &point](const CardInfo_Spider& info) {
        json out = {{"id", info.m_cardId}, {"suit", info.m_suit}, {"number", info.m_number}, {"face", info.m_bOpen}};
        // The at entry is left out for a card without a picture. It is the picture's m_restPoint,
        // not where the sprite is at this moment.
        if (const ImgInfo_Spider* img = imgOf(info.m_cardId)) {
            out["at"] = point(img->m_restPoint);
        }
        return out;
    };
    const auto rows = [&card](const std::vector<engine::RefPtr<CardRowInfo>>& list) {
        json out = json::array();
        for (const auto& row : list) {
            json cards = json::array();
            for (const auto& info : row->m_pCards) {
                cards.push_back(card(*info));
            }
            out.push_back(cards);
        }
        return out;
    };
    const auto records = [](const StackGameData::RecordList& list) {
        json out = json::array();
        for (const auto& record : list) {
            // Each record becomes a plain array of eight values, so a reader goes by position and
            // their order matters. The fourth is the card's own open flag and the last is the
            // record's. Records of another type are skipped.
            if (const auto* move = dynamic_cast<const CardMoveInfo_Spider*>(record.get())) {
                out.push_back({move->m_pCard->m_cardId, move->m_pCard->m_suit, move->m_pCard->m_number,
                    move->m_pCard->m_bOpen ? 1 : 0, static_cast<int>(move->m_pPos->m_posKind), move->m_pPos->m_row,
                    move->m_pPos->m_index, move->m_bOpen ? 1 : 0});
            }
        }
        return out;
    };
    const auto entries = [&records](const std::vector<engine::RefPtr<StackGameData>>& list) {
        json out = json::array();
        for (const auto& entry : list) {
            out.push_back({{"a", records(entry->m_aACardPostionInfo)}, {"b", records(entry->m_aBCardPostionInfo)}});
        }
        return out;
    };

    json field = json::array();
    for (std::size_t column = 0; column < m_pPosInfo->m_CFieldCell.size(); ++column) {
        const CardRowInfo& cards = *m_pPosInfo->m_CFieldCell[column];
        const auto& looks = m_looks[column];
        json out = json::array();
        for (int place = 0; place < cards.count(); ++place) {
            json entry = card(*cards.getCardInfo(place));
            const auto at = static_cast<std::size_t>(place);
            // looks may be shorter than the column: with three looks, the fourth card, at place 3,
            // is reported as white.
            entry["white"] = at < looks.size() ? looks[at].white : true;
            out.push_back(entry);
        }
        field.push_back(out);
    }
    json columns = json::array();
    // One field column is read per base point, so there must not be more points than columns.
    for (std::size_t column = 0; column < m_vSpiderPos.size(); ++column) {
        columns.push_back(
            {{"base", point(m_vSpiderPos[column])}, {"folded", m_pPosInfo->m_CFieldCell[column]->m_bFolded}});
    }
    // Stays null when no stock row is left or when its last card has no picture.
    json stockTap = nullptr;
    if (const int row = SpiderRules::nextStockRow(*m_pPosInfo); row >= 0) {
        if (const ImgInfo_Spider* img = imgOf(m_pPosInfo->m_aDeckCell[static_cast<std::size_t>(row)]->lastCardInfo())) {
            stockTap = point(img->m_restPoint);
        }
    }
    json moving = json::array();
    for (const auto& block : m_pImgInfo) {
        for (const auto& img : block) {
            // The same test as isAnyCardMoving, over the same pictures, so atRest is true exactly
            // when this list is empty.
            if (img && img->isMoving()) {
                moving.push_back({{"id", img->m_pCard->m_cardId}, {"image", img->m_pSprite->imageName()}});
            }
        }
    }
    return {{"game", "Spider"}, {"m_gameOrder", static_cast<int>(m_gameOrder)}, {"m_level", m_level},
        {"levelSelect", isSuitLevelChoiceShown()}, {"m_nTime", m_nTime}, {"m_nMove", m_nMove}, {"m_nBack", m_nBack},
        {"m_stageTimes", m_stageTimes}, {"field", field}, {"columns", columns},
        {"stock", rows(m_pPosInfo->m_aDeckCell)}, {"stockTap", stockTap}, {"home", rows(m_pPosInfo->m_aHomeCell)},
        {"undo", entries(m_pUndoList)}, {"hints", entries(m_pHintList)}, {"moving", moving},
        {"atRest", !isAnyCardMoving()}, {"picturesMatchTable", picturesMatchTable()}};
}
