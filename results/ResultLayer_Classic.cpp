// The classic form: this game against the records, counted up row by row, records saved as
// they fall.
#include "app/hGameControl.h"
#include "app/hSound.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Director.h"
#include "results/MyCommaNumberLayer.h"
#include "results/MyTimeNumberLayer.h"
#include "results/ResultLayer.h"
#include "results/ResultLayerParts.h"

namespace rr = result_rules;

namespace {

constexpr const char* kCountSound = "sound/13.wav";
constexpr const char* kButtonsKey = "ResultLayer::classicButtons";
constexpr float kButtonsAfterAdvert = 0.4f;
constexpr int kAchieveClassicTime = 2;
constexpr int kBoardClassicScore = 0;

// Where each game keeps its records and under which keys they are saved.
struct ClassicRecords {
    // These point straight at the fields in hGameControl: reading gives the current record, and
    // writing through them changes it.
    int* time;
    int* move;
    int* back;
    _saveGameDataKind timeKey;
    _saveGameDataKind moveKey;
    _saveGameDataKind backKey;
    // Spider's store writes the field itself, per suit level; the others only write the key.
    int spiderLevel;
};

// The suit level of the Spider game just won. The Spider scene stores it with every periodic
// save of the game in progress, which a won game has passed through.
int currentSpiderLevel(const hGameControl& control)
{
    const int level = control.m_savedLevel_Spider;
    // A level outside 1 to 3 counts as 1. The caller uses level - 1 as an array index, so a stored
    // 0 gives index 0 and a stored 3 gives index 2.
    return level >= 1 && level <= 3 ? level : 1;
}

ClassicRecords recordsOf(hGameControl& control, _cardGameKind game)
{
    switch (game) {
    case eCardGame_Freecell:
        return {&control.m_freecellBestTime, &control.m_freecellBestMove, &control.m_freecellBestBack,
            eSaveKind_ClassicBestTime_Freecell, eSaveKind_ClassicBestMove_Freecell, eSaveKind_ClassicBestBack_Freecell,
            0};
    case eCardGame_Spider: {
        const int level = currentSpiderLevel(control);
        const auto index = static_cast<std::size_t>(level - 1);
        // For Spider, the undo row reads and saves its record through the score field and the
        // score key.
        return {&control.m_spiderBestTime[index], &control.m_spiderBestMove[index], &control.m_spiderBestScore[index],
            eSaveKind_ClassicBestTime, eSaveKind_ClassicBestMove, eSaveKind_ClassicBestScore, level};
    }
    case eCardGame_Solitaire:
    case eCardGame_None:
        break;
    }
    // Solitaire's records are also the fallback for eCardGame_None, so the pointers are never
    // null.
    return {&control.m_solitaireBestTime, &control.m_solitaireBestMove, &control.m_solitaireBestBack,
        eSaveKind_ClassicBestTime_Solitaire, eSaveKind_ClassicBestMove_Solitaire, eSaveKind_ClassicBestBack_Solitaire,
        0};
}

void saveRecord(int* field, _saveGameDataKind key, int value, int spiderLevel)
{
    if (spiderLevel == 0) {
        // The store keeps only the key for these kinds; the next game compares with the field.
        *field = value;
    }
    hGameControl::shareInstance()->etcGameData_Save(key, value, spiderLevel);
}

// A null display gives false, because dynamic_cast of null is null. A row that could not be built
// therefore counts as finished, and the sequence moves on instead of waiting for it.
bool isCounting(engine::Node* display)
{
    if (auto* time = dynamic_cast<MyTimeNumberLayer*>(display)) {
        return time->isAniPlaying;
    }
    if (auto* number = dynamic_cast<MyCommaNumberLayer*>(display)) {
        return number->isAniPlaying;
    }
    return false;
}

// Chooses the setAniScore of the display's real type; a null display is ignored, which matches
// isCounting.
void countTo(engine::Node* display, int target)
{
    if (auto* time = dynamic_cast<MyTimeNumberLayer*>(display)) {
        time->setAniScore(target);
    } else if (auto* number = dynamic_cast<MyCommaNumberLayer*>(display)) {
        number->setAniScore(target);
    }
}

// Badge rows: time, moves, undos.
constexpr float kBadgeX = 0.56f;
constexpr float kBadgeTimeY = 0.652f;
constexpr float kBadgeMoveY = 0.522f;
constexpr float kBadgeBackY = 0.393f;
constexpr int kClassicBadgePulses = 5;

} // namespace

bool ResultLayer::initWithClassicMode(int backCountValue, int playTimeValue, int moveCountValue)
{
    backCount = backCountValue;
    playTime = playTimeValue;
    moveCount = moveCountValue;
    hGameControl* control = hGameControl::shareInstance();
    hNetworkMessage* network = hNetworkMessage::SharedInstance();
    hSound::sharedInstand()->Sound_Effect("sound/07.ogg");

    // The achievement and the leaderboard get this game's result whether or not it beats a record.
    network->setAchievementRecode(kAchieveClassicTime, playTime);
    network->setLeaderBoardRecode(kBoardClassicScore, rr::classicScore(backCount, playTime, moveCount));

    const ClassicRecords records = recordsOf(*control, hGameControl::getGameKind());
    // The records are copied before anything is saved. The best rows start from these copies, and
    // the later comparisons use them too, so a save made through the same pointers during the
    // count cannot disturb the result.
    bestTime = *records.time;
    bestMove = *records.move;
    bestBack = *records.back;

    const engine::Size screen = engine::Director::instance().getVisibleSize();
    addFrame(120);
    // The title sits on the panel's header, so the panel goes first.
    addSprite("result/result_img_classicbg.webp", screen.width * 0.5f, screen.height * 0.52f);
    addSprite("result/result_text_result.webp", screen.width * 0.5f, screen.height * 0.765f);
    addClassicNumbers();

    // The review state is moved on before the count starts, because finishClassicCount and
    // delayClassicMenu decide from it once the count has ended. An empty result leaves it as it
    // was.
    if (const auto review = rr::classicReviewProgress(control->m_reviewState)) {
        control->etcGameData_Save(eSaveKind_Review, *review);
    }

    // The first row is started by hand, since the kAniTime step just waits for it to finish. Each
    // later row is started by the step before it.
    countTo(getChildByTag(kTagTime), playTime);
    aniState = kAniTime;
    schedule(result_parts::kCountKey, [this](float deltaTime) { classicCountStep(deltaTime); });

    addShareButton(screen.width * 0.76f, screen.height * 0.82f);
    sendResultViewEvent();
    return true;
}

// The displays are children found again by tag, so the count sequence needs no pointers to them.
// This must run after the records are copied and before the first countTo.
void ResultLayer::addClassicNumbers()
{
    using namespace result_parts;
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    struct Display {
        int tag;
        bool time;
        float x, y;
        int startsAt;
    };
    // This game's rows start at 0 and count up to their values. The best rows start at the old
    // record and move only if it is beaten.
    const Display displays[] = {
        {kTagTime, true, 0.55f, 0.472f, 0},
        {kTagBestTime, true, 0.55f, 0.435f, bestTime},
        {kTagMove, false, 0.81f, 0.512f, 0},
        {kTagBestMove, false, 0.81f, 0.475f, bestMove},
        {kTagBack, false, 0.81f, 0.38f, 0},
        {kTagBestBack, false, 0.81f, 0.34f, bestBack},
    };
    for (const Display& display : displays) {
        engine::RefPtr<engine::Node> node;
        if (display.time) {
            auto time = MyTimeNumberLayer::createWithResultLayer(
                display.startsAt, kDigitStrip, kColon, kDigitWidth, kDigitHeight);
            if (time) {
                // The time display is scaled here, while the comma display takes its scale as a
                // creation argument.
                time->setScale(kNumberScale);
            }
            node = time;
        } else {
            node = MyCommaNumberLayer::createWithResultLayer(
                display.startsAt, kDigitStrip, kComma, kDigitWidth, kDigitHeight, kNumberScale);
        }
        if (node) {
            node->setPosition(screen.width * display.x, screen.height * display.y);
            addChild(node, 0, display.tag);
        }
    }
}

// Runs repeatedly and handles one state per call: return while the current row is counting,
// otherwise start the next row and move aniState on. The best rows are visited just for new
// records. For example, if the time is a record but moves and undos are not, the states run
// kAniTime, kAniBestTime, kAniMove, kAniBack, kAniDone.
void ResultLayer::classicCountStep(float /*deltaTime*/)
{
    const float screenWidth = engine::Director::instance().getVisibleSize().width;
    const float screenHeight = engine::Director::instance().getVisibleSize().height;
    switch (aniState) {
    case kAniTime:
        // In the two time states the sound is played on each call, including the one that finds
        // the row finished; the move and undo rows count silently.
        hSound::sharedInstand()->Sound_Effect(kCountSound);
        if (isCounting(getChildByTag(kTagTime))) {
            return;
        }
        // The test waits until this game's own row has stopped. The badge, the count of the best
        // row and the save then happen in one call, and since aniState changes in that same call
        // they happen once.
        if (rr::isNewRecord(rr::ClassicRecord::Time, playTime, bestTime)) {
            newRecordAni(screenWidth * kBadgeX, screenHeight * kBadgeTimeY, kClassicBadgePulses);
            countTo(getChildByTag(kTagBestTime), playTime);
            saveTimeRecord();
            aniState = kAniBestTime;
        } else {
            countTo(getChildByTag(kTagMove), moveCount);
            aniState = kAniMove;
        }
        return;
    case kAniBestTime:
        hSound::sharedInstand()->Sound_Effect(kCountSound);
        if (isCounting(getChildByTag(kTagBestTime))) {
            return;
        }
        countTo(getChildByTag(kTagMove), moveCount);
        aniState = kAniMove;
        return;
    case kAniMove:
        if (isCounting(getChildByTag(kTagMove))) {
            return;
        }
        if (rr::isNewRecord(rr::ClassicRecord::Move, moveCount, bestMove)) {
            newRecordAni(screenWidth * kBadgeX, screenHeight * kBadgeMoveY, kClassicBadgePulses);
            countTo(getChildByTag(kTagBestMove), moveCount);
            saveMoveRecord();
            aniState = kAniBestMove;
        } else {
            // Without a record the best row is skipped and keeps showing the old value.
            countTo(getChildByTag(kTagBack), backCount);
            aniState = kAniBack;
        }
        return;
    case kAniBestMove:
        if (isCounting(getChildByTag(kTagBestMove))) {
            return;
        }
        countTo(getChildByTag(kTagBack), backCount);
        aniState = kAniBack;
        return;
    case kAniBack:
        if (isCounting(getChildByTag(kTagBack))) {
            return;
        }
        if (rr::isNewRecord(rr::ClassicRecord::Undo, backCount, bestBack)) {
            newRecordAni(screenWidth * kBadgeX, screenHeight * kBadgeBackY, kClassicBadgePulses);
            countTo(getChildByTag(kTagBestBack), backCount);
            saveBackRecord();
            aniState = kAniBestBack;
        } else {
            // kAniDone is handled on the next call, so the end of the sequence goes through one
            // place whether or not the last row was a record.
            aniState = kAniDone;
        }
        return;
    case kAniBestBack:
        if (!isCounting(getChildByTag(kTagBestBack))) {
            aniState = kAniDone;
        }
        return;
    case kAniDone:
        finishClassicCount();
        return;
    default:
        return;
    }
}

void ResultLayer::finishClassicCount()
{
    // The step must stop first. Left scheduled, it would come back in kAniDone and request the
    // advert or add the button row again.
    unschedule(result_parts::kCountKey);
    hGameControl* control = hGameControl::shareInstance();
    if (!rr::classicAdvertisement(control->m_reviewState)) {
        delayClassicMenu();
        return;
    }
    hNetworkMessage::SharedInstance()->JniMessage(result_parts::kCodeFullScreenAd, 0);
    control->etcGameData_Save(eSaveKind_Review, rr::kReviewShown);
    // After an advert the buttons come 0.4 seconds later; without one they are shown at once.
    scheduleOnce(
        kButtonsKey, [this](float) { delayClassicMenu(); }, kButtonsAfterAdvert);
}

void ResultLayer::delayClassicMenu()
{
    hGameControl* control = hGameControl::shareInstance();
    // The popup is opened when the review is due, and the state is saved as shown straight away,
    // whatever the player then does with the popup.
    if (control->m_reviewState == rr::kReviewDue) {
        addReviewPopup();
        control->etcGameData_Save(eSaveKind_Review, rr::kReviewShown);
    }
    // The share button has existed, invisible, since init, while the row below is created now.
    fadeInShareMenu();
    showButtonRow(rr::classicButtons(), 25.0f, engine::Director::instance().getVisibleSize().height * 0.23f);
}

// The target is worked out again from the game kind and the saved Spider level, so no pointers are
// kept while the rows count. The two savers below work the same way.
void ResultLayer::saveTimeRecord()
{
    const ClassicRecords records = recordsOf(*hGameControl::shareInstance(), hGameControl::getGameKind());
    saveRecord(records.time, records.timeKey, playTime, records.spiderLevel);
}

void ResultLayer::saveMoveRecord()
{
    const ClassicRecords records = recordsOf(*hGameControl::shareInstance(), hGameControl::getGameKind());
    saveRecord(records.move, records.moveKey, moveCount, records.spiderLevel);
}

void ResultLayer::saveBackRecord()
{
    const ClassicRecords records = recordsOf(*hGameControl::shareInstance(), hGameControl::getGameKind());
    saveRecord(records.back, records.backKey, backCount, records.spiderLevel);
}
