#include "test_solitaire_fixture.h"

namespace {

class SolitaireHelpers : public SolitaireSceneTest {
protected:
    void SetUp() override
    {
        SolitaireSceneTest::SetUp();
        openKlondike();
        settle();
    }
    static int childrenWithTag(int tag)
    {
        int count = 0;
        for (const auto& child : game()->getChildren()) {
            count += child->getTag() == tag ? 1 : 0;
        }
        return count;
    }
    // Column 0 holds a black ten under which a red nine fits; column 1 the red jack for the ten.
    static Layout hintTable()
    {
        return {{}, {{{0, 9}}, {{1, 10}}, {{2, 2}, {2, 8}}, {{3, 3}}, {{3, 4}}, {{3, 5}}, {{2, 3}, {2, 9}}}, {}, {}};
    }
};

TEST_F(SolitaireHelpers, HintsPlayOneAfterAnotherAndCostNothing)
{
    arrange(hintTable());
    // The ten onto the jack, and the nine of column 2 onto the ten.
    tapImage("game/game_btn_hint.webp");
    frames(1);
    ASSERT_EQ(childrenWithTag(SolitaireGameScene::kTagHintPicture), 1);
    EXPECT_EQ(game()->m_pHintList.size(), 1u) << "the first is showing, the second waits";
    const engine::Node* ghost = game()->getChildByTag(SolitaireGameScene::kTagHintPicture);
    EXPECT_EQ(ghost->getLocalZOrder(), SolitaireGameScene::kZHintPicture);
    EXPECT_EQ(ghost->getPosition(), cellPoint(0, 0));
    wait(1.0f);
    EXPECT_EQ(game()->getChildByTag(SolitaireGameScene::kTagHintPicture)->getPosition(), cellPoint(1, 1))
        << "the ghost lands on the cell below the jack";
    wait(0.6f);
    EXPECT_EQ(game()->getChildByTag(SolitaireGameScene::kTagHintPicture)->getPosition(), cellPoint(2, 1))
        << "the next hint starts where its card lies";
    EXPECT_TRUE(game()->m_pHintList.empty());
    wait(2.0f);
    EXPECT_EQ(childrenWithTag(SolitaireGameScene::kTagHintPicture), 0);
    EXPECT_EQ(game()->m_nMove, 0);
    EXPECT_TRUE(game()->m_pUndoList.empty());

    // A touch on the table takes the hints away at once.
    tapImage("game/game_btn_hint.webp");
    frames(5);
    const engine::Vec2 point = stockPoint();
    tap(point.x, point.y);
    EXPECT_EQ(childrenWithTag(SolitaireGameScene::kTagHintPicture), 0);
    EXPECT_TRUE(game()->m_pHintList.empty());
}

TEST_F(SolitaireHelpers, NoHintShowsTheWarningOnly)
{
    arrange({{}, {{{0, 9}}, {{0, 10}}, {{2, 2}, {2, 7}}, {{3, 3}}, {{3, 4}}, {{3, 5}}, {{2, 3}, {1, 12}}}, {}, {}});
    const int before = warningsShown();
    tapImage("game/game_btn_hint.webp");
    frames(1);
    EXPECT_EQ(warningsShown(), before + 1);
    EXPECT_EQ(childrenWithTag(SolitaireGameScene::kTagHintPicture), 0);
    EXPECT_EQ(tableMismatch(), "");
}

TEST_F(SolitaireHelpers, LineUpSortsTheTouchedColumnAndUndoRestoresIt)
{
    arrange(
        {{}, {{{0, 3}, {1, 9}, {2, 3}, {3, 12}, {0, 1}}, {{1, 10}}, {{2, 2}, {2, 8}}, {{3, 3}}, {{3, 4}}, {{3, 5}}, {}},
            {3, 0, 0, 0, 0, 0, 0}, {}});
    hGameControl* control = hGameControl::shareInstance();
    const int items = control->m_itemNum;
    ASSERT_GE(items, 1);
    tapImage("game/game_btn_item.webp");
    frames(1);
    ASSERT_TRUE(hasChild(GameUI::kTagLineUpDimmer));
    EXPECT_EQ(childrenWithTag(SolitaireGameScene::kTagLineUpMarker), 2) << "columns with two or more cards";

    // A touch beside every last card closes the item without using it.
    tap(460, 300);
    frames(1);
    EXPECT_FALSE(hasChild(GameUI::kTagLineUpDimmer));
    EXPECT_EQ(childrenWithTag(SolitaireGameScene::kTagLineUpMarker), 0);
    EXPECT_EQ(control->m_itemNum, items);

    tapImage("game/game_btn_item.webp");
    frames(1);
    const engine::Vec2 last = cellPoint(0, 4);
    tap(last.x, last.y);
    settle();
    EXPECT_EQ(control->m_itemNum, items - 1);
    EXPECT_EQ(game()->m_nMove, 0) << "the item is not a move";
    const int expected[] = {12, 9, 3, 3, 1};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(table().m_CFieldCell[0][row]->m_number, expected[row]) << row;
        EXPECT_TRUE(game()->imgOf(table().m_CFieldCell[0][row].get())->m_bFlip) << row;
    }
    EXPECT_EQ(table().m_CFieldCell[0][2]->m_suit, 0) << "of two threes the one nearer the top stays first";
    EXPECT_EQ(tableMismatch(), "");

    game()->UndoButtonCallback();
    settle();
    const int original[] = {3, 9, 3, 12, 1};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(table().m_CFieldCell[0][row]->m_number, original[row]) << row;
        EXPECT_EQ(game()->imgOf(table().m_CFieldCell[0][row].get())->m_bFlip, row >= 3) << row;
    }
    EXPECT_EQ(tableMismatch(), "");
}

TEST_F(SolitaireHelpers, TheItemButtonWithoutItemsExplainsTheItem)
{
    hGameControl::shareInstance()->m_itemNum = 0;
    tapImage("game/game_btn_item.webp");
    frames(1);
    EXPECT_FALSE(hasChild(GameUI::kTagLineUpDimmer));
    EXPECT_EQ(visibleCount("game/game_img_itemcooltime.webp"), 1u);
}

// Every column falls and is face up; one move (the seven onto the eight) decides the game.
SolitaireSceneTest::Layout almostDecided()
{
    return {{6, 6, 6, 5},
        {{{0, 12}, {1, 11}, {0, 10}, {1, 9}, {0, 8}, {1, 7}, {0, 6}},
            {{1, 12}, {0, 11}, {1, 10}, {0, 9}, {1, 8}, {0, 7}, {1, 6}},
            {{2, 12}, {3, 11}, {2, 10}, {3, 9}, {2, 8}, {3, 7}},
            {{3, 12}, {2, 11}, {3, 10}, {2, 9}, {3, 8}, {2, 7}, {3, 6}}, {{3, 5}, {2, 6}}, {}, {}},
        {}, {}};
}

TEST_F(SolitaireHelpers, TheDecidedGameOffersTheQuestionOnceAndTheButtonFinishesIt)
{
    arrange(almostDecided());
    ASSERT_FALSE(game()->isGameOver());
    dragFieldToColumn(4, 1, 2);
    settle();
    ASSERT_TRUE(hasChild(GameUI::kTagAutoCompletePrompt));
    EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Paused);
    EXPECT_EQ(childrenWithTag(GameUI::kTagAutoCompletePrompt), 1);

    tapImage("global/global_btn_smallno.webp");
    settle();
    EXPECT_FALSE(hasChild(GameUI::kTagAutoCompletePrompt));
    ASSERT_TRUE(hasChild(GameUI::kTagAutoCompleteButton));
    EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Playing);

    // An undo that makes the game undecided again takes the button away.
    game()->UndoButtonCallback();
    settle();
    EXPECT_FALSE(hasChild(GameUI::kTagAutoCompleteButton));
    EXPECT_FALSE(hasChild(GameUI::kTagAutoCompletePrompt));

    dragFieldToColumn(4, 1, 2);
    settle();
    ASSERT_TRUE(hasChild(GameUI::kTagAutoCompletePrompt)) << "undecided and decided again: asked again";
    tapImage("global/global_btn_smallno.webp");
    settle();
    ASSERT_TRUE(tapImage("game/game_btn_autocomplete.webp"));
    for (int second = 0; second < 20 && !hasChild(GameUI::kTagResultPopup); ++second) {
        wait(1.0f);
    }
    ASSERT_TRUE(hasChild(GameUI::kTagResultPopup));
    EXPECT_TRUE(SolitaireRules::allKingsHome(table()));
    EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Result);
    EXPECT_FALSE(hasChild(GameUI::kTagAutoCompleteButton));
    EXPECT_FALSE(hGameControl::shareInstance()->m_bAutoCompleting);
    EXPECT_FALSE(hGameControl::shareInstance()->isPosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire))
        << "a won game is not offered to continue";
    EXPECT_EQ(tableMismatch(), "");
}

// The table of almostDecided after its deciding move.
SolitaireSceneTest::Layout decided()
{
    SolitaireSceneTest::Layout layout = almostDecided();
    layout.columns[2].push_back({2, 6});
    layout.columns[4] = {{3, 5}};
    return layout;
}

TEST_F(SolitaireHelpers, TheQuestionHoldsTheClockWhereverItComesFrom)
{
    const auto expectClockHeld = [](const char* where) {
        engine::Node* prompt = game()->getChildByTag(GameUI::kTagAutoCompletePrompt);
        ASSERT_TRUE(prompt != nullptr && prompt->isVisible()) << where;
        EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Paused) << where;
        const int clock = game()->m_nTime;
        wait(4.0f);
        EXPECT_EQ(game()->m_nTime, clock) << where << ": the clock counts behind the question";
    };

    // A move.
    arrange(almostDecided());
    dragFieldToColumn(4, 1, 2);
    settle();
    expectClockHeld("a move");

    // A continued game that was already decided when it was saved.
    arrange(decided());
    AppDelegate::instance().applicationDidEnterBackground();
    AppDelegate::instance().applicationWillEnterForeground();
    restartProcess();
    openKlondike(eNowPlay_SolitaireClassic, true);
    ASSERT_TRUE(hasChild(GameUI::kTagSavedGameNotice));
    ASSERT_TRUE(tapImage("global/global_btn_smallno.webp"));
    settle();
    expectClockHeld("continue");

    // A stage decided from its deal, and the same stage dealt again from its result.
    hGameControl* control = hGameControl::shareInstance();
    control->m_pStageList_Solitaire = {{12, 12, 12, 12, 1, 1, 1, 1, 0, 0, 0, 100, 150, 300}};
    control->m_stageIndex = 0;
    // The review request is behind us, so no review popup covers the result's buttons.
    control->m_reviewState = 4;
    openKlondike(eNowPlay_SolitaireStage, true);
    settle();
    expectClockHeld("stage deal");
    ASSERT_TRUE(tapImage("global/global_btn_smallyes.webp"));
    for (int second = 0; second < 10 && !hasChild(GameUI::kTagResultPopup); ++second) {
        wait(1.0f);
    }
    ASSERT_TRUE(hasChild(GameUI::kTagResultPopup));
    wait(3.0f);
    ASSERT_TRUE(tapImage("result/result_btn_retry.webp"));
    settle();
    expectClockHeld("stage retry");
}

TEST_F(SolitaireHelpers, AnAcceptedAutoCompleteGoesOnWhenThePauseEnds)
{
    for (const bool backKey : {false, true}) {
        const char* how = backKey ? "back key" : "close button";
        openKlondike(eNowPlay_SolitaireClassic, true);
        if (hasChild(GameUI::kTagSavedGameNotice)) {
            ASSERT_TRUE(tapImage("global/global_btn_smallyes.webp"));
        }
        settle();
        arrange(almostDecided());
        dragFieldToColumn(4, 1, 2);
        settle();
        ASSERT_TRUE(tapImage("global/global_btn_smallyes.webp")) << how;
        frames(2);
        AppDelegate::instance().applicationDidEnterBackground();
        AppDelegate::instance().applicationWillEnterForeground();
        wait(0.5f);
        ASSERT_TRUE(hasChild(GameUI::kTagPausePopup)) << how;
        settle();
        const int out = SolitaireRules::cardsNotHome(table());
        ASSERT_GT(out, 0) << how << ": the pause came before the end";
        wait(2.0f);
        ASSERT_EQ(SolitaireRules::cardsNotHome(table()), out) << how << ": nothing moves behind the pause";
        if (backKey) {
            keyBack();
        } else {
            ASSERT_TRUE(tapImage("global/global_btn_close.webp")) << how;
        }
        frames(1);
        ASSERT_FALSE(hasChild(GameUI::kTagPausePopup)) << how;
        EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Playing) << how;
        for (int second = 0; second < 20 && !hasChild(GameUI::kTagResultPopup); ++second) {
            wait(1.0f);
        }
        EXPECT_TRUE(hasChild(GameUI::kTagResultPopup))
            << how << ": " << SolitaireRules::cardsNotHome(table()) << " cards still out";
        EXPECT_EQ(SolitaireRules::cardsNotHome(table()), 0) << how;
    }
}

TEST_F(SolitaireHelpers, AcceptingTheQuestionCompletesTheGame)
{
    arrange(almostDecided());
    dragFieldToColumn(4, 1, 2);
    settle();
    ASSERT_TRUE(tapImage("global/global_btn_smallyes.webp"));
    for (int second = 0; second < 20 && !hasChild(GameUI::kTagResultPopup); ++second) {
        wait(1.0f);
    }
    ASSERT_TRUE(hasChild(GameUI::kTagResultPopup));
    EXPECT_EQ(SolitaireRules::cardsNotHome(table()), 0);
    EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Result);
}

TEST_F(SolitaireHelpers, AWinBehindThePausePopupShowsTheResultOnceThePopupIsGone)
{
    arrange(almostDecided());
    dragFieldToColumn(4, 1, 2);
    settle();
    tapImage("global/global_btn_smallyes.webp");
    frames(2);
    game()->openPausePopup();
    for (int second = 0; second < 20 && !hasChild(GameUI::kTagResultPopup); ++second) {
        wait(1.0f);
    }
    EXPECT_FALSE(hasChild(GameUI::kTagPausePopup));
    EXPECT_TRUE(hasChild(GameUI::kTagResultPopup));
}

} // namespace
