// The shuffle, the deal and the two move animations every other part of the scene uses.
#include <algorithm>

#include "app/hGameControl.h"
#include "engine/Action.h"
#include "games/CardTableVisuals.h"
#include "games/SolitaireGameScene.h"
#include "rules/SolitaireShuffle.h"
#include "rules/SolitaireStageDeal.h"

void SolitaireGameScene::cardShuffle(const int* homeCounts, const int* columnCounts)
{
    if (isStage()) {
        // Either call fills the shared table that cardDeal later reads, so the shuffle must come
        // before the deal.
        SolitaireStageDeal::shuffleWinnable(*m_pPosInfo, homeCounts, columnCounts);
    } else {
        SolitaireShuffle::shuffle(*m_pPosInfo, homeCounts, columnCounts);
    }

    // The table is stored before a card has moved, so a retry begins from this same deal. A game
    // that is neither classic nor stage stores nothing here.
    hGameControl* control = hGameControl::shareInstance();
    if (isClassic()) {
        control->savePosInfo_Solitaire(eSaveKind_RetryClassicMode_Solitaire, m_pPosInfo.get(), 0, 0, 0);
    } else if (isStage()) {
        control->savePosInfo_Solitaire(eSaveKind_RetryStageMode_Solitaire, m_pPosInfo.get(), 0, 0, 0);
    }
}

void SolitaireGameScene::cardDeal(bool resume)
{
    // The buttons stay off while cards fly; setGameOrder_GameStart turns them on again.
    setButVision(false);
    PosInfo_Solitaire& table = *m_pPosInfo;
    // A stage record always deals the same table, so dealing again would never end.
    if (!resume && table.m_aDisDeck.empty() && !isStage()) {
        // The reset takes over, so this call leaves without starting a flight or scheduling the
        // start of play.
        resetGameInfo();
        return;
    }
    // Home piles, deck and columns each count their own delay from zero, so the three groups are
    // dealt at the same time.
    float homeDelay = 0;
    for (int pile = 0; pile < PosInfo_Solitaire::kHomePiles; ++pile) {
        // Piles fill from level 0 without gaps, so the first blank card ends the pile.
        for (int level = 0; level < PosInfo_Solitaire::kHomeLevels && table.m_CHomeCell[pile][level]->isCardInfo();
             ++level) {
            cardMove(table.m_CHomeCell[pile][level].get(), homeIndex(pile, level), true, homeDelay, false);
            homeDelay += kDealStep;
        }
    }
    float deckDelay = 0;
    int stockIndex = 0;
    for (const auto& card : table.m_aDisDeck) {
        cardDeckMove(card.get(), kStockPos, false, deckDelay, stockIndex++, false);
        deckDelay += kDealStep;
    }
    int wasteIndex = 0;
    for (const auto& card : table.m_aEnDeck) {
        // The waste goes on with the stock's delay, so its cards leave after the stock's. Its
        // index becomes the z-order, which puts later cards on top.
        cardDeckMove(card.get(), kWasteSlot, false, deckDelay, wasteIndex++, false);
        deckDelay += kDealStep;
    }
    auto& faceUpCards = hGameControl::shareInstance()->m_pFrontFlipCards;
    float fieldDelay = 0;
    for (int column = 0; column < PosInfo_Solitaire::kColumns; ++column) {
        const int count = SolitaireRules::columnCount(table, column);
        for (int row = 0; row < count; ++row) {
            const CardInfo_Solitaire* card = table.m_CFieldCell[column][row].get();
            // The last card of a column is dealt face up. On resume, the cards beneath it are face
            // up only if the saved list names them: in a column of five, rows 0 to 3 are looked up
            // and row 4 is not.
            bool front = row == count - 1;
            if (!front && resume) {
                const auto saved = std::find_if(faceUpCards.begin(), faceUpCards.end(),
                    [&](const auto& faceUp) { return faceUp->isEqualCardInfo(card); });
                if (saved != faceUpCards.end()) {
                    front = true;
                    // This removes the entry from the control's own list, so each saved card is
                    // matched once and later searches get shorter.
                    faceUpCards.erase(saved);
                }
            }
            // No flight asks for a re-layout of its own, since the callback scheduled below does
            // it once for the whole table.
            cardMove(card, fieldIndex(column, row), front, fieldDelay, false);
            fieldDelay += kDealStep;
        }
    }
    // Each counter ends one step past its last card's start. With 24 cards in the stock, 28 in the
    // columns and none at home, the last card leaves after 27 steps and play waits for 28 plus the
    // flight time.
    const float last = std::max({homeDelay, deckDelay, fieldDelay});
    // The re-layout runs before play starts, so no card goes home on its own before the first
    // move and undo can always return to the dealt table.
    scheduleOnce(
        kGameStartKey,
        [this](float deltaTime) {
            setFieldPosY(deltaTime);
            setGameOrder_GameStart(deltaTime);
        },
        last + kMoveSeconds);
}

void SolitaireGameScene::setGameOrder_GameStart(float /*deltaTime*/)
{
    // Play starts through setGamePlaying, so a question the deal raised keeps holding the clock.
    startTimer(0);
    setDecRearrange();
    setMove_Classic(m_nMove);
    setBack_Classic(m_nBack);
    if (isClassic()) {
        // The undo file goes with the position: a retry must not continue with the last try's steps.
        saveClassicGameInProgress();
    }
    setButVision(true);
}

void SolitaireGameScene::cardMove(const CardInfo_Solitaire* card, int pos, bool front, float delay, bool relayout)
{
    ImgInfo_Solitaire* img = imgOf(card);
    // A card already in flight keeps its course and this request is dropped, whereas cardDeckMove
    // breaks off the old flight.
    if (img == nullptr || img->isMoving()) {
        return;
    }
    startCardMove(img, pos, front, delay, false, relayout);
    img->m_pSprite->setLocalZOrder(kZFlying);
    // The card flies above the table, and its final z-order waits in the user data until
    // cardInfoChange applies it on landing.
    img->m_pSprite->setUserData(idxTozOrder(pos));
}

void SolitaireGameScene::cardDeckMove(
    const CardInfo_Solitaire* card, int pos, bool front, float delay, int zOrder, bool relayout)
{
    ImgInfo_Solitaire* img = imgOf(card);
    if (img == nullptr) {
        return;
    }
    // This must come before the new flight starts, or it would stop that one too. The old flight's
    // remaining steps, its landing included, are dropped.
    img->m_pSprite->stopAllActions();
    // A card sent to the place it already holds makes no move sound. m_nCardPos still names the
    // old place because it changes only on landing.
    startCardMove(img, pos, front, delay, pos == img->m_nCardPos, relayout);
    img->m_pSprite->setLocalZOrder(zOrder);
    img->m_pSprite->setUserData(zOrder);
}

void SolitaireGameScene::startCardMove(
    ImgInfo_Solitaire* img, int pos, bool front, float delay, bool silent, bool relayout)
{
    engine::Sprite* sprite = img->m_pSprite.get();
    std::vector<engine::RefPtr<engine::FiniteTimeAction>> steps{engine::DelayTime::create(delay),
        engine::CallFunc::create([this, silent] { silent ? delayDontSound() : delayMoveSound(); })};
    // The comparison asks for a turn only if the card shows the wrong side. That matters because
    // cardImgChange flips whatever side is up instead of setting a given one.
    appendCardFlight(
        steps, kSolitaireFlight, idxToPos(pos), img->m_bFlip != front,
        [this, sprite, img] { cardImgChange(sprite, img); }, [this, sprite, img] { cardInfoChange(sprite, img); });
    if (relayout) {
        // Added after the flight's steps, so the re-layout comes once they are done.
        steps.push_back(engine::CallFunc::create([this] { setFieldPosY_Callback(); }));
    }
    sprite->runAction(engine::Sequence::create(steps));
    // The target and the cell type change at take-off, while m_nCardPos keeps the old place until
    // cardInfoChange runs. Code that asks during a flight must choose which of the two it means.
    img->m_nMovePos = pos;
    img->m_eCellType = ImgInfo_Solitaire::cellTypeOf(pos);
}

void SolitaireGameScene::cardImgChange(engine::Sprite* /*sprite*/, ImgInfo_Solitaire* img)
{
    img->setFlipImg(!img->m_bFlip);
}

void SolitaireGameScene::cardInfoChange(engine::Sprite* sprite, ImgInfo_Solitaire* img)
{
    // -1 means no move is pending. Going on would store -1 as the card's place, which idxToPos
    // maps to the deal's origin.
    if (img->m_nMovePos == -1) {
        return;
    }
    sprite->setScale(1.0f);
    sprite->setLocalZOrder(sprite->getUserData());
    // The target is copied before it is cleared, and the final position is then looked up from the
    // copy.
    img->m_nCardPos = img->m_nMovePos;
    img->m_nMovePos = -1;
    // A column re-laid out while the card flew lands it on the new spacing.
    sprite->setPosition(idxToPos(img->m_nCardPos));
}

void SolitaireGameScene::setHomeRearrange()
{
    for (int pile = 0; pile < PosInfo_Solitaire::kHomePiles; ++pile) {
        for (int level = 0;
             level < PosInfo_Solitaire::kHomeLevels && m_pPosInfo->m_CHomeCell[pile][level]->isCardInfo(); ++level) {
            if (ImgInfo_Solitaire* img = imgOf(m_pPosInfo->m_CHomeCell[pile][level].get())) {
                // Puts home cards exactly on their pile's point. setRearrange calls this only when
                // no card is moving, so no flight is disturbed.
                img->m_pSprite->setPosition(idxToPos(homeIndex(pile, level)));
            }
        }
    }
}
