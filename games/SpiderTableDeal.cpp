// The deal, the card flights, the screen points of table places and the layout pass.
#include <algorithm>

#include "app/hGameControl.h"
#include "app/hSound.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "games/CardTableVisuals.h"
#include "games/SpiderGameScene.h"
#include "rules/SpiderStageDeal.h"

namespace {
constexpr const char* kDealSound = "sound/14.ogg";
constexpr const char* kMoveSound = "sound/06.ogg";
constexpr float kSettleSeconds = 0.25f;

// Copies of the rows, so the deal reads a table that its own moves do not change.
std::vector<std::vector<engine::RefPtr<CardInfo_Spider>>> rowsOf(const std::vector<engine::RefPtr<CardRowInfo>>& rows)
{
    // The vectors are new but the card objects are shared. Each RefPtr keeps its card alive when
    // the source rows are emptied.
    std::vector<std::vector<engine::RefPtr<CardInfo_Spider>>> copies;
    for (const auto& row : rows) {
        copies.emplace_back(row->m_pCards.begin(), row->m_pCards.end());
    }
    return copies;
}
} // namespace

// Makes one face-down picture per card id, all stacked at the same starting point. The suit
// depends on m_level, so the level must be set before this runs. The id splits into a block and a
// number: id 30 goes to block 30 / 13 = 2 at number 30 % 13 = 4.
void SpiderGameScene::makeViews()
{
    const auto none = PosData::create();
    const engine::Vec2 origin = getImgPos(none.get());
    for (int id = 0; id < CardInfo_Spider::kCardCount; ++id) {
        const auto card
            = CardInfo_Spider::createWithCardInfo(id, CardInfo_Spider::suitForLevel(id, m_level), id % 13, false);
        auto img = ImgInfo_Spider::createWithImgInfo(card.get(), none.get(), false, origin);
        if (!img) {
            // A card whose picture could not be made is left out, which is why users of imgOf
            // check for null.
            continue;
        }
        addChild(img->m_pSprite);
        m_pImgInfo[static_cast<std::size_t>(id / 13)][static_cast<std::size_t>(id % 13)] = img;
    }
}

// Sets the level and stage times first, because the pictures take their suits from the level, then
// makes the pictures and computes a table for them.
void SpiderGameScene::cardShuffle(const SpiderDealDescription& description)
{
    m_level = description.level;
    if (description.stageTimes) {
        m_stageTimes = *description.stageTimes;
    }
    if (isStageState()) {
        init_InfoPanel_Stage();
    }
    makeViews();
    const auto random = [] { return engine::randomIntInRange(0, SpiderDeal::kRandomMax); };
    // A stage deal is also told whether the stock may be dealt over an empty column, the same
    // setting that deckCardPaste obeys during play.
    const auto table = isStageState()
        ? SpiderStageDeal::dealWinnable(description, random, hGameControl::shareInstance()->m_bEmptyDeal)
        : SpiderDeal::shuffle(description, random);
    // Without a table nothing is dealt: the pictures stay in their starting stack and the game
    // phase does not change.
    if (table) {
        cardDeal(*table);
    }
}

// Rebuilds the live table from the source while setting up the flights, so the table is already
// complete when the first picture takes off. The order matters: copy the source rows, empty the
// live table, then fill it card by card.
void SpiderGameScene::cardDeal(const PosInfo_Spider& source)
{
    hSound::sharedInstand()->Sound_Effect(kDealSound);
    // While this phase lasts onTouchBegan refuses touches, and flyCard leaves out the sound of
    // each single card. It must therefore be set before the first flight is made.
    m_gameOrder = eSpiderOrder_Dealing;
    setButVision(false);
    const auto home = rowsOf(source.m_aHomeCell);
    const auto stock = rowsOf(source.m_aDeckCell);
    std::array<std::vector<engine::RefPtr<CardInfo_Spider>>, PosInfo_Spider::kColumns> columns;
    for (std::size_t column = 0; column < columns.size(); ++column) {
        columns[column].assign(
            source.m_CFieldCell[column]->m_pCards.begin(), source.m_CFieldCell[column]->m_pCards.end());
    }
    // The live table always has its eight home rows and eleven stock rows.
    m_pPosInfo->resetPosInfo();
    // A source with fewer rows is padded: three home rows still give kHomeRows rows. The entries
    // added by the resize are null until the loop below fills them.
    m_pPosInfo->m_aHomeCell.resize(std::max<std::size_t>(home.size(), PosInfo_Spider::kHomeRows));
    m_pPosInfo->m_aDeckCell.resize(std::max<std::size_t>(stock.size(), PosInfo_Spider::kStockRows));
    for (auto* rows : {&m_pPosInfo->m_aHomeCell, &m_pPosInfo->m_aDeckCell}) {
        for (auto& row : *rows) {
            if (!row) {
                row = CardRowInfo::create();
            }
        }
    }

    // Three streams start together, each with its own clock.
    const auto stream = [this](const auto& rows, _posData kind, float step) {
        // Deals place by place across the rows, not row by row. A row that has run out is skipped
        // without using up time. Rows of three and two cards start at 0 and 0.02 seconds for the
        // first round, 0.04 and 0.06 for the second, and 0.08 for the third card of the longer
        // row.
        float delay = 0.0f;
        std::size_t longest = 0;
        for (const auto& row : rows) {
            longest = std::max(longest, row.size());
        }
        for (std::size_t place = 0; place < longest; ++place) {
            for (std::size_t row = 0; row < rows.size(); ++row) {
                if (place >= rows[row].size()) {
                    continue;
                }
                const CardInfo_Spider& card = *rows[row][place];
                ImgInfo_Spider* img = imgOf(card.m_cardId);
                if (img == nullptr) {
                    continue;
                }
                // The live table gets its own card object, so forcing the side below leaves the
                // source's card as it was.
                auto copy = CardInfo_Spider::create();
                copy->setCardInfo(&card);
                const int r = static_cast<int>(row);
                const int index = static_cast<int>(place);
                engine::Vec2 target;
                bool open = card.m_bOpen;
                // Home cards are always dealt open and stock cards closed, whatever the source
                // says. Only column cards keep the side the source gives them.
                if (kind == ePosData_Home) {
                    open = true;
                    copy->m_bOpen = true;
                    m_pPosInfo->m_aHomeCell[row]->m_pCards.push_back(copy);
                    moveViewTo(img, kind, r, index);
                    target = getImgPos(img->m_pPos.get());
                } else if (kind == ePosData_Deck) {
                    open = false;
                    copy->m_bOpen = false;
                    m_pPosInfo->m_aDeckCell[row]->m_pCards.push_back(copy);
                    moveViewTo(img, kind, r, index);
                    target = getImgPos(img->m_pPos.get());
                } else {
                    m_pPosInfo->m_CFieldCell[row]->m_pCards.push_back(copy);
                    moveViewTo(img, kind, r, index);
                    // Columns are first dealt with one even gap, so index 3 lands 78 points below
                    // the column's point. The layout pass sets the real gaps once the deal is
                    // over.
                    target = m_vSpiderPos[row] - engine::Vec2(0, kRunPitch * static_cast<float>(index));
                }
                // No flight of the deal asks for a table check; the scheduled step below makes a
                // single one for the whole deal.
                flyCard(img, target, open, delay, false);
                delay += step;
            }
        }
        // This is the start time the next card would have had, so 54 cards give about 1.08
        // seconds.
        return delay;
    };
    const float homeEnd = stream(home, ePosData_Home, kDealStep);
    const float stockEnd = stream(stock, ePosData_Deck, kDealStep);
    const float fieldEnd = stream(columns, ePosData_Field, kDealStep);
    const float last = std::max({homeEnd, stockEnd, fieldEnd});
    // Waits for the longest of the three streams plus the settle time. For a stream of 54 cards as
    // the longest, that is about 1.33 seconds. The key lets hasPendingSteps see that the start is
    // still to come.
    scheduleOnce(
        kStartPlayKey,
        [this](float deltaTime) {
            posCheck(deltaTime);
            startTimer(0);
            setMove_Classic(m_nMove);
            setBack_Classic(m_nBack);
        },
        last + kSettleSeconds);
}

// Home and stock points depend only on the row. A column point depends on the card above, so that
// card must already be in the table and its picture must have its rest point.
engine::Vec2 SpiderGameScene::getImgPos(const PosData* pos) const
{
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    if (pos == nullptr || pos->m_posKind == ePosData_None) {
        return {0.5f * screen.width, 0.15f * screen.height};
    }
    // Stock and home piles always take opposite sides, so this one setting decides both.
    const bool stockOnRight = hGameControl::shareInstance()->m_homeCellPosition == 1;
    const auto pile = [&screen](int row, bool right) {
        // Each pile row sits 25 points further in from its edge: row 2 lies at 30 + 50 = 80
        // points.
        const float inset = 30.0f + 25.0f * static_cast<float>(row);
        return engine::Vec2(right ? screen.width - inset : inset, 0.11f * screen.height);
    };
    switch (pos->m_posKind) {
    case ePosData_Deck:
        return pile(pos->m_row, stockOnRight);
    case ePosData_Home:
        return pile(pos->m_row, !stockOnRight);
    case ePosData_Field: {
        if (pos->m_row < 0 || pos->m_row >= PosInfo_Spider::kColumns) {
            return {};
        }
        const engine::Vec2 base = m_vSpiderPos[static_cast<std::size_t>(pos->m_row)];
        const CardRowInfo& column = *m_pPosInfo->m_CFieldCell[static_cast<std::size_t>(pos->m_row)];
        const CardInfo_Spider* above = column.getCardInfo(pos->m_index - 1);
        if (pos->m_index <= 0 || above == nullptr) {
            return base;
        }
        const ImgInfo_Spider* img = imgOf(above);
        if (img != nullptr && img->m_bFlip) {
            // Measures from the rest point and not from the sprite, so the answer is right even
            // while the card above is still flying.
            return img->m_restPoint - engine::Vec2(0, kRunPitch);
        }
        // Below a closed card the distance is counted from the column's point, with every card
        // above taken as closed: index 3 lies 24 points down.
        return base - engine::Vec2(0, kFaceDownPitch * static_cast<float>(pos->m_index));
    }
    default:
        return {};
    }
}

// Unlike getImgPos, this places a whole run from the one card it lands on. With a card above, the
// run's third card (offset 2) lies 3 * 26 = 78 points below it. In an empty column the same card
// lies 52 points below the column's point, because the first card takes that point itself.
engine::Vec2 SpiderGameScene::fieldLanding(int column, int runStart, int offset) const
{
    const CardRowInfo& cards = *m_pPosInfo->m_CFieldCell[static_cast<std::size_t>(column)];
    const ImgInfo_Spider* above = runStart > 0 ? imgOf(cards.getCardInfo(runStart - 1)) : nullptr;
    if (above == nullptr) {
        return m_vSpiderPos[static_cast<std::size_t>(column)] - engine::Vec2(0, kRunPitch * static_cast<float>(offset));
    }
    return above->m_restPoint - engine::Vec2(0, kRunPitch * static_cast<float>(offset + 1));
}

// Changes only the place the picture remembers. The table has to be changed separately, and the
// two must agree.
void SpiderGameScene::moveViewTo(ImgInfo_Spider* img, _posData kind, int row, int index)
{
    img->m_pPos->initWithPosData(kind, row, index);
}

// Queues a wait, the sound, the flight with its turn-over and, if asked, a table check. Call
// moveViewTo first, since the resting draw order is taken from the picture's place here. The
// callbacks keep plain pointers, so the picture must outlive its flight.
void SpiderGameScene::flyCard(ImgInfo_Spider* img, engine::Vec2 target, bool open, float delay, bool check)
{
    engine::Sprite* sprite = img->m_pSprite.get();
    sprite->stopAllActions();
    sprite->setScale(ImgInfo_Spider::kScale);
    // Set before the flight starts, so that cards placed later in the same batch can measure from
    // it.
    img->m_restPoint = target;
    // A card further down its column draws over the ones above it.
    const int restZ = std::max(0, img->m_pPos->m_index);
    // Decided now and not when the card takes off, so cards of a deal stay silent even if the
    // phase changes while they wait.
    const bool silent = m_gameOrder == eSpiderOrder_Dealing;
    std::vector<engine::RefPtr<engine::FiniteTimeAction>> steps{
        engine::DelayTime::create(delay), engine::CallFunc::create([silent] {
            if (!silent) {
                hSound::sharedInstand()->Sound_Effect(kMoveSound);
            }
        })};
    appendCardFlight(
        steps, kSpiderFlight, target, open != img->m_bFlip, [img, open] { img->setFlipImg(open); },
        [sprite, restZ] { sprite->setLocalZOrder(restZ); });
    // Placed last in the sequence, so posCheck runs only after this card has landed and been
    // turned.
    if (check) {
        steps.push_back(engine::CallFunc::create([this] { posCheck(0); }));
    }
    sprite->runAction(engine::Sequence::create(steps));
    sprite->setLocalZOrder(kZFlying);
}

// A refold only changes gaps: it works from the earlier looks and leaves the sprite colours alone.
// A full layout starts from the cards, forgets the earlier looks and colours every picture again.
void SpiderGameScene::layoutColumn(int column, bool refold)
{
    const CardRowInfo& cards = *m_pPosInfo->m_CFieldCell[static_cast<std::size_t>(column)];
    auto& looks = m_looks[static_cast<std::size_t>(column)];
    if (refold) {
        looks = SpiderRules::foldColumn(cards, looks);
    } else {
        looks = SpiderRules::layoutColumn(cards);
        for (int place = 0; place < cards.count(); ++place) {
            if (ImgInfo_Spider* img = imgOf(cards.getCardInfo(place))) {
                img->m_pSprite->setColor(looks[static_cast<std::size_t>(place)].white ? engine::kColorWhite : kGrey);
            }
        }
    }
    placeColumn(column);
}

// The top card is the anchor and does not move; the others jump to their offsets below it without
// an animation.
void SpiderGameScene::placeColumn(int column)
{
    const CardRowInfo& cards = *m_pPosInfo->m_CFieldCell[static_cast<std::size_t>(column)];
    const auto& looks = m_looks[static_cast<std::size_t>(column)];
    // The offsets are read by place, so looks that do not match the column's current count cannot
    // be used.
    if (cards.count() == 0 || looks.size() != static_cast<std::size_t>(cards.count())) {
        return;
    }
    const ImgInfo_Spider* top = imgOf(cards.getCardInfo(0));
    if (top == nullptr) {
        return;
    }
    const std::vector<float> offsets = SpiderRules::columnOffsets(looks);
    for (int place = 1; place < cards.count(); ++place) {
        if (ImgInfo_Spider* img = imgOf(cards.getCardInfo(place))) {
            img->m_restPoint = top->m_restPoint - engine::Vec2(0, offsets[static_cast<std::size_t>(place)]);
            img->m_pSprite->setPosition(img->m_restPoint);
        }
    }
}

void SpiderGameScene::disCardRePos(int column)
{
    layoutColumn(column, true);
}

// Works in two passes. The first checks the place, side and stillness of every card and the points
// of home and stock cards. The second checks column points, which depend on the gaps chosen by the
// layout.
bool SpiderGameScene::picturesMatchTable() const
{
    const auto atRest = [](const ImgInfo_Spider& img) {
        return !img.isMoving() && img.m_pSprite->getPosition().distance(img.m_restPoint) < 0.01f;
    };
    for (int id = 0; id < CardInfo_Spider::kCardCount; ++id) {
        const ImgInfo_Spider* img = imgOf(id);
        const SpiderPlace place = SpiderRules::locate(*m_pPosInfo, id);
        const CardInfo_Spider* card = SpiderRules::cardAt(*m_pPosInfo, place);
        if (img == nullptr || card == nullptr || !atRest(*img) || img->m_pPos->m_posKind != place.kind
            || img->m_pPos->m_row != place.row || img->m_pPos->m_index != place.index
            || img->m_bFlip != card->m_bOpen) {
            return false;
        }
        if (place.kind != ePosData_Field && img->m_restPoint.distance(getImgPos(img->m_pPos.get())) > 0.01f) {
            return false;
        }
    }
    for (int column = 0; column < PosInfo_Spider::kColumns; ++column) {
        const CardRowInfo& cards = *m_pPosInfo->m_CFieldCell[static_cast<std::size_t>(column)];
        if (cards.count() == 0) {
            continue;
        }
        const auto& looks = m_looks[static_cast<std::size_t>(column)];
        // Only size and colour are compared with a fresh layout, because a folded column may
        // rightly have other gaps.
        const auto fresh = SpiderRules::layoutColumn(cards);
        if (looks.size() != fresh.size()) {
            return false;
        }
        const std::vector<float> offsets = SpiderRules::columnOffsets(looks);
        const engine::Vec2 base = m_vSpiderPos[static_cast<std::size_t>(column)];
        for (int place = 0; place < cards.count(); ++place) {
            const auto at = static_cast<std::size_t>(place);
            // Needs no null check: the first pass has already returned false if any picture is
            // missing.
            const ImgInfo_Spider* img = imgOf(cards.getCardInfo(place));
            const engine::Vec2 expected = base - engine::Vec2(0, offsets[at]);
            if (looks[at].white != fresh[at].white || img->m_pSprite->getPosition().distance(expected) > 0.01f) {
                return false;
            }
        }
    }
    return true;
}
