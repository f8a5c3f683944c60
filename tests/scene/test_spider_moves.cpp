#include "spider_solver.h"
#include "test_spider_fixture.h"

namespace {

using spidertest::shapeOf;

class SpiderMovesTest : public SpiderSceneTest {
protected:
    static Card up(int suit, int rank) { return {suit, rank, true}; }
    static Card down(int suit, int rank) { return {suit, rank, false}; }
    static engine::Color3B colourOf(int c, int place)
    {
        return game()->imgOf(column(c).getCardInfo(place))->m_pSprite->getColor();
    }
};

TEST_F(SpiderMovesTest, ClassicDealShowsOnlyTheLastCardOfEachColumn)
{
    openSpider(eNowPlay_SpiderClassic, 3);
    EXPECT_EQ(game()->m_level, 3);
    for (int c = 0; c < 10; ++c) {
        ASSERT_EQ(column(c).count(), c < 4 ? 6 : 5);
        for (int place = 0; place < column(c).count(); ++place) {
            EXPECT_EQ(game()->imgOf(column(c).getCardInfo(place))->m_bFlip, place == column(c).count() - 1);
        }
    }
    EXPECT_EQ(SpiderRules::nextStockRow(table()), 4);
    EXPECT_EQ(tableMismatch(), "");
    EXPECT_TRUE(hGameControl::shareInstance()->isPosInfo_Spider(eSaveKind_RetryClassicMode_Spider));
}

TEST_F(SpiderMovesTest, ACardAboveAnotherSuitDoesNotDragAndItsReleaseFoldsTheColumn)
{
    playTable(2, wholeTable(2, {{down(0, 3), up(0, 9), up(1, 8)}, {up(1, 10)}}));
    const auto before = shapeOf(table());
    EXPECT_TRUE(colourOf(0, 1) == SpiderGameScene::kGrey);
    const engine::Vec2 grab = grabPoint(0, 1);
    const engine::Vec2 rest = restPoint(0, 1);
    engine::Director& director = engine::Director::instance();
    director.injectTouch(engine::TouchPhase::Began, 0, grab);
    frames(1);
    director.injectTouch(engine::TouchPhase::Moved, 0, grab + engine::Vec2(60, -40));
    frames(1);
    EXPECT_EQ(game()->imgOf(column(0).getCardInfo(1))->m_pSprite->getPosition().distance(rest), 0.0f) << "no drag";
    director.injectTouch(engine::TouchPhase::Ended, 0, grab + engine::Vec2(60, -40));
    settle();
    EXPECT_EQ(shapeOf(table()), before);
    EXPECT_TRUE(column(0).m_bFolded);
    EXPECT_EQ(game()->m_nMove, 0);
    EXPECT_TRUE(game()->m_pUndoList.empty());
    EXPECT_EQ(tableMismatch(), "");
}

TEST_F(SpiderMovesTest, ADroppedRunIgnoresSuitsAndIsMarkedWhiteAboveAGreyTen)
{
    playTable(2, wholeTable(2, {{down(1, 3), up(0, 9), up(0, 8), up(0, 7)}, {down(0, 2), up(1, 10)}}));
    EXPECT_TRUE(colourOf(0, 1) == engine::kColorWhite);
    dragRun(0, 1, 1);
    settle();
    ASSERT_EQ(column(1).count(), 5);
    EXPECT_EQ(column(0).count(), 1);
    EXPECT_TRUE(column(0).getCardInfo(0)->m_bOpen) << "the card under the run turns up";
    for (int place = 2; place < 5; ++place) {
        EXPECT_TRUE(colourOf(1, place) == engine::kColorWhite) << place;
    }
    EXPECT_TRUE(colourOf(1, 1) == SpiderGameScene::kGrey);
    EXPECT_EQ(game()->m_nMove, 1);
    EXPECT_EQ(tableMismatch(), "");

    // The grey ten cannot be picked up: a tap on it folds its column, a second one unfolds it.
    const float unfolded = restPoint(1, 2).y;
    tapCard(1, 1);
    settle();
    EXPECT_TRUE(column(1).m_bFolded);
    EXPECT_GT(restPoint(1, 2).y, unfolded) << "the grey part closes up";
    EXPECT_EQ(game()->m_nMove, 1);
    tapCard(1, 1);
    settle();
    EXPECT_FALSE(column(1).m_bFolded);
    EXPECT_FLOAT_EQ(restPoint(1, 2).y, unfolded);
}

TEST_F(SpiderMovesTest, TapTakesTheSameSuitTargetBeforeAnotherSuit)
{
    // The 7 of suit 0 in column 5; an 8 of suit 0 in column 3, an 8 of suit 1 in column 7.
    playTable(2,
        wholeTable(2,
            {{up(1, 1)}, {up(1, 1)}, {up(1, 1)}, {up(0, 8)}, {up(1, 1)}, {up(0, 7)}, {up(0, 1)}, {up(1, 8)}, {up(0, 1)},
                {up(0, 1)}}));
    tapCard(5, 0);
    settle();
    EXPECT_EQ(column(3).count(), 2);
    EXPECT_EQ(column(7).count(), 1);
    EXPECT_EQ(column(5).count(), 0);
    EXPECT_EQ(game()->m_nMove, 1);
    EXPECT_EQ(tableMismatch(), "");
}

TEST_F(SpiderMovesTest, ATapWithNoTargetWarnsAndTheCardsFlyBack)
{
    playTable(2,
        wholeTable(2,
            {{up(1, 2)}, {up(1, 3)}, {up(0, 7), up(0, 6)}, {up(1, 4)}, {up(1, 5)}, {up(1, 9)}, {up(0, 2)}, {up(0, 3)},
                {up(0, 4)}, {up(0, 9)}}));
    const auto before = shapeOf(table());
    tapCard(2, 0);
    EXPECT_EQ(warningsShown(), 1);
    settle();
    EXPECT_EQ(shapeOf(table()), before);
    EXPECT_TRUE(game()->m_pUndoList.empty());
    EXPECT_EQ(game()->m_nMove, 0);
    EXPECT_EQ(tableMismatch(), "");
}

TEST_F(SpiderMovesTest, TheStockDealMindsTheEmptyColumnSetting)
{
    // Fourteen cards on the table leave nine full stock rows.
    playTable(1,
        wholeTable(1,
            {{down(0, 1), down(0, 2), down(0, 3), down(0, 4), down(0, 6), up(0, 5)}, {up(0, 5)}, {up(0, 5)}, {},
                {up(0, 5)}, {up(0, 5)}, {up(0, 5)}, {up(0, 5)}, {up(0, 9)}, {up(0, 9)}}));
    hGameControl* control = hGameControl::shareInstance();
    const int row = SpiderRules::nextStockRow(table());
    const auto before = shapeOf(table());
    control->m_bEmptyDeal = false;
    ASSERT_TRUE(tapStock());
    EXPECT_EQ(warningsShown(), 1) << "You must fill in the blanks";
    settle();
    EXPECT_EQ(shapeOf(table()), before);
    EXPECT_EQ(game()->m_nMove, 0);

    control->m_bEmptyDeal = true;
    std::vector<int> dealt;
    for (const auto& card : table().m_aDeckCell[static_cast<std::size_t>(row)]->m_pCards) {
        dealt.push_back(card->m_cardId);
    }
    ASSERT_EQ(dealt.size(), 10u);
    ASSERT_TRUE(tapStock());
    settle();
    EXPECT_EQ(table().m_aDeckCell[static_cast<std::size_t>(row)]->count(), 0);
    EXPECT_EQ(column(3).count(), 1) << "the empty column gets a card";
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(column(c).lastCardInfo()->m_cardId, dealt[static_cast<std::size_t>(c)]);
        EXPECT_TRUE(column(c).lastCardInfo()->m_bOpen);
    }
    EXPECT_EQ(game()->m_nMove, 1);
    EXPECT_EQ(tableMismatch(), "");

    // Undo puts the ten back face down, in their old order.
    game()->UndoButtonCallback();
    settle();
    EXPECT_EQ(shapeOf(table()), before);
    EXPECT_EQ(game()->m_nMove, 2);
    EXPECT_EQ(game()->m_nBack, 1);
    EXPECT_EQ(tableMismatch(), "");
}

TEST_F(SpiderMovesTest, ACompletedRunGoesHomeAndOneUndoTakesBackTheMoveThatCompletedIt)
{
    playTable(2,
        wholeTable(2,
            {{down(0, 4), up(1, 12), up(1, 11), up(1, 10), up(1, 9), up(1, 8), up(1, 7), up(1, 6), up(1, 5), up(1, 4),
                 up(1, 3), up(1, 2), up(1, 1)},
                {down(1, 6), up(1, 0)}}));
    const auto before = shapeOf(table());
    tapCard(1, 1);
    // The run leaves Ace first, one card at a time.
    wait(0.3f);
    EXPECT_EQ(table().m_aHomeCell[0]->count(), 13);
    settle();
    EXPECT_EQ(table().m_aHomeCell[0]->getCardInfo(0)->m_number, 0);
    EXPECT_EQ(column(0).count(), 1);
    EXPECT_TRUE(column(0).getCardInfo(0)->m_bOpen) << "the card above the King turns up";
    EXPECT_TRUE(column(1).getCardInfo(0)->m_bOpen);
    EXPECT_EQ(game()->m_pUndoList.size(), 2u);
    EXPECT_EQ(tableMismatch(), "");

    game()->UndoButtonCallback();
    settle();
    EXPECT_EQ(shapeOf(table()), before);
    EXPECT_TRUE(game()->m_pUndoList.empty());
    EXPECT_EQ(game()->m_nBack, 1) << "one press, one undo";
    EXPECT_EQ(game()->m_nMove, 2);
    EXPECT_EQ(tableMismatch(), "");
}

TEST_F(SpiderMovesTest, TheLineUpItemSortsAColumnKingFirstFaceUpAndUndoRestoresIt)
{
    playTable(3, wholeTable(3, {{down(0, 3), down(1, 7), down(2, 12), down(3, 7), down(0, 1), up(2, 9)}, {up(0, 4)}}));
    const auto before = shapeOf(table());
    const int items = hGameControl::shareInstance()->m_itemNum;
    game()->ItemButtonCallback();
    EXPECT_NE(game()->getChildByTag(GameUI::kTagLineUpDimmer), nullptr);
    EXPECT_EQ(childrenTagged(SpiderGameScene::kTagLineUpMarker), 1) << "only the column of more than one card";
    tapCard(0, 5);
    settle();
    EXPECT_EQ(game()->getChildByTag(GameUI::kTagLineUpDimmer), nullptr);
    EXPECT_EQ(hGameControl::shareInstance()->m_itemNum, items - 1);
    const std::vector<int> ranks = {12, 9, 7, 7, 3, 1};
    for (int place = 0; place < 6; ++place) {
        EXPECT_EQ(column(0).getCardInfo(place)->m_number, ranks[static_cast<std::size_t>(place)]);
        EXPECT_TRUE(column(0).getCardInfo(place)->m_bOpen);
    }
    EXPECT_EQ(tableMismatch(), "");
    game()->UndoButtonCallback();
    settle();
    EXPECT_EQ(shapeOf(table()), before);
    EXPECT_EQ(tableMismatch(), "");

    // A touch off every eligible column keeps the item.
    game()->ItemButtonCallback();
    tap(240, 300);
    settle();
    EXPECT_EQ(game()->getChildByTag(GameUI::kTagLineUpDimmer), nullptr);
    EXPECT_EQ(hGameControl::shareInstance()->m_itemNum, items - 1);
}

TEST_F(SpiderMovesTest, HintsShowEveryMoveInTurnAndATouchStopsThem)
{
    playTable(2, wholeTable(2, {{up(0, 3), up(0, 7), up(0, 6)}, {up(1, 8)}, {up(0, 8)}, {up(1, 1)}, {up(1, 5)}}));
    game()->HintButtonCallback();
    EXPECT_EQ(game()->m_pHintList.size(), 2u) << "three found, the first on show";
    EXPECT_EQ(childrenTagged(SpiderGameScene::kTagHintPicture), 2) << "a ghost for each card of the run";
    wait(1.4f);
    EXPECT_EQ(game()->m_pHintList.size(), 1u);
    tap(240, 300);
    EXPECT_TRUE(game()->m_pHintList.empty());
    EXPECT_EQ(childrenTagged(SpiderGameScene::kTagHintPicture), 0);
}

TEST_F(SpiderMovesTest, NoHintFlashesTheStockOrWarns)
{
    // Every card the columns do not name lies in two stock rows and face down under column 9.
    playTable(2, wholeTable(2, {{up(0, 3)}, {up(1, 9)}, {}, {}, {}, {}, {}, {}, {}, {up(1, 1)}}, 2));
    game()->HintButtonCallback();
    EXPECT_EQ(childrenTagged(SpiderGameScene::kTagHintPicture), 2) << "both stock piles flash";
    EXPECT_EQ(warningsShown(), 0);
    settle();
    wait(2);
    EXPECT_EQ(childrenTagged(SpiderGameScene::kTagHintPicture), 0);

    playTable(2, wholeTable(2, {{up(0, 3)}, {up(1, 9)}, {}, {}, {}, {}, {}, {}, {}, {up(1, 1)}}, 0));
    game()->HintButtonCallback();
    EXPECT_EQ(childrenTagged(SpiderGameScene::kTagHintPicture), 0);
    EXPECT_EQ(warningsShown(), 1) << "Not any more hints";
}

} // namespace
