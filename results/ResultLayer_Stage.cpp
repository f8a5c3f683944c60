// The stage form: stars from the stage's three times, the stage's best time, the bonus item on
// every tenth new stage, and the next-stage button.
#include <string>

#include "app/hGameControl.h"
#include "app/hSound.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "menus/itemHelpLayer.h"
#include "results/MyTimeNumberLayer.h"
#include "results/ResultLayer.h"
#include "results/ResultLayerParts.h"

namespace rr = result_rules;

namespace {

// One value sets both the gap between star starts and the length of a star's own animation, so
// each star lands just as the next one sets off. The timing of the buttons and the advertisement
// is built on it too.
constexpr float kStarSeconds = 0.7f;
constexpr float kButtonsAfterStars = 0.5f;
constexpr float kStarSpacing = 80.0f;
constexpr float kStarY = 0.549f;
constexpr int kStageBadgePulses = 3;

// Looks up which stage values hold the three times, then reads them in the field order of
// StageTimes: limit, three stars, two stars. A game without positions gives all zeros, and
// stageStars then rates any play time above 0 with one star.
rr::StageTimes stageTimesOf(const hGameControl& control, _cardGameKind game, int stageIndex)
{
    const auto positions = rr::stageTimePositions(game);
    if (!positions) {
        return {};
    }
    return {control.getStageValue(game, stageIndex, positions->limit),
        control.getStageValue(game, stageIndex, positions->threeStarTime),
        control.getStageValue(game, stageIndex, positions->twoStarTime)};
}

// A game without a stage list counts as 0 stages, which makes delayStageMenu leave out the
// next-stage button.
int stageCount(const hGameControl& control, _cardGameKind game)
{
    const hGameControl::StageList* list = control.getStageList(game);
    return list == nullptr ? 0 : static_cast<int>(list->size());
}

// The display starts at 0 and isn't attached to anything yet. The caller has to test for null,
// place it, add it and then start the count with setAniScore.
engine::RefPtr<MyTimeNumberLayer> timeDisplay(float scale)
{
    auto display = MyTimeNumberLayer::createWithResultLayer(
        0, result_parts::kDigitStrip, result_parts::kColon, result_parts::kDigitWidth, result_parts::kDigitHeight);
    if (display) {
        display->setScale(scale);
    }
    return display;
}

} // namespace

// Builds the whole form at once and leaves the timed parts to delayed actions: starAni for each
// star, the advertisement, then delayStageMenu. The order in the middle matters: the bonus and the
// previous best are worked out from the stored results before saveStageResult records this clear.
bool ResultLayer::initWithStageMode(int playTimeValue)
{
    playTime = playTimeValue;
    hGameControl* control = hGameControl::shareInstance();
    const _cardGameKind game = hGameControl::getGameKind();
    const int stageIndex = control->m_stageIndex;
    const engine::Size screen = engine::Director::instance().getVisibleSize();

    hSound::sharedInstand()->Sound_Effect("sound/07.ogg");
    addFrame(150);
    addSprite("result/result_img_stagebg.webp", screen.width * 0.5f, screen.height * 0.52f);
    const engine::Vec2 title(screen.width * 0.5f, screen.height * 0.703f);
    addSprite("result/result_text_result.webp", title.x, title.y);
    if (auto number = engine::LabelAtlas::create(std::to_string(stageIndex + 1), result_parts::kDigitStrip,
            result_parts::kDigitWidth, result_parts::kDigitHeight, '0')) {
        number->setAnchorPoint({0, 0.5f});
        number->setPosition(title.x + 30, title.y - 65);
        number->setScale(0.7f);
        addChild(number);
    }

    m_starCount = rr::stageStars(playTime, stageTimesOf(*control, game, stageIndex));

    // eCardGame_None must not be used as an index into m_stageResults, so both reads of that table
    // depend on this flag.
    const bool stageGame = game != eCardGame_None;
    const int cleared = stageGame ? static_cast<int>(control->m_stageResults[game].size()) : 0;
    // A first clear is recognised by the cleared count being equal to the stage index, so this has
    // to run on the count from before the save.
    const rr::ItemBonus bonus = rr::stageItemBonus(cleared, stageIndex, control->m_itemNum);
    if (bonus.granted) {
        if (bonus.clearDelayTime) {
            control->etcGameData_Save(eSaveKind_ItemDelayTime, 0);
        }
        control->etcGameData_Save(eSaveKind_ItemNum, bonus.itemNum);
        // Only remembered here; delayStageMenu reads the flag and opens the item popup once the
        // stars are done.
        isItemBonus = true;
    }

    int recordedTime = 0;
    // Results exist only for indexes below the cleared count. With 5 cleared stages, index 4 has a
    // recorded time, while index 5 is a first clear and keeps 0.
    if (stageGame && stageIndex >= 0 && stageIndex < cleared) {
        recordedTime = control->m_stageResults[game][static_cast<std::size_t>(stageIndex)]->m_clearTime;
    }
    const int previousBest = rr::previousStageBest(cleared, stageIndex, recordedTime);
    // Saved only after the count and the old time have been read. Done earlier, a first clear
    // could pass for a replay, and the best-time row could compare this play time with itself.
    control->saveStageResult(game, stageIndex, m_starCount, playTime);

    // Each star waits for those before it: three stars start at 0, 0.7 and 1.4 seconds, and the
    // last one lands at 2.1.
    for (int star = 0; star < m_starCount; ++star) {
        runAction(engine::Sequence::create({engine::DelayTime::create(kStarSeconds * static_cast<float>(star)),
            engine::CallFunc::create([this, star] { starAni(star); })}));
    }

    const engine::Vec2 timePosition(screen.width * 0.6f, screen.height * 0.36f);
    if (auto display = timeDisplay(0.8f)) {
        display->setPosition(timePosition);
        addChild(display);
        display->setAniScore(playTime);
    }
    const rr::StageBestDisplay best = rr::stageBestDisplay(previousBest, playTime);
    if (auto display = timeDisplay(result_parts::kNumberScale)) {
        display->setPosition(screen.width * 0.54f, screen.height * 0.24f);
        addChild(display);
        // Counts to the better time, not to the old one, so on a new record this row and the play
        // time above it end on the same number.
        display->setAniScore(best.target);
    }
    if (best.newRecord) {
        newRecordAni(timePosition.x - 30, timePosition.y + 79, kStageBadgePulses);
    }

    // The moment the last star lands. With three stars that is 2.1 seconds, which puts the
    // advertisement at 2.1 and the buttons at 2.6; with one star they come at 0.7 and 1.2.
    const float starsSeconds = kStarSeconds * static_cast<float>(m_starCount);
    runAction(engine::Sequence::create({engine::DelayTime::create(starsSeconds + kButtonsAfterStars),
        engine::CallFunc::create([this] { delayStageMenu(); })}));

    // The rule works with stage numbers from 1, hence the added one. An empty reviewState means
    // the stored value stays as it is.
    const rr::StageAdvertStep advert = rr::stageAdvertStep(control->m_reviewState, stageIndex + 1);
    if (advert.reviewState) {
        control->etcGameData_Save(eSaveKind_Review, *advert.reviewState);
    }
    if (advert.advertisement) {
        runAction(engine::Sequence::create({engine::DelayTime::create(starsSeconds), engine::CallFunc::create([] {
                                                hNetworkMessage::SharedInstance()->JniMessage(
                                                    result_parts::kCodeFullScreenAd, 0);
                                            })}));
    }

    addShareButton(screen.width * 0.76f, screen.height * 0.78f);
    sendResultViewEvent();
    return true;
}

// Drops one star into its slot. Index 1 is the middle of the screen, so 0 and 2 stand 80 to its
// left and right. The star shrinks from five times its size while it fades in and makes one full
// turn; sound, dust and flash wait for the landing.
void ResultLayer::starAni(int index)
{
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    const engine::Vec2 position(
        screen.width * 0.5f + kStarSpacing * static_cast<float>(index - 1), screen.height * kStarY);
    auto star = engine::Sprite::create("game/game_img_star.webp");
    if (!star) {
        return;
    }
    star->setPosition(position);
    star->setOpacity(50);
    star->setScale(5);
    star->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::ScaleTo::create(kStarSeconds, 1), engine::FadeTo::create(kStarSeconds, 255),
             engine::RotateBy::create(kStarSeconds, 360)}),
            engine::CallFunc::create([this, position] {
                hSound::sharedInstand()->Sound_Effect("sound/12.ogg");
                if (auto dust = engine::ParticleSystem::create("effect/stardust.plist")) {
                    dust->setPosition(position);
                    dust->setAutoRemoveOnFinish(true);
                    addChild(dust, 1);
                }
            })}));
    addChild(star, 2);

    // The flash that spreads from the star as it lands.
    auto flash = engine::Sprite::createWithTexture(star->getTexture());
    flash->setPosition(position);
    flash->setVisible(false);
    // The flash's own action needs the node, and a raw pointer is enough because the action runs
    // on that node. A counted pointer in the callback would make the node and its action hold each
    // other.
    engine::Sprite* flashNode = flash.get();
    flash->runAction(
        engine::Sequence::create({engine::DelayTime::create(kStarSeconds), engine::CallFunc::create([flashNode] {
                                      // Kept hidden until now, since the flash is created together
                                      // with the star but must not be seen before the star has
                                      // landed.
                                      flashNode->setVisible(true);
                                      flashNode->setOpacity(150);
                                  }),
            engine::Spawn::create({engine::ScaleTo::create(0.5f, 5), engine::FadeTo::create(0.5f, 0)}),
            engine::CallFunc::create([flashNode] { flashNode->removeFromParent(); })}));
    addChild(flash, 3);
}

// Runs once, half a second after the last star, and brings in all that the player can act on: the
// item popup, the review popup if one is due, the share menu and the button row.
void ResultLayer::delayStageMenu()
{
    hGameControl* control = hGameControl::shareInstance();
    if (isItemBonus) {
        if (auto help = itemHelpLayer::createWithItemHelp(eItemHelp_Get)) {
            addChild(help, kZItemHelpPopup, kTagItemHelpPopup);
        }
    }
    if (control->m_reviewState == rr::kReviewDue) {
        addReviewPopup();
    }
    fadeInShareMenu();

    // The index counts from 0: with 50 stages, index 48 still has a next stage and index 49 has
    // none.
    const bool hasNext = control->m_stageIndex + 1 < stageCount(*control, hGameControl::getGameKind());
    showButtonRow(rr::stageButtons(hasNext), 32.0f, engine::Director::instance().getVisibleSize().height * 0.29f);
}
