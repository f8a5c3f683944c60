// Undo of every kind of step, the hint search and its ghost pictures, and the line-up item.
#include "app/hGameControl.h"
#include "engine/Action.h"
#include "engine/Scene.h"
#include "games/SolitaireGameScene.h"
#include "persist/SolitaireUndoFit.h"

namespace {
constexpr const char* kHintBackground = "game/game_img_hintbg.webp";
constexpr const char* kLineUpMarker = "game/game_img_lineup.webp";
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

bool isHomePlace(int pile, int level)
{
    return pile >= 0 && pile < PosInfo_Solitaire::kHomePiles && level >= 0 && level < PosInfo_Solitaire::kHomeLevels;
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
    ++m_nBack;
    ++m_nMove;
    setMove_Classic(m_nMove);
    setBack_Classic(m_nBack);

    PosInfo_Solitaire& table = *m_pPosInfo;
    const engine::RefPtr<StackGameData> entry = m_pUndoList.back();
    const auto emptyPlace = [&](const CardMoveInfo_Solitaire& place) {
        if (place.m_eCellType == eCellType_FieldCell && isFieldPlace(place.m_nCellX, place.m_nCellY)) {
            table.m_CFieldCell[place.m_nCellX][place.m_nCellY]->setCardInfoZero();
        } else if (place.m_eCellType == eCellType_HomeCell && isHomePlace(place.m_nCellX, place.m_nCellY)) {
            table.m_CHomeCell[place.m_nCellX][place.m_nCellY]->setCardInfoZero();
        }
    };
    for (std::size_t i = entry->m_aACardPostionInfo.size(); i-- > 0;) {
        const CardMoveInfo_Solitaire* a = entry->recordA<CardMoveInfo_Solitaire>(i);
        const CardMoveInfo_Solitaire* b = entry->recordB<CardMoveInfo_Solitaire>(i);
        if (a == nullptr || b == nullptr) {
            continue;
        }
        const auto card = CardInfo_Solitaire::createWithCardInfo(b->m_suit, b->m_number);
        switch (a->m_eCellType) {
        case eCellType_EnDeck:
            setDeckShiftLeftCard(card.get(), a->m_nCellY);
            emptyPlace(*b);
            break;
        case eCellType_DisDeck:
            setDeckShiftRightCard(card.get(), a->m_nCellY);
            if (b->m_eCellType == eCellType_HomeCell) {
                emptyPlace(*b);
            }
            break;
        case eCellType_FieldCell:
            if (!isFieldPlace(a->m_nCellX, a->m_nCellY)) {
                break;
            }
            table.m_CFieldCell[a->m_nCellX][a->m_nCellY]->setInfo(card.get());
            if (!a->m_bOpen) {
                cardMove(card.get(), fieldIndex(a->m_nCellX, a->m_nCellY), false, 0, false);
            } else if (b->m_eCellType == eCellType_EnDeck) {
                if (!table.m_aEnDeck.empty()) {
                    table.m_aEnDeck.pop_back();
                }
                setDecRearrange();
            } else {
                emptyPlace(*b);
            }
            break;
        case eCellType_HomeCell:
            if (!isHomePlace(a->m_nCellX, a->m_nCellY)) {
                break;
            }
            table.m_CHomeCell[a->m_nCellX][a->m_nCellY]->setInfo(card.get());
            emptyPlace(*b);
            m_pUndoList.pop_back();
            cardDeckMove(card.get(), homeIndex(a->m_nCellX, a->m_nCellY), true, 0, card->m_number, true);
            return;
        default:
            break;
        }
    }
    m_pUndoList.pop_back();
    m_bAutoHomeStop = true;
    cardMoveCheck();
}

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
    if (m_pHintList.empty()) {
        showWarning(kWarningNotHint);
        return;
    }
    HintCardMove();
}

void SolitaireGameScene::setHintCardAdd(_cellType fromCell, int fromX, int fromY, _cellType toCell, int toX, int toY)
{
    Records a;
    if (fromCell == eCellType_FieldCell && isFieldPlace(fromX, fromY)) {
        const auto& column = m_pPosInfo->m_CFieldCell[fromX];
        for (int row = fromY; row < PosInfo_Solitaire::kRows && column[row]->isCardInfo(); ++row) {
            a.push_back(record(column[row].get(), fromX, row, true, eCellType_FieldCell));
        }
    } else if (fromCell == eCellType_EnDeck && !m_pPosInfo->m_aEnDeck.empty()) {
        a.push_back(record(m_pPosInfo->m_aEnDeck.back().get(), -1, fromY, true, eCellType_EnDeck));
    } else {
        return;
    }
    const auto none = CardInfo_Solitaire::create();
    m_pHintList.push_back(StackGameData::createWithUndoData(a, Records{record(none.get(), toX, toY, true, toCell)}));
}

void SolitaireGameScene::HintCardMove()
{
    if (m_pHintList.empty()) {
        return;
    }
    const engine::RefPtr<StackGameData> entry = m_pHintList.front();
    m_pHintList.erase(m_pHintList.begin());
    const CardMoveInfo_Solitaire* target = entry->recordB<CardMoveInfo_Solitaire>(0);
    if (target == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < entry->m_aACardPostionInfo.size(); ++i) {
        const CardMoveInfo_Solitaire* from = entry->recordA<CardMoveInfo_Solitaire>(i);
        auto ghost = from ? engine::Sprite::create(ImgInfo_Solitaire::faceFile(from->m_suit, from->m_number)) : nullptr;
        if (!ghost) {
            continue;
        }
        if (from->m_eCellType == eCellType_FieldCell) {
            ghost->setPosition(idxToPos(fieldIndex(from->m_nCellX, from->m_nCellY)));
        } else if (const ImgInfo_Solitaire* img = imgOf(from->m_suit, from->m_number)) {
            ghost->setPosition(img->m_pSprite->getPosition());
        }
        if (auto background = engine::Sprite::create(kHintBackground)) {
            const engine::Size size = ghost->getContentSize();
            background->setPosition(size.width / 2, size.height / 2);
            ghost->addChild(background);
        }
        const engine::Vec2 to = target->m_eCellType == eCellType_HomeCell
            ? idxToPos(homeIndex(target->m_nCellX, 0))
            : idxToPos(fieldIndex(target->m_nCellX, target->m_nCellY + static_cast<int>(i)));
        engine::Sprite* ghostNode = ghost.get();
        const bool first = i == 0;
        ghost->runAction(
            engine::Sequence::create({engine::DelayTime::create(kHintStep), engine::MoveTo::create(kHintStep, to),
                engine::DelayTime::create(kHintStep), engine::CallFunc::create([this, ghostNode, first] {
                    if (first) {
                        HintCardMove();
                    }
                    imgDestroy(ghostNode);
                })}));
        addChild(ghost, kZHintPicture, kTagHintPicture);
    }
}

void SolitaireGameScene::itemUsedeckSort()
{
    if (getChildByTag(kTagLineUpDimmer)) {
        return;
    }
    auto dimmer = engine::LayerColor::create({0, 0, 0, 100});
    addChild(dimmer, kZLineUpDimmer, kTagLineUpDimmer);
    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        const int count = SolitaireRules::columnCount(*m_pPosInfo, column);
        if (count < 2) {
            continue;
        }
        const ImgInfo_Solitaire* img = imgOf(m_pPosInfo->m_CFieldCell[column][count - 1].get());
        auto marker = engine::Sprite::create(kLineUpMarker);
        if (!marker || img == nullptr) {
            continue;
        }
        marker->setPosition(idxToPos(fieldIndex(column, count - 1)));
        marker->setScale(1.1f);
        marker->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeTo::create(1.0f, 170), engine::FadeTo::create(1.0f, 255)})));
        addChild(marker, img->m_pSprite->getLocalZOrder() + kZLineUpDimmer, kTagLineUpMarker);
    }
}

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
        const std::vector<int> order = SolitaireRules::lineUpOrder(table, hit);
        std::vector<engine::RefPtr<CardInfo_Solitaire>> cards;
        Records a;
        Records b;
        for (std::size_t newRow = 0; newRow < order.size(); ++newRow) {
            const CardInfo_Solitaire* card = table.m_CFieldCell[hit][order[newRow]].get();
            cards.push_back(CardInfo_Solitaire::createWithCardInfo(card->m_suit, card->m_number));
            a.push_back(record(card, hit, order[newRow], isFaceUp(hit, order[newRow]), eCellType_FieldCell));
            b.push_back(record(card, hit, static_cast<int>(newRow), true, eCellType_LineUp));
        }
        for (std::size_t newRow = 0; newRow < cards.size(); ++newRow) {
            table.m_CFieldCell[hit][newRow]->setInfo(cards[newRow].get());
        }
        pushUndo(a, b);
        for (std::size_t newRow = 0; newRow < cards.size(); ++newRow) {
            const bool last = newRow + 1 == cards.size();
            cardMove(cards[newRow].get(), fieldIndex(hit, static_cast<int>(newRow)), true, 0, last);
        }
    }
    removeChildByTag(kTagLineUpDimmer);
    while (getChildByTag(kTagLineUpMarker)) {
        removeChildByTag(kTagLineUpMarker);
    }
}
