/*
 * Builds the stage list in the constructor and then lets the table view pull it row by row. The
 * constructor wires the back key, stops the background music, draws the picture and the top bar,
 * and derives the opening row from the number of stored results. The table asks this same object
 * for the row count and for each row, which is put together from four stage cards and the path
 * lines between them. The back key and the back button both end in goBack, which replaces the
 * scene with the current game's sub menu.
 */
#include "stage/StageSelectScene.h"

#include <cstdio>

#include "app/PlayState.h"
#include "app/hGameControl.h"
#include "app/hSound.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "menus/SubMenuScene.h"
#include "stage/StageCardLayer.h"
#include "stage/StageRules.h"

namespace {

constexpr float kRowWidth = 100;
constexpr float kRowHeight = 150;

struct GameLook {
    const char* background;
    const char* title;
    _nowPlayGameKind menuState;
};

GameLook lookOf(_cardGameKind game)
{
    const GameTable& table = gameTableOf(game);
    return {table.background, table.title, playStateOf(table.game, PlayMode::Menu)};
}

bool isStageSelectState(int playState)
{
    return playModeOf(playState) == PlayMode::StageSelect;
}

std::string fourDigits(int value)
{
    // Sixteen bytes hold the longest 32-bit int with its sign and terminator. Four digits is a
    // minimum width: 7 becomes "0007", while 12345 keeps all five.
    char text[16];
    std::snprintf(text, sizeof text, "%04d", value);
    return text;
}

} // namespace

engine::RefPtr<engine::Scene> StageSelectScene::scene()
{
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

engine::RefPtr<StageSelectScene> StageSelectScene::create()
{
    return engine::RefPtr<StageSelectScene>(new StageSelectScene());
}

StageSelectScene::StageSelectScene()
{
    engine::Director& director = engine::Director::instance();
    const engine::Size screen = director.getVisibleSize();

    keyListener = engine::KeyListener::create();
    // The handler holds a bare pointer to this layer, so the destructor has to take the listener
    // off the dispatcher again.
    keyListener->onKeyReleased = [this](engine::KeyEvent& event) {
        if (event.keyCode() == engine::kKeyCodeBack) {
            hSound::sharedInstand()->Sound_Effect("sound/03.ogg");
            goBack();
        }
    };
    director.eventDispatcher().addKeyListenerWithFixedPriority(keyListener, 1, this);
    hSound::sharedInstand()->Sound_StopBg();

    const GameLook look = lookOf(hGameControl::getGameKind());
    if (auto background = engine::Sprite::create(look.background)) {
        background->setPosition(screen.width / 2, screen.height / 2);
        addChild(background, -1);
    }
    if (auto title = engine::Sprite::create(look.title)) {
        title->setPosition(0.5f * screen.width, screen.height - 107);
        addChild(title, 4);
    }
    addTopBar();

    // eCardGame_None is sorted out before the game is used as an index into the results; it counts
    // as nothing cleared.
    const int cleared = [] {
        const _cardGameKind game = hGameControl::getGameKind();
        return game == eCardGame_None ? 0
                                      : static_cast<int>(hGameControl::shareInstance()->m_stageResults[game].size());
    }();
    // With 23 of 100 stages cleared this is (23 - 1) / 4 = row 5, and the list below is shifted by
    // -750 points.
    startRow = stageSelectStartRow(cleared, stageCount());

    // 660 points show 4.4 rows of 150, which goes with the four rows that stageSelectStartRow
    // leaves above the opening one.
    tableView = engine::TableView::create(this, {480, 660});
    tableView->setPosition(0, 10);
    tableView->setDirection(engine::ScrollDirection::Vertical);
    tableView->setDelegate(this);
    // Row 0 lies at the bottom, so the path climbs as the stage numbers grow.
    tableView->setVerticalFillOrder(engine::VerticalFillOrder::BottomUp);
    addChild(tableView);
    tableView->reloadData();
    // The row of the last cleared stage sits at the bottom of the list.
    tableView->setContentOffset({0, -kRowHeight * static_cast<float>(startRow)});
}

StageSelectScene::~StageSelectScene()
{
    if (keyListener) {
        engine::Director::instance().eventDispatcher().removeKeyListener(keyListener.get());
    }
}

void StageSelectScene::addTopBar()
{
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    if (auto bar = engine::Sprite::create("game/game_img_topbarbg.webp")) {
        bar->setPosition(0.5f * screen.width, screen.height - 105);
        addChild(bar, 3);
    }
    auto back = engine::MenuItemSprite::createButton(
        "global/global_btn_back.webp", [this](engine::MenuItem* item) { MenuCallback(item); });
    if (back) {
        // MenuCallback recognises the back button by this 0.
        back->setUserData(0);
        auto menu = engine::Menu::createWithItems({back});
        menu->setPosition(back->getContentSize().width / 2 + 5, screen.height - 105);
        addChild(menu, 4);
    }

    // The star, the slash and both numbers are placed relative to the panel, so without its
    // picture they are all left out.
    auto panel = engine::Sprite::create("stageselect/stageselect_img_panel.webp");
    if (!panel) {
        return;
    }
    const engine::Vec2 panelAt(0.85f * screen.width, screen.height - 105);
    panel->setPosition(panelAt);
    panel->setScaleX(1.1f);
    addChild(panel, 3);
    if (auto star = engine::Sprite::create("game/game_img_star.webp")) {
        star->setPosition(panelAt.x - 50, panelAt.y);
        star->setScale(0.4f);
        addChild(star, 3);
    }
    const engine::Vec2 slashAt(panelAt.x + 11, panelAt.y);
    if (auto slash = engine::Sprite::create("stageselect/stageselect_img_numslash.webp")) {
        slash->setPosition(slashAt);
        slash->setScale(0.7f);
        addChild(slash, 3);
    }
    const _cardGameKind game = hGameControl::getGameKind();
    const int earned = game == eCardGame_None ? 0 : hGameControl::shareInstance()->m_totalStars[game];
    const int possible = 3 * stageCount();
    // Stars earned go 25 points left of the slash, the most that can be earned, three per stage,
    // 25 points right of it.
    const std::pair<int, float> numbers[] = {{earned, slashAt.x - 25}, {possible, slashAt.x + 25}};
    for (const auto& [value, x] : numbers) {
        // The strip is cut into cells of 24 x 28 points starting at '0', so the text may hold
        // digits only.
        if (auto label
            = engine::LabelAtlas::create(fourDigits(value), "global/global_text_whitenum.webp", 24, 28, '0')) {
            label->setAnchorPoint({0.5f, 0.5f});
            label->setScale(0.45f);
            label->setPosition(x, slashAt.y);
            addChild(label, 3);
        }
    }
}

int StageSelectScene::stageCount() const
{
    const auto* list = hGameControl::shareInstance()->getStageList(hGameControl::getGameKind());
    // A game without a list counts as zero stages, which gives no rows and opens at row 0.
    return list ? static_cast<int>(list->size()) : 0;
}

void StageSelectScene::MenuCallback(engine::MenuItem* item)
{
    hSound::sharedInstand()->Sound_Effect("sound/03.ogg");
    // A null item still plays the sound but leads nowhere.
    if (item != nullptr && item->getUserData() == 0) {
        goBack();
    }
}

void StageSelectScene::goBack()
{
    const GameLook look = lookOf(hGameControl::getGameKind());
    engine::Director::instance().replaceScene(SubMenuScene::sceneWithSubMenu(look.menuState));
}

engine::Size StageSelectScene::tableCellSizeForIndex(engine::TableView*, long)
{
    return {kRowWidth, kRowHeight};
}

long StageSelectScene::numberOfCellsInTableView(engine::TableView*)
{
    // The table stays empty while the shared play state is in another mode, even if the current
    // game has stages.
    if (!isStageSelectState(hGameControl::shareInstance()->m_nowPlayGameKind)) {
        return 0;
    }
    return stageSelectRowCount(stageCount());
}

engine::RefPtr<engine::TableViewCell> StageSelectScene::tableCellAtIndex(engine::TableView*, long index)
{
    const float screenWidth = engine::Director::instance().getVisibleSize().width;
    auto cell = engine::TableViewCell::create();
    const int row = static_cast<int>(index);
    float cardHeight = 0;
    float lastCardX = 0;
    for (int k = 0; k < 4; ++k) {
        // Stage numbers start at 1: row 2, k = 1 gives 2 * 4 + 1 + 1 = stage 10.
        auto card = StageCardLayer::createWithStageInfo(row * 4 + k + 1);
        // A card that can't be made leaves a gap; the others keep their places, since x comes from
        // k and not from the cards added so far.
        if (!card) {
            continue;
        }
        cardHeight = card->getContentSize().height;
        // After the loop this holds the x of the row's last card, the right end on even rows and
        // the left end on odd ones, where the path turns up to the next row.
        lastCardX = stageCardX(row, k, screenWidth);
        card->setPosition(lastCardX, cardHeight / 2);
        cell->addChild(card);
    }
    // Midpoints between neighbouring columns of stageCardX: (0.14 + 0.38) / 2 = 0.26, and so on.
    // Depth -1 puts the lines behind the cards.
    for (float x : {0.26f, 0.50f, 0.74f}) {
        if (auto line = engine::Sprite::create("stageselect/stageselect_img_horizontalline.webp")) {
            line->setPosition(x * screenWidth, cardHeight / 2);
            cell->addChild(line, -1);
        }
    }
    // The last row has nothing above it to join. The 73 points used below are about half of the
    // 150-point row, so the line spans the border between two rows.
    if (row != stageSelectRowCount(stageCount()) - 1) {
        if (auto line = engine::Sprite::create("stageselect/stageselect_img_verticalityline.webp")) {
            line->setPosition(lastCardX, cardHeight / 2 + 73);
            cell->addChild(line, -1);
        }
    }
    return cell;
}
