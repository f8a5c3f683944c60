/*
 * Sets up the FreeCell screen and answers the questions its other parts share: which picture shows
 * a card, where a cell lies, whether the table is at rest. Card places live in m_grid as plain
 * rule records, while the selection and the undo list are kept as model objects, so small
 * converters here stand between the two. Input checks combine m_bSettled, running sprite actions
 * and the selection. The kind of game is not stored but asked of hGameControl each time.
 */
#include "games/FreeCellGameScene.h"

#include "app/hGameControl.h"
#include "engine/Director.h"
#include "menus/PauseLayer.h"
#include "menus/WarningLayer.h"
#include "rules/FreecellRecords.h"

FreeCellGameScene::~FreeCellGameScene()
{
    m_pSelectCards.clear();
}

bool FreeCellGameScene::init()
{
    if (!initTable()) {
        return false;
    }
    setGameUI();
    m_gameOrder = eFreecellOrder_None;
    m_bViewEnabled = true;
    m_bTouchBusy = false;
    m_bSettled = false;
    m_bTap = false;
    m_pLastMoved = {};
    m_grid = {};
    // Comes last because it makes the pictures and starts the first game; resetting m_grid or the
    // flags after it would wipe out that deal.
    CardShuffle();
    return true;
}

std::string FreeCellGameScene::faceFile(int suit, int number)
{
    return "card/card_" + std::to_string(suit) + "_" + std::to_string(number) + ".webp";
}

bool FreeCellGameScene::isClassic()
{
    return hGameControl::shareInstance()->m_nowPlayGameKind == eNowPlay_FreecellClassic;
}

bool FreeCellGameScene::isStage()
{
    return hGameControl::shareInstance()->m_nowPlayGameKind == eNowPlay_FreecellStage;
}

engine::Sprite* FreeCellGameScene::spriteOf(int suit, int number) const
{
    // An empty cell's card falls outside these ranges and gives null, which lets CardDeal ask for
    // every cell without testing for a card first.
    if (suit < 0 || suit > 3 || number < 0 || number > 12) {
        return nullptr;
    }
    return m_pCardSprite[static_cast<std::size_t>(suit)][static_cast<std::size_t>(number)].get();
}

engine::Vec2 FreeCellGameScene::cellPoint(int column, int row) const
{
    if (!FreecellTable::inside(column, row)) {
        return dealPoint();
    }
    return m_vFreecellPos[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

engine::Vec2 FreeCellGameScene::dealPoint() const
{
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    return {screen.width / 2, screen.height / 2 - 300};
}

bool FreeCellGameScene::isAnyCardMoving() const
{
    for (const auto& suit : m_pCardSprite) {
        for (const auto& sprite : suit) {
            if (sprite && sprite->getNumberOfRunningActions() > 0) {
                return true;
            }
        }
    }
    return false;
}

// A scheduled step runs no sprite action until it fires, so isAnyCardMoving alone would call the
// table idle between two steps. The keys are the same five that clearGameTable unschedules; a new
// key belongs in both lists.
bool FreeCellGameScene::hasPendingSteps() const
{
    for (const char* key : {kCardDealKey, kHomeCheckKey, kLineUpHomeKey, kResultCheckKey, kResultDelayKey}) {
        if (isScheduled(key)) {
            return true;
        }
    }
    return false;
}

std::vector<FreecellEntry> FreeCellGameScene::undoEntries() const
{
    return freecell::fromUndoList(m_pUndoList);
}

void FreeCellGameScene::pushUndo(const FreecellEntry& entry)
{
    m_pUndoList.push_back(freecell::toStackGameData(entry));
}

FreecellRun FreeCellGameScene::selectedRun() const
{
    FreecellRun run;
    for (const auto& card : m_pSelectCards) {
        run.push_back(freecell::fromCardInfo(*card));
    }
    return run;
}

// Replaces the whole selection with newly built objects; an empty run simply drops it.
void FreeCellGameScene::setSelectedRun(const FreecellRun& run)
{
    m_pSelectCards.clear();
    for (const FreecellRecord& card : run) {
        m_pSelectCards.push_back(freecell::toCardInfo(card));
    }
}

bool FreeCellGameScene::isButtonPressBlocked()
{
    // Stricter than isCardMoveCheck below: a result on show or cards still picked up also block
    // the buttons.
    return m_gameOrder == eFreecellOrder_Result || !m_bSettled || isAnyCardMoving() || !m_pSelectCards.empty();
}

bool FreeCellGameScene::isCardMoveCheck(int gameKind)
{
    if (gameKind != eCardGame_Freecell) {
        return GameUI::isCardMoveCheck(gameKind);
    }
    return m_bSettled && !isAnyCardMoving();
}

void FreeCellGameScene::saveClassicGameInProgress()
{
    // CardDeal calls this at the end of every deal, stages included, so the check here keeps a
    // stage from overwriting the saved classic game.
    if (!isClassic()) {
        return;
    }
    hGameControl::shareInstance()->gameDataSave_Freecell(
        freecell::toGrid(m_grid), &m_pUndoList, m_nTime, m_nMove, m_nBack);
}

void FreeCellGameScene::PauseButtonCallback()
{
    // One pause popup at a time, and none over a result.
    if (getChildByTag(kTagPausePopup) || m_gameOrder == eFreecellOrder_Result) {
        return;
    }
    if (auto pause = PauseLayer::create()) {
        addChild(pause, kZOwnPause, kTagPausePopup);
    }
}

void FreeCellGameScene::showTableWarning(int message, bool replace)
{
    // At most one warning stands under this tag, so the old one is removed before a new one is
    // added.
    if (getChildByTag(kTagWarning)) {
        if (!replace) {
            return;
        }
        removeChildByTag(kTagWarning);
    }
    if (auto warning = WarningLayer::createWithWarningMsg(static_cast<_warningmsg>(message))) {
        addChild(warning, kZTableWarning, kTagWarning);
    }
}
