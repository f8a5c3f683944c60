// Undo, the hint search and its ghost pictures, the line-up item, and the end of the game.
#include <algorithm>
#include <string>

#include "app/hGameControl.h"
#include "app/hSound.h"
#include "bridge/MessageCodes.h"
#include "engine/Action.h"
#include "engine/Scene.h"
#include "games/CardTableVisuals.h"
#include "games/FreeCellGameScene.h"
#include "menus/PopupFrame.h"
#include "menus/WarningLayer.h"
#include "results/ResultLayer.h"
#include "rules/FreecellHint.h"
#include "rules/FreecellRecords.h"

namespace {
constexpr const char* kMoveSound = "sound/06.ogg";

} // namespace

// Refused while a finger is down or cards are still moving, since the grid would change under
// them. With an empty list nothing is undone, but CardMove still brings the pictures in line with
// the grid.
void FreeCellGameScene::UndoButtonCallback()
{
    if (m_bTouchBusy || !m_bSettled || isAnyCardMoving()) {
        return;
    }
    if (!m_pUndoList.empty()) {
        FreecellRules::applyUndo(m_grid, freecell::fromStackGameData(*m_pUndoList.back()));
        m_pUndoList.pop_back();
        // The step back is counted before CardMove, which works out the move counter from both the
        // shortened list and m_nBack.
        ++m_nBack;
        setBack_Classic(m_nBack);
    }
    CardMove(false, false);
}

void FreeCellGameScene::HintButtonCallback()
{
    // A hint picture still on the table means the last round is still playing; a second round
    // would run its ghosts over the first.
    if (!m_bSettled || m_bTouchBusy || getChildByTag(kTagHintPicture)) {
        return;
    }
    m_pHintList.clear();
    // The whole list is found at once and then played one hint at a time by HintCardMove, which
    // takes entries from the front.
    for (const FreecellEntry& hint : FreecellHint::findHints(m_grid)) {
        m_pHintList.push_back(freecell::toStackGameData(hint));
    }
    if (m_pHintList.empty()) {
        showTableWarning(eWarning_NotHint, true);
        return;
    }
    HintCardMove();
}

// Plays the first hint and removes it from the list; the end of its flight calls this method again
// until the list is empty. Emptying m_pHintList therefore stops the chain.
void FreeCellGameScene::HintCardMove()
{
    if (m_pHintList.empty()) {
        return;
    }
    // Converted into a value of its own before the erase, because the list entry it comes from is
    // gone afterwards.
    const FreecellEntry hint = freecell::fromStackGameData(*m_pHintList.front());
    m_pHintList.erase(m_pHintList.begin());
    for (std::size_t index = 0; index < hint.size(); ++index) {
        const FreecellRecord& from = hint[index].a;
        const FreecellRecord& to = hint[index].b;
        const engine::Vec2 start = cellPoint(from.column, from.row);
        // The flight ends one row below the cell in b: a b in column 2, row 6 gives the point of
        // row 7.
        const engine::Vec2 end = cellPoint(to.column, to.row + 1);
        // The ghost of the first card alone carries the chain on. A hint of three cards makes up
        // to six pictures, and if all of them called HintCardMove, several hints would start
        // together.
        const bool leads = index == 0;
        // The ghost and its shadow are two pictures, the shadow just under the ghost.
        const auto play = [&](const engine::RefPtr<engine::Sprite>& picture, int zOrder, bool chain) {
            picture->setScale(kFreecellHintGhost.scale);
            picture->setPosition(start);
            engine::Node* node = picture.get();
            // The callback runs after this loop has ended, so it holds its values by copy. The
            // next hint starts before this picture is removed, so a tagged picture stays on the
            // table between two hints and the Hint button remains refused.
            picture->runAction(hintGhostAction(kFreecellHintGhost, end, [this, node, chain] {
                if (chain) {
                    HintCardMove();
                }
                HintImgKill(node);
            }));
            addChild(picture, zOrder, kTagHintPicture);
        };
        if (auto ghost = engine::Sprite::create(faceFile(from.suit, from.number))) {
            play(ghost, from.row + kZHintPicture, leads);
        }
        if (auto shadow = engine::Sprite::create(kHintShadowFile)) {
            play(shadow, from.row + kZHintShadow, false);
        }
    }
}

void FreeCellGameScene::HintImgKill(engine::Node* node)
{
    imgDestroy(node);
}

// The dimmer's tag doubles as the mode flag: while it is on the table, onTouchBegan takes a
// touched card as the choice of a column to sort instead of picking it up.
void FreeCellGameScene::firstItemUseCallback()
{
    if (m_bTouchBusy || !m_bSettled) {
        return;
    }
    if (getChildByTag(kTagItemLayer)) {
        // A second press withdraws the offer.
        ResetItemPannel();
        return;
    }
    addChild(makeLineUpDimmer(kFreecellLineUp), kZItemLayer, kTagItemLayer);
    addItemMarkers();
    setButVision(false);
}

void FreeCellGameScene::addItemMarkers()
{
    for (int column = 0; column < FreecellTable::kColumns; ++column) {
        const int length = FreecellRules::columnLength(m_grid, column);
        // A column of one card or none has no order to change, so it gets no marker.
        if (length < 2) {
            continue;
        }
        // A card in the last row would put its marker off the table.
        const int row = std::min(length, FreecellTable::kRows - 2);
        auto marker = makeLineUpMarker(kFreecellLineUp, cellPoint(column, row));
        if (!marker) {
            continue;
        }
        addChild(marker, length + kZItemMarker, kTagItemMarker);
    }
}

void FreeCellGameScene::removeItemPannelOnly()
{
    // The markers share one tag and go one at a time, hence the loop; there is a single dimmer.
    while (getChildByTag(kTagItemMarker)) {
        removeChildByTag(kTagItemMarker);
    }
    removeChildByTag(kTagItemLayer);
}

void FreeCellGameScene::ResetItemPannel()
{
    // Without an open offer the buttons are left as they are, so a stray call cannot enable them
    // at the wrong moment.
    if (!getChildByTag(kTagItemLayer) && !getChildByTag(kTagItemMarker)) {
        return;
    }
    removeItemPannelOnly();
    setButVision(true);
}

// The sort is stored as one undo entry, so a single Undo takes the whole column back. The pictures
// follow afterwards, from the changed grid. A column outside the table does nothing.
void FreeCellGameScene::itemCardSort(int column)
{
    if (column < 0 || column >= FreecellTable::kColumns) {
        return;
    }
    pushUndo(FreecellRules::lineUp(m_grid, column));
    itemUseCardMove();
}

void FreeCellGameScene::itemUseCardMove()
{
    setButVision(false);
    // Row 0 holds the free and home cells, which a column sort leaves alone, so the search starts
    // at row 1.
    for (int row = 1; row < FreecellTable::kRows; ++row) {
        for (int column = 0; column < FreecellTable::kColumns; ++column) {
            const FreecellCard card = m_grid.at(column, row);
            engine::Sprite* sprite = spriteOf(card.suit, card.rank);
            if (sprite == nullptr || sprite->getUserData() == cellData(column, row)) {
                continue;
            }
            hSound::sharedInstand()->Sound_Effect(kMoveSound);
            sprite->setUserData(cellData(column, row));
            m_bSettled = false;
            const int zOrder = row + 10;
            engine::Node* node = sprite;
            // Each card hops to the head of its column and then down to its new row.
            sprite->runAction(
                engine::Sequence::create({engine::JumpTo::create(kLineUpJumpSeconds, cellPoint(column, 1), 5, 1),
                    engine::JumpTo::create(kLineUpJumpSeconds, cellPoint(column, row), 5, 1),
                    engine::CallFunc::create([this, node, zOrder] { setCardTouchCallback(node, zOrder); })}));
            sprite->setLocalZOrder(kZFlying);
        }
    }
    // The sort counts as a move: the counter and the save follow it as they follow any other.
    m_nMove = FreecellRules::moveCount(static_cast<int>(m_pUndoList.size()), m_nBack);
    setMove_Classic(m_nMove);
    saveClassicGameInProgress();
    // The wait equals the two hops. homeCellMoveCheck then makes any automatic move the new order
    // allows, or settles the table.
    scheduleOnce(
        kLineUpHomeKey, [this](float deltaTime) { homeCellMoveCheck(deltaTime); }, 2 * kLineUpJumpSeconds);
}

// Runs repeatedly until the table is at rest, then stops itself whether or not the game is won;
// the next CardMove schedules it again.
void FreeCellGameScene::resultCheckCallback(float /*deltaTime*/)
{
    if (getChildByTag(kTagResultPopup)) {
        unschedule(kResultCheckKey);
        return;
    }
    if (isAnyCardMoving()) {
        return;
    }
    unschedule(kResultCheckKey);
    if (!FreecellRules::isWon(m_grid)) {
        return;
    }
    // Only the classic game is saved; a stage won must not wipe a classic game left for later.
    if (isClassic()) {
        hGameControl::shareInstance()->removeDataFile_Freecell();
    }
    // From here CardMove returns early, so it cannot write the removed save again or restart this
    // check.
    m_bViewEnabled = false;
    schedule(kResultDelayKey, [this](float deltaTime) { resultLayerDelay(deltaTime); });
}

// Waits for the last flights before showing the result. The clock is stopped before m_nTime is
// handed to the popup, and the pause popup is taken away first.
void FreeCellGameScene::resultLayerDelay(float /*deltaTime*/)
{
    if (isAnyCardMoving()) {
        return;
    }
    unschedule(kResultDelayKey);
    if (getChildByTag(kTagResultPopup)) {
        return;
    }
    PopupFrame::sendCode(MessageCode::kDialogClosed);
    pauseTimer();
    removeChildByTag(kTagPausePopup);
    // A drag under way when the last card landed goes back to its place.
    if (!m_pSelectCards.empty()) {
        // CardMove does nothing now that the view is disabled, so the cards are flown back
        // directly and the selection is cleared here.
        returnPickedCards();
        m_pSelectCards.clear();
    }
    auto popup = isStage() ? ResultLayer::createWithStageMode(m_nTime)
                           : ResultLayer::createWithClassicMode(m_nBack, m_nTime, m_nMove);
    if (popup) {
        setGameResult();
        addChild(popup, kZResult, kTagResultPopup);
    }
}
