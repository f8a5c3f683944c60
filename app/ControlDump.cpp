/*
 * Turns the state of hGameControl and two hSound fields into one JSON object whose keys are the
 * member names. The helpers convert card tables, undo records and optional texts; dumpGameControl
 * first builds the nested arrays and then places them beside the plain values. Cards are written
 * as short arrays without keys, so a reader of the dump depends on the order of the values within
 * them.
 */
#include "app/ControlDump.h"

#include "app/hGameControl.h"
#include "app/hSound.h"
#include "model/CardInfo_Freecell.h"

namespace {

using nlohmann::json;

// A card becomes [suit, number]: suit 2 and number 11 give [2,11].
json solitaireCard(const CardInfo_Solitaire& card)
{
    return json::array({card.m_suit, card.m_number});
}

// Piles and columns come out in table order, slot by slot. The slots are dereferenced unchecked,
// so a table has to hold a card object in each of them.
json solitaireTable(const PosInfo_Solitaire* table)
{
    // A copy that does not exist becomes JSON null, which a reader can tell from a table with
    // empty piles.
    if (table == nullptr) {
        return nullptr;
    }
    json home = json::array();
    for (const auto& pile : table->m_CHomeCell) {
        json levels = json::array();
        for (const auto& slot : pile) {
            levels.push_back(solitaireCard(*slot));
        }
        home.push_back(levels);
    }
    json field = json::array();
    for (const auto& column : table->m_CFieldCell) {
        json rows = json::array();
        for (const auto& slot : column) {
            rows.push_back(solitaireCard(*slot));
        }
        field.push_back(rows);
    }
    // Both decks share this conversion: a flat list in vector order, [] for an empty deck.
    const auto deck = [](const std::vector<engine::RefPtr<CardInfo_Solitaire>>& cards) {
        json list = json::array();
        for (const auto& card : cards) {
            list.push_back(solitaireCard(*card));
        }
        return list;
    };
    // Pairs that start with a string make nlohmann::json build an object here, not an array of
    // arrays.
    return {{"m_CHomeCell", home}, {"m_aDisDeck", deck(table->m_aDisDeck)}, {"m_aEnDeck", deck(table->m_aEnDeck)},
        {"m_CFieldCell", field}, {"m_nFieldGap", table->m_nFieldGap}, {"m_nDisDeckCount", table->m_nDisDeckCount}};
}

// Takes the home, field and deck rows alike, whatever their container types. A row without cards
// stays in the list as [], so the positions of the rows after it hold.
json spiderRows(const auto& rows)
{
    json list = json::array();
    for (const auto& row : rows) {
        json cards = json::array();
        for (const auto& card : row->m_pCards) {
            // Spider is played with two packs, so suit and number alone can fit several cards; the
            // id comes first, the open flag last.
            cards.push_back(json::array({card->m_cardId, card->m_suit, card->m_number, card->m_bOpen}));
        }
        list.push_back(cards);
    }
    return list;
}

json spiderTable(const PosInfo_Spider* table)
{
    if (table == nullptr) {
        return nullptr;
    }
    return {{"m_aHomeCell", spiderRows(table->m_aHomeCell)}, {"m_CFieldCell", spiderRows(table->m_CFieldCell)},
        {"m_aDeckCell", spiderRows(table->m_aDeckCell)}};
}

// A Freecell undo record becomes [suit, number, column, row], so it tells the place of the card as
// well as its face.
json freecellRecords(const StackGameData::RecordList& records)
{
    json list = json::array();
    for (const auto& record : records) {
        // The list holds a base type, hence the cast. A null entry or a record of another type is
        // left out, so the output can be shorter than the list.
        if (const auto* card = dynamic_cast<const CardInfo_Freecell*>(record.get())) {
            list.push_back(json::array({card->m_suit, card->m_number, card->m_column, card->m_row}));
        }
    }
    return list;
}

// An unset value becomes null and stays distinct from a text without characters. Both branches are
// json because the conditional operator needs a common type.
json optionalText(const std::optional<std::string>& text)
{
    return text ? json(*text) : json(nullptr);
}

} // namespace

// The first shareInstance call creates the control and loads the saves, so even an early dump
// shows loaded state.
nlohmann::json dumpGameControl()
{
    const hGameControl& control = *hGameControl::shareInstance();
    const hSound& sound = *hSound::sharedInstand();

    json results = json::array();
    for (const auto& list : control.m_stageResults) {
        json game = json::array();
        for (const auto& info : list) {
            game.push_back(json::array({info->m_starCount, info->m_clearTime}));
        }
        results.push_back(game);
    }
    // The nesting of columns and cells is kept: m_freecellCardPos[3][2] in the dump is the [x, y]
    // of the third cell in the fourth column.
    json grid = json::array();
    for (const auto& column : control.m_freecellCardPos) {
        json cells = json::array();
        for (const auto& cell : column) {
            cells.push_back(json::array({cell.x, cell.y}));
        }
        grid.push_back(cells);
    }
    json freecellUndo = json::array();
    for (const auto& entry : control.m_pFreecellUndo) {
        freecellUndo.push_back({{"m_aACardPostionInfo", freecellRecords(entry->m_aACardPostionInfo)},
            {"m_aBCardPostionInfo", freecellRecords(entry->m_aBCardPostionInfo)}});
    }
    json frontFlip = json::array();
    for (const auto& card : control.m_pFrontFlipCards) {
        frontFlip.push_back(solitaireCard(*card));
    }

    // A field added to the control or the sound appears in the dump once it has a line here, with
    // the key spelled like the member. Tables are passed as raw pointers, so a missing one reaches
    // its helper as null.
    return {
        {"m_nowPlayGameKind", static_cast<int>(control.m_nowPlayGameKind)},
        {"m_homeCellPosition", control.m_homeCellPosition},
        {"m_bEmptyDeal", control.m_bEmptyDeal},
        {"m_pToday", optionalText(control.m_pToday)},
        {"m_pSaveDay", optionalText(control.m_pSaveDay)},
        {"m_crossPromoIndex", control.m_crossPromoIndex},
        {"m_stageResults", results},
        {"m_pRetryClassic_Spider", spiderTable(control.m_pRetryClassic_Spider.get())},
        {"m_pRetryStage_Spider", spiderTable(control.m_pRetryStage_Spider.get())},
        {"m_pNowClassic_Spider", spiderTable(control.m_pNowClassic_Spider.get())},
        {"m_pRetryClassic_Solitaire", solitaireTable(control.m_pRetryClassic_Solitaire.get())},
        {"m_pRetryStage_Solitaire", solitaireTable(control.m_pRetryStage_Solitaire.get())},
        {"m_pNowClassic_Solitaire", solitaireTable(control.m_pNowClassic_Solitaire.get())},
        {"m_freecellCardPos", grid},
        {"m_pFreecellUndo", freecellUndo},
        {"m_bShowYoutube", control.m_bShowYoutube},
        {"m_bAutoCompleteOffer", control.m_bAutoCompleteOffer},
        {"m_bAutoCompleting", control.m_bAutoCompleting},
        {"m_savedTime_Freecell", control.m_savedTime_Freecell},
        {"m_savedMove_Freecell", control.m_savedMove_Freecell},
        {"m_savedUndo_Freecell", control.m_savedUndo_Freecell},
        {"m_savedTime_Solitaire", control.m_savedTime_Solitaire},
        {"m_savedMove_Solitaire", control.m_savedMove_Solitaire},
        {"m_savedUndo_Solitaire", control.m_savedUndo_Solitaire},
        {"m_savedTime_Spider", control.m_savedTime_Spider},
        {"m_savedMove_Spider", control.m_savedMove_Spider},
        {"m_savedScore_Spider", control.m_savedScore_Spider},
        {"m_savedLevel_Spider", control.m_savedLevel_Spider},
        {"m_stageIndex", control.m_stageIndex},
        {"m_spiderBestTime", control.m_spiderBestTime},
        {"m_spiderBestMove", control.m_spiderBestMove},
        {"m_spiderBestScore", control.m_spiderBestScore},
        {"m_solitaireBestTime", control.m_solitaireBestTime},
        {"m_solitaireBestMove", control.m_solitaireBestMove},
        {"m_solitaireBestBack", control.m_solitaireBestBack},
        {"m_freecellBestTime", control.m_freecellBestTime},
        {"m_freecellBestMove", control.m_freecellBestMove},
        {"m_freecellBestBack", control.m_freecellBestBack},
        {"m_pFrontFlipCards", frontFlip},
        {"m_bDrawOne", control.m_bDrawOne},
        {"m_multiWinCount", control.m_multiWinCount},
        {"m_totalStars", control.m_totalStars},
        {"m_writablePath", control.m_writablePath},
        {"m_pStageList_Solitaire", control.m_pStageList_Solitaire},
        {"m_pStageList_Freecell", control.m_pStageList_Freecell},
        {"m_pStageList_Spider", control.m_pStageList_Spider},
        {"m_bAgree", control.m_bAgree},
        {"m_reviewState", control.m_reviewState},
        {"m_bSavedGame", control.m_bSavedGame},
        {"m_itemNum", control.m_itemNum},
        {"m_itemDelayTime", control.m_itemDelayTime},
        {"m_currentBgm", sound.m_currentBgm},
        {"m_bSoundOn", sound.m_bSoundOn},
    };
}
