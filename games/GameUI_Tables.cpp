// The per-game screen tables and their placeholder pictures, and the Klondike position index.
#include <cstdio>

#include "app/PlayState.h"
#include "app/hGameControl.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Director.h"
#include "games/GameUI.h"
#include "games/GameUiLayout.h"

namespace {
constexpr const char* kEmptyCell = "game/game_bg_emptycell.webp";
constexpr const char* kEmptyCellAce = "game/game_bg_emptycell_ace.webp";
// Klondike placeholders lie under cards that the scene may have added before the HUD.
constexpr int kSolitairePlaceholderZ = -1;

engine::Size backPictureSize()
{
    // The size is read from a throwaway sprite. If the picture can't be loaded the size is taken
    // as zero, and the Klondike columns would then stand just 1 unit apart, because their pitch is
    // the width plus 1.
    auto back = engine::Sprite::create("card/card.webp");
    return back ? back->getContentSize() : engine::Size();
}

std::string pileNumberFile(int pile)
{
    // The fixed text takes 28 characters and an int at most 11, so 64 bytes hold any pile number.
    char name[64];
    std::snprintf(name, sizeof name, "game/game_bg_emptycell_%d.webp", pile);
    return name;
}

// The numbered home-cell marker: the pile number at the centre, the ace mark in the corner.
void addHomeCellMarks(engine::Sprite& placeholder, int pile)
{
    const engine::Size size = placeholder.getContentSize();
    if (auto number = engine::Sprite::create(pileNumberFile(pile))) {
        // The marks are children of the placeholder, so their points count from its own corner and
        // they follow its position and scale.
        number->setPosition(size.width / 2, size.height / 2);
        placeholder.addChild(number);
    }
    if (auto ace = engine::Sprite::create(kEmptyCellAce)) {
        // On a 70 by 100 placeholder this is the point (10, 83), near the top left.
        ace->setPosition(size.width / 7, size.height * 0.83f);
        placeholder.addChild(ace);
    }
}

// The race has no screen name of its own: counting it as a classic game would skew the figures.
void sendTableScreenName(_cardGameKind game)
{
    const _nowPlayGameKind state = hGameControl::shareInstance()->m_nowPlayGameKind;
    if (playModeOf(state) == PlayMode::Multi) {
        return;
    }
    const GameTable& table = gameTableOf(game);
    hNetworkMessage::SharedInstance()->analytics_ScreenName(
        isStagePlayState(state) ? table.stageScreen : table.classicScreen);
}
} // namespace

void GameUI::setSolitaireUI()
{
    sendTableScreenName(eCardGame_Solitaire);
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    const float cardWidth = backPictureSize().width;
    const int side = hGameControl::shareInstance()->m_homeCellPosition;
    // Both position tables are filled before any sprite is made, because the placeholders below
    // take their points from them and idxToPos answers from them later.
    for (int column = 0; column < 7; ++column) {
        for (int row = 0; row < 22; ++row) {
            // Columns start with the initial gap of 22; setSolitaireColumnGap rewrites a single
            // column once its card count asks for another spacing.
            m_vFieldCellPos[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)]
                = solitaireFieldCellPoint(column, row, kSolitaireInitialRowGap, cardWidth, screen);
        }
    }
    for (int pile = 0; pile < 4; ++pile) {
        m_vHomeCellPos[static_cast<std::size_t>(pile)] = solitaireHomeCellPoint(pile, cardWidth, screen, side);
        m_vDeckPos[static_cast<std::size_t>(pile)] = solitaireDeckPoint(pile, cardWidth, screen, side);
    }

    for (int pile = 0; pile < 4; ++pile) {
        auto placeholder = engine::Sprite::create(kEmptyCell);
        if (!placeholder) {
            // A picture that fails to load costs this pile its marker only; the position is
            // already stored, so cards can still be placed there.
            continue;
        }
        placeholder->setPosition(m_vHomeCellPos[static_cast<std::size_t>(pile)]);
        addHomeCellMarks(*placeholder, pile);
        addChild(placeholder, kSolitairePlaceholderZ);
        m_pHomeCellBg[static_cast<std::size_t>(pile)] = placeholder;
    }
    for (int column = 0; column < 7; ++column) {
        if (auto placeholder = engine::Sprite::create(kEmptyCell)) {
            // Row 0 doesn't depend on the row gap, so the placeholder stays under the first card
            // when the column is spaced anew.
            placeholder->setPosition(m_vFieldCellPos[static_cast<std::size_t>(column)][0]);
            addChild(placeholder, kSolitairePlaceholderZ);
            m_pFieldCellBg[static_cast<std::size_t>(column)] = placeholder;
        }
    }
    if (auto stock = engine::Sprite::create(kEmptyCell)) {
        // Slot 3 is the stock. The refresh mark belongs to the placeholder beneath the cards, so
        // it comes into view when no card covers it.
        stock->setPosition(m_vDeckPos[3]);
        if (auto refresh = engine::Sprite::create("game/game_bg_emptycell_refresh.webp")) {
            refresh->setPosition(stock->getContentSize().width / 2, stock->getContentSize().height / 2);
            stock->addChild(refresh);
        }
        addChild(stock, kSolitairePlaceholderZ);
        m_pDeckCellBg = stock;
    }
}

void GameUI::setSolitaireColumnGap(int column, int gap)
{
    // The column is used as an array index below, so a value outside 0 to 6 leaves the table
    // untouched.
    if (column < 0 || column >= 7) {
        return;
    }
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    const float cardWidth = backPictureSize().width;
    // This changes stored points only. Sprites already on the table stay where they are until the
    // caller places them again through idxToPos, as relayoutColumns does.
    for (int row = 0; row < 22; ++row) {
        m_vFieldCellPos[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)]
            = solitaireFieldCellPoint(column, row, gap, cardWidth, screen);
    }
}

engine::Vec2 GameUI::idxToPos(int index) const
{
    // A negative index stands for a card without a place yet, and it maps to the point the deal
    // starts from.
    if (index < 0) {
        return solitaireDealOrigin(engine::Director::instance().getVisibleSize());
    }
    if (index < 52) {
        // Thirteen indexes belong to each home pile and share one point, since the cards lie on
        // top of each other: index 27 gives 27 / 13 = 2, the third pile.
        return m_vHomeCellPos[static_cast<std::size_t>(index / 13)];
    }
    if (index < 56) {
        return m_vDeckPos[static_cast<std::size_t>(index - 52)];
    }
    // Column cells start at 104 with 22 indexes per column, so the last valid one is 257. Index
    // 150 gives field 46, which is column 2, row 2. The upper bound keeps larger numbers from
    // reading past the table.
    if (index >= 104 && index < 104 + 7 * 22) {
        const int field = index - 104;
        return m_vFieldCellPos[static_cast<std::size_t>(field / 22)][static_cast<std::size_t>(field % 22)];
    }
    // 56 to 103 name no place.
    return {};
}

float GameUI::idxToPosX(int index) const
{
    return idxToPos(index).x;
}

float GameUI::idxToPosY(int index) const
{
    return idxToPos(index).y;
}

int GameUI::idxTozOrder(int index)
{
    return solitaireIndexZOrder(index);
}

void GameUI::setFreeCellUI()
{
    sendTableScreenName(eCardGame_Freecell);
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    const engine::Size card = backPictureSize();
    const int side = hGameControl::shareInstance()->m_homeCellPosition;
    for (int column = 0; column < 8; ++column) {
        for (int row = 0; row < 20; ++row) {
            // Row 0 holds the free and home cells and the columns begin at row 1, so both kinds of
            // place share one table. The side setting changes the points of row 0 only.
            m_vFreecellPos[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)]
                = freecellCellPoint(column, row, card, screen, side);
        }
    }
    for (int column = 0; column < 8; ++column) {
        const auto& cells = m_vFreecellPos[static_cast<std::size_t>(column)];
        if (auto fieldMarker = engine::Sprite::create(kEmptyCell)) {
            fieldMarker->setScale(kFreecellCardScale);
            // cells[1] is the first card's place in the column, because cells[0] belongs to the
            // row above the columns.
            fieldMarker->setPosition(cells[1]);
            addChild(fieldMarker, 0);
        }
        auto topMarker = engine::Sprite::create(kEmptyCell);
        if (!topMarker) {
            // Only the top marker is skipped here; the column's field marker has already been
            // added.
            continue;
        }
        topMarker->setScale(kFreecellCardScale);
        topMarker->setPosition(cells[0]);
        // The column number decides the role and the setting only the side, so columns 0 to 3 get
        // the free text wherever they stand. Columns 4 to 7 become home piles 0 to 3: column 6 is
        // marked as pile 2.
        if (column < 4) {
            if (auto freeText = engine::Sprite::create("game/game_text_free.webp")) {
                // The text sits its own height plus 5 above the marker's lower edge, so a taller
                // picture moves up.
                freeText->setPosition(topMarker->getContentSize().width / 2, freeText->getContentSize().height + 5);
                topMarker->addChild(freeText);
            }
        } else {
            addHomeCellMarks(*topMarker, column - 4);
        }
        addChild(topMarker, 0);
    }
}

void GameUI::setSpiderUI()
{
    sendTableScreenName(eCardGame_Spider);
    // The base points are read here and not computed, so m_vSpiderPos must be filled before this
    // call. Markers are stored under the same column number, so m_pSpiderCellBg needs as many
    // entries.
    for (std::size_t column = 0; column < m_vSpiderPos.size(); ++column) {
        auto marker = engine::Sprite::create(kEmptyCell);
        if (!marker) {
            continue;
        }
        marker->setScale(kSpiderMarkerScale);
        marker->setPosition(m_vSpiderPos[column]);
        addChild(marker, 0);
        m_pSpiderCellBg[column] = marker;
    }
}

void GameUI::setLvSelect()
{
    setGameLevelSelect();
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    for (int level = 0; level < 3; ++level) {
        // Level 1 sits at 0.4 of the height, with the others 0.15 above and below it. On a screen
        // 800 high, levels 0, 1 and 2 are at 440, 320 and 200.
        const engine::Vec2 point{
            screen.width / 2, 0.4f * screen.height - 0.15f * screen.height * static_cast<float>(level - 1)};
        auto button = engine::MenuItemSprite::createButton(
            "game/game_bg_lvset.webp", [this](engine::MenuItem* item) { MenuCallback(item); });
        if (button) {
            // The button carries 1 to 3, while the picture names below count from 0 to 2; the two
            // must not be mixed up when a level is added.
            button->setUserData(level + 1);
            button->setPosition(point);
            // Each button has its own menu placed at the HUD's origin, so the button's point needs
            // no offset.
            auto menu = engine::Menu::createWithItems({button});
            menu->setPosition(0, 0);
            // Menus and texts share one tag, up to six nodes in all. A lookup by tag therefore
            // finds the level choice as long as a single one of them is attached.
            addChild(menu, 0, kTagLevelSelect);
        }
        char name[64];
        std::snprintf(name, sizeof name, "game/game_text_lv%d.webp", level);
        if (auto text = engine::Sprite::create(name)) {
            text->setPosition(point);
            addChild(text, 0, kTagLevelSelect);
        }
    }
}
