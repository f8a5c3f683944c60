// Starting FreeCell games: the pictures, the deals, the deal animation, retry and continue.
#include <climits>
#include <string>

#include "app/hGameControl.h"
#include "app/hSound.h"
#include "bridge/MessageCodes.h"
#include "engine/Action.h"
#include "engine/Random.h"
#include "games/FreeCellGameScene.h"
#include "menus/PopupFrame.h"
#include "rules/FreecellRecords.h"
#include "rules/FreecellStageDeal.h"

namespace {
constexpr const char* kDealSound = "sound/06.ogg";
constexpr const char* kBackPicture = "card/card.webp";

// The one source of chance for classic and stage deals alike, passed to the rules as a callable so
// that they need not know the engine.
int drawFromSharedRandom()
{
    return engine::randomIntInRange(0, INT_MAX);
}
} // namespace

// Makes the pictures once for the life of the scene; later deals reuse them. A picture that fails
// to load leaves its slot null, so whoever asks for one through spriteOf has to check.
void FreeCellGameScene::CardShuffle()
{
    const engine::Vec2 origin = dealPoint();
    for (int suit = 0; suit < 4; ++suit) {
        for (int number = 0; number < 13; ++number) {
            auto sprite = engine::Sprite::create(faceFile(suit, number));
            if (!sprite) {
                continue;
            }
            sprite->setPosition(origin);
            sprite->setVisible(false);
            sprite->setScale(0);
            // CardDeal looks for this mark to find the cards it still has to deal.
            sprite->setUserData(kNotDealt);
            addChild(sprite, 1);
            m_pCardSprite[static_cast<std::size_t>(suit)][static_cast<std::size_t>(number)] = sprite;
        }
    }
    startFirstGame();
}

// The first cell stands for the whole saved grid: if it holds the nothing-saved value, there is no
// game to continue.
bool FreeCellGameScene::hasSavedClassicGame() const
{
    return !(hGameControl::shareInstance()->m_freecellCardPos[0][0] == kFreecellNothingSaved);
}

void FreeCellGameScene::startNewClassicGame()
{
    const bool firstGame = m_gameOrder == eFreecellOrder_None;
    m_grid = FreecellDeal::classicDeal(drawFromSharedRandom);
    ResetItemPannel();
    reset_InfoPanel();
    if (getChildByTag(kTagResultPopup)) {
        pauseTimer();
    }
    CardDeal();
    // CardDeal has only sent off the first card and scheduled the next, so the buttons go away
    // here and come back in the CardDeal call that finds nothing left to deal.
    setButVision(false);
    if (firstGame) {
        PopupFrame::sendCode(MessageCode::kDialogClosed);
    }
}

// The grid has to be filled by dealStage before CardDeal runs, because CardDeal reads which card
// goes where from m_grid.
void FreeCellGameScene::startStageGame(bool first)
{
    dealStage();
    if (first) {
        CardDeal();
        init_InfoPanel_Stage();
    } else {
        ResetItemPannel();
        m_nMove = 0;
        m_nBack = 0;
        CardDeal();
    }
    setButVision(false);
}

// Gathers the stage's numbers in position order, since stageShape takes them as one line. The
// result is empty when they give no shape, and callers must handle that.
std::optional<FreecellStageShape> FreeCellGameScene::currentStage() const
{
    const hGameControl* control = hGameControl::shareInstance();
    std::vector<int> line;
    for (int position = 0; position < FreecellDeal::kStageValues; ++position) {
        line.push_back(control->getStageValue(eCardGame_Freecell, control->m_stageIndex, position));
    }
    return FreecellDeal::stageShape(line);
}

void FreeCellGameScene::dealStage()
{
    const auto shape = currentStage();
    // Without a shape the player still gets a table, dealt the classic way.
    if (!shape) {
        m_grid = FreecellDeal::classicDeal(drawFromSharedRandom);
        return;
    }
    m_stageTimes = {shape->timeLimit, shape->threeStarTime, shape->twoStarTime};
    m_grid = FreecellStageDeal::dealWinnable(*shape, drawFromSharedRandom);
}

void FreeCellGameScene::clearGameTable()
{
    // Pending steps go first, so that none of them fires later on the emptied grid or deals into
    // the next game.
    for (const char* key : {kCardDealKey, kHomeCheckKey, kLineUpHomeKey, kResultCheckKey, kResultDelayKey}) {
        unschedule(key);
    }
    m_bViewEnabled = true;
    m_bSettled = false;
    m_bTouchBusy = false;
    m_pLastMoved = {};
    m_grid = {};
    const engine::Vec2 origin = dealPoint();
    for (auto& suit : m_pCardSprite) {
        for (auto& sprite : suit) {
            if (!sprite) {
                continue;
            }
            // A flight still running would go on moving and scaling the picture after the reset
            // below.
            sprite->stopAllActions();
            sprite->setPosition(origin);
            sprite->setVisible(false);
            // Width and height start from zero because the deal opens the face by scaling it up to
            // kCardScale.
            sprite->setScale(0);
            sprite->setUserData(kNotDealt);
            sprite->setLocalZOrder(1);
        }
    }
}

void FreeCellGameScene::CardReset()
{
    startNextGame();
}

void FreeCellGameScene::NextStage()
{
    clearTableForNewDeal();
    startStageGame(false);
}

// Returns to the opening deal by rewinding the grid instead of dealing again. This works only
// while m_pUndoList still holds every step, so the list is cleared after the loop and not before.
void FreeCellGameScene::RetryGame()
{
    for (const char* key : {kHomeCheckKey, kLineUpHomeKey, kResultCheckKey, kResultDelayKey}) {
        unschedule(key);
    }
    m_bViewEnabled = true;
    m_bTouchBusy = false;
    // Picked-up cards, the last move and the hints all refer to places in the grid that is about
    // to be rewound.
    m_pSelectCards.clear();
    m_pLastMoved = {};
    clearHints();
    // Newest first: after moves 1, 2 and 3 the loop takes back 3, 2 and 1, so each entry meets the
    // grid as its move left it.
    for (auto entry = m_pUndoList.rbegin(); entry != m_pUndoList.rend(); ++entry) {
        FreecellRules::applyUndo(m_grid, freecell::fromStackGameData(**entry));
    }
    m_pUndoList.clear();
    if (isStage()) {
        if (const auto shape = currentStage()) {
            FreecellDeal::setStageHomeCells(m_grid, *shape);
        }
    }
    ResetItemPannel();
    // The pictures keep their dealt mark, so CardDeal would pass over them; CardMove is used to
    // bring them in line with the rewound grid.
    CardMove(true, false);
    reset_InfoPanel();
    startTimer(0);
}

void FreeCellGameScene::classicLoadGameStart()
{
    hGameControl* control = hGameControl::shareInstance();
    if (!isClassic()) {
        return;
    }
    // Nothing saved after all (the question outlived its file): a new deal instead.
    if (!hasSavedClassicGame()) {
        CardReset();
        return;
    }
    // Clearing comes before the saved grid is read in, for clearing afterwards would empty it
    // again.
    clearTableForNewDeal();
    loadClassGameUI();
    m_grid = freecell::fromGrid(control->m_freecellCardPos);
    m_pUndoList.clear();
    for (const auto& entry : control->m_pFreecellUndo) {
        if (entry) {
            // Converting there and back builds a new object, so this table's undo list shares no
            // entry with the saved one. Null entries are skipped.
            m_pUndoList.push_back(freecell::toStackGameData(freecell::fromStackGameData(*entry)));
        }
    }
    CardDeal();
    setButVision(false);
}

// Deals one card per call, or one home pile, and returns; CardDealInfoSet schedules the next call.
// No position is remembered: each call scans row by row for the first card whose picture is still
// marked kNotDealt. A fresh deal of 52 cards thus takes 52 calls at 0.05 s steps, about 2.6 s, and
// one more call to finish.
void FreeCellGameScene::CardDeal()
{
    for (int row = 0; row < FreecellTable::kRows; ++row) {
        for (int column = 0; column < FreecellTable::kColumns; ++column) {
            const FreecellCard card = m_grid.at(column, row);
            const engine::Sprite* sprite = spriteOf(card.suit, card.rank);
            if (sprite == nullptr || sprite->getUserData() != kNotDealt) {
                continue;
            }
            if (FreecellTable::isHomeCell(column, row)) {
                // The cards under a home cell's top card arrive with it, at once and silently.
                for (int number = 0; number <= card.rank; ++number) {
                    // For a top card of rank 2 the calls carry true, true, false, so only the top
                    // card schedules the next step and the deal does not split into several
                    // chains.
                    CardDealInfoSet(card.suit, number, column, row, number != card.rank);
                }
            } else {
                hSound::sharedInstand()->Sound_Effect(kDealSound);
                CardDealInfoSet(card.suit, card.rank, column, row, false);
            }
            return;
        }
    }
    // Reached only when no card is left to deal. Until this flag is set, isButtonPressBlocked and
    // isCardMoveCheck hold off the player.
    m_bSettled = true;
    saveClassicGameInProgress();
    setButVision(true);
    startTimer(0);
    resultCheckCallback(0);
}

// Two pictures fly the same path to look like one card turning over: the back narrows to nothing
// in the first 0.1 s, then the face opens in the next 0.1 s. Despite its name, `last` set to true
// means that another card of the same pile follows, so no next step is scheduled.
void FreeCellGameScene::CardDealInfoSet(int suit, int number, int column, int row, bool last)
{
    const engine::Vec2 target = cellPoint(column, row);
    if (auto back = engine::Sprite::create(kBackPicture)) {
        back->setPosition(dealPoint());
        back->setScale(kCardScale);
        engine::Node* backNode = back.get();
        back->runAction(engine::Sequence::create({engine::Spawn::create({engine::MoveTo::create(kFlightSeconds, target),
                                                      engine::ScaleTo::create(0.1f, 0, kCardScale)}),
            engine::CallFunc::create([this, backNode] { CardDealNextAction(backNode); })}));
        addChild(back, kZDealBack);
    }
    if (engine::Sprite* sprite = spriteOf(suit, number)) {
        sprite->setVisible(true);
        // Marked as dealt at take-off, not on landing: the next CardDeal comes after 0.05 s, while
        // this flight lasts 0.2 s, and would otherwise pick the same card again. Column 3, row 2
        // is stored as 302.
        sprite->setUserData(cellData(column, row));
        sprite->stopAllActions();
        sprite->runAction(engine::Spawn::create({engine::MoveTo::create(kFlightSeconds, target),
            engine::Sequence::create({engine::DelayTime::create(0.1f), engine::ScaleTo::create(0.1f, kCardScale)})}));
        // Cards further down a column lie over those above them.
        sprite->setLocalZOrder(row + 10);
    }
    if (!last) {
        scheduleOnce(
            kCardDealKey, [this](float) { CardDeal(); }, kDealStep);
    }
}

void FreeCellGameScene::CardDealNextAction(engine::Node* node)
{
    imgDestroy(node);
}
