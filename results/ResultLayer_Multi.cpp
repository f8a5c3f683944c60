// The two-player form: win, lose or draw, both players' remaining cards as gauges, rematch.
#include <string>

#include "app/hGameControl.h"
#include "app/hSound.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "results/ResultLayer.h"
#include "results/ResultLayerParts.h"
#include "results/scoreGaugeLayer.h"

namespace rr = result_rules;

namespace {

constexpr float kPlayerRowY = 0.556f;
constexpr float kGaugeY = 0.49f;
// Scores are cards left to play, so a gauge is full at the deal and 13 cards left is a quarter of
// it.
constexpr int kGaugeMaximum = 52;
constexpr float kButtonsDelay = 1.2f;
constexpr float kTextFadeSeconds = 0.5f;
constexpr float kSmallTextScale = 0.55f;
constexpr int kBoardMultiWins = 2;

// A missing player, an empty nation and a nation without a picture all end at the neutral flag.
// That picture can fail to load too, so callers still test the result.
engine::RefPtr<engine::Sprite> flagOf(const MultiPlayerInfo* player)
{
    if (player != nullptr && !player->getNation().empty()) {
        if (auto flag = engine::Sprite::create("flag/" + player->getNation() + ".webp")) {
            return flag;
        }
    }
    return engine::Sprite::create("flag/none.webp");
}

// The text starts invisible, waits for the delay and then fades in over half a second. The caller
// adds it to the layer, and gets null if the picture is missing.
engine::RefPtr<engine::Sprite> fadingText(const char* file, float x, float y, float scale, float delay)
{
    auto text = engine::Sprite::create(file);
    if (!text) {
        return nullptr;
    }
    text->setPosition(x, y);
    text->setScale(scale);
    text->setOpacity(0);
    text->runAction(
        engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeIn::create(kTextFadeSeconds)}));
    return text;
}

} // namespace

bool ResultLayer::initWithMultiGameMode(_gameResult result, int myScoreValue, int enemyScoreValue)
{
    gameResult = result;
    myScore = myScoreValue;
    enemyScore = enemyScoreValue;
    const engine::Size screen = engine::Director::instance().getVisibleSize();

    addFrame(120);
    addSprite("result/result_img_multibg.webp", screen.width * 0.5f, screen.height * 0.48f);
    addPlayerRow();

    // Both gauges use the same pictures and maximum, which makes them comparable. They stand at
    // 0.335 and 0.665 of the width, equally far from the centre.
    auto addGauge = [this, screen](int score, float x) {
        auto gauge
            = scoreGaugeLayer::createWithGauge("game/game_img_multigauge.webp", "game/game_img_multigaugebg.webp",
                result_parts::kDigitStrip, scoreGaugeLayer::kSlashFile, score, kGaugeMaximum);
        if (gauge) {
            gauge->setPosition(x, screen.height * kGaugeY);
            addChild(gauge);
        }
    };
    addGauge(myScore, screen.width * 0.335f);
    addGauge(enemyScore, screen.width * 0.665f);

    hGameControl* control = hGameControl::shareInstance();
    // The review state moves on according to the result as well as its current value; an empty
    // answer saves nothing.
    if (const auto review = rr::multiReviewProgress(control->m_reviewState, result)) {
        control->etcGameData_Save(eSaveKind_Review, *review);
    }

    winAndLoseView();
    // The buttons wait 1.2 seconds, which lets the texts finish first: the small ones start at 0.5
    // and are fully visible at 1.0.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kButtonsDelay), engine::CallFunc::create([this] { delayMultiMenu(); })}));
    return true;
}

void ResultLayer::addPlayerRow()
{
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    const float y = screen.height * kPlayerRowY;
    const hNetworkMessage* network = hNetworkMessage::SharedInstance();

    auto me = engine::Label::createWithSystemFont("Me", "Helvetica", 19);
    me->setColor(engine::kColorWhite);
    me->setPosition(screen.width * 0.5f - 58, y);
    addChild(me);
    // The opponent may be null; the name is then empty, and the row is still laid out with the
    // neutral flag.
    const std::string enemyName = network->m_pEnemy ? network->m_pEnemy->getName() : std::string();
    auto enemy = engine::Label::createWithSystemFont(enemyName, "Helvetica", 14);
    enemy->setColor(engine::kColorWhite);
    enemy->setPosition(screen.width * 0.5f + 100, y);
    addChild(enemy);

    if (auto flag = flagOf(network->m_pMe.get())) {
        flag->setPosition(screen.width * 0.5f - 130, y);
        addChild(flag);
    }
    if (auto flag = flagOf(network->m_pEnemy.get())) {
        flag->setPosition(screen.width * 0.5f + 32, y);
        addChild(flag);
    }
}

// multiOutcome turns the result into a sound, three text pictures and whether it counts as a win,
// so this code does not branch on win, lose or draw itself.
void ResultLayer::winAndLoseView()
{
    const rr::MultiOutcome outcome = rr::multiOutcome(gameResult);
    hSound::sharedInstand()->Sound_Effect(outcome.sound);
    if (outcome.countsAsWin) {
        hGameControl* control = hGameControl::shareInstance();
        control->etcGameData_Save(eSaveKind_MultiWinCount, control->m_multiWinCount + 1);
        // The leaderboard value is read from the field again after the save, so this call has to
        // stay behind it and depends on the save having updated the field.
        hNetworkMessage::SharedInstance()->setLeaderBoardRecode(kBoardMultiWins, control->m_multiWinCount);
    }

    const engine::Size screen = engine::Director::instance().getVisibleSize();
    const float smallY = screen.height * 0.43f;
    // The large text starts at once and takes half a second. The small ones, the player's own on
    // the left and the opponent's on the right, are delayed by that same half second and so begin
    // as it completes.
    const struct {
        const char* file;
        float x, y, scale, delay;
    } texts[] = {
        {outcome.largeText, screen.width * 0.5f, screen.height * 0.69f, 1.0f, 0.0f},
        {outcome.ownText, screen.width * 0.5f - 80, smallY, kSmallTextScale, kTextFadeSeconds},
        {outcome.enemyText, screen.width * 0.5f + 80, smallY, kSmallTextScale, kTextFadeSeconds},
    };
    for (const auto& text : texts) {
        if (auto sprite = fadingText(text.file, text.x, text.y, text.scale, text.delay)) {
            addChild(sprite);
        }
    }
}

// The buttons depend on the result. There is no share button to reveal, because this form does not
// add one.
void ResultLayer::delayMultiMenu()
{
    showButtonRow(rr::multiButtons(gameResult), 160.0f, engine::Director::instance().getVisibleSize().height * 0.26f);
}
