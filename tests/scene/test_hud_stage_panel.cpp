// The stage timer panel in the HUD: built from the scene's times, fed by the clock, reset with
// the panel.
#include "stage/StageTimePannelLayer.h"
#include "test_hud_fixture.h"

TEST_F(HudTest, StagePanelTakesTheScenesTimesAndFollowsTheClock)
{
    const struct {
        _nowPlayGameKind state;
        std::array<int, 3> stored;
    } cases[] = {
        {eNowPlay_SolitaireStage, {100, 200, 300}},
        {eNowPlay_FreecellStage, {300, 200, 100}},
    };
    for (const auto& c : cases) {
        HudTestScene& hud = open(c.state);
        hud.stageTimes = c.stored;
        hud.m_nTime = 40;
        hud.init_InfoPanel_Stage();
        EXPECT_EQ(hud.m_nTime, 0);
        auto* pannel = dynamic_cast<StageTimePannelLayer*>(hud.getChildByTag(GameUI::kTagStageTimePannel));
        ASSERT_NE(pannel, nullptr) << c.state;
        EXPECT_FLOAT_EQ(pannel->getPositionX(), 0.56f * 480);
        EXPECT_FLOAT_EQ(pannel->getPositionY(), 800 - 112);
        EXPECT_EQ(pannel->limitTime, 300);
        EXPECT_EQ(pannel->threeStarTime, 200);
        EXPECT_EQ(pannel->twoStarTime, 100);
        ASSERT_NE(button(GameUI::kTagItemButton), nullptr);

        hud.startTimer(0);
        runClockTo(7);
        EXPECT_EQ(pannel->elapsedTime, 7);
        wait(1.5f);
        EXPECT_EQ(pannel->getEnableStar(), 3);

        hud.reset_InfoPanel();
        EXPECT_EQ(hud.m_nTime, 0);
        EXPECT_EQ(pannel->elapsedTime, 0);
        // Rebuilding replaces the panel rather than adding a second one.
        hud.init_InfoPanel_Stage();
        EXPECT_EQ(childrenWithTag(GameUI::kTagStageTimePannel), 1u);
    }
}
