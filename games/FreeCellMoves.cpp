// Touch play: picking up runs, dragging and tapping them to a target, the pictures following the
// grid, and the automatic moves to the home cells.
#include "app/hGameControl.h"
#include "app/hSound.h"
#include "engine/Action.h"
#include "games/FreeCellGameScene.h"
#include "menus/WarningLayer.h"

namespace {
constexpr const char* kPickUpSound = "sound/04.ogg";
constexpr const char* kMoveSound = "sound/06.ogg";
} // namespace

bool FreeCellGameScene::MenuForTouch(const engine::Touch& touch, const engine::Node* node) const
{
    return node != nullptr && node->getBoundingBox().containsPoint(convertToNodeSpace(touch.getLocation()));
}

int FreeCellGameScene::MaxMoveCardNumber(bool toEmptyColumn) const
{
    return FreecellRules::maxMoveCardNumber(m_grid, toEmptyColumn);
}

FreecellRecord FreeCellGameScene::getLengthwiseLastCardInfo_Freecell(int column) const
{
    return FreecellRules::lastCard(m_grid, column);
}

// Widens a one-card selection to the run that starts there: the card's cell goes to pickUp, and
// the answer replaces the list. The reference into the list is used before setSelectedRun changes
// it. An index outside the list leaves the selection alone.
void FreeCellGameScene::SetSelectCardArray(int index)
{
    if (index < 0 || index >= static_cast<int>(m_pSelectCards.size())) {
        return;
    }
    const CardInfo_Freecell& card = *m_pSelectCards[static_cast<std::size_t>(index)];
    setSelectedRun(FreecellRules::pickUp(m_grid, card.m_column, card.m_row));
}

// Returning true keeps the finger, and m_bTouchBusy then stays set until onTouchEnded or
// onTouchCancelled clears it. A refused touch reaches neither of them, so the paths that refuse
// after setting the flag clear it themselves; otherwise the table, Undo, Hint and the item would
// stay blocked.
bool FreeCellGameScene::onTouchBegan(engine::Touch& touch)
{
    // A second finger is turned away: it must not end or drop the first finger's cards.
    if (m_bTouchBusy) {
        return false;
    }
    m_bTouchBusy = true;
    if (getChildByTag(kTagHintPicture)) {
        clearHints();
    }
    if (isAnyCardMoving()) {
        m_bTouchBusy = false;
        return false;
    }
    m_pSelectCards.clear();
    const engine::Vec2 location = convertToNodeSpace(touch.getLocation());
    FreecellRecord touched;
    for (int suit = 0; suit < 4; ++suit) {
        for (int number = 0; number < 13; ++number) {
            const engine::Sprite* sprite = spriteOf(suit, number);
            if (sprite == nullptr || sprite->getUserData() == kNotDealt
                || !sprite->getBoundingBox().containsPoint(location)) {
                continue;
            }
            // A picture stores its cell as column * 100 + row: 305 is column 3, row 5.
            const int column = sprite->getUserData() / 100;
            const int row = sprite->getUserData() % 100;
            if (FreecellTable::isHomeCell(column, row)) {
                m_bTouchBusy = false;
                return false;
            }
            // Cards in a column overlap, so one point can lie in several pictures. The greatest
            // row wins because that card lies on top: with rows 4 and 5 both hit, row 5 is taken.
            if (touched.suit < 0 || row > touched.row) {
                touched = {suit, number, column, row};
                m_touchStart = location;
                m_touchOffset = location - cellPoint(column, row);
            }
        }
    }
    if (touched.suit < 0) {
        if (getChildByTag(kTagItemLayer)) {
            m_bTouchBusy = false;
            ResetItemPannel();
            return false;
        }
        return true;
    }
    hSound::sharedInstand()->Sound_Effect(kPickUpSound);
    if (getChildByTag(kTagItemLayer)) {
        itemCardSort(touched.column);
        removeItemPannelOnly();
        setButVision(true);
        itemUseLindUp();
        m_bTouchBusy = false;
        return false;
    }
    // This one-card list is what SetSelectCardArray(0) reads the cell from before it puts the
    // whole run in its place.
    setSelectedRun({touched});
    m_bTap = true;
    SetSelectCardArray(0);
    return true;
}

void FreeCellGameScene::onTouchMoved(engine::Touch& touch)
{
    if (!m_bSettled || m_pSelectCards.empty()) {
        return;
    }
    const engine::Vec2 location = convertToNodeSpace(touch.getLocation());
    // A small tremble leaves the touch a tap. Once the finger has passed kTapLimit, m_bTap stays
    // false even if the finger comes back.
    if (location.distance(m_touchStart) < kTapLimit) {
        return;
    }
    m_bTap = false;
    for (std::size_t index = 0; index < m_pSelectCards.size(); ++index) {
        const CardInfo_Freecell& card = *m_pSelectCards[index];
        if (engine::Sprite* sprite = spriteOf(card.m_suit, card.m_number)) {
            // Taking off the grip offset keeps the first card under the same spot of the finger;
            // the card at index 2 hangs 2 * kDragPitch below it.
            sprite->setPosition(location - m_touchOffset + engine::Vec2(0, -kDragPitch * static_cast<float>(index)));
            sprite->setLocalZOrder(kZFlying);
        }
    }
}

// Tries a drop first, judged by where the first card's picture lies, then a tap move if the finger
// hardly moved, and otherwise sends the cards back.
void FreeCellGameScene::onTouchEnded(engine::Touch& /*touch*/)
{
    m_bTouchBusy = false;
    if (!m_bSettled) {
        // Picked up between two automatic home moves: nothing moved, and nothing stays picked up
        // to block the buttons.
        m_pSelectCards.clear();
        return;
    }
    if (m_pSelectCards.empty()) {
        return;
    }
    const FreecellRun run = selectedRun();
    const FreecellRecord first = run.front();
    const engine::Sprite* firstSprite = spriteOf(first.suit, first.number);
    const engine::Rect firstBox = firstSprite->getBoundingBox();

    // Every other picture the dragged card overlaps, with the cell it shows, in suit and rank order.
    std::vector<FreecellRecord> overlapped;
    for (int suit = 0; suit < 4; ++suit) {
        for (int number = 0; number < 13; ++number) {
            const engine::Sprite* sprite = spriteOf(suit, number);
            if (sprite == nullptr || sprite == firstSprite || sprite->getUserData() == kNotDealt
                || !sprite->getBoundingBox().intersectsRect(firstBox)) {
                continue;
            }
            overlapped.push_back({suit, number, sprite->getUserData() / 100, sprite->getUserData() % 100});
        }
    }
    const auto cellUnderCard
        = [this, &firstBox](int column, int row) { return firstBox.containsPoint(cellPoint(column, row)); };
    const FreecellDropOutcome drop = FreecellRules::dropMove(m_grid, run, overlapped, cellUnderCard, m_pLastMoved);
    if (drop.limitRefused) {
        showTableWarning(eWarning_NotSpaceCell, true);
    }
    // The entry goes on the undo list before CardMove, which counts the moves from that list and
    // saves the game.
    if (drop.entry) {
        pushUndo(*drop.entry);
        setButVision(true);
        CardMove(true, true);
        m_pSelectCards.clear();
        m_touchStart = m_touchOffset = {};
        return;
    }
    if (m_bTap) {
        if (const auto entry = FreecellRules::tapMove(m_grid, run, m_pLastMoved)) {
            pushUndo(*entry);
            setButVision(true);
            CardMove(true, false);
            m_pSelectCards.clear();
            m_touchStart = m_touchOffset = {};
            return;
        }
    }
    showTableWarning(eWarning_DontMove, false);
    // returnPickedCards marks the table unsettled, and the check that CardMove schedules settles
    // it again. With no move made, CardMove finds these pictures already assigned to their cells
    // and leaves their return flight running.
    returnPickedCards();
    setButVision(true);
    CardMove(true, false);
    m_pSelectCards.clear();
    m_touchStart = m_touchOffset = {};
}

void FreeCellGameScene::onTouchCancelled(engine::Touch& /*touch*/)
{
    // A cancelled drag puts its cards back without a word.
    m_bTouchBusy = false;
    if (m_pSelectCards.empty()) {
        return;
    }
    returnPickedCards();
    CardMove(true, false);
    m_pSelectCards.clear();
    m_touchStart = m_touchOffset = {};
}

// Reads the selection, so the caller clears m_pSelectCards after this call, not before. A drag
// does not touch the cell stored in a picture, so position and z-order are all that has to be
// restored.
void FreeCellGameScene::returnPickedCards()
{
    for (const FreecellRecord& card : selectedRun()) {
        engine::Sprite* sprite = spriteOf(card.suit, card.number);
        if (sprite == nullptr) {
            continue;
        }
        m_bSettled = false;
        const int zOrder = card.row + 10;
        engine::Node* node = sprite;
        sprite->runAction(
            engine::Sequence::create({engine::MoveTo::create(kReturnSeconds, cellPoint(card.column, card.row)),
                engine::CallFunc::create([this, node, zOrder] { setCardTouchCallback(node, zOrder); })}));
        sprite->setLocalZOrder(kZFlying);
    }
}

void FreeCellGameScene::setCardTouchCallback(engine::Node* node, int zOrder)
{
    if (node != nullptr) {
        node->setLocalZOrder(zOrder);
    }
}

// Compares the grid with the cell stored in each picture and flies those that differ, so callers
// change m_grid first and need not say which cards moved. Once the view is disabled it neither
// moves, saves nor schedules anything.
void FreeCellGameScene::CardMove(bool homeCheck, bool fast)
{
    setButVision(true);
    if (!m_bViewEnabled) {
        return;
    }
    float delay = 0;
    for (int row = 0; row < FreecellTable::kRows; ++row) {
        for (int column = 0; column < FreecellTable::kColumns; ++column) {
            const FreecellCard card = m_grid.at(column, row);
            engine::Sprite* sprite = spriteOf(card.suit, card.rank);
            if (sprite == nullptr || sprite->getUserData() == cellData(column, row)) {
                continue;
            }
            hSound::sharedInstand()->Sound_Effect(kMoveSound);
            // The target is stored at take-off, not at landing, so another CardMove during the
            // flight does not start it again.
            sprite->setUserData(cellData(column, row));
            m_bSettled = false;
            // A picture sent somewhere new drops the flight (or deal) it was on and shows whole.
            sprite->stopAllActions();
            sprite->setVisible(true);
            sprite->setScale(kCardScale);
            // Home cards of a suit share one point, so in row 0 the rank decides: rank 4 gets 14
            // and covers rank 3 at 13. In a column the row decides, row 6 giving 16.
            const int zOrder = row == 0 ? card.rank + 10 : row + 10;
            engine::Node* node = sprite;
            sprite->runAction(engine::Sequence::create({engine::DelayTime::create(delay),
                engine::MoveTo::create(fast ? kFastFlightSeconds : kFlightSeconds, cellPoint(column, row)),
                engine::CallFunc::create([this, node, zOrder] { setCardTouchCallback(node, zOrder); })}));
            sprite->setLocalZOrder(kZFlying);
            delay += kDealStep;
        }
    }
    // Settling waits for this delayed check. Undo passes homeCheck as false; with true, a card
    // just taken back from a home cell could be sent straight up again.
    scheduleOnce(
        kHomeCheckKey,
        [this, homeCheck](float deltaTime) {
            if (homeCheck) {
                homeCellMoveCheck(deltaTime);
            } else {
                m_bSettled = true;
                setButVision(true);
            }
        },
        kHomeCheckDelay);
    m_nMove = FreecellRules::moveCount(static_cast<int>(m_pUndoList.size()), m_nBack);
    setMove_Classic(m_nMove);
    saveClassicGameInProgress();
    schedule(kResultCheckKey, [this](float deltaTime) { resultCheckCallback(deltaTime); });
}

// Makes one automatic move per call. CardMove then schedules this check again, so cards go up in
// turn until autoHomeMove finds none. Each move has its own undo entry, so Undo takes them back
// one at a time.
void FreeCellGameScene::homeCellMoveCheck(float /*deltaTime*/)
{
    if (const auto entry = FreecellRules::autoHomeMove(m_grid)) {
        FreecellRules::applyMove(m_grid, *entry);
        pushUndo(*entry);
        homeCellMoveCheck_Callback();
        return;
    }
    // A won table stays unsettled, which keeps Undo, Hint and the item refused until the result
    // popup comes up.
    if (FreecellRules::isWon(m_grid)) {
        return;
    }
    setButVision(true);
    m_bSettled = true;
    homePosCardCheck();
}

void FreeCellGameScene::homeCellMoveCheck_Callback()
{
    CardMove(true, false);
}

void FreeCellGameScene::homePosCardCheck()
{
    for (int suit = 0; suit < 4; ++suit) {
        for (int number = 0; number < 13; ++number) {
            engine::Sprite* sprite = spriteOf(suit, number);
            if (sprite == nullptr || sprite->getUserData() == kNotDealt) {
                continue;
            }
            const int column = sprite->getUserData() / 100;
            const int row = sprite->getUserData() % 100;
            if (FreecellTable::isHomeCell(column, row)) {
                // Stopping the actions also drops the landing callback that would set the z-order,
                // so it is set here, by the same rule as in CardMove.
                sprite->stopAllActions();
                sprite->setPosition(cellPoint(column, row));
                sprite->setScale(kCardScale);
                sprite->setLocalZOrder(10 + number);
            }
        }
    }
}
