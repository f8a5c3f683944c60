#pragma once
// The Spider screen on the headless clock, with input aimed at where the scene says each card
// stands, and the check that the table and its pictures agree.
#include <array>
#include <initializer_list>
#include <string>

#include "CardTableFixture.h"
#include "games/SpiderGameScene.h"

class SpiderSceneTest : public CardTableTest<SpiderGameScene> {
protected:
    // Launches (unless running) and opens the Spider screen in the play state; in classic play with
    // a level, picks it on the level choice and lets the deal settle.
    void openSpider(_nowPlayGameKind state = eNowPlay_SpiderClassic, int level = 0, bool alreadyLaunched = false)
    {
        openGame(state, alreadyLaunched);
        if (level > 0) {
            chooseLevel(level);
        }
        settle();
    }

    static void chooseLevel(int level)
    {
        const engine::Size screen = engine::Director::instance().getVisibleSize();
        tap(screen.width / 2, 0.4f * screen.height - 0.15f * screen.height * static_cast<float>(level - 2));
        settle();
    }

    static PosInfo_Spider& table() { return *game()->m_pPosInfo; }
    static CardRowInfo& column(int c) { return *table().m_CFieldCell[static_cast<std::size_t>(c)]; }

    static engine::Vec2 restPoint(int c, int place) { return game()->imgOf(column(c).getCardInfo(place))->m_restPoint; }
    static float cardHeight() { return game()->imgOf(0)->m_pSprite->getContentSize().height * ImgInfo_Spider::kScale; }
    // A point on the strip of a column card that the card below it leaves uncovered.
    static engine::Vec2 grabPoint(int c, int place)
    {
        return restPoint(c, place) + engine::Vec2(0, cardHeight() / 2 - 1.5f);
    }
    // Where the lead card of a run dropped on column `c` should land.
    static engine::Vec2 landingPoint(int c)
    {
        const int count = column(c).count();
        return count > 0 ? restPoint(c, count - 1) - engine::Vec2(0, SpiderGameScene::kRunPitch)
                         : game()->m_vSpiderPos[static_cast<std::size_t>(c)];
    }
    static void tapCard(int c, int place)
    {
        const engine::Vec2 at = grabPoint(c, place);
        tap(at.x, at.y);
    }
    static void dragRun(int c, int place, int target)
    {
        const engine::Vec2 grab = grabPoint(c, place);
        drag(grab, landingPoint(target) + (grab - restPoint(c, place)), 12);
    }
    static bool tapStock()
    {
        const int row = SpiderRules::nextStockRow(table());
        if (row < 0) {
            return false;
        }
        const engine::Vec2 at
            = game()->imgOf(table().m_aDeckCell[static_cast<std::size_t>(row)]->lastCardInfo())->m_restPoint;
        tap(at.x, at.y);
        return true;
    }

    struct Card {
        int suit = 0;
        int rank = 0;
        bool open = true;
    };

    // A whole deck at `level` with the given columns (top first); every other card fills the stock
    // rows, ten a row, face down. Null when a card is asked for more often than the deck holds it.
    static engine::RefPtr<PosInfo_Spider> wholeTable(
        int level, std::initializer_list<std::initializer_list<Card>> columns, int stockRows = 11)
    {
        std::array<bool, CardInfo_Spider::kCardCount> used{};
        auto table = PosInfo_Spider::create();
        std::size_t c = 0;
        for (const auto& cards : columns) {
            for (const Card& card : cards) {
                int id = -1;
                for (int candidate = card.rank; candidate < CardInfo_Spider::kCardCount; candidate += 13) {
                    if (!used[static_cast<std::size_t>(candidate)]
                        && CardInfo_Spider::suitForLevel(candidate, level) == card.suit) {
                        id = candidate;
                        break;
                    }
                }
                if (id < 0) {
                    return nullptr;
                }
                used[static_cast<std::size_t>(id)] = true;
                table->m_CFieldCell[c]->m_pCards.push_back(
                    CardInfo_Spider::createWithCardInfo(id, card.suit, card.rank, card.open));
            }
            ++c;
        }
        std::size_t row = 0;
        for (int id = 0; id < CardInfo_Spider::kCardCount; ++id) {
            if (used[static_cast<std::size_t>(id)]) {
                continue;
            }
            while (row < table->m_aDeckCell.size() && table->m_aDeckCell[row]->count() == 10) {
                ++row;
            }
            if (row >= static_cast<std::size_t>(stockRows) || row >= table->m_aDeckCell.size()) {
                // What the stock cannot hold goes face down under column 9.
                table->m_CFieldCell[9]->m_pCards.insert(table->m_CFieldCell[9]->m_pCards.begin(),
                    CardInfo_Spider::createWithCardInfo(id, CardInfo_Spider::suitForLevel(id, level), id % 13, false));
                continue;
            }
            table->m_aDeckCell[row]->m_pCards.push_back(
                CardInfo_Spider::createWithCardInfo(id, CardInfo_Spider::suitForLevel(id, level), id % 13, false));
        }
        return table;
    }

    // Deals `table` as the classic retry deal at `level`, and lets it settle.
    void playTable(int level, const engine::RefPtr<PosInfo_Spider>& table)
    {
        ASSERT_TRUE(table);
        ASSERT_TRUE(table->isDeckIntact());
        ASSERT_EQ(table->cardCount(), CardInfo_Spider::kCardCount);
        if (game() == nullptr || hGameControl::shareInstance()->m_nowPlayGameKind != eNowPlay_SpiderClassic) {
            openSpider(eNowPlay_SpiderClassic, level);
        }
        hGameControl::shareInstance()->m_pRetryClassic_Spider = table;
        game()->m_level = level;
        game()->retryGameInfo();
        settle();
        ASSERT_EQ(game()->m_gameOrder, eSpiderOrder_Playing);
    }

    static int childrenTagged(int tag)
    {
        int count = 0;
        for (const auto& child : game()->getChildren()) {
            count += child->getTag() == tag ? 1 : 0;
        }
        return count;
    }

    // Empty when the table holds the whole deck and every picture stands where the table says.
    std::string picturesDisagree() const override { return tableMismatch(); }
    static std::string tableMismatch()
    {
        std::string out;
        if (!table().isDeckIntact() || table().cardCount() != CardInfo_Spider::kCardCount) {
            out += "deck not intact (" + std::to_string(table().cardCount()) + " cards); ";
        }
        if (!game()->picturesMatchTable()) {
            out += "pictures do not match the table; ";
        }
        return out;
    }
};
