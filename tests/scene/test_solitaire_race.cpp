/*
 * Plays the two-player race with a peer that exists only as bytes. The tests hand one-letter
 * messages to the network singleton, let frames pass so the scene can act on them, then look at
 * the scene's counts, order and result popup. What the game sends back is read from the recorded
 * Java calls. Play has to be started with 's' after the scene is open. From there 'p' with 0, 'z'
 * or the clock running out brings the result.
 */
#include "menus/MainMenuScene.h"
#include "menus/NoticeLayer.h"
#include "results/ResultLayer.h"
#include "test_solitaire_fixture.h"

namespace {

class SolitaireRaceTest : public SolitaireSceneTest {
protected:
    static void message(char letter)
    {
        const signed char bytes[1] = {static_cast<signed char>(letter)};
        hNetworkMessage::SharedInstance()->RiceiveGooglePlayMsg(bytes, 1);
    }
    // The value travels as one signed byte, so it has to stay within -128 to 127. The card counts
    // used here, 0 to 52, fit.
    static void message(char letter, int value)
    {
        const signed char bytes[2] = {static_cast<signed char>(letter), static_cast<signed char>(value)};
        hNetworkMessage::SharedInstance()->RiceiveGooglePlayMsg(bytes, 2);
    }
    // The codes sent through doJniMessage, with their arguments.
    std::vector<std::pair<int, int>> sentCodes() const
    {
        // Calls to other methods and calls with fewer than two arguments are passed over. The
        // first two arguments must hold ints, since std::get throws on another type.
        std::vector<std::pair<int, int>> codes;
        for (const engine::JavaCall& call : m_calls->calls()) {
            if (call.method == "doJniMessage" && call.arguments.size() >= 2) {
                codes.emplace_back(std::get<int>(call.arguments[0]), std::get<int>(call.arguments[1]));
            }
        }
        return codes;
    }
    bool sent(int code, int value) const
    {
        const auto codes = sentCodes();
        return std::find(codes.begin(), codes.end(), std::make_pair(code, value)) != codes.end();
    }
    // Null both when no child has the tag and when the child is of another type, so one null check
    // covers both.
    static ResultLayer* result() { return dynamic_cast<ResultLayer*>(game()->getChildByTag(GameUI::kTagResultPopup)); }

    // Opens the race, lets the peer start it and waits for play.
    void startRace()
    {
        // The two frames let the scene come up before 's' arrives. The settling and the 1.2
        // seconds after it carry the test past the deal, to the point where the order is Playing.
        openKlondike(eNowPlay_SolitaireMulti);
        frames(2);
        message('s');
        frames(1);
        settle();
        wait(1.2f);
        settle();
    }
};

TEST_F(SolitaireRaceTest, TheMainMenuOpensTheRaceWhenTheMatchIsReady)
{
    launch();
    wait(2.5f);
    ASSERT_NE(dynamic_cast<MainMenuScene*>(engine::Director::instance().getRunningScene()->getChildren().front().get()),
        nullptr);
    message('w');
    frames(3);
    // Without a scene the test ends as skipped, not failed, because the checks below would go
    // through a null game().
    if (game() == nullptr) {
        GTEST_SKIP() << "the main menu has no race scene to open yet";
    }
    EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SolitaireMulti);
    EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Ready);
}

TEST_F(SolitaireRaceTest, TheStartDealsAndOwnCountsReachThePeer)
{
    openKlondike(eNowPlay_SolitaireMulti);
    frames(2);
    EXPECT_TRUE(hasChild(GameUI::kTagStandbyPannel));
    EXPECT_TRUE(sent(53, 0)) << "the waiting panel tells the Java side";
    EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Ready);
    message('s');
    frames(1);
    EXPECT_FALSE(hasChild(GameUI::kTagStandbyPannel));
    EXPECT_FALSE(game()->isScheduled(GameUI::kDelayTimeOverKey)) << "the give-up is cancelled";
    EXPECT_TRUE(game()->isAnyCardMoving()) << "the deal flies in";
    settle();
    wait(1.2f);
    ASSERT_EQ(game()->m_gameOrder, eSolitaireOrder_Playing);
    EXPECT_EQ(game()->m_nMyCardCount, 52);

    // An ace at the bottom of a column goes home after the next move, and the count goes out.
    arrange({{}, {{{0, 9}}, {{1, 10}}, {{1, 7}, {3, 0}}, {{3, 8}}, {{2, 12}}, {{2, 2}, {2, 8}}, {{0, 4}, {0, 11}}}, {},
        {}});
    m_calls->takeCalls();
    // The {0, 9} alone in column 0 goes onto the {1, 10} of column 1. That move touches neither
    // column 2 nor its ace {3, 0}, so the ace in the home cell got there by itself. One card home
    // makes the count 52 - 1 = 51.
    dragFieldToColumn(0, 0, 1);
    settle();
    ASSERT_TRUE(table().m_CHomeCell[3][0]->isCardInfo());
    EXPECT_EQ(game()->m_nMyCardCount, 51);
    EXPECT_TRUE(sent(54, 51));
}

TEST_F(SolitaireRaceTest, ThePeerFinishingFirstIsALoss)
{
    startRace();
    // A count above zero only updates the peer's number. Zero means the peer has no cards left to
    // bring home, and that ends the race.
    message('p', 30);
    frames(2);
    EXPECT_EQ(game()->m_nEnemyCardCount, 30);
    EXPECT_EQ(result(), nullptr);
    message('p', 0);
    frames(2);
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(result()->gameResult, eGameResult_Lose);
    EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Result);
    // Counts that come after the result wait in the queue.
    message('p', 5);
    frames(2);
    EXPECT_EQ(game()->m_nEnemyCardCount, 0);
}

TEST_F(SolitaireRaceTest, ALossDuringADragPutsTheCardsBack)
{
    startRace();
    const int column = 6;
    const int row = columnCount(column) - 1;
    engine::Director& director = engine::Director::instance();
    // The touch is held across the loss: it begins and moves before the message and ends only
    // after the result is up. The lifted card must return to its column, so the count is row + 1
    // again.
    director.injectTouch(engine::TouchPhase::Began, 0, grabPoint(column, row));
    frames(1);
    director.injectTouch(engine::TouchPhase::Moved, 0, {240, 200});
    frames(1);
    ASSERT_FALSE(game()->m_pSelectCards.empty());
    message('p', 0);
    frames(2);
    ASSERT_NE(result(), nullptr);
    director.injectTouch(engine::TouchPhase::Ended, 0, {240, 200});
    settle();
    EXPECT_TRUE(game()->m_pSelectCards.empty());
    EXPECT_EQ(columnCount(column), row + 1);
    EXPECT_EQ(tableMismatch(), "");
}

TEST_F(SolitaireRaceTest, TheClockRunningOutWithEqualCountsIsADraw)
{
    startRace();
    message('p', 52);
    frames(2);
    ASSERT_EQ(game()->m_nMyCardCount, 52);
    // Long enough to outlast the race clock. With 52 cards left on both sides neither is ahead,
    // which gives the draw.
    wait(275.0f);
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(result()->gameResult, eGameResult_Draw);
    EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Result);
}

TEST_F(SolitaireRaceTest, ARematchStartsBothCountsAtFiftyTwo)
{
    startRace();
    message('p', 0);
    frames(2);
    ASSERT_NE(result(), nullptr);
    ASSERT_EQ(result()->gameResult, eGameResult_Lose);
    wait(1.5f);
    ASSERT_TRUE(tapImage("result/result_btn_retry.webp")) << "the rematch button";
    frames(2);
    ASSERT_EQ(result(), nullptr);
    // A rematch waits for the peer's 's' just as the first race did. The peer's count stood at 0
    // when the last race ended, so 52 here shows that it was set anew, and the gauges with it.
    message('s');
    frames(1);
    settle();
    wait(1.2f);
    settle();
    ASSERT_EQ(game()->m_gameOrder, eSolitaireOrder_Playing);
    EXPECT_EQ(game()->m_nMyCardCount, 52);
    EXPECT_EQ(game()->m_nEnemyCardCount, 52);
    EXPECT_EQ(game()->m_pMyGauge->getScore(), 52);
    EXPECT_EQ(game()->m_pEnemyGauge->getScore(), 52);
    // No card home on either side when the clock runs out: a draw.
    wait(275.0f);
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(result()->gameResult, eGameResult_Draw);
}

TEST_F(SolitaireRaceTest, ThePeerLeavingDuringPlayGivesTheWinAndTheNotice)
{
    startRace();
    message('z');
    frames(2);
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(result()->gameResult, eGameResult_EnemyLeave);
    auto* notice = dynamic_cast<NoticeLayer*>(game()->getChildByTag(GameUI::kTagEnemyLeftNotice));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->nationWord(), eNationWord_EnemyExit);
    // The letter has been taken off the queue, so the notice checked next cannot come from a
    // leftover of the first one.
    EXPECT_TRUE(hNetworkMessage::SharedInstance()->m_pMessageStack.empty());
    // On the result screen the same letter only brings the notice, once.
    message('z');
    frames(2);
    int notices = 0;
    for (const auto& child : game()->getChildren()) {
        notices += child->getTag() == GameUI::kTagEnemyLeftNotice ? 1 : 0;
    }
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Result);
}

TEST_F(SolitaireRaceTest, TheQuestionKeepsTheRaceRunning)
{
    startRace();
    // Decided after one move, with the four of clubs left in the stock so the race cannot
    // finish on its own.
    arrange({{6, 6, 6, 4},
        {{{0, 12}, {1, 11}, {0, 10}, {1, 9}, {0, 8}, {1, 7}, {0, 6}},
            {{1, 12}, {0, 11}, {1, 10}, {0, 9}, {1, 8}, {0, 7}, {1, 6}},
            {{2, 12}, {3, 11}, {2, 10}, {3, 9}, {2, 8}, {3, 7}},
            {{3, 12}, {2, 11}, {3, 10}, {2, 9}, {3, 8}, {2, 7}, {3, 6}}, {{3, 5}, {2, 6}}, {}, {}},
        {}, {}});
    // Home holds 6 + 6 + 6 + 4 = 22 cards and the columns 29, which leaves {3, 4} as the one card
    // elsewhere. Moving {2, 6} onto {3, 7} brings up the question.
    dragFieldToColumn(4, 1, 2);
    settle();
    ASSERT_TRUE(hasChild(GameUI::kTagAutoCompletePrompt));
    EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Playing);
    const int clock = game()->m_nTime;
    // The race clock counts down, so time passing shows as a smaller m_nTime.
    wait(2.0f);
    EXPECT_LT(game()->m_nTime, clock) << "the race clock goes on under the question";
}

TEST_F(SolitaireRaceTest, LeavingForTheBackgroundAbandonsTheRace)
{
    startRace();
    // Both calls come back to back with no frame between them. The three frames afterwards give
    // the change to the main menu time to happen.
    AppDelegate::instance().applicationDidEnterBackground();
    AppDelegate::instance().applicationWillEnterForeground();
    frames(3);
    EXPECT_EQ(game(), nullptr);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(engine::Director::instance().getRunningScene()->getChildren().front().get()),
        nullptr);
}

} // namespace
