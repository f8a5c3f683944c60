// Undo of every kind of entry, the hint search with its ghost pictures, and the line-up item.
#include "app/hGameControl.h"
#include "app/hSound.h"
#include "engine/Action.h"
#include "games/CardTableVisuals.h"
#include "games/SpiderGameScene.h"
#include "menus/WarningLayer.h"
#include "rules/SpiderHint.h"

namespace {
constexpr const char* kClickSound = "sound/03.ogg";
constexpr const char* kMoveSound = "sound/06.ogg";
constexpr float kChainDelay = 0.1f;
} // namespace

// Nothing happens while a card is still moving. With an empty undo list the click still sounds,
// but neither counter changes. Taking a move back counts as a move itself, so m_nMove goes up
// together with m_nBack.
void SpiderGameScene::UndoButtonCallback()
{
    if (isAnyCardMoving()) {
        return;
    }
    clearHints();
    hSound::sharedInstand()->Sound_Effect(kClickSound);
    if (m_pUndoList.empty()) {
        return;
    }
    ++m_nMove;
    ++m_nBack;
    setMove_Classic(m_nMove);
    setBack_Classic(m_nBack);

    // The result is a list of entries, each a list of steps. From here on only the pictures are
    // brought into line with it.
    const auto replay = SpiderMoves::applyUndo(*m_pPosInfo, m_pUndoList);
    // The cards go back in their recorded order, 0.05 s apart; the move that completed a run
    // follows 0.1 s after the run is back.
    struct Flight {
        ImgInfo_Spider* img;
        engine::Vec2 target;
        bool open;
        float delay;
    };
    // The flights are gathered before any of them starts, because the last one has to be flagged
    // and steps without a picture are left out on the way.
    std::vector<Flight> flights;
    float delay = 0.0f;
    for (std::size_t entry = 0; entry < replay.size(); ++entry) {
        // With cards 0.05 s apart, a first entry of 13 cards sets off at 0 to 0.60 s and leaves
        // delay at 0.65. The next entry therefore starts at 0.75.
        if (entry > 0) {
            delay += kChainDelay;
        }
        for (const SpiderMoves::UndoStep& step : replay[entry]) {
            ImgInfo_Spider* img = imgOf(step.cardId);
            if (img == nullptr) {
                continue;
            }
            // Such a step has no place to go to: the picture returns to its own rest point at
            // once. It stays out of flights, so it takes up no delay and is never the one flagged
            // as last.
            if (step.kind == ePosData_None) {
                flyCard(img, img->m_restPoint, false, 0, false);
                continue;
            }
            moveViewTo(img, step.kind, step.row, step.index);
            // getImgPos works from the picture's m_pPos, so it is asked only after moveViewTo has
            // been given the new place.
            engine::Vec2 target = getImgPos(img->m_pPos.get());
            if (step.kind == ePosData_Field) {
                CardRowInfo& column = *m_pPosInfo->m_CFieldCell[static_cast<std::size_t>(step.row)];
                // For index 0 this asks for place -1. Only a card with a picture above it changes
                // the target, otherwise the position from getImgPos stands.
                const CardInfo_Spider* aboveCard = column.getCardInfo(step.index - 1);
                const ImgInfo_Spider* above = imgOf(aboveCard);
                // Under an open card the target is one kRunPitch below that card's rest point, not
                // the place getImgPos gave.
                if (above != nullptr && aboveCard->m_bOpen) {
                    target = above->m_restPoint - engine::Vec2(0, kRunPitch);
                }
                // A column given back its unsorted order has its old count: lay it out anyway.
                column.m_laidOutCount = -1;
            }
            // The rest point is set now, although the flight may start later. A later step for the
            // card below reads it as its "above", so a run put back from the top down stacks
            // correctly: one pitch, two pitches and so on under the first card.
            img->m_restPoint = target;
            flights.push_back({img, target, step.open, delay});
            delay += kMoveStep;
        }
    }
    for (std::size_t i = 0; i < flights.size(); ++i) {
        const Flight& flight = flights[i];
        flyCard(flight.img, flight.target, flight.open, flight.delay, i + 1 == flights.size());
    }
    // Without a flight no card carries the last flag, so posCheck is called directly.
    if (flights.empty()) {
        posCheck(0);
    }
}

// Each press drops the old hints and searches afresh. Found hints are turned into entries and
// played one after another by HintCardMove. Without any, the deck is pointed out if it still has
// cards, and otherwise the warning is shown.
void SpiderGameScene::HintButtonCallback()
{
    if (isAnyCardMoving()) {
        return;
    }
    clearHints();
    hSound::sharedInstand()->Sound_Effect(kClickSound);
    for (const SpiderHint& hint : SpiderHintSearch::findHints(*m_pPosInfo, m_level)) {
        m_pHintList.push_back(SpiderHintSearch::hintEntry(*m_pPosInfo, hint));
    }
    if (m_pHintList.empty()) {
        // The front row stands for the whole deck here, and HintCardDeckChoice stops at the first
        // empty row. Both need the filled rows to come before the empty ones.
        if (!m_pPosInfo->m_aDeckCell.empty() && m_pPosInfo->m_aDeckCell.front()->count() > 0) {
            HintCardDeckChoice();
        } else {
            showWarning(eWarning_NotHint);
        }
        return;
    }
    HintCardMove();
}

// Plays one hint and takes it off the list. There is no loop over the hints: the ghost of card 0
// calls this method again when it is done, until the list is empty.
void SpiderGameScene::HintCardMove()
{
    if (m_pHintList.empty()) {
        return;
    }
    // The entry is held here before the erase, since the list may have been its only owner.
    const engine::RefPtr<StackGameData> entry = m_pHintList.front();
    m_pHintList.erase(m_pHintList.begin());
    const auto* target = entry->recordB<CardMoveInfo_Spider>(0);
    const ImgInfo_Spider* targetImg = target ? imgOf(target->m_pCard.get()) : nullptr;
    if (targetImg == nullptr) {
        return;
    }
    const int length = static_cast<int>(entry->m_aACardPostionInfo.size());
    // The cards are taken from the last record to the first, and ghost i lands length - i pitches
    // below the target card. For three cards, i = 2 lands one pitch below, i = 1 two and i = 0
    // three. Only i = 0, handled last, carries the chain on to the next hint.
    for (int i = length - 1; i >= 0; --i) {
        const auto* from = entry->recordA<CardMoveInfo_Spider>(static_cast<std::size_t>(i));
        const ImgInfo_Spider* img = from ? imgOf(from->m_pCard.get()) : nullptr;
        if (img == nullptr) {
            continue;
        }
        const engine::Vec2 to = targetImg->m_restPoint - engine::Vec2(0, kRunPitch * static_cast<float>(length - i));
        const bool last = i == 0;
        auto ghost = makeHintGhost(ImgInfo_Spider::faceFile(img->m_pCard->m_suit, img->m_pCard->m_number),
            kSpiderHintGhost, img->m_restPoint, to, [this, last](engine::Sprite* node) {
                imgDestroy(node);
                if (last) {
                    HintCardMove();
                }
            });
        if (!ghost) {
            continue;
        }
        // The ghost sets off with the sound of a card moving.
        ghost->runAction(engine::Sequence::create({engine::DelayTime::create(kSpiderHintGhost.waitSeconds),
            engine::CallFunc::create([] { hSound::sharedInstand()->Sound_Effect(kMoveSound); })}));
        addChild(ghost, kZHintPicture, kTagHintPicture);
    }
}

// Lights up the last card of each filled deck row for 1.6 s: 0.3 s fading in, 1 s held and 0.3 s
// fading out. The picture then removes itself.
void SpiderGameScene::HintCardDeckChoice()
{
    for (const auto& row : m_pPosInfo->m_aDeckCell) {
        if (row->count() == 0) {
            break;
        }
        const ImgInfo_Spider* img = imgOf(row->lastCardInfo());
        auto flash = engine::Sprite::create(kHintShadowFile);
        if (img == nullptr || !flash) {
            continue;
        }
        // The action belongs to the sprite, so its callback takes a plain pointer. A RefPtr in
        // there would make the sprite keep itself alive.
        engine::Sprite* node = flash.get();
        flash->setScale(ImgInfo_Spider::kScale);
        flash->setPosition(img->m_restPoint);
        flash->setOpacity(0);
        flash->runAction(engine::Sequence::create({engine::FadeIn::create(0.3f), engine::DelayTime::create(1.0f),
            engine::FadeOut::create(0.3f), engine::CallFunc::create([this, node] { imgDestroy(node); })}));
        addChild(flash, 0, kTagHintPicture);
    }
}

// Opens the choice of a column to line up. The dimmer doubles as the sign that the choice is open,
// so a second press does nothing.
void SpiderGameScene::ItemButtonCallback()
{
    if (getChildByTag(kTagLineUpDimmer)) {
        return;
    }
    addChild(makeLineUpDimmer(kSpiderLineUp), kZLineUpDimmer, kTagLineUpDimmer);
    for (const auto& column : m_pPosInfo->m_CFieldCell) {
        const ImgInfo_Spider* img = imgOf(column->lastCardInfo());
        // A column with fewer than two cards has no order to change and gets no marker.
        // deckSortItemTouch applies the same limit to the touch.
        if (column->count() < 2 || img == nullptr) {
            continue;
        }
        if (auto marker = makeLineUpMarker(kSpiderLineUp, img->m_restPoint)) {
            addChild(marker, column->count() + 1, kTagLineUpMarker);
        }
    }
}

// Ends the choice whatever was touched: the dimmer and the markers go first, and only then is the
// touch matched to a column.
void SpiderGameScene::deckSortItemTouch(engine::Touch& touch)
{
    removeChildByTag(kTagLineUpDimmer);
    // The markers share one tag, so they are removed one by one until none is found.
    while (getChildByTag(kTagLineUpMarker)) {
        removeChildByTag(kTagLineUpMarker);
    }
    const engine::Vec2 location = convertToNodeSpace(touch.getLocation());
    int hit = -1;
    for (int column = 0; column < PosInfo_Spider::kColumns && hit < 0; ++column) {
        const CardRowInfo& cards = *m_pPosInfo->m_CFieldCell[static_cast<std::size_t>(column)];
        const ImgInfo_Spider* img = imgOf(cards.lastCardInfo());
        // Only the picture of a column's last card counts as a hit, the one that carried the
        // marker. The loop ends with the first match.
        if (cards.count() > 1 && img != nullptr && img->m_pSprite->getBoundingBox().containsPoint(location)) {
            hit = column;
        }
    }
    // A touch elsewhere just closes the choice: it leaves before itemUseLindUp and before any card
    // changes.
    if (hit < 0) {
        return;
    }
    itemUseLindUp();
    auto entry = SpiderMoves::lineUp(*m_pPosInfo, hit);
    if (!entry) {
        return;
    }
    m_pUndoList.push_back(entry);
    CardRowInfo& cards = *m_pPosInfo->m_CFieldCell[static_cast<std::size_t>(hit)];
    // The sorted column is coloured and spaced again, although its card count is the same.
    cards.m_laidOutCount = -1;
    const engine::Vec2 base = m_vSpiderPos[static_cast<std::size_t>(hit)];
    // All cards set off together, each to its place below the column's base: place 0 at the base,
    // place 3 three pitches lower. The card at place count - 1 carries the last flag.
    for (int place = 0; place < cards.count(); ++place) {
        ImgInfo_Spider* img = imgOf(cards.getCardInfo(place));
        if (img == nullptr) {
            continue;
        }
        moveViewTo(img, ePosData_Field, hit, place);
        flyCard(
            img, base - engine::Vec2(0, kRunPitch * static_cast<float>(place)), true, 0, place + 1 == cards.count());
    }
}
