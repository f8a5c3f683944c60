/*
 * Keeps the app-wide game state in one shared object: the play state, best results, saved games,
 * stage lists and the item stock with its cool-down. shareInstance creates the object on first use
 * and runs init, which sets defaults, then runs the loads and restarts an unfinished cool-down.
 * The object also receives reports of failed writes, so its destructor has to disconnect that
 * reporter. The accessors at the end map game and save kinds to members, with null for kinds they
 * do not know.
 */
#include "app/hGameControl.h"

#include "app/PlayState.h"

#include <algorithm>

#include <iostream>

#include "bridge/hNetworkMessage.h"
#include "engine/Files.h"
#include "engine/Random.h"
#include "persist/SaveFiles.h"

namespace {

constexpr int kLargestItemStock = 99;

// The local static is built on first use, so callers during static initialisation find it ready.
// It is returned by reference because shareInstance and destroyInstance both change what it holds.
engine::RefPtr<hGameControl>& instanceHolder()
{
    static engine::RefPtr<hGameControl> instance;
    return instance;
}

} // namespace

hGameControl* hGameControl::shareInstance()
{
    auto& holder = instanceHolder();
    if (!holder) {
        // Held before the load runs, so that anything the load calls finds this same instance.
        holder = engine::RefPtr<hGameControl>(new hGameControl());
        holder->init();
    }
    return holder.get();
}

// Callbacks and the entered state are undone while the object still exists. A later shareInstance
// builds a new control and loads again.
void hGameControl::destroyInstance()
{
    auto& holder = instanceHolder();
    if (holder) {
        holder->unscheduleAllCallbacks();
        holder->onExit();
        holder.reset();
    }
}

hGameControl::hGameControl()
{
    m_pRetryClassic_Solitaire = PosInfo_Solitaire::create();
    m_pRetryStage_Solitaire = PosInfo_Solitaire::create();
    m_pNowClassic_Solitaire = PosInfo_Solitaire::create();
}

hGameControl::~hGameControl()
{
    unschedule(kItemDelayKey);
    // The reporter installed by init captures this and could otherwise be called on a destroyed
    // object.
    persist::setWriteFailureReporter(nullptr);
}

void hGameControl::reportSaveFailure(const std::string& path)
{
    if (m_bSaveFailureReported) {
        return;
    }
    // Without the flag, a disk that stays full would bring up the toast on each further save.
    m_bSaveFailureReported = true;
    std::cerr << "orvanta: could not write " << path << "; play goes on, but unsaved progress is lost at exit\n";
    hNetworkMessage::SharedInstance()->setToastMsg(kSaveFailedText);
}

bool hGameControl::init()
{
    // Never part of a scene: entered by hand so that its schedules tick.
    onEnter();

    // Defaults come before the loads further down, so a value that no load replaces keeps its
    // default.
    m_nowPlayGameKind = eNowPlay_None;
    m_homeCellPosition = 1;
    m_bEmptyDeal = true;
    m_bDrawOne = true;
    m_stageIndex = 0;
    m_writablePath = engine::Files::instance().writablePath();
    // A save killed halfway leaves its temporary file; nothing else in the folder is touched.
    engine::Files::removeStaleTemporaries(m_writablePath, persist::gameFileNames());
    persist::setWriteFailureReporter([this](const std::string& path) { reportSaveFailure(path); });
    m_savedTime_Freecell = m_savedMove_Freecell = m_savedUndo_Freecell = 0;
    m_savedTime_Solitaire = m_savedMove_Solitaire = m_savedUndo_Solitaire = 0;
    m_savedTime_Spider = m_savedMove_Spider = m_savedScore_Spider = 0;
    m_savedLevel_Spider = 1;
    m_bAutoCompleteOffer = true;
    m_bAutoCompleting = false;
    m_itemNum = 5;
    m_itemDelayTime = 0;

    std::uint32_t draw = engine::sharedRandomEngine()();
    // Draws of 0x80000000 and above are rejected; the rest modulo 5 gives 0 to 4, so 12 gives 2. A
    // rejected draw still advances the shared engine.
    while (draw >= 0x80000000u) {
        draw = engine::sharedRandomEngine()();
    }
    m_crossPromoIndex = static_cast<int>(draw % 5);

    m_spiderBestTime.fill(999);
    m_spiderBestMove.fill(999);
    m_spiderBestScore.fill(999);
    m_solitaireBestTime = m_solitaireBestMove = m_solitaireBestBack = 999;
    m_freecellBestTime = m_freecellBestMove = m_freecellBestBack = 999;
    m_totalStars.fill(0);
    m_multiWinCount = 0;
    m_bAgree = false;
    m_bSavedGame = false;
    m_reviewState = 0;

    for (const auto game : {eCardGame_Freecell, eCardGame_Solitaire, eCardGame_Spider}) {
        stageDataInit(game);
    }
    for (const auto game : {eCardGame_Freecell, eCardGame_Solitaire, eCardGame_Spider}) {
        loadStageResult(game);
    }
    gameDataLoad_Freecell();
    for (const auto kind : {eSaveKind_RetryClassicMode_Solitaire, eSaveKind_RetryStageMode_Solitaire,
             eSaveKind_NowClassicMode_Solitaire}) {
        loadPosInfo_Solitaire(kind);
    }
    for (const auto kind :
        {eSaveKind_RetryClassicMode_Spider, eSaveKind_RetryStageMode_Spider, eSaveKind_NowClassicMode_Spider}) {
        loadPosInfo_Spider(kind);
    }
    for (const auto game : {eCardGame_Freecell, eCardGame_Solitaire, eCardGame_Spider}) {
        loadStageResult(game);
    }
    etcGameData_Load();
    savedGame_Load();

    // The time was set to 0 above, so a positive value came from the loads and the countdown goes
    // on from there.
    if (m_itemDelayTime > 0) {
        startItemDelay();
    }
    return true;
}

_cardGameKind hGameControl::getGameKind()
{
    return getGameKind(shareInstance()->m_nowPlayGameKind);
}

// Differs from cardGameOf for a state like eNowPlay_SpiderMenu: None here, Spider there.
_cardGameKind hGameControl::getGameKind(_nowPlayGameKind state)
{
    // Sub-menus have no game kind; the stage selects do.
    return playModeOf(state) == PlayMode::Menu ? eCardGame_None : cardGameOf(state);
}

void hGameControl::startItemDelay()
{
    // A second request while the cool-down runs keeps the running one.
    schedule(
        kItemDelayKey, [this](float deltaTime) { delayTimeCheck(deltaTime); }, 1.0f);
}

// With 2 left, one tick stores 1 and returns; the next reaches 0, adds an item, saves the stock
// and the time, and stops the schedule.
void hGameControl::delayTimeCheck(float)
{
    // A cool-down that something else has already settled (a stage bonus sets the time to 0)
    // owes no item: without this its next tick would give a second one.
    if (m_itemDelayTime <= 0) {
        unschedule(kItemDelayKey);
        return;
    }
    --m_itemDelayTime;
    if (m_itemDelayTime >= 1) {
        return;
    }
    m_itemDelayTime = 0;
    // 98 becomes 99 and 99 stays 99, so a full stock uses up the cool-down without a gain.
    m_itemNum = std::min(m_itemNum + 1, kLargestItemStock);
    etcGameData_Save(eSaveKind_ItemNum, m_itemNum);
    // The remainder is otherwise stored only on going to the background: without this, a process
    // killed after the item arrived would count the same item down again on the next start.
    etcGameData_Save(eSaveKind_ItemDelayTime, 0);
    unschedule(kItemDelayKey);
}

// Self is hGameControl or its const form, so one switch serves both getStageList overloads. The
// default branch returns a typed null because a deduced return type must be the same in every
// return.
template <typename Self> auto* hGameControl::stageListOf(Self& self, _cardGameKind kind)
{
    using List = decltype(&self.m_pStageList_Freecell);
    switch (kind) {
    case eCardGame_Freecell:
        return &self.m_pStageList_Freecell;
    case eCardGame_Solitaire:
        return &self.m_pStageList_Solitaire;
    case eCardGame_Spider:
        return &self.m_pStageList_Spider;
    default:
        return List{nullptr};
    }
}

// Gives the address of the member pointer, not of the position, so a caller of solitaireCopy can
// put another object in its place.
template <typename Self> auto* hGameControl::solitaireCopyOf(Self& self, _saveGameDataKind kind)
{
    using Copy = decltype(&self.m_pNowClassic_Solitaire);
    switch (kind) {
    case eSaveKind_RetryClassicMode_Solitaire:
        return &self.m_pRetryClassic_Solitaire;
    case eSaveKind_RetryStageMode_Solitaire:
        return &self.m_pRetryStage_Solitaire;
    case eSaveKind_NowClassicMode_Solitaire:
        return &self.m_pNowClassic_Solitaire;
    default:
        return Copy{nullptr};
    }
}

template <typename Self> auto* hGameControl::spiderCopyOf(Self& self, _saveGameDataKind kind)
{
    using Copy = decltype(&self.m_pNowClassic_Spider);
    switch (kind) {
    case eSaveKind_NowClassicMode_Spider:
        return &self.m_pNowClassic_Spider;
    case eSaveKind_RetryClassicMode_Spider:
        return &self.m_pRetryClassic_Spider;
    case eSaveKind_RetryStageMode_Spider:
        return &self.m_pRetryStage_Spider;
    default:
        return Copy{nullptr};
    }
}

hGameControl::StageList* hGameControl::getStageList(_cardGameKind kind)
{
    return stageListOf(*this, kind);
}

const hGameControl::StageList* hGameControl::getStageList(_cardGameKind kind) const
{
    return stageListOf(*this, kind);
}

// Gives 0 for an unknown game, stage or position, which a caller cannot tell from a stored 0. In a
// line of 3 numbers, positions 0 to 2 are read and 3 gives 0.
int hGameControl::getStageValue(_cardGameKind kind, int stageIndex, int position) const
{
    const StageList* list = getStageList(kind);
    if (list == nullptr || stageIndex < 0 || stageIndex >= static_cast<int>(list->size()) || position < 0) {
        return 0;
    }
    const persist::StageLine& line = (*list)[static_cast<std::size_t>(stageIndex)];
    return position < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(position)] : 0;
}

engine::RefPtr<PosInfo_Solitaire>* hGameControl::solitaireCopy(_saveGameDataKind kind)
{
    return solitaireCopyOf(*this, kind);
}

engine::RefPtr<PosInfo_Spider>* hGameControl::spiderCopy(_saveGameDataKind kind)
{
    return spiderCopyOf(*this, kind);
}

// Null has two sources: a kind that is no Solitaire copy, and a copy that holds no object. The
// position stays changeable through a const control, because constness covers the pointer member
// alone.
PosInfo_Solitaire* hGameControl::posInfo_Solitaire(_saveGameDataKind kind) const
{
    const auto* copy = solitaireCopyOf(*this, kind);
    return copy != nullptr ? copy->get() : nullptr;
}

// The same two null cases apply, and the constructor creates no Spider positions, so callers have
// to check.
PosInfo_Spider* hGameControl::posInfo_Spider(_saveGameDataKind kind) const
{
    const auto* copy = spiderCopyOf(*this, kind);
    return copy != nullptr ? copy->get() : nullptr;
}
