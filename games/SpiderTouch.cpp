// Touch play: picking up runs, dragging, dropping and tapping them, the stock deal, folding, and
// the after-move check with its completed runs, turn-ups and the end of the game.
#include <algorithm>

#include "app/hGameControl.h"
#include "app/hSound.h"
#include "engine/Action.h"
#include "games/SpiderGameScene.h"
#include "menus/WarningLayer.h"
#include "results/ResultLayer.h"

namespace {
// The area two boxes share; 0 when they only touch or are apart.
float overlapArea(const engine::Rect& a, const engine::Rect& b)
{
    // The overlap runs from the larger left edge to the smaller right edge: spans 0 to 10 and 6 to
    // 16 share 10 - 6 = 4. Boxes that are apart give a negative number, and two negatives would
    // multiply to a positive area, so both sides are tested below.
    const float width = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    const float height = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    return width > 0 && height > 0 ? width * height : 0.0f;
}

constexpr const char* kPickUpSound = "sound/04.ogg";
constexpr const char* kMoveSound = "sound/06.ogg";
constexpr float kReturnSeconds = 0.1f;
} // namespace

// Answers from the last layout pass. A card placed since then has no look yet and counts as not
// grey.
bool SpiderGameScene::isGrey(const ImgInfo_Spider* img) const
{
    if (img == nullptr || img->m_pPos->m_posKind != ePosData_Field) {
        return false;
    }
    const auto& looks = m_looks[static_cast<std::size_t>(img->m_pPos->m_row)];
    const auto place = static_cast<std::size_t>(img->m_pPos->m_index);
    return place < looks.size() && !looks[place].white;
}

// Decides what the touch is about: the line-up item, the stock or a column card. The stock sets
// m_bDeckTouched and leaves the selection empty, while a column card fills the selection;
// onTouchEnded tells the cases apart by these two.
bool SpiderGameScene::onTouchBegan(engine::Touch& touch)
{
    if (m_gameOrder != eSpiderOrder_Playing) {
        return false;
    }
    m_bTouchMoved = false;
    m_bDeckTouched = false;
    m_touchStart = {};
    m_touchOffset = {};
    // Nothing new may be picked up while cards are held or flying, because their pictures have not
    // yet reached the places the table gives them.
    if (!m_pSelectCards.empty() || isAnyCardMoving()) {
        return false;
    }
    clearHints();
    if (getChildByTag(kTagLineUpDimmer)) {
        deckSortItemTouch(touch);
        return false;
    }
    const engine::Vec2 location = convertToNodeSpace(touch.getLocation());
    ImgInfo_Spider* best = nullptr;
    for (const auto& block : m_pImgInfo) {
        for (auto img = block.rbegin(); img != block.rend(); ++img) {
            if (!*img || !(*img)->m_pSprite->getBoundingBox().containsPoint(location)) {
                continue;
            }
            const PosData& pos = *(*img)->m_pPos;
            // A stock picture under the finger settles the touch at once, even if a column card
            // was found before it.
            if (pos.m_posKind == ePosData_Deck) {
                m_bDeckTouched = true;
                return true;
            }
            // Face-up cards in a column overlap, so several may contain the point. The one with
            // the highest index is drawn on top and is the one the player sees.
            if (pos.m_posKind == ePosData_Field && (*img)->m_bFlip
                && (best == nullptr || pos.m_index > best->m_pPos->m_index)) {
                best = img->get();
            }
        }
    }
    if (best == nullptr) {
        return false;
    }
    hSound::sharedInstand()->Sound_Effect(kPickUpSound);
    m_pSelectCards.push_back(engine::RefPtr<ImgInfo_Spider>(best));
    // A grey card is held alone and without the pick-up test, because it is not moved: lifting the
    // finger folds or unfolds its column.
    if (!isGrey(best)) {
        setSelectCardAdd(0);
        // An empty selection here means the rules do not let this card be picked up.
        if (m_pSelectCards.empty()) {
            return false;
        }
    }
    m_touchStart = location;
    // Keeps the distance between finger and card, so the card does not jump when the drag begins.
    m_touchOffset = best->m_pSprite->getPosition() - location;
    return true;
}

// Extends the selection from the card at `index` to the bottom of its column, or clears it if the
// rules forbid the pick-up. The result is in column order without gaps, which setFieldCardAdd
// relies on when it numbers the landing places.
void SpiderGameScene::setSelectCardAdd(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_pSelectCards.size()) {
        return;
    }
    const PosData& pos = *m_pSelectCards[static_cast<std::size_t>(index)]->m_pPos;
    const CardRowInfo& column = *m_pPosInfo->m_CFieldCell[static_cast<std::size_t>(pos.m_row)];
    if (!SpiderRules::canPickUp(column, pos.m_index)) {
        m_pSelectCards.clear();
        return;
    }
    m_pSelectCards.resize(static_cast<std::size_t>(index) + 1);
    for (int place = pos.m_index + 1; place < column.count(); ++place) {
        m_pSelectCards.push_back(engine::RefPtr<ImgInfo_Spider>(imgOf(column.getCardInfo(place))));
    }
}

void SpiderGameScene::onTouchMoved(engine::Touch& touch)
{
    if (m_pSelectCards.empty() || isGrey(m_pSelectCards.front().get())) {
        return;
    }
    const engine::Vec2 location = convertToNodeSpace(touch.getLocation());
    // Once the finger has gone further than the limit the touch stays a drag, even if it comes
    // back to where it began. A shorter movement still counts as a tap in isFieldCellPaste.
    if (location.distance(m_touchStart) > kTapLimit) {
        m_bTouchMoved = true;
    }
    // The held run hangs below the finger at its own gap: the third card is 2 * 22 = 44 points
    // below the first.
    for (std::size_t i = 0; i < m_pSelectCards.size(); ++i) {
        engine::Sprite* sprite = m_pSelectCards[i]->m_pSprite.get();
        sprite->setPosition(
            location.x + m_touchOffset.x, location.y + m_touchOffset.y - kDragPitch * static_cast<float>(i));
        // Equal z-orders draw in the order they were set, so the run stays stacked.
        sprite->setLocalZOrder(kZFlying);
    }
}

// Handles three endings: a grey card folds its column, a touch that began on the stock may deal,
// and a held run is dropped. A drop that fits nowhere sends the pictures back and is not counted
// as a move.
void SpiderGameScene::onTouchEnded(engine::Touch& touch)
{
    const engine::Vec2 location = convertToNodeSpace(touch.getLocation());
    if (!m_pSelectCards.empty() && isGrey(m_pSelectCards.front().get())) {
        const int column = m_pSelectCards.front()->m_pPos->m_row;
        CardRowInfo& cards = *m_pPosInfo->m_CFieldCell[static_cast<std::size_t>(column)];
        // The flag must change before the column is laid out again, since the new gaps are worked
        // out from this row.
        cards.m_bFolded = !cards.m_bFolded;
        disCardRePos(column);
        m_pSelectCards.clear();
        return;
    }
    if (m_pSelectCards.empty()) {
        if (!m_bDeckTouched) {
            return;
        }
        m_bDeckTouched = false;
        // The finger must also be lifted over a stock card, so sliding off the stock cancels the
        // deal and only shows the warning.
        for (const auto& row : m_pPosInfo->m_aDeckCell) {
            for (const auto& card : row->m_pCards) {
                const ImgInfo_Spider* img = imgOf(card.get());
                if (img != nullptr && img->m_pSprite->getBoundingBox().containsPoint(location)) {
                    deckCardPaste();
                    return;
                }
            }
        }
        showWarning(eWarning_DontMove);
        return;
    }
    if (isFieldCellPaste()) {
        ++m_nMove;
        setMove_Classic(m_nMove);
    } else {
        showWarning(eWarning_DontMove);
        returnSelection();
    }
    // Cleared only now, because both the move and the return read the selection. While it holds
    // cards, onTouchBegan takes no new touch.
    m_pSelectCards.clear();
}

// Only starts the pictures on their way back. The table was never changed by the drag, so there is
// nothing to restore there, and the caller clears the selection.
void SpiderGameScene::returnSelection()
{
    for (const auto& img : m_pSelectCards) {
        hSound::sharedInstand()->Sound_Effect(kMoveSound);
        // Back to where the layout put the card, which in a long column is closer than 26 points.
        img->m_pSprite->runAction(engine::MoveTo::create(kReturnSeconds, img->m_restPoint));
        img->m_pSprite->setLocalZOrder(std::max(0, img->m_pPos->m_index));
    }
}

// A tap first tries the target the rules suggest. If there is none, or for a drag, the column is
// chosen by how much of it the first held card covers.
bool SpiderGameScene::isFieldCellPaste()
{
    if (m_pSelectCards.empty()) {
        return false;
    }
    const ImgInfo_Spider* first = m_pSelectCards.front().get();
    if (!m_bTouchMoved) {
        if (const int target = touchMoveCheck(); target >= 0 && setFieldCardAdd(target)) {
            return true;
        }
    }
    // Neighbouring columns stand one card width apart and the empty-column markers are a little
    // wider than a card, so a card dropped square on a column also touches its neighbours: the
    // column it covers most takes it (the leftmost of equals).
    const engine::Rect held = first->m_pSprite->getBoundingBox();
    int best = -1;
    // Starting at 0 with a strict comparison means that a column with no overlap is never chosen.
    float bestArea = 0.0f;
    for (int column = 0; column < PosInfo_Spider::kColumns; ++column) {
        const CardRowInfo& cards = *m_pPosInfo->m_CFieldCell[static_cast<std::size_t>(column)];
        float area = 0.0f;
        if (const CardInfo_Spider* last = cards.lastCardInfo()) {
            const ImgInfo_Spider* lastImg = imgOf(last);
            // A column with cards only competes if its last card can take the first held one. An
            // empty column has no such test and is measured by its marker.
            if (lastImg != first && lastImg != nullptr && last->isNextCard(first->m_pCard.get())) {
                area = overlapArea(lastImg->m_pSprite->getBoundingBox(), held);
            }
        } else if (const auto& marker = m_pSpiderCellBg[static_cast<std::size_t>(column)]) {
            area = overlapArea(marker->getBoundingBox(), held);
        }
        // The run's own column is left out, so dropping the cards back where they came from is not
        // a move.
        if (column != first->m_pPos->m_row && area > bestArea) {
            best = column;
            bestArea = area;
        }
    }
    return best >= 0 && setFieldCardAdd(best);
}

int SpiderGameScene::touchMoveCheck() const
{
    if (m_pSelectCards.empty()) {
        return -1;
    }
    const PosData& pos = *m_pSelectCards.front()->m_pPos;
    return SpiderRules::tapTarget(*m_pPosInfo, pos.m_row, pos.m_index);
}

// Moves the run in the table first, then sends the pictures after it. The selection must not be
// empty. If the move is refused, table, undo list and pictures stay as they were.
bool SpiderGameScene::setFieldCardAdd(int column)
{
    // This is a reference to the picture's own place, which the loop below overwrites, so the old
    // place must be used before then.
    const PosData& from = *m_pSelectCards.front()->m_pPos;
    // Counted before the move, because afterwards the run is included. A run of three landing on
    // four cards gets places 4, 5 and 6.
    const int landing = m_pPosInfo->m_CFieldCell[static_cast<std::size_t>(column)]->count();
    auto entry = SpiderMoves::moveRun(*m_pPosInfo, from.m_row, from.m_index, column);
    if (!entry) {
        return false;
    }
    m_pUndoList.push_back(entry);
    for (std::size_t i = 0; i < m_pSelectCards.size(); ++i) {
        ImgInfo_Spider* img = m_pSelectCards[i].get();
        const int offset = static_cast<int>(i);
        // Only the last card, which also starts last, carries the table check, so the check runs
        // once per move.
        moveViewTo(img, ePosData_Field, column, landing + offset);
        flyCard(img, fieldLanding(column, landing, offset), true, kMoveStep * static_cast<float>(i),
            i + 1 == m_pSelectCards.size());
    }
    return true;
}

void SpiderGameScene::deckCardPaste()
{
    // Tested before anything changes: an empty stock is ignored silently, while a forbidden empty
    // column gets a warning.
    switch (SpiderRules::stockDeal(*m_pPosInfo, hGameControl::shareInstance()->m_bEmptyDeal)) {
    case SpiderStockDeal::NoStock:
        return;
    case SpiderStockDeal::EmptyColumn:
        showWarning(eWarning_SpaceDeckNotMove);
        return;
    case SpiderStockDeal::Allowed:
        break;
    }
    auto entry = SpiderMoves::dealStock(*m_pPosInfo);
    if (!entry) {
        return;
    }
    m_pUndoList.push_back(entry);
    const std::size_t count = entry->m_aBCardPostionInfo.size();
    for (std::size_t j = 0; j < count; ++j) {
        // The undo entry already lists each dealt card with its new place, so the pictures simply
        // follow its records.
        const auto* forward = entry->recordB<CardMoveInfo_Spider>(j);
        ImgInfo_Spider* img = forward ? imgOf(forward->m_pCard.get()) : nullptr;
        if (img == nullptr) {
            continue;
        }
        moveViewTo(img, ePosData_Field, forward->m_pPos->m_row, forward->m_pPos->m_index);
        // The cards leave 0.05 seconds apart, so the tenth waits 0.45 seconds. The last one brings
        // the table check.
        flyCard(img, getImgPos(img->m_pPos.get()), true, kMoveStep * static_cast<float>(j), j + 1 == count);
    }
    // The whole deal counts as one move.
    ++m_nMove;
    setMove_Classic(m_nMove);
}

// Does at most one thing per call: sends a run home, turns a card up or ends the game. The first
// two start flights whose last landing calls this again, so the steps follow one another until
// nothing is left to do, and only then are the columns laid out.
void SpiderGameScene::posCheck(float /*deltaTime*/)
{
    if (homeMoveCheck() || cardOpenCheck() || isGameOver()) {
        return;
    }
    for (int column = 0; column < PosInfo_Spider::kColumns; ++column) {
        CardRowInfo& cards = *m_pPosInfo->m_CFieldCell[static_cast<std::size_t>(column)];
        // Only columns whose count has changed are laid out. A column cut from five cards to four
        // keeps m_laidOutCount at 5 through a turn-up, and is laid out by the check that follows
        // it.
        if (cards.count() == cards.m_laidOutCount) {
            continue;
        }
        cards.m_laidOutCount = cards.count();
        if (cards.count() == 0) {
            m_looks[static_cast<std::size_t>(column)].clear();
            continue;
        }
        layoutColumn(column, false);
    }
}

bool SpiderGameScene::homeMoveCheck()
{
    const int column = SpiderRules::completedRunColumn(*m_pPosInfo);
    if (column < 0) {
        return false;
    }
    const int homeRow = SpiderRules::homeRowForRun(*m_pPosInfo);
    // Taken before the run arrives, so that start + i finds exactly the cards just added.
    const int start = m_pPosInfo->m_aHomeCell[static_cast<std::size_t>(homeRow)]->count();
    auto entry = SpiderMoves::sendRunHome(*m_pPosInfo, column, homeRow);
    if (!entry) {
        return false;
    }
    m_pUndoList.push_back(entry);
    const CardRowInfo& home = *m_pPosInfo->m_aHomeCell[static_cast<std::size_t>(homeRow)];
    for (int i = 0; i < SpiderRules::kRunLength; ++i) {
        ImgInfo_Spider* img = imgOf(home.getCardInfo(start + i));
        if (img == nullptr) {
            continue;
        }
        moveViewTo(img, ePosData_Home, homeRow, start + i);
        // The last card's landing calls posCheck again, which can then turn up the card the run
        // had covered or see that the game is won.
        flyCard(img, getImgPos(img->m_pPos.get()), true, kMoveStep * static_cast<float>(i),
            i + 1 == SpiderRules::kRunLength);
    }
    return true;
}

bool SpiderGameScene::cardOpenCheck()
{
    const int column = SpiderRules::faceDownBottomColumn(*m_pPosInfo);
    if (column < 0 || !SpiderMoves::turnUpBottom(*m_pPosInfo, column, m_pUndoList)) {
        return false;
    }
    ImgInfo_Spider* img = imgOf(m_pPosInfo->m_CFieldCell[static_cast<std::size_t>(column)]->lastCardInfo());
    if (img == nullptr) {
        return false;
    }
    // The target is the card's own rest point, so it turns over where it lies.
    flyCard(img, img->m_restPoint, true, 0, true);
    return true;
}

bool SpiderGameScene::isGameOver()
{
    if (!SpiderRules::isGameOver(*m_pPosInfo)) {
        return false;
    }
    // Won behind the pause popup (the run flew home while the game was being paused).
    removeChildByTag(kTagPausePopup);
    // The check can run again after the win, so the result is shown only if it is not already
    // there.
    if (!getChildByTag(kTagResultPopup)) {
        showResult();
    }
    return true;
}

void SpiderGameScene::showResult()
{
    hGameControl* control = hGameControl::shareInstance();
    engine::RefPtr<engine::Node> popup;
    if (isClassicState()) {
        // The result writes its records at the level played, after the saved game is gone.
        control->m_savedLevel_Spider = m_level;
        popup = ResultLayer::createWithClassicMode(m_nBack, m_nTime, m_nMove);
        // The won game is not offered again, but the result's retry still deals it once more.
        const engine::RefPtr<PosInfo_Spider> dealt = control->m_pRetryClassic_Spider;
        // `dealt` holds its own reference, so the table survives the removal and can be put back.
        control->removeDataFile_Spider();
        control->m_pRetryClassic_Spider = dealt;
        control->m_savedLevel_Spider = m_level;
    } else if (isStageState()) {
        popup = ResultLayer::createWithStageMode(m_nTime);
    }
    setButVision(false);
    showResultPopup(popup);
}
