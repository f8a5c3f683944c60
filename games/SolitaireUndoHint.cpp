// Undo of every kind of step, the hint search and its ghost pictures, and the line-up item.
#include "app/hGameControl.h"
#include "engine/Action.h"
#include "engine/Scene.h"
#include "games/CardTableVisuals.h"
#include "games/SolitaireGameScene.h"
#include "persist/SolitaireUndoFit.h"
#include "rules/SolitaireMoves.h"

namespace {
constexpr int kWarningNotHint = 0;
constexpr float kHintStep = 0.5f;

using Records = std::vector<engine::RefPtr<CardMoveInfo_Solitaire>>;

engine::RefPtr<CardMoveInfo_Solitaire> record(const CardInfo_Solitaire* card, int x, int y, bool front, _cellType cell)
{
    return CardMoveInfo_Solitaire::createWithCardMoveInfo(card, x, y, front, cell);
}

bool isFieldPlace(int column, int row)
{
    return column >= 0 && column < PosInfo_Solitaire::kColumns && row >= 0 && row < PosInfo_Solitaire::kRows;
}
} // namespace

void SolitaireGameScene::UndoButtonCallback()
{
    if (isAnyCardMoving()) {
        return;
    }
    clearHints();
    if (m_pUndoList.empty()) {
        return;
    }
    if (!newestUndoFits()) {
        // An entry that would break the deck is not applied, nor is anything recorded before it.
        m_pUndoList.clear();
        return;
    }
    // An undo counts as a move of its own: after 10 moves, one undo shows 11 moves and one more
    // step back.
    ++m_nBack;
    ++m_nMove;
    setMove_Classic(m_nMove);
    setBack_Classic(m_nBack);

    PosInfo_Solitaire& table = *m_pPosInfo;
    // Holding a reference keeps the records alive after pop_back, which the home branch needs
    // because it still reads a afterwards.
    const engine::RefPtr<StackGameData> entry = m_pUndoList.back();
    // Newest record first: each changes the table, then its pictures follow.
    for (std::size_t i = entry->m_aACardPostionInfo.size(); i-- > 0;) {
        const CardMoveInfo_Solitaire* a = entry->recordA<CardMoveInfo_Solitaire>(i);
        const CardMoveInfo_Solitaire* b = entry->recordB<CardMoveInfo_Solitaire>(i);
        if (a == nullptr || b == nullptr) {
            continue;
        }
        const SolitaireUndoStep step = applyUndoRecord(table, *a, *b);
        const auto card = CardInfo_Solitaire::createWithCardInfo(step.suit, step.number);
        switch (step.kind) {
        case SolitaireUndoStep::Kind::WasteInsert:
            // step.index is looked up in the waste after the insert, so it finds the card just put
            // back.
            setDeckShiftLeftCard(table.m_aEnDeck[static_cast<std::size_t>(step.index)].get(), step.index);
            break;
        case SolitaireUndoStep::Kind::StockPush:
        case SolitaireUndoStep::Kind::StockInsert:
            setDeckShiftRightCard(card.get(), step.index);
            break;
        case SolitaireUndoStep::Kind::RecycleUndone:
        case SolitaireUndoStep::Kind::StockUnchanged:
            setDeckShiftRightCard(nullptr, -1);
            break;
        case SolitaireUndoStep::Kind::FieldFaceDown:
            cardMove(card.get(), fieldIndex(a->m_nCellX, a->m_nCellY), false, 0, false);
            break;
        case SolitaireUndoStep::Kind::FieldFromWaste:
            setDecRearrange();
            break;
        case SolitaireUndoStep::Kind::HomeRestored:
            // This branch leaves at once, so it pops the entry itself; the shared ending below,
            // with its flag and check, is not reached.
            m_pUndoList.pop_back();
            cardDeckMove(card.get(), homeIndex(a->m_nCellX, a->m_nCellY), true, 0, card->m_number, true);
            return;
        case SolitaireUndoStep::Kind::FieldRestored:
        case SolitaireUndoStep::Kind::None:
            break;
        }
    }
    m_pUndoList.pop_back();
    m_bAutoHomeStop = true;
    cardMoveCheck();
}

// Tries the newest entry on a copy, so an entry that fails leaves the real table untouched. The
// undo list must not be empty, which UndoButtonCallback checks before calling.
bool SolitaireGameScene::newestUndoFits() const
{
    const auto copy = PosInfo_Solitaire::create();
    copy->setPosInfo(m_pPosInfo.get());
    persist::SolitaireFieldFaces faces{};
    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        for (int row = 0; row < PosInfo_Solitaire::kRows; ++row) {
            faces[column][row] = isFaceUp(column, row);
        }
    }
    return persist::undoSolitaireEntry(*copy, faces, *m_pUndoList.back());
}

void SolitaireGameScene::HintButtonCallback()
{
    if (isAnyCardMoving()) {
        return;
    }
    clearHints();
    const auto hints
        = SolitaireRules::findHints(*m_pPosInfo, [this](int column, int row) { return isFaceUp(column, row); });
    for (const SolitaireHint& hint : hints) {
        setHintCardAdd(hint.fromCell, hint.fromX, hint.fromY, hint.toCell, hint.toX, hint.toY);
    }
    // m_pHintList is tested rather than hints, because setHintCardAdd drops a hint whose start it
    // cannot use.
    if (m_pHintList.empty()) {
        showWarning(kWarningNotHint);
        return;
    }
    HintCardMove();
}

// Turns a hint into an entry shaped like an undo entry: the a side lists the cards that travel,
// the b side holds one record with the destination. A hint from column 2, row 4, where cards reach
// row 6, gives three a records for rows 4, 5 and 6.
void SolitaireGameScene::setHintCardAdd(_cellType fromCell, int fromX, int fromY, _cellType toCell, int toX, int toY)
{
    Records a;
    if (fromCell == eCellType_FieldCell && isFieldPlace(fromX, fromY)) {
        const auto& column = m_pPosInfo->m_CFieldCell[fromX];
        // Everything from fromY down travels together; the run ends at the first empty cell or at
        // the last row.
        for (int row = fromY; row < PosInfo_Solitaire::kRows && column[row]->isCardInfo(); ++row) {
            a.push_back(record(column[row].get(), fromX, row, true, eCellType_FieldCell));
        }
    } else if (fromCell == eCellType_EnDeck && !m_pPosInfo->m_aEnDeck.empty()) {
        // The waste card has no field column, so -1 is stored; HintCardMove takes its start point
        // from the picture instead.
        a.push_back(record(m_pPosInfo->m_aEnDeck.back().get(), -1, fromY, true, eCellType_EnDeck));
    } else {
        return;
    }
    const auto none = CardInfo_Solitaire::create();
    m_pHintList.push_back(StackGameData::createWithUndoData(a, Records{record(none.get(), toX, toY, true, toCell)}));
}

// Plays one hint per call and takes it off the list, then is called again when its first ghost is
// done, until the list is empty.
void SolitaireGameScene::HintCardMove()
{
    if (m_pHintList.empty()) {
        return;
    }
    // The reference outlives the erase, so target and from stay valid for the rest of the call.
    const engine::RefPtr<StackGameData> entry = m_pHintList.front();
    m_pHintList.erase(m_pHintList.begin());
    const CardMoveInfo_Solitaire* target = entry->recordB<CardMoveInfo_Solitaire>(0);
    if (target == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < entry->m_aACardPostionInfo.size(); ++i) {
        const CardMoveInfo_Solitaire* from = entry->recordA<CardMoveInfo_Solitaire>(i);
        if (from == nullptr) {
            continue;
        }
        engine::Vec2 point;
        if (from->m_eCellType == eCellType_FieldCell) {
            point = idxToPos(fieldIndex(from->m_nCellX, from->m_nCellY));
        } else if (const ImgInfo_Solitaire* img = imgOf(from->m_suit, from->m_number)) {
            point = img->m_pSprite->getPosition();
        }
        // A run spreads over the field one row per card: with target row 5, the third ghost (i of
        // 2) goes to row 7. On a home cell all ghosts share one point.
        const engine::Vec2 to = target->m_eCellType == eCellType_HomeCell
            ? idxToPos(homeIndex(target->m_nCellX, 0))
            : idxToPos(fieldIndex(target->m_nCellX, target->m_nCellY + static_cast<int>(i)));
        const bool first = i == 0;
        auto ghost = makeHintGhost(ImgInfo_Solitaire::faceFile(from->m_suit, from->m_number), kSolitaireHintGhost,
            point, to, [this, first](engine::Sprite* ghostNode) {
                // Only one ghost may continue the chain, or a run of three would start three hints
                // at once.
                if (first) {
                    HintCardMove();
                }
                imgDestroy(ghostNode);
            });
        if (!ghost) {
            continue;
        }
        addChild(ghost, kZHintPicture, kTagHintPicture);
    }
}

void SolitaireGameScene::itemUsedeckSort()
{
    // The dimmer doubles as the sign that a column is being chosen, so a second press adds
    // nothing.
    if (getChildByTag(kTagLineUpDimmer)) {
        return;
    }
    addChild(makeLineUpDimmer(kSolitaireLineUp), kZLineUpDimmer, kTagLineUpDimmer);
    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        const int count = SolitaireRules::columnCount(*m_pPosInfo, column);
        if (count < 2) {
            continue;
        }
        const ImgInfo_Solitaire* img = imgOf(m_pPosInfo->m_CFieldCell[column][count - 1].get());
        if (img == nullptr) {
            continue;
        }
        auto marker = makeLineUpMarker(kSolitaireLineUp, idxToPos(fieldIndex(column, count - 1)));
        if (!marker) {
            continue;
        }
        // The card's own order is kept on top of the dimmer's, so the marker of a card at 5 lies
        // five above the dimmer.
        addChild(marker, img->m_pSprite->getLocalZOrder() + kZLineUpDimmer, kTagLineUpMarker);
    }
}

// Ends the column choice opened by itemUsedeckSort. Only the last card of a column answers a
// touch; a touch elsewhere changes no card and just takes the dimmer and markers down.
void SolitaireGameScene::deckUpItemTouch(engine::Touch& touch)
{
    PosInfo_Solitaire& table = *m_pPosInfo;
    const engine::Vec2 location = convertToNodeSpace(touch.getLocation());
    int hit = -1;
    for (int column = 0; column < PosInfo_Solitaire::kColumns && hit < 0; ++column) {
        const int count = SolitaireRules::columnCount(table, column);
        if (count == 0) {
            continue;
        }
        const ImgInfo_Solitaire* img = imgOf(table.m_CFieldCell[column][count - 1].get());
        if (img != nullptr && img->m_pSprite->getBoundingBox().containsPoint(location)) {
            hit = column;
        }
    }
    if (hit >= 0) {
        itemUseLindUp();
        const SolitaireMoveResult step = applyMove(
            table, {SolitaireMoveKind::LineUp, hit}, [this](int column, int row) { return isFaceUp(column, row); });
        pushUndo(step.a, step.b);
        const int count = static_cast<int>(step.b.size());
        // applyMove has already changed the column, so the pictures are sent to where the table
        // now has them. Only the last call passes true: with four cards, that is row 3.
        for (int row = 0; row < count; ++row) {
            cardMove(table.m_CFieldCell[hit][row].get(), fieldIndex(hit, row), true, 0, row + 1 == count);
        }
    }
    removeChildByTag(kTagLineUpDimmer);
    while (getChildByTag(kTagLineUpMarker)) {
        removeChildByTag(kTagLineUpMarker);
    }
}
