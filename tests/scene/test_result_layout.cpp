/*
 * Checks where the result layer puts its parts and which values they hold as it opens. Each test
 * opens a game state, sets the stage index or records on control(), and only then creates and
 * shows the layer, whose direct children are inspected through result(). No test waits, so
 * counting displays are seen at their start. Expected positions are worked out on a screen 480
 * wide and 800 high.
 */
#include "engine/Label.h"
#include "test_result_fixture.h"

namespace {

class ResultLayoutTest : public ResultSceneTest {
protected:
    // The layer's child showing the picture, and where it is drawn among the children.
    std::pair<engine::Node*, std::ptrdiff_t> child(const std::string& image) const
    {
        // The index in the sorted list is the drawing position, so a larger index is drawn later
        // and lies on top. The first child with the picture wins.
        const auto& sorted = result()->getSortedChildren();
        for (std::size_t index = 0; index < sorted.size(); ++index) {
            if (sorted[index]->imageName() == image) {
                return {sorted[index], static_cast<std::ptrdiff_t>(index)};
            }
        }
        // Callers must check the node before using the index, since -1 would still compare as a
        // valid order.
        return {nullptr, -1};
    }

    // The dimming colour layers, each alone in its menu.
    std::vector<engine::Node*> dimmers() const
    {
        std::vector<engine::Node*> found;
        for (const auto& node : result()->getChildren()) {
            // The structure looked for is menu, single item, colour layer. Requiring exactly one
            // child skips menus with several buttons and also guarantees that front() below has
            // something to return.
            if (node->getChildrenCount() != 1) {
                continue;
            }
            engine::Node* item = node->getChildren().front().get();
            for (const auto& image : item->getChildren()) {
                if (dynamic_cast<engine::LayerColor*>(image.get()) != nullptr) {
                    found.push_back(image.get());
                }
            }
        }
        // The pointers belong to the node tree, so they are usable only while the layer is still
        // shown.
        return found;
    }
};

TEST_F(ResultLayoutTest, EachFormDimsTheTableAndPutsItsPanelAndTitleInPlace)
{
    struct Piece {
        const char* image;
        float x, y;
    };
    // One row per form of the popup. The form number selects the create function in the loop, and
    // the title is optional because the two-player row has none to check.
    struct Case {
        const char* name;
        _nowPlayGameKind state;
        int form; // 0 classic, 1 stage, 2 two-player
        std::uint8_t dim;
        Piece panel;
        std::optional<Piece> title;
    };
    // The heights are fractions of 800: the stage title's 562.4 is 800 * 0.703, the same line from
    // which the stage number is placed in the last test. The stage form also dims more strongly,
    // 150 against 120.
    const Case cases[] = {
        {"classic", eNowPlay_FreecellClassic, 0, 120, {"result/result_img_classicbg.webp", 240, 416},
            Piece{"result/result_text_result.webp", 240, 612}},
        {"stage", eNowPlay_SpiderStage, 1, 150, {"result/result_img_stagebg.webp", 240, 416},
            Piece{"result/result_text_result.webp", 240, 562.4f}},
        {"two-player", eNowPlay_SolitaireMulti, 2, 120, {"result/result_img_multibg.webp", 240, 384}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Starts each form from fresh services so that nothing set by the previous row carries
        // over.
        resetServices();
        openGame(c.state);
        control()->m_stageIndex = 6;
        if (c.form == 0) {
            show(ResultLayer::createWithClassicMode(1, 50, 60));
        } else if (c.form == 1) {
            show(ResultLayer::createWithStageMode(50));
        } else {
            show(ResultLayer::createWithMultiGameMode(eGameResult_Win, 3, 9));
        }
        ASSERT_NE(result(), nullptr) << c.name;

        const auto shades = dimmers();
        // Each form has two colour layers of full screen size, and both must carry the opacity of
        // that form.
        ASSERT_EQ(shades.size(), 2u) << c.name;
        for (engine::Node* shade : shades) {
            EXPECT_EQ(shade->getOpacity(), c.dim) << c.name;
            EXPECT_EQ(shade->getContentSize().width, 480) << c.name;
            EXPECT_EQ(shade->getContentSize().height, 800) << c.name;
        }

        const auto [panel, panelOrder] = child(c.panel.image);
        ASSERT_NE(panel, nullptr) << c.name;
        EXPECT_FLOAT_EQ(panel->getPositionX(), c.panel.x) << c.name;
        EXPECT_FLOAT_EQ(panel->getPositionY(), c.panel.y) << c.name;
        if (c.title) {
            const auto [title, titleOrder] = child(c.title->image);
            ASSERT_NE(title, nullptr) << c.name;
            EXPECT_FLOAT_EQ(title->getPositionX(), c.title->x) << c.name;
            EXPECT_FLOAT_EQ(title->getPositionY(), c.title->y) << c.name;
            EXPECT_GT(titleOrder, panelOrder) << c.name << ": the title is drawn over its panel";
        }
    }
}

TEST_F(ResultLayoutTest, ClassicNumberDisplaysStandInTheirRowsWithTheirStartValues)
{
    openGame(eNowPlay_SolitaireClassic);
    // The records have to be in place before the layer is created, because the best rows show them
    // from the start.
    control()->m_solitaireBestTime = 75;
    control()->m_solitaireBestMove = 1234;
    control()->m_solitaireBestBack = 6;
    // The second argument is the play time: 90 is the target that the time display is checked
    // against below.
    show(ResultLayer::createWithClassicMode(8, 90, 1500));
    // x and y are fractions of the screen, so 0.55 and 0.472 mean 264 and 377.6. The flag says
    // which display class to expect under the tag.
    struct Row {
        int tag;
        bool time;
        float x, y;
        int startsAt;
    };
    // The rows for this game start at 0 and count up, while the best rows stand at their records
    // at once.
    const Row rows[] = {
        {ResultLayer::kTagTime, true, 0.55f, 0.472f, 0},
        {ResultLayer::kTagBestTime, true, 0.55f, 0.435f, 75},
        {ResultLayer::kTagMove, false, 0.81f, 0.512f, 0},
        {ResultLayer::kTagBestMove, false, 0.81f, 0.475f, 1234},
        {ResultLayer::kTagBack, false, 0.81f, 0.38f, 0},
        {ResultLayer::kTagBestBack, false, 0.81f, 0.34f, 6},
    };
    for (const Row& row : rows) {
        engine::Node* display = result()->getChildByTag(row.tag);
        ASSERT_NE(display, nullptr) << row.tag;
        EXPECT_FLOAT_EQ(display->getPositionX(), 480 * row.x) << row.tag;
        EXPECT_FLOAT_EQ(display->getPositionY(), 800 * row.y) << row.tag;
        if (row.time) {
            auto* time = dynamic_cast<MyTimeNumberLayer*>(display);
            ASSERT_NE(time, nullptr) << row.tag;
            EXPECT_FLOAT_EQ(time->getScale(), 0.64f);
            EXPECT_EQ(time->colonFile, "game/game_img_colon.webp");
            // Only the best time is compared with startsAt. The game's own time is already
            // animating, so its target is checked instead and the 0 in its row is not read.
            if (row.tag == ResultLayer::kTagBestTime) {
                EXPECT_EQ(time->getIntValue(), row.startsAt);
            } else {
                EXPECT_TRUE(time->isAniPlaying) << "the game's time counts from the start";
                EXPECT_EQ(time->aniTargetScore, 90);
            }
        } else {
            auto* number = dynamic_cast<MyCommaNumberLayer*>(display);
            ASSERT_NE(number, nullptr) << row.tag;
            EXPECT_FLOAT_EQ(number->numberScale, 0.64f);
            EXPECT_EQ(number->commaFile, "game/game_img_comma.webp");
            EXPECT_EQ(number->getIntValue(), row.startsAt) << row.tag;
        }
    }
}

TEST_F(ResultLayoutTest, StageNumberBesideTheTitle)
{
    openGame(eNowPlay_FreecellStage);
    // The index counts from 0, so 41 is shown as stage 42.
    control()->m_stageIndex = 41;
    show(ResultLayer::createWithStageMode(50));
    // The loop has no break: with several atlas labels among the children the last one would be
    // checked.
    engine::LabelAtlas* number = nullptr;
    for (const auto& node : result()->getChildren()) {
        if (auto* atlas = dynamic_cast<engine::LabelAtlas*>(node.get())) {
            number = atlas;
        }
    }
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "42");
    EXPECT_EQ(number->imageName(), "global/global_text_whitenum.webp");
    // The expected point is 270 across and 800 * 0.703 - 65 = 497.4 up, which is 65 below the
    // centre line of the stage title.
    EXPECT_FLOAT_EQ(number->getPositionX(), 240 + 30);
    EXPECT_FLOAT_EQ(number->getPositionY(), 800 * 0.703f - 65);
    // Anchoring at the left edge makes a longer number grow to the right from 270 instead of
    // spreading over the title.
    EXPECT_FLOAT_EQ(number->getAnchorPoint().x, 0);
    EXPECT_FLOAT_EQ(number->getAnchorPoint().y, 0.5f);
    EXPECT_FLOAT_EQ(number->getScale(), 0.7f);
}

} // namespace
