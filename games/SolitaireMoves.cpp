// Touch play: picking up, tapping, dragging and dropping, the stock and the waste.
#include <algorithm>

#include "app/hGameControl.h"
#include "app/hSound.h"
#include "engine/Action.h"
#include "games/SolitaireGameScene.h"
#include "rules/SolitaireMoves.h"

namespace {
constexpr const char* kPickUpSound = "sound/04.ogg";
constexpr const char* kMoveSound = "sound/06.ogg";
constexpr int kWarningDontMove = 1;
constexpr float kReturnSeconds = 0.1f;
} // namespace

// The touch is converted to the scene's space, so the node's box must be in that space too. A null
// node is never hit.
bool SolitaireGameScene::MenuForTouch(const engine::Touch& touch, const engine::Node* node) const
{
    return node != nullptr && node->getBoundingBox().containsPoint(convertToNodeSpace(touch.getLocation()));
}

bool SolitaireGameScene::onTouchBegan(engine::Touch& touch)
{
    // Only a table in play takes touches; while anything flies the table is out of place.
    if (!m_pSelectCards.empty() || isAnyCardMoving() || m_gameOrder != eSolitaireOrder_Playing) {
        return false;
    }
    m_touchStart = {};
    m_touchOffset = {};
    clearHints();
    m_bTouchMoved = false;
    m_bAutoHomeStop = false;
    m_bDeckTouched = false;

    // While the line-up dimmer is up, the touch goes to the item and picks up no card.
    if (getChildByTag(kTagLineUpDimmer)) {
        deckUpItemTouch(touch);
        return false;
    }
    // Touching the stock only sets a mark here. The cards turn in onTouchEnded, and only if the
    // finger is still on the stock then.
    if (MenuForTouch(touch, m_pDeckCellBg.get())) {
        m_bDeckTouched = true;
        return true;
    }
    const engine::Vec2 location = convertToNodeSpace(touch.getLocation());
    const auto select = [&](ImgInfo_Solitaire* img) {
        m_pSelectCards.push_back(engine::RefPtr<ImgInfo_Solitaire>(img));
        m_touchStart = location;
        // The offset keeps the card from jumping to the finger: a sprite at (100, 200) touched at
        // (90, 190) gives (10, 10), which onTouchMoved adds to every later finger position.
        m_touchOffset = img->m_pSprite->getPosition() - location;
    };
    // Field cards overlap, so the hit with the largest position index wins; within a column that
    // is the lowest row, the card drawn in front. Waste and home hits return at once. Numbers run
    // downwards so that in a home pile the highest card under the finger is found before those
    // beneath it.
    ImgInfo_Solitaire* best = nullptr;
    for (int suit = 0; suit < 4; ++suit) {
        for (int number = 12; number >= 0; --number) {
            ImgInfo_Solitaire* img = imgOf(suit, number);
            if (!img->m_pSprite->getBoundingBox().containsPoint(location)) {
                continue;
            }
            // A hit on any waste picture picks up the last card of m_aEnDeck, since only the top
            // of the waste can be played.
            if (img->m_eCellType == eCellType_EnDeck && !m_pPosInfo->m_aEnDeck.empty()) {
                select(imgOf(m_pPosInfo->m_aEnDeck.back().get()));
                return true;
            }
            if (img->m_eCellType == eCellType_HomeCell) {
                select(img);
                return true;
            }
            if (img->m_eCellType == eCellType_FieldCell && img->m_bFlip
                && (best == nullptr || img->m_nCardPos > best->m_nCardPos)) {
                best = img;
            }
        }
    }
    if (best == nullptr) {
        return false;
    }
    // A face-up card can still have cards on it that do not follow in order. Such a card is
    // refused before anything is selected, so m_pSelectCards stays empty and the next touch is not
    // blocked.
    if (!isSelectCardLink(best)) {
        showWarning(kWarningDontMove);
        return false;
    }
    hSound::sharedInstand()->Sound_Effect(kPickUpSound);
    select(best);
    setSelectCardAdd(0);
    return true;
}

void SolitaireGameScene::onTouchMoved(engine::Touch& touch)
{
    if (m_pSelectCards.empty()) {
        return;
    }
    const engine::Vec2 location = convertToNodeSpace(touch.getLocation());
    // Once set, the flag lasts for the whole touch, so dragging a card out and back is still a
    // drag. A distance of exactly 12 is still a tap.
    if (location.distance(m_touchStart) > kTapLimit) {
        m_bTouchMoved = true;
    }
    for (std::size_t i = 0; i < m_pSelectCards.size(); ++i) {
        engine::Sprite* sprite = m_pSelectCards[i]->m_pSprite.get();
        // Each further card of the run hangs 22 points lower: the third, with i = 2, is 44 below
        // the lead.
        sprite->setPosition(
            location.x + m_touchOffset.x, location.y + m_touchOffset.y - kDragPitch * static_cast<float>(i));
        // Equal z-orders draw in the order they were set, so the run stays stacked.
        sprite->setLocalZOrder(kZFlying);
    }
}

void SolitaireGameScene::turnStock()
{
    PosInfo_Solitaire& table = *m_pPosInfo;
    if (!table.m_aDisDeck.empty()) {
        const int draws = hGameControl::shareInstance()->m_bDrawOne ? 1 : 3;
        // The waste size before the draw marks the first new card. With 5 cards in the waste and 3
        // drawn, the loop places indexes 5, 6 and 7. It runs to the real size afterwards, so a
        // stock with fewer cards than draws needs no special case.
        const std::size_t firstDrawn = table.m_aEnDeck.size();
        const SolitaireMoveResult step = applyMove(table, {SolitaireMoveKind::DrawStock, -1, -1, -1, draws});
        for (std::size_t k = firstDrawn; k < table.m_aEnDeck.size(); ++k) {
            setDeckShiftLeftCard(table.m_aEnDeck[k].get(), static_cast<int>(k));
        }
        pushUndo(step.a, step.b);
        addScore(1);
    } else if (!table.m_aEnDeck.empty()) {
        // The waste is turned over only when the stock is empty; with both empty, nothing is
        // recorded or scored. The table must change first, because deckCardReset places the
        // pictures from the refilled m_aDisDeck.
        const SolitaireMoveResult step = applyMove(table, {SolitaireMoveKind::RecycleWaste});
        pushUndo(step.a, step.b);
        deckCardReset();
        addScore(1);
    }
}

void SolitaireGameScene::touchStockFromKey()
{
    // What a touch on the stock must get past in onTouchBegan.
    if (!m_pSelectCards.empty() || isAnyCardMoving() || m_gameOrder != eSolitaireOrder_Playing
        || getChildByTag(kTagLineUpDimmer)) {
        return;
    }
    clearHints();
    turnStock();
}

void SolitaireGameScene::onTouchEnded(engine::Touch& touch)
{
    PosInfo_Solitaire& table = *m_pPosInfo;
    if (m_bDeckTouched && MenuForTouch(touch, m_pDeckCellBg.get())) {
        m_bDeckTouched = false;
        turnStock();
    }
    m_bDeckTouched = false;
    if (m_pSelectCards.empty()) {
        return;
    }
    // Columns are tried before the home piles, so a tapped card that fits both goes to a column.
    // Either call changes the table and records the undo entry itself when it returns true.
    if (isFieldCellPaste() || isHomeCellPaste()) {
        addScore(1);
        m_bTouchMoved = true;
        // This must follow the paste: a card turned up here is added to the undo entry the paste
        // has just pushed.
        cardOpenCheck();
        // A win by a move that ends without a re-layout still has to reach the result.
        if (SolitaireRules::allKingsHome(table)) {
            schedule(
                kRearrangeKey, [this](float deltaTime) { setRearrange(deltaTime); }, 0.1f);
        }
    } else {
        showWarning(kWarningDontMove);
        // The table was not changed during the drag, so a failed drop only has to bring the
        // pictures back.
        returnSelection();
    }
    m_pSelectCards.clear();
}

void SolitaireGameScene::onTouchCancelled(engine::Touch& /*touch*/)
{
    // A cancelled touch ends as a drop where nothing takes the cards.
    m_bDeckTouched = false;
    if (m_pSelectCards.empty()) {
        return;
    }
    showWarning(kWarningDontMove);
    returnSelection();
    m_pSelectCards.clear();
}

// Flies the held pictures back to m_nCardPos, which dragging leaves alone. The caller must clear
// m_pSelectCards afterwards, not before, since this loop reads it.
void SolitaireGameScene::returnSelection()
{
    for (const auto& img : m_pSelectCards) {
        hSound::sharedInstand()->Sound_Effect(kMoveSound);
        engine::Sprite* sprite = img->m_pSprite.get();
        sprite->runAction(engine::MoveTo::create(kReturnSeconds, idxToPos(img->m_nCardPos)));
        if (img->m_eCellType == eCellType_EnDeck) {
            // The waste size puts the card above the rest of the waste. The loop can stop here
            // because a waste card is always picked up alone.
            sprite->setLocalZOrder(static_cast<int>(m_pPosInfo->m_aEnDeck.size()));
            break;
        }
        sprite->setLocalZOrder(idxTozOrder(img->m_nCardPos));
    }
}

// Accepts a card only if it lies in a column and isOrderedRun holds from its row; a card in the
// waste or a home pile gives false.
bool SolitaireGameScene::isSelectCardLink(const ImgInfo_Solitaire* img) const
{
    const auto place = SolitaireRules::locate(*m_pPosInfo, img->m_pCard->m_suit, img->m_pCard->m_number);
    return place.cell == eCellType_FieldCell && SolitaireRules::isOrderedRun(*m_pPosInfo, place.x, place.y);
}

// Adds the cards lying on the picture at index, top to bottom, and stops at the first empty cell
// or the first card that does not follow the one above it. That order matters: the front of
// m_pSelectCards must stay the lead, which the paste methods use to find the run.
void SolitaireGameScene::setSelectCardAdd(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_pSelectCards.size()) {
        return;
    }
    const CardInfo_Solitaire* lead = m_pSelectCards[static_cast<std::size_t>(index)]->m_pCard.get();
    const auto place = SolitaireRules::locate(*m_pPosInfo, lead->m_suit, lead->m_number);
    if (place.cell != eCellType_FieldCell) {
        return;
    }
    const auto& column = m_pPosInfo->m_CFieldCell[place.x];
    for (int row = place.y + 1; row < PosInfo_Solitaire::kRows && column[row]->isCardInfo(); ++row) {
        if (!SolitaireRules::fieldTakes(*column[row - 1], *column[row])) {
            break;
        }
        m_pSelectCards.push_back(engine::RefPtr<ImgInfo_Solitaire>(imgOf(column[row].get())));
    }
}

bool SolitaireGameScene::isFieldCellPaste()
{
    ImgInfo_Solitaire* lead = m_pSelectCards.front().get();
    const CardInfo_Solitaire& card = *lead->m_pCard;
    const auto from = SolitaireRules::locate(*m_pPosInfo, card.m_suit, card.m_number);
    // A lead from the waste or a home pile has no source column, which columnTakes is told by -1.
    const int fromColumn = from.cell == eCellType_FieldCell ? from.x : -1;
    // A tap needs no overlap and takes the first column from the left that accepts the card. A
    // home card is excluded, so it goes back to a column only when its picture touches the target.
    const bool placeAtOnce = !m_bTouchMoved && from.cell != eCellType_HomeCell;
    const engine::Rect leadBox = lead->m_pSprite->getBoundingBox();
    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        const int row = SolitaireRules::columnCount(*m_pPosInfo, column);
        // The run must fit in the column's cells.
        if (row + static_cast<int>(m_pSelectCards.size()) > PosInfo_Solitaire::kRows
            || !SolitaireRules::columnTakes(*m_pPosInfo, column, card, fromColumn)) {
            continue;
        }
        // The drop is tested against the column's last card, or against the column's background
        // when it is empty.
        const engine::Node* target = row > 0 ? imgOf(m_pPosInfo->m_CFieldCell[column][row - 1].get())->m_pSprite.get()
                                             : m_pFieldCellBg[static_cast<std::size_t>(column)].get();
        if (placeAtOnce || (target != nullptr && leadBox.intersectsRect(target->getBoundingBox()))) {
            setFieldCardAdd(column, row);
            return true;
        }
    }
    return false;
}

bool SolitaireGameScene::isHomeCellCardPaste(const CardInfo_Solitaire* card) const
{
    return card != nullptr && SolitaireRules::isHomeCellCardPaste(*m_pPosInfo, *card);
}

// Only a single card can go home. A tap goes straight to the rule check, while a drag must also
// end over the pile of the card's own suit.
bool SolitaireGameScene::isHomeCellPaste()
{
    if (m_pSelectCards.size() != 1) {
        return false;
    }
    ImgInfo_Solitaire* img = m_pSelectCards.front().get();
    const CardInfo_Solitaire* card = img->m_pCard.get();
    if (m_bTouchMoved) {
        const engine::Node* pile = m_pHomeCellBg[static_cast<std::size_t>(card->m_suit)].get();
        if (pile == nullptr || !img->m_pSprite->getBoundingBox().intersectsRect(pile->getBoundingBox())) {
            return false;
        }
    }
    if (!isHomeCellCardPaste(card)) {
        return false;
    }
    PosInfo_Solitaire& table = *m_pPosInfo;
    const auto from = SolitaireRules::locate(table, card->m_suit, card->m_number);
    // The waste card must be the last one: with 6 cards in the waste, y has to be 5. A card that
    // is already home matches neither branch and gives false.
    if (from.cell == eCellType_EnDeck && from.y == static_cast<int>(table.m_aEnDeck.size()) - 1) {
        const SolitaireMoveResult step = applyMove(table, {SolitaireMoveKind::WasteToHome});
        pushUndo(step.a, step.b);
        // The waste move asks for no column re-layout, since no column changed; the fan is redrawn
        // instead, after applyMove has taken the card out. The field move below asks for the
        // re-layout.
        cardDeckMove(card, homeIndex(card->m_suit, card->m_number), true, 0, card->m_number, false);
        setDecRearrange();
        return true;
    }
    if (from.cell == eCellType_FieldCell) {
        const SolitaireMoveResult step = applyMove(table, {SolitaireMoveKind::FieldToHome, from.x, from.y});
        pushUndo(step.a, step.b);
        cardDeckMove(card, homeIndex(card->m_suit, card->m_number), true, 0, card->m_number, true);
        return true;
    }
    return false;
}

// Moves the run in the table first, records it, and then lets the pictures catch up. The source is
// located before applyMove because afterwards the lead would be found at its new place.
void SolitaireGameScene::setFieldCardAdd(int column, int row)
{
    PosInfo_Solitaire& table = *m_pPosInfo;
    const CardInfo_Solitaire& lead = *m_pSelectCards.front()->m_pCard;
    const auto from = SolitaireRules::locate(table, lead.m_suit, lead.m_number);
    // The picked-up cards are the lead and every card on it, so the run moves whole.
    if (from.cell == eCellType_EnDeck) {
        const SolitaireMoveResult step = applyMove(table, {SolitaireMoveKind::WasteToField, -1, -1, column});
        pushUndo(step.a, step.b);
        cardMoveCheck();
        setDecRearrange();
        return;
    }
    if (from.cell == eCellType_HomeCell) {
        const SolitaireMoveResult step = applyMove(table, {SolitaireMoveKind::HomeToField, from.x, from.y, column});
        pushUndo(step.a, step.b);
        // The row was the column's card count before the move, so after applyMove that cell holds
        // the card just placed.
        cardMove(table.m_CFieldCell[column][row].get(), fieldIndex(column, row), true, 0, false);
        return;
    }
    const SolitaireMoveResult step = applyMove(table, {SolitaireMoveKind::FieldToField, from.x, from.y, column});
    pushUndo(step.a, step.b);
    cardMoveCheck();
}

// Turns up the last card of each column that is still face down. The turn joins the newest undo
// entry, so the move and the card it uncovered are kept as one step. An entry must therefore have
// been pushed before this is called.
void SolitaireGameScene::cardOpenCheck()
{
    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        const int count = SolitaireRules::columnCount(*m_pPosInfo, column);
        if (count == 0) {
            continue;
        }
        const CardInfo_Solitaire* card = m_pPosInfo->m_CFieldCell[column][count - 1].get();
        ImgInfo_Solitaire* img = imgOf(card);
        if (img == nullptr || img->m_bFlip) {
            continue;
        }
        if (img->isMoving()) {
            // It cannot turn while it flies; look again once the table is at rest.
            schedule(
                kRearrangeKey, [this](float deltaTime) { setRearrange(deltaTime); }, 0.1f);
            continue;
        }
        const SolitaireMoveResult step = applyMove(*m_pPosInfo, {SolitaireMoveKind::TurnUp, column});
        appendToNewestUndo(step.a, step.b);
        cardMove(card, fieldIndex(column, count - 1), true, 0, false);
    }
}

// Compares each column card's picture with its cell in the table and sends those that differ, so
// callers only have to change the table. Using targetPos keeps a card already flying to the right
// cell from being sent again.
void SolitaireGameScene::cardMoveCheck()
{
    float delay = 0;
    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        const int count = SolitaireRules::columnCount(*m_pPosInfo, column);
        for (int row = 0; row < count; ++row) {
            const CardInfo_Solitaire* card = m_pPosInfo->m_CFieldCell[column][row].get();
            const ImgInfo_Solitaire* img = imgOf(card);
            if (img != nullptr && img->targetPos() != fieldIndex(column, row)) {
                cardMove(card, fieldIndex(column, row), true, delay, false);
                // Cards leave one after another: three cards start at 0, 0.05 and 0.10 seconds,
                // which leaves delay at 0.15 and puts the column re-layout at 0.40.
                delay += kDealStep;
            }
        }
    }
    scheduleOnce(
        kRelayoutKey, [this](float deltaTime) { setFieldPosY(deltaTime); }, delay + 0.25f);
}

// The card must already be in the waste at index at, because the fan is drawn from the waste's
// current size. With 8 cards and at = 4 the difference is 4, so the card is below the three fanned
// ones and is moved on its own.
void SolitaireGameScene::setDeckShiftLeftCard(const CardInfo_Solitaire* card, int at)
{
    const auto& waste = m_pPosInfo->m_aEnDeck;
    setDecRearrange();
    // A card put back below the fan still has to leave the place it came from.
    if (static_cast<int>(waste.size()) - at > 3) {
        cardDeckMove(card, kWasteSlot, true, 0, at + 1, false);
    }
    scheduleOnce(
        kRelayoutKey, [this](float deltaTime) { setFieldPosY(deltaTime); }, kMoveSeconds);
}

// Up to three cards take the slots from 52 upwards in order. With more, only the top three are
// moved: of 10 cards, indexes 9, 8 and 7 go to 54, 53 and 52 with z-orders 10, 9 and 8. The cards
// below keep their places.
void SolitaireGameScene::setDecRearrange()
{
    const auto& waste = m_pPosInfo->m_aEnDeck;
    const int count = static_cast<int>(waste.size());
    if (count < 4) {
        for (int k = 0; k < count; ++k) {
            cardDeckMove(waste[static_cast<std::size_t>(k)].get(), kWasteSlot + k, true, 0, k, false);
        }
        return;
    }
    for (int k = 0; k < 3; ++k) {
        const int index = count - 1 - k;
        cardDeckMove(waste[static_cast<std::size_t>(index)].get(), kWasteSlot + 2 - k, true, 0, index + 1, false);
    }
}

// Sends every stock card face down to the one stock place, with its index as z-order so that the
// last card lies on top. An empty stock moves nothing.
void SolitaireGameScene::deckCardReset()
{
    const auto& stock = m_pPosInfo->m_aDisDeck;
    for (std::size_t k = 0; k < stock.size(); ++k) {
        cardDeckMove(stock[k].get(), kStockPos, false, 0, static_cast<int>(k), false);
    }
}

// Sends the given card face down to the stock and lays out the whole waste again. A null card or a
// negative index skips the first step and only redraws the fan.
void SolitaireGameScene::setDeckShiftRightCard(const CardInfo_Solitaire* card, int index)
{
    const auto& waste = m_pPosInfo->m_aEnDeck;
    if (card != nullptr && index >= 0) {
        cardDeckMove(card, kStockPos, false, 0, index, false);
    }
    // The fan starts at the top slot; counting from the waste's size would stack the top two cards.
    int slot = std::min(static_cast<int>(waste.size()) - 1, 2);
    // With 5 waste cards slot starts at 2, so indexes 4, 3 and 2 go to 54, 53 and 52, and the
    // clamp keeps indexes 1 and 0 at 52 beneath them. With 2 cards it starts at 1, giving 53 and
    // 52. An empty waste skips the loop.
    for (int k = static_cast<int>(waste.size()) - 1; k >= 0; --k, --slot) {
        cardDeckMove(
            waste[static_cast<std::size_t>(k)].get(), kWasteSlot + std::clamp(slot, 0, 2), true, 0, k + 1, false);
    }
}
