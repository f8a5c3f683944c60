/*
 * Builds one stage card from its number, the count of cleared stages and its stars, and opens that
 * stage when the card is tapped. The one-argument factory takes the two counts from the shared
 * game control and hands them to the other factory, which returns null if the card cannot be set
 * up. A tap writes the play state and stage index into that same control before asking for the
 * scene.
 */
#include "stage/StageCardLayer.h"

#include <string>

#include "app/PlayState.h"
#include "app/hGameControl.h"
#include "app/hSound.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "menus/GameLaunch.h"
#include "stage/ScrollMenu.h"

namespace {

_nowPlayGameKind stageStateOf(_cardGameKind game)
{
    return playStateOf(game, PlayMode::Stage);
}

} // namespace

engine::RefPtr<StageCardLayer> StageCardLayer::createWithStageInfo(int stageNumber)
{
    hGameControl* control = hGameControl::shareInstance();
    const _cardGameKind game = hGameControl::getGameKind();
    if (game == eCardGame_None) {
        return nullptr;
    }
    const auto& results = control->m_stageResults[game];
    const int cleared = static_cast<int>(results.size());
    // Stages count from 1 and results from 0: with 5 results, stage 5 reads index 4, while stage 6
    // or stage 0 gets no stars.
    const int stars = stageNumber >= 1 && stageNumber <= cleared
        ? results[static_cast<std::size_t>(stageNumber - 1)]->m_starCount
        : 0;
    return createWithStageInfo(stageNumber, cleared, stars);
}

engine::RefPtr<StageCardLayer> StageCardLayer::createWithStageInfo(int stageNumber, int cleared, int stars)
{
    engine::RefPtr<StageCardLayer> card(new StageCardLayer());
    if (!card->initWihtStarNumber(stageNumber, cleared, stars)) {
        return nullptr;
    }
    return card;
}

bool StageCardLayer::initWihtStarNumber(int number, int cleared, int stars)
{
    stageNumber = number;
    m_state = stageCardState(number, cleared);
    const char* picture = m_state == StageCardState::Locked ? "stageselect/stageselect_img_lock.webp"
        : m_state == StageCardState::Next                   ? "stageselect/stageselect_img_nextlevel.webp"
                                                            : "stageselect/stageselect_img_clearlevel.webp";
    auto normal = engine::Sprite::create(picture);
    auto pressed = engine::Sprite::create(picture);
    if (!normal || !pressed) {
        return false;
    }
    if (m_state != StageCardState::Locked) {
        pressed->setColor(engine::kColorGrey);
    }
    // Must come before setDrowStar, which places the stars by this height.
    setContentSize(normal->getContentSize());
    // The callback holds a plain pointer, because a RefPtr to the card would form a cycle with
    // cardItem and keep both alive.
    cardItem = engine::MenuItemSprite::create(normal, pressed, [this](engine::MenuItem* item) { MenuCallback(item); });
    cardItem->setPosition(0, 0);
    auto menu = ScrollMenu::createWithItems({cardItem});
    menu->setPosition(0, 0);
    addChild(menu);

    if (m_state == StageCardState::Locked) {
        cardItem->setEnabled(false);
    } else {
        cardItem->setUserData(number);
        if (auto label
            = engine::LabelAtlas::create(std::to_string(number), "global/global_text_whitenum.webp", 24, 28, '0')) {
            label->setAnchorPoint({0.5f, 0.5f});
            label->setPosition(0, 0);
            addChild(label, 1);
        }
    }
    if (m_state == StageCardState::Cleared) {
        setDrowStar(stars);
    }
    if (stageCardShowsBonus(number, cleared)) {
        if (auto bonus = engine::Sprite::create("stageselect/stageselect_img_itemplus.webp")) {
            bonus->setPosition(20, 30);
            addChild(bonus, 2);
        }
    }
    return true;
}

void StageCardLayer::setDrowStar(int count)
{
    const float cardHeight = getContentSize().height;
    static constexpr float kStarX[3] = {-24, 0, 24};
    // A count of 2 fills the left and middle places, anything above 3 is cut to 3, and zero or
    // less draws nothing. Sprites are only added, so a second call would lay new stars over the
    // old ones.
    for (int star = 0; star < std::min(count, 3); ++star) {
        if (auto sprite = engine::Sprite::create("game/game_img_star.webp")) {
            sprite->setScale(0.33f);
            sprite->setPosition(kStarX[star], -(cardHeight / 4) - 4);
            addChild(sprite, 2);
        }
    }
}

void StageCardLayer::MenuCallback(engine::MenuItem*)
{
    hSound::sharedInstand()->Sound_Effect("sound/03.ogg");
    hGameControl* control = hGameControl::shareInstance();
    const _nowPlayGameKind stageState = stageStateOf(hGameControl::getGameKind());
    // Without a stage state for the current game, the tap makes its sound but changes nothing.
    if (stageState == eNowPlay_None) {
        return;
    }
    control->m_nowPlayGameKind = stageState;
    // The index is zero-based, as in m_stageResults: stage 7 is stored as 6.
    control->m_stageIndex = stageNumber - 1;
    if (auto scene = gameSceneFor(stageState)) {
        engine::Director::instance().replaceScene(scene);
    }
}
