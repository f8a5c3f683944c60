#pragma once
// The Spider screen on the headless clock, with input aimed at where the scene says each card
// stands, and the check that the table and its pictures agree.
#include <string>

#include "SceneFixture.h"
#include "games/GameSceneActions.h"
#include "games/SpiderGameScene.h"

class SpiderSceneTest : public SceneTest {
protected:
    void TearDown() override
    {
        SpiderGameScene::destroyInstance();
        SceneTest::TearDown();
    }

    void restartProcess()
    {
        SpiderGameScene::destroyInstance();
        restart();
    }

    // Launches (unless running) and opens the Spider screen in the play state; in classic play with
    // a level, picks it on the level choice and lets the deal settle.
    void openSpider(_nowPlayGameKind state = eNowPlay_SpiderClassic, int level = 0, bool alreadyLaunched = false)
    {
        if (!alreadyLaunched) {
            launch();
        }
        hGameControl::shareInstance()->m_nowPlayGameKind = state;
        engine::Director::instance().replaceScene(SpiderGameScene::scene());
        frames(1);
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

    static SpiderGameScene* game() { return dynamic_cast<SpiderGameScene*>(runningGameScene()); }
    static PosInfo_Spider& table() { return *game()->m_pPosInfo; }
    static CardRowInfo& column(int c) { return *table().m_CFieldCell[static_cast<std::size_t>(c)]; }

    // Steps frames until no picture moves and no deal start or pause is pending.
    static void settle(int limit = 3000)
    {
        for (int frame = 0; frame < limit; ++frame) {
            SpiderGameScene* scene = game();
            if (scene == nullptr) {
                return;
            }
            const bool pending = scene->isScheduled("SpiderGameScene::startPlay")
                || scene->isScheduled("SpiderGameScene::setGameOnStop");
            if (!pending && !scene->isAnyCardMoving()) {
                return;
            }
            frames(1);
        }
    }

    static engine::Vec2 restPoint(int c, int place)
    {
        return game()->imgOf(column(c).getCardInfo(place))->m_restPoint;
    }
    static float cardHeight()
    {
        return game()->imgOf(0)->m_pSprite->getContentSize().height * ImgInfo_Spider::kScale;
    }
    // A point on the strip of a column card that the card below it leaves uncovered.
    static engine::Vec2 grabPoint(int c, int place) { return restPoint(c, place) + engine::Vec2(0, cardHeight() / 2 - 1.5f); }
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
        const engine::Vec2 at = game()->imgOf(table().m_aDeckCell[static_cast<std::size_t>(row)]->lastCardInfo())->m_restPoint;
        tap(at.x, at.y);
        return true;
    }

    // Empty when the table holds the whole deck and every picture stands where the table says.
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
