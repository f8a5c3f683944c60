// Touch play: picking up, tapping, dragging and dropping, the stock and the waste.
#include <algorithm>

#include "app/hGameControl.h"
#include "app/hSound.h"
#include "engine/Action.h"
#include "games/SolitaireGameScene.h"

namespace {
constexpr const char* kPickUpSound = "sound/04.ogg";
constexpr const char* kMoveSound = "sound/06.ogg";
constexpr int kWarningDontMove = 1;
constexpr float kReturnSeconds = 0.1f;

using Records = std::vector<engine::RefPtr<CardMoveInfo_Solitaire>>;

engine::RefPtr<CardMoveInfo_Solitaire> record(const CardInfo_Solitaire* card, int x, int y, bool front, _cellType cell)
{
    return CardMoveInfo_Solitaire::createWithCardMoveInfo(card, x, y, front, cell);
}
} // namespace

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

    if (getChildByTag(kTagLineUpDimmer)) {
        deckUpItemTouch(touch);
        return false;
    }
    if (MenuForTouch(touch, m_pDeckCellBg.get())) {
        m_bDeckTouched = true;
        return true;
    }
    const engine::Vec2 location = convertToNodeSpace(touch.getLocation());
    const auto select = [&](ImgInfo_Solitaire* img) {
        m_pSelectCards.push_back(engine::RefPtr<ImgInfo_Solitaire>(img));
        m_touchStart = location;
        m_touchOffset = img->m_pSprite->getPosition() - location;
    };
    ImgInfo_Solitaire* best = nullptr;
    for (int suit = 0; suit < 4; ++suit) {
        for (int number = 12; number >= 0; --number) {
            ImgInfo_Solitaire* img = imgOf(suit, number);
            if (!img->m_pSprite->getBoundingBox().containsPoint(location)) {
                continue;
            }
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
    if (location.distance(m_touchStart) > kTapLimit) {
        m_bTouchMoved = true;
    }
    for (std::size_t i = 0; i < m_pSelectCards.size(); ++i) {
        engine::Sprite* sprite = m_pSelectCards[i]->m_pSprite.get();
        sprite->setPosition(
            location.x + m_touchOffset.x, location.y + m_touchOffset.y - kDragPitch * static_cast<float>(i));
        // Equal z-orders draw in the order they were set, so the run stays stacked.
        sprite->setLocalZOrder(kZFlying);
    }
}

void SolitaireGameScene::onTouchEnded(engine::Touch& touch)
{
    PosInfo_Solitaire& table = *m_pPosInfo;
    if (m_bDeckTouched && MenuForTouch(touch, m_pDeckCellBg.get())) {
        m_bDeckTouched = false;
        if (!table.m_aDisDeck.empty()) {
            Records a;
            Records b;
            const int draws = hGameControl::shareInstance()->m_bDrawOne ? 1 : 3;
            for (int draw = 0; draw < draws && !table.m_aDisDeck.empty(); ++draw) {
                const auto card = table.m_aDisDeck.back();
                a.push_back(record(card.get(), -1, -1, false, eCellType_DisDeck));
                b.push_back(record(card.get(), -1, -1, true, eCellType_EnDeck));
                table.m_aDisDeck.pop_back();
                setDeckShiftLeftCard(card.get(), -1);
            }
            pushUndo(a, b);
            addScore(1);
        } else if (!table.m_aEnDeck.empty()) {
            const auto empty = CardInfo_Solitaire::create();
            pushUndo({record(empty.get(), -1, -1, false, eCellType_DisDeck)},
                {record(empty.get(), -1, -1, true, eCellType_EnDeck)});
            deckCardReset();
            addScore(1);
        }
    }
    m_bDeckTouched = false;
    if (m_pSelectCards.empty()) {
        return;
    }
    if (isFieldCellPaste() || isHomeCellPaste()) {
        addScore(1);
        m_bTouchMoved = true;
        cardOpenCheck();
        // A win by a move that ends without a re-layout still has to reach the result.
        if (SolitaireRules::allKingsHome(table)) {
            schedule(
                kRearrangeKey, [this](float deltaTime) { setRearrange(deltaTime); }, 0.1f);
        }
    } else {
        showWarning(kWarningDontMove);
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

void SolitaireGameScene::returnSelection()
{
    for (const auto& img : m_pSelectCards) {
        hSound::sharedInstand()->Sound_Effect(kMoveSound);
        engine::Sprite* sprite = img->m_pSprite.get();
        sprite->runAction(engine::MoveTo::create(kReturnSeconds, idxToPos(img->m_nCardPos)));
        if (img->m_eCellType == eCellType_EnDeck) {
            sprite->setLocalZOrder(static_cast<int>(m_pPosInfo->m_aEnDeck.size()));
            break;
        }
        sprite->setLocalZOrder(idxTozOrder(img->m_nCardPos));
    }
}

bool SolitaireGameScene::isSelectCardLink(const ImgInfo_Solitaire* img) const
{
    const auto place = SolitaireRules::locate(*m_pPosInfo, img->m_pCard->m_suit, img->m_pCard->m_number);
    return place.cell == eCellType_FieldCell && SolitaireRules::isOrderedRun(*m_pPosInfo, place.x, place.y);
}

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
    const int fromColumn = from.cell == eCellType_FieldCell ? from.x : -1;
    const bool placeAtOnce = !m_bTouchMoved && from.cell != eCellType_HomeCell;
    const engine::Rect leadBox = lead->m_pSprite->getBoundingBox();
    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        const int row = SolitaireRules::columnCount(*m_pPosInfo, column);
        // The run must fit in the column's cells.
        if (row + static_cast<int>(m_pSelectCards.size()) > PosInfo_Solitaire::kRows
            || !SolitaireRules::columnTakes(*m_pPosInfo, column, card, fromColumn)) {
            continue;
        }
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
    const Records b{record(card, card->m_suit, card->m_number, true, eCellType_HomeCell)};
    if (from.cell == eCellType_EnDeck && from.y == static_cast<int>(table.m_aEnDeck.size()) - 1) {
        table.m_CHomeCell[card->m_suit][card->m_number]->setInfo(card);
        pushUndo({record(card, -1, -1, true, eCellType_EnDeck)}, b);
        table.m_aEnDeck.pop_back();
        cardDeckMove(card, homeIndex(card->m_suit, card->m_number), true, 0, card->m_number, false);
        setDecRearrange();
        return true;
    }
    if (from.cell == eCellType_FieldCell) {
        table.m_CHomeCell[card->m_suit][card->m_number]->setInfo(card);
        pushUndo({record(card, from.x, from.y, true, eCellType_FieldCell)}, b);
        table.m_CFieldCell[from.x][from.y]->setCardInfoZero();
        cardDeckMove(card, homeIndex(card->m_suit, card->m_number), true, 0, card->m_number, true);
        return true;
    }
    return false;
}

void SolitaireGameScene::setFieldCardAdd(int column, int row)
{
    PosInfo_Solitaire& table = *m_pPosInfo;
    Records a;
    Records b;
    for (std::size_t i = 0; i < m_pSelectCards.size(); ++i) {
        const auto card = CardInfo_Solitaire::createWithCardInfo(
            m_pSelectCards[i]->m_pCard->m_suit, m_pSelectCards[i]->m_pCard->m_number);
        const auto from = SolitaireRules::locate(table, card->m_suit, card->m_number);
        const int toRow = row + static_cast<int>(i);
        table.m_CFieldCell[column][toRow]->setInfo(card.get());
        b.push_back(record(card.get(), column, toRow, true, eCellType_FieldCell));
        if (from.cell == eCellType_EnDeck) {
            a.push_back(record(card.get(), -1, -1, true, eCellType_EnDeck));
            table.m_aEnDeck.pop_back();
            pushUndo(a, b);
            cardMoveCheck();
            setDecRearrange();
            return;
        }
        if (from.cell == eCellType_HomeCell) {
            table.m_CHomeCell[from.x][from.y]->setCardInfoZero();
            a.push_back(record(card.get(), from.x, from.y, true, eCellType_HomeCell));
            pushUndo(a, b);
            cardMove(card.get(), fieldIndex(column, toRow), true, 0, false);
            return;
        }
        a.push_back(record(card.get(), from.x, from.y, true, eCellType_FieldCell));
        table.m_CFieldCell[from.x][from.y]->setCardInfoZero();
    }
    pushUndo(a, b);
    cardMoveCheck();
}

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
        appendToNewestUndo({record(card, column, count - 1, false, eCellType_FieldCell)},
            {record(card, column, count - 1, true, eCellType_FieldCell)});
        cardMove(card, fieldIndex(column, count - 1), true, 0, false);
    }
}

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
                delay += kDealStep;
            }
        }
    }
    scheduleOnce(
        kRelayoutKey, [this](float deltaTime) { setFieldPosY(deltaTime); }, delay + 0.25f);
}

void SolitaireGameScene::setDeckShiftLeftCard(const CardInfo_Solitaire* card, int index)
{
    auto& waste = m_pPosInfo->m_aEnDeck;
    auto copy = CardInfo_Solitaire::createWithCardInfo(card->m_suit, card->m_number);
    int at = static_cast<int>(waste.size());
    if (index >= 0 && index < at) {
        at = index;
    }
    waste.insert(waste.begin() + at, copy);
    setDecRearrange();
    // A card put back below the fan still has to leave the place it came from.
    if (static_cast<int>(waste.size()) - at > 3) {
        cardDeckMove(copy.get(), kWasteSlot, true, 0, at + 1, false);
    }
    scheduleOnce(
        kRelayoutKey, [this](float deltaTime) { setFieldPosY(deltaTime); }, kMoveSeconds);
}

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

void SolitaireGameScene::deckCardReset()
{
    PosInfo_Solitaire& table = *m_pPosInfo;
    if (table.m_aEnDeck.empty()) {
        return;
    }
    table.m_aDisDeck.clear();
    int taken = 0;
    for (auto card = table.m_aEnDeck.rbegin(); card != table.m_aEnDeck.rend(); ++card) {
        table.m_aDisDeck.push_back(*card);
        cardDeckMove(card->get(), kStockPos, false, 0, taken++, false);
    }
    table.m_aEnDeck.clear();
}

void SolitaireGameScene::setDeckShiftRightCard(const CardInfo_Solitaire* card, int index)
{
    PosInfo_Solitaire& table = *m_pPosInfo;
    auto& stock = table.m_aDisDeck;
    auto& waste = table.m_aEnDeck;
    if (index < 0) {
        if ((!waste.empty() || stock.empty()) && card->isCardInfo()) {
            stock.push_back(CardInfo_Solitaire::createWithCardInfo(card->m_suit, card->m_number));
            if (!waste.empty()) {
                waste.pop_back();
            }
            cardDeckMove(card, kStockPos, false, 0, static_cast<int>(stock.size()) - 1, false);
        } else if (waste.empty()) {
            // Undoing a recycle: the stock goes back onto the waste in its old order.
            for (auto back = stock.rbegin(); back != stock.rend(); ++back) {
                waste.push_back(*back);
            }
            stock.clear();
        }
    } else {
        const int at = std::min(index, static_cast<int>(stock.size()));
        stock.insert(stock.begin() + at, CardInfo_Solitaire::createWithCardInfo(card->m_suit, card->m_number));
        cardDeckMove(card, kStockPos, false, 0, at, false);
    }
    // The fan starts at the top slot; counting from the waste's size would stack the top two cards.
    int slot = std::min(static_cast<int>(waste.size()) - 1, 2);
    for (int k = static_cast<int>(waste.size()) - 1; k >= 0; --k, --slot) {
        cardDeckMove(
            waste[static_cast<std::size_t>(k)].get(), kWasteSlot + std::clamp(slot, 0, 2), true, 0, k + 1, false);
    }
}
