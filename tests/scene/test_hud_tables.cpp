// The screen tables the HUD fills for each game, their placeholder pictures and the Klondike
// position index.
#include "test_hud_fixture.h"

namespace {
// Looks at direct children only, so pictures nested inside a placeholder are not counted. The
// pointers are borrowed and last as long as the parent keeps those children.
std::vector<engine::Node*> childrenShowing(engine::Node* parent, const std::string& image)
{
    std::vector<engine::Node*> found;
    for (const auto& child : parent->getChildren()) {
        if (child->imageName() == image) {
            found.push_back(child.get());
        }
    }
    return found;
}

// Lists the pictures in child order, so comparing the result with a fixed list also checks the
// order in which marks were added.
std::vector<std::string> childImages(const engine::Node* node)
{
    std::vector<std::string> images;
    for (const auto& child : node->getChildren()) {
        images.push_back(child->imageName());
    }
    return images;
}
} // namespace

TEST_F(HudTest, SolitaireTablesAndPlaceholdersFollowTheHomeCellSide)
{
    for (const int side : {1, 0}) {
        // The side has to be set before open(), because the tables and placeholders are laid out
        // from it while the scene is being built.
        hGameControl::shareInstance()->m_homeCellPosition = side;
        HudTestScene& hud = open(eNowPlay_SolitaireClassic);
        for (int pile = 0; pile < 4; ++pile) {
            const auto& placeholder = hud.m_pHomeCellBg[static_cast<std::size_t>(pile)];
            ASSERT_NE(placeholder, nullptr);
            EXPECT_EQ(placeholder->getPosition().x, hud.m_vHomeCellPos[static_cast<std::size_t>(pile)].x);
            // The blank cell carries two marks: its own numbered picture first, then the ace
            // shared by all four piles.
            EXPECT_EQ(childImages(placeholder.get()),
                (std::vector<std::string>{
                    "game/game_bg_emptycell_" + std::to_string(pile) + ".webp", "game/game_bg_emptycell_ace.webp"}));
            if (side == 1) {
                // Above field columns 0 to 3.
                EXPECT_FLOAT_EQ(placeholder->getPositionX(), hud.m_vFieldCellPos[static_cast<std::size_t>(pile)][0].x);
            }
        }
        // The stock sits across from the home piles.
        const bool stockOnRight = hud.m_vDeckPos[3].x > 240;
        // 240 is the middle of the 480 wide screen. With side 1 the home piles take the left
        // columns and the stock, entry 3 of the deck table, goes right; with side 0 it is the
        // other way round.
        EXPECT_EQ(stockOnRight, side == 1);
        ASSERT_NE(hud.m_pDeckCellBg, nullptr);
        EXPECT_EQ(
            childImages(hud.m_pDeckCellBg.get()), (std::vector<std::string>{"game/game_bg_emptycell_refresh.webp"}));
        for (int column = 0; column < 7; ++column) {
            const auto& placeholder = hud.m_pFieldCellBg[static_cast<std::size_t>(column)];
            ASSERT_NE(placeholder, nullptr);
            EXPECT_FLOAT_EQ(placeholder->getPositionY(), 528);
            // Under the cards, which stand at z 0 and above.
            EXPECT_LT(placeholder->getLocalZOrder(), 0);
        }
        // 4 home piles, 7 columns and 1 stock make 12. A placeholder left over from an earlier
        // build of this scene would raise the number.
        EXPECT_EQ(childrenShowing(&hud, "game/game_bg_emptycell.webp").size(), 12u);
    }
}

TEST_F(HudTest, SolitairePositionIndexNamesEveryPlace)
{
    // One integer names each place: -1 is a point at (240, 120), 0 to 51 are the home piles at 13
    // per pile, 52 to 55 the deck slots, and from 104 on the field at 22 rows per column. The
    // loops below visit the ends of these ranges, where a wrong divisor would show first.
    HudTestScene& hud = open(eNowPlay_SolitaireClassic);
    EXPECT_FLOAT_EQ(hud.idxToPosX(-1), 240);
    EXPECT_FLOAT_EQ(hud.idxToPosY(-1), 120);
    for (int pile = 0; pile < 4; ++pile) {
        // Levels 0 and 12 are the ends of one pile's range and must land on the same point, since
        // home cards lie on top of each other.
        for (const int level : {0, 12}) {
            const engine::Vec2 point = hud.idxToPos(pile * 13 + level);
            EXPECT_FLOAT_EQ(point.x, hud.m_vHomeCellPos[static_cast<std::size_t>(pile)].x);
            EXPECT_FLOAT_EQ(point.y, 625);
        }
    }
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_FLOAT_EQ(hud.idxToPosX(52 + slot), hud.m_vDeckPos[static_cast<std::size_t>(slot)].x);
    }
    // The waste fans to the right, towards the stock.
    EXPECT_LT(hud.idxToPosX(52), hud.idxToPosX(53));
    EXPECT_LT(hud.idxToPosX(54), hud.idxToPosX(55));
    for (int column = 0; column < 7; ++column) {
        // Row 21 is the last of a column's 22, so a wrong stride would spill into the next column
        // here. Its height is 528 - 22 * 21 = 66.
        for (const int row : {0, 1, 21}) {
            const engine::Vec2 point = hud.idxToPos(104 + 22 * column + row);
            EXPECT_FLOAT_EQ(point.x, hud.m_vFieldCellPos[static_cast<std::size_t>(column)][0].x);
            EXPECT_FLOAT_EQ(point.y, 528.0f - 22.0f * static_cast<float>(row));
        }
    }
    // The gap belongs to one column. Row 2 of column 3 moves to 528 - 2 * 32 = 464, while row 2 of
    // column 2 keeps the gap of 22 and stays at 484.
    hud.setSolitaireColumnGap(3, 32);
    EXPECT_FLOAT_EQ(hud.idxToPosY(104 + 22 * 3 + 2), 528 - 64);
    EXPECT_FLOAT_EQ(hud.idxToPosY(104 + 22 * 2 + 2), 528 - 44);
    // The drawing order is the offset within the place: 104 + 66 + 5 = 175 gives row 5, and 55
    // gives 55 - 52 = 3.
    EXPECT_EQ(GameUI::idxTozOrder(104 + 22 * 3 + 5), 5);
    EXPECT_EQ(GameUI::idxTozOrder(55), 3);
}

TEST_F(HudTest, FreecellPlaceholdersMarkFreeAndHomeCells)
{
    for (const int side : {0, 1}) {
        hGameControl::shareInstance()->m_homeCellPosition = side;
        HudTestScene& hud = open(eNowPlay_FreecellClassic);
        const auto placeholders = childrenShowing(&hud, "game/game_bg_emptycell.webp");
        // 4 free cells, 4 home cells and 8 without a mark. The unmarked ones are skipped below.
        ASSERT_EQ(placeholders.size(), 16u);
        int freeMarks = 0;
        int homeMarks = 0;
        for (engine::Node* placeholder : placeholders) {
            EXPECT_FLOAT_EQ(placeholder->getScale(), 0.85f);
            const std::vector<std::string> marks = childImages(placeholder);
            if (marks.empty()) {
                continue;
            }
            // Anything marked differently from a free cell counts as a home cell, so the two
            // totals of 4 also catch a wrong free mark.
            const bool isFree = marks == std::vector<std::string>{"game/game_text_free.webp"};
            freeMarks += isFree;
            homeMarks += !isFree;
            // Free cells on the left with setting 0, home cells on the left otherwise.
            const bool onLeft = placeholder->getPositionX() < 240;
            // With side 0 a free cell must be on the left (true == true) and a home cell must not
            // (false == true). Side 1 turns both answers round.
            EXPECT_EQ(onLeft, isFree == (side == 0)) << side;
            EXPECT_FLOAT_EQ(placeholder->getPositionY(), 635);
        }
        EXPECT_EQ(freeMarks, 4);
        EXPECT_EQ(homeMarks, 4);
        // Entry 4 of the table lies on the same half as the home cells, so it changes sides with
        // them.
        EXPECT_EQ(hud.m_vFreecellPos[4][0].x < 240, side != 0);
    }
    const auto& calls = m_calls->calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const engine::JavaCall& call) {
        return call.method == "doAnalytics_ScreenName"
            && std::get<std::string>(call.arguments.at(0)) == "FREECELL_CLASSIC";
    }));
}

TEST_F(HudTest, SpiderMarkersStandOnTheColumnBasePoints)
{
    hGameControl::shareInstance()->m_stageIndex = 0;
    HudTestScene& hud = open(eNowPlay_SpiderStage);
    for (std::size_t column = 0; column < 10; ++column) {
        const auto& marker = hud.m_pSpiderCellBg[column];
        ASSERT_NE(marker, nullptr);
        EXPECT_FLOAT_EQ(marker->getScale(), 0.75f);
        EXPECT_FLOAT_EQ(marker->getPositionX(), hud.m_vSpiderPos[column].x);
        EXPECT_FLOAT_EQ(marker->getPositionY(), 640);
    }
    const auto& calls = m_calls->calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const engine::JavaCall& call) {
        return call.method == "doAnalytics_ScreenName" && std::get<std::string>(call.arguments.at(0)) == "SPIDER_STAGE";
    }));
}

TEST_F(HudTest, EachTableNamesItsScreenForAnalyticsExceptTheRace)
{
    // The names are a list rather than one string, so a screen reported twice fails as well, and
    // the race can expect none at all.
    struct ScreenCase {
        _nowPlayGameKind state;
        std::vector<std::string> names;
    };
    const ScreenCase cases[] = {
        {eNowPlay_SolitaireClassic, {"SOLITAIRE_CLASSIC"}},
        {eNowPlay_SolitaireStage, {"SOLITAIRE_STAGE"}},
        {eNowPlay_SolitaireMulti, {}},
        {eNowPlay_FreecellClassic, {"FREECELL_CLASSIC"}},
        {eNowPlay_FreecellStage, {"FREECELL_STAGE"}},
        {eNowPlay_SpiderClassic, {"SPIDER_CLASSIC"}},
        {eNowPlay_SpiderStage, {"SPIDER_STAGE"}},
    };
    hGameControl::shareInstance()->m_stageIndex = 0;
    for (const ScreenCase& c : cases) {
        // The call log keeps growing over the loop. Remembering its length limits the check to
        // what this open() added.
        const std::size_t before = m_calls->calls().size();
        open(c.state);
        std::vector<std::string> names;
        const auto& calls = m_calls->calls();
        for (std::size_t i = before; i < calls.size(); ++i) {
            if (calls[i].method == "doAnalytics_ScreenName") {
                names.push_back(std::get<std::string>(calls[i].arguments.at(0)));
            }
        }
        EXPECT_EQ(names, c.names) << c.state;
    }
}

TEST_F(HudTest, EveryGameComputesTheSpiderBasePoints)
{
    HudTestScene& hud = open(eNowPlay_SolitaireClassic);
    EXPECT_FLOAT_EQ(hud.m_vSpiderPos[0].y, 640);
    // The first and last columns add up to the full width of 480, so the row is centred on 240.
    // The points are filled in for Klondike too, although no spider markers are created there.
    EXPECT_FLOAT_EQ(hud.m_vSpiderPos[0].x + hud.m_vSpiderPos[9].x, 480);
    EXPECT_EQ(hud.m_pSpiderCellBg[0], nullptr);
}
