// The Klondike table as the driver's `dump game` prints it.
#include "games/SolitaireGameScene.h"

// Card places come from m_pPosInfo, while sides and running moves come from the pictures. Touch
// play changes the table before the pictures fly, so a card in flight is listed at its new place
// and again under moving.
nlohmann::json SolitaireGameScene::dumpGame() const
{
    using nlohmann::json;
    const auto cardPair = [](const CardInfo_Solitaire& card) { return json::array({card.m_suit, card.m_number}); };
    // A record becomes six numbers: suit, number, m_nCellX, m_nCellY, 1 or 0 for m_bOpen, and the
    // cell type's enum value. A record of another type fails the cast and is left out.
    const auto records = [](const StackGameData::RecordList& list) {
        json out = json::array();
        for (const auto& record : list) {
            if (const auto* move = dynamic_cast<const CardMoveInfo_Solitaire*>(record.get())) {
                out.push_back({move->m_suit, move->m_number, move->m_nCellX, move->m_nCellY, move->m_bOpen ? 1 : 0,
                    static_cast<int>(move->m_eCellType)});
            }
        }
        return out;
    };
    const auto entries = [&](const std::vector<engine::RefPtr<StackGameData>>& list) {
        json out = json::array();
        for (const auto& entry : list) {
            out.push_back({{"a", records(entry->m_aACardPostionInfo)}, {"b", records(entry->m_aBCardPostionInfo)}});
        }
        return out;
    };

    json home = json::array();
    // The pile's index already gives the suit, so only numbers are written. Empty slots are
    // skipped, and a pile without cards still gives an empty array rather than null.
    for (const auto& pile : m_pPosInfo->m_CHomeCell) {
        json numbers = json::array();
        for (const auto& slot : pile) {
            if (slot->isCardInfo()) {
                numbers.push_back(slot->m_number);
            }
        }
        home.push_back(numbers);
    }
    json field = json::array();
    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        json cards = json::array();
        const int count = SolitaireRules::columnCount(*m_pPosInfo, column);
        for (int row = 0; row < count; ++row) {
            const CardInfo_Solitaire& card = *m_pPosInfo->m_CFieldCell[column][row];
            // The side is read from the picture's m_bFlip, not from the table.
            cards.push_back({{"suit", card.m_suit}, {"number", card.m_number}, {"face", isFaceUp(column, row)}});
        }
        field.push_back(cards);
    }
    json stock = json::array();
    for (const auto& card : m_pPosInfo->m_aDisDeck) {
        stock.push_back(cardPair(*card));
    }
    json waste = json::array();
    for (const auto& card : m_pPosInfo->m_aEnDeck) {
        waste.push_back(cardPair(*card));
    }
    json moving = json::array();
    for (const auto& suit : m_pImgInfo) {
        for (const auto& img : suit) {
            // A picture counts as moving while its sprite has an action running, and is named by
            // its image file.
            if (img->isMoving()) {
                moving.push_back(img->m_pSprite->imageName());
            }
        }
    }
    return {{"game", "Klondike"}, {"m_gameOrder", static_cast<int>(m_gameOrder)}, {"m_nTime", m_nTime},
        {"m_nMove", m_nMove}, {"m_nBack", m_nBack}, {"m_nMyCardCount", m_nMyCardCount},
        {"m_nEnemyCardCount", m_nEnemyCardCount}, {"home", home}, {"field", field}, {"stock", stock}, {"waste", waste},
        {"undo", entries(m_pUndoList)}, {"hints", entries(m_pHintList)}, {"moving", moving}};
}
