/*
 * Plays whole solitaire games through taps and drags and checks what is left in memory and on
 * disk. A simple player picks moves from the rule hints, and a fixed random seed makes its games
 * repeatable, so a saved game can be compared with a dump taken earlier. The save tests go to the
 * background, restart the process on the same folder and continue through the saved-game notice.
 * The fault tests break single file steps of such a save and expect a table and undo stack that
 * still belong together. Seeding has to come before the deal, and settling before a table is
 * checked.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "engine/Files.h"
#include "engine/Plist.h"
#include "test_solitaire_fixture.h"

namespace {

class SolitaireScenarioTest : public SolitaireSceneTest {
protected:
    // The cell must hold a card, since its picture is read without a null check. A set m_bFlip
    // means the face shows.
    static bool faceUp(int column, int row) { return game()->imgOf(table().m_CFieldCell[column][row].get())->m_bFlip; }

    // One move of a plain player who only makes moves that cannot be undone by the next one:
    // home first, then moves that turn a card up, then the waste onto the table, then the stock.
    // Every move is a drag or a tap at the places the scene's layout gives. False when stuck.
    bool playOneMove(int& stockTapsWithoutProgress)
    {
        // The hints live until the end of this call and chosen points into them, so the list must
        // not be changed while chosen is in use.
        const auto hints = SolitaireRules::findHints(table(), faceUp);
        const SolitaireHint* chosen = nullptr;
        for (const SolitaireHint& hint : hints) {
            if (hint.toCell == eCellType_HomeCell) {
                chosen = &hint;
                break;
            }
        }
        // A column move counts only if it gains something: the card above the moved one is face
        // down and will turn, or it can go home next. With fromY > 0 a move of a whole column is
        // left out, as it would uncover nothing and could go back and forth for ever. The test for
        // a null chosen keeps the first match and lets home moves win.
        for (const SolitaireHint& hint : hints) {
            if (chosen == nullptr && hint.fromCell == eCellType_FieldCell && hint.fromY > 0
                && (!faceUp(hint.fromX, hint.fromY - 1)
                    || SolitaireRules::isHomeCellCardPaste(
                        table(), *table().m_CFieldCell[hint.fromX][hint.fromY - 1]))) {
                chosen = &hint;
            }
        }
        for (const SolitaireHint& hint : hints) {
            if (chosen == nullptr && hint.fromCell == eCellType_EnDeck) {
                chosen = &hint;
            }
        }
        if (chosen == nullptr) {
            // Stock and waste together bound the search. Each round gets one tap per card and one
            // more, and three rounds are allowed: with 24 cards that is 3 * 25 = 75 taps, and the
            // next call gives up. With no cards in either pile a tap could bring nothing, so the
            // player is stuck at once.
            const int deckCards = static_cast<int>(table().m_aDisDeck.size() + table().m_aEnDeck.size());
            if (deckCards == 0 || ++stockTapsWithoutProgress > 3 * (deckCards + 1)) {
                return false;
            }
            const engine::Vec2 stock = stockPoint();
            tap(stock.x, stock.y);
            settle();
            return true;
        }
        // A real move changes the table, so the stock is worth going through again from the start.
        stockTapsWithoutProgress = 0;
        if (chosen->fromCell == eCellType_EnDeck) {
            const engine::Vec2 top = wasteTopPoint();
            // toY is the row the card will take, so the drop aims at the card it lands on, one row
            // higher: for toY 4 that is row 3. An empty column has toY 0 and no row above, so row
            // 0 itself is the target.
            const engine::Vec2 to = chosen->toCell == eCellType_HomeCell ? homePoint(chosen->toX)
                : chosen->toY > 0                                        ? cellPoint(chosen->toX, chosen->toY - 1)
                                                                         : cellPoint(chosen->toX, 0);
            dragCard(top, top, to);
        } else if (chosen->toCell == eCellType_HomeCell) {
            const engine::Vec2 card = cellPoint(chosen->fromX, chosen->fromY);
            dragCard(card, card, homePoint(chosen->toX));
        } else {
            dragFieldToColumn(chosen->fromX, chosen->fromY, chosen->toX);
        }
        settle();
        return true;
    }

    // Plays until the result popup shows, answering the auto-complete question with yes.
    bool playToTheEnd()
    {
        int stockTaps = 0;
        for (int move = 0; move < 1500; ++move) {
            if (hasChild(GameUI::kTagResultPopup)) {
                return true;
            }
            // The prompt can be a child of the scene while it is hidden, so it is tapped only when
            // visible.
            if (hasChild(GameUI::kTagAutoCompletePrompt)
                && game()->getChildByTag(GameUI::kTagAutoCompletePrompt)->isVisible()) {
                tapImage("global/global_btn_smallyes.webp");
                wait(1.0f);
                settle();
                continue;
            }
            // Cards go home by themselves during auto-complete, and a drag in between would meet a
            // table in motion.
            if (hGameControl::shareInstance()->m_bAutoCompleting) {
                wait(0.5f);
                continue;
            }
            if (!playOneMove(stockTaps)) {
                return false;
            }
            EXPECT_EQ(tableMismatch(), "") << "after move " << move;
        }
        // The last round may have brought the result, which the check at the top of the loop would
        // no longer see.
        return hasChild(GameUI::kTagResultPopup);
    }

    // A file that cannot be opened reads as an empty string.
    static std::string readFile(const std::string& name)
    {
        std::ifstream in(name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(SolitaireScenarioTest, SeededClassicGamesAreWonThroughTapsAndDrags)
{
    for (unsigned seed : {3u, 8u, 22u}) {
        // Each seed starts from nothing: the old scene and services go first, then the folder, and
        // only then does the app launch. Records left by the seed before would otherwise decide
        // what counts as the best.
        SolitaireGameScene::destroyInstance();
        resetServices();
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        launch();
        // Seeded after the launch and right before the deal, so random numbers drawn while
        // launching do not shift the cards.
        engine::seedSharedRandom(seed);
        openKlondike(eNowPlay_SolitaireClassic, true);
        settle();
        ASSERT_TRUE(playToTheEnd()) << "seed " << seed;
        EXPECT_EQ(SolitaireRules::cardsNotHome(table()), 0) << seed;
        // Taken before the long wait, so that the records can be compared with the numbers the
        // game ended on.
        const int moves = game()->m_nMove;
        const int seconds = game()->m_nTime;
        EXPECT_GT(moves, 52) << seed;
        // The classic result counts up and writes the records.
        wait(12.0f);
        hGameControl* control = hGameControl::shareInstance();
        EXPECT_EQ(control->m_solitaireBestMove, moves) << seed;
        EXPECT_EQ(control->m_solitaireBestTime, seconds) << seed;
        // The player does not use undo, so the best count of undos is 0.
        EXPECT_EQ(control->m_solitaireBestBack, 0) << seed;
        EXPECT_NE(readFile(path("etcGameData.txt")).find(std::to_string(moves)), std::string::npos) << seed;
        EXPECT_FALSE(control->isPosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire)) << seed;
    }
}

TEST_F(SolitaireScenarioTest, ASavedGameSurvivesARestartAndUndoesBackToTheDeal)
{
    launch();
    engine::seedSharedRandom(5);
    openKlondike(eNowPlay_SolitaireClassic, true);
    settle();
    int stockTaps = 0;
    for (int move = 0; move < 40; ++move) {
        ASSERT_TRUE(playOneMove(stockTaps));
    }
    // Time passes without a move, so the clock is part of what must survive, besides the cards.
    wait(3.0f);
    settle();
    ASSERT_GT(game()->m_pUndoList.size(), 10u);
    const nlohmann::json before = game()->dumpGame();
    AppDelegate::instance().applicationDidEnterBackground();

    restartProcess();
    openKlondike(eNowPlay_SolitaireClassic, true);
    ASSERT_TRUE(hasChild(GameUI::kTagSavedGameNotice)) << "the saved game is offered";
    // The no button of this notice continues the saved game, as the comparison below bears out.
    ASSERT_TRUE(tapImage("global/global_btn_smallno.webp"));
    settle();
    const nlohmann::json after = game()->dumpGame();
    for (const char* key : {"home", "field", "stock", "waste", "undo", "m_nTime", "m_nMove", "m_nBack"}) {
        EXPECT_EQ(after[key], before[key]) << key;
    }
    EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Playing);
    EXPECT_EQ(tableMismatch(), "");

    // The number is kept because the list shrinks with each undo. It is needed again for m_nBack,
    // which goes up by one per undo and continues from the saved value.
    const std::size_t entries = game()->m_pUndoList.size();
    for (std::size_t undo = 0; undo < entries; ++undo) {
        ASSERT_TRUE(tapImage("game/game_btn_undo.webp"));
        settle();
        ASSERT_EQ(tableMismatch(), "") << "undo " << undo;
    }
    EXPECT_TRUE(game()->m_pUndoList.empty());
    EXPECT_EQ(differsFromDeal(), "");
    EXPECT_EQ(game()->m_nBack, before["m_nBack"].get<int>() + static_cast<int>(entries));
}

TEST_F(SolitaireScenarioTest, BackgroundWhileCardsFlyKeepsTheLastSave)
{
    launch();
    openKlondike(eNowPlay_SolitaireClassic, true);
    settle();
    // The deal has been saved by now, and this text is what must still be there after the
    // background call.
    const std::string saved = readFile(path("SaveKind_NowClassicMode_Solitaire.plist"));
    const engine::Vec2 stock = stockPoint();
    tap(stock.x, stock.y);
    // Two frames are enough to set the card off but not to land it, which the next check makes
    // sure of. A table with a card in the air is not written.
    frames(2);
    ASSERT_TRUE(game()->isAnyCardMoving());
    AppDelegate::instance().applicationDidEnterBackground();
    EXPECT_EQ(readFile(path("SaveKind_NowClassicMode_Solitaire.plist")), saved);
    AppDelegate::instance().applicationWillEnterForeground();
    wait(0.3f);
    EXPECT_TRUE(hasChild(GameUI::kTagPausePopup)) << "back from the background the game waits behind the pause";
    EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Paused);
}

} // namespace

namespace {

TEST_F(SolitaireScenarioTest, ASavedTableWithoutTheWholeDeckDealsAfresh)
{
    // The file holds one card and a move count, far short of 52 cards.
    engine::writePlistFile(path("SaveKind_NowClassicMode_Solitaire.plist"),
        {{"m_CFieldCell[0][0]", std::string("3,5")}, {"move", std::string("7")}});
    launch();
    openKlondike(eNowPlay_SolitaireClassic, true);
    // Whether the file is refused as it loads or the scene refuses the table, play starts on a
    // whole fresh deal.
    if (hasChild(GameUI::kTagSavedGameNotice)) {
        ASSERT_TRUE(tapImage("global/global_btn_smallno.webp"));
    }
    settle();
    EXPECT_EQ(table().cardCount(), 52);
    // The seven columns take 1 + 2 + ... + 7 = 28 cards, and 52 - 28 = 24 stay in the stock.
    EXPECT_EQ(table().m_aDisDeck.size(), 24u);
    EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Playing);
    EXPECT_EQ(tableMismatch(), "");
}

} // namespace

namespace {

TEST_F(SolitaireScenarioTest, AStageWithNothingLeftInTheStockIsPlayedToItsResult)
{
    launch();
    hGameControl* control = hGameControl::shareInstance();
    // Everything but the kings at home, one king in each of the first four columns.
    control->m_pStageList_Solitaire = {{12, 12, 12, 12, 1, 1, 1, 1, 0, 0, 0, 100, 150, 300}};
    // Picks the record just set, the only one in the list. Its 4 * 12 cards at home and 4 kings
    // make the 52 checked below.
    control->m_stageIndex = 0;
    openKlondike(eNowPlay_SolitaireStage, true);
    settle();
    ASSERT_EQ(table().cardCount(), 52);
    EXPECT_TRUE(table().m_aDisDeck.empty()) << "the stage is dealt as its record says";
    ASSERT_TRUE(hasChild(GameUI::kTagAutoCompletePrompt)) << "decided from the deal";
    ASSERT_TRUE(tapImage("global/global_btn_smallyes.webp"));
    // Looks once a second and stops as soon as the result shows, for at most ten seconds.
    for (int second = 0; second < 10 && !hasChild(GameUI::kTagResultPopup); ++second) {
        wait(1.0f);
    }
    ASSERT_TRUE(hasChild(GameUI::kTagResultPopup));
    EXPECT_EQ(SolitaireRules::cardsNotHome(table()), 0);
    EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Result);
}

} // namespace

namespace {

// One planned fault: which kind of file step, which occurrence of it counted from 1, and whether
// the step fails or the save stops there.
struct FaultPoint {
    engine::FileStep step;
    int nth;
    engine::FileFault fault;
};

std::string faultName(const FaultPoint& point)
{
    // Indexed by the enum's value, so the order here must match that of engine::FileStep. The
    // second write failing reads as "fail write 2".
    static const char* const steps[] = {"write", "fsync", "rename"};
    return std::string(point.fault == engine::FileFault::Fail ? "fail " : "stop ") + steps[static_cast<int>(point.step)]
        + " " + std::to_string(point.nth);
}

class SolitaireFaultTest : public SolitaireScenarioTest {
protected:
    void TearDown() override
    {
        // The plan is held by engine::Files and not by the test, so it is cleared before the base
        // class tears down and before another test writes files.
        engine::Files::clearFaultPlan();
        SolitaireScenarioTest::TearDown();
    }

    // The same recorded game every time: a fresh folder, one seed, the same player. It is saved
    // once after 12 moves, then plays on and goes to the background with the fault planned.
    void playAndSaveWith(const std::optional<FaultPoint>& point)
    {
        SolitaireGameScene::destroyInstance();
        resetServices();
        engine::Files::clearFaultPlan();
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        launch();
        engine::seedSharedRandom(5);
        openKlondike(eNowPlay_SolitaireClassic, true);
        settle();
        int stockTaps = 0;
        for (int move = 0; move < 12; ++move) {
            ASSERT_TRUE(playOneMove(stockTaps));
        }
        // This save completes before a fault is planned, so there is a whole older game to fall
        // back on.
        game()->saveClassicGameInProgress();
        m_older = game()->dumpGame();
        for (int move = 0; move < 14; ++move) {
            ASSERT_TRUE(playOneMove(stockTaps));
        }
        m_newest = game()->dumpGame();
        if (point) {
            // Planned only after all 26 moves, so that the fault hits the background save and not
            // a file written during play.
            engine::Files::setFaultPlan({point->step, point->nth, point->fault});
        } else {
            engine::Files::clearFaultPlan();
        }
        AppDelegate::instance().applicationDidEnterBackground();
    }

    // Compares the cards alone and leaves out the clock, the counters and the undo stack. Both
    // dumps must have the four keys, because reading a missing key from a const json object is not
    // allowed.
    static bool sameTable(const nlohmann::json& one, const nlohmann::json& other)
    {
        for (const char* key : {"home", "field", "stock", "waste"}) {
            if (one[key] != other[key]) {
                return false;
            }
        }
        return true;
    }

    // The game after 12 moves, as the first save wrote it.
    nlohmann::json m_older;
    // The game after 26 moves, as the background save should write it.
    nlohmann::json m_newest;

    // Looks in the folder itself, not in folders below it, and matches the text anywhere in a
    // name, not just at its end.
    std::vector<std::string> filesEnding(const std::string& ending) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
            const std::string name = entry.path().filename().string();
            if (name.find(ending) != std::string::npos) {
                names.push_back(name);
            }
        }
        return names;
    }
};

TEST_F(SolitaireFaultTest, EveryFailedOrStoppedStepOfASaveLeavesAGameThatContinuesWholeAndUndoesCleanly)
{
    // How many steps of each kind the background save takes.
    playAndSaveWith(std::nullopt);
    // A save does not get as far as a 1000th write, so nothing fails here, while the steps it
    // takes are counted.
    engine::Files::setFaultPlan({engine::FileStep::Write, 1000, engine::FileFault::Fail});
    AppDelegate::instance().applicationDidEnterBackground();
    std::vector<FaultPoint> points;
    for (const auto step : {engine::FileStep::Write, engine::FileStep::Fsync, engine::FileStep::Rename}) {
        const int seen = engine::Files::faultStepsSeen(step);
        ASSERT_GE(seen, 2) << "the undo file and the table at least";
        // Both faults are tried at each step. Two writes, two fsyncs and two renames would give 3
        // * 2 * 2 = 12 points.
        for (int nth = 1; nth <= seen; ++nth) {
            for (const auto fault : {engine::FileFault::Fail, engine::FileFault::Stop}) {
                points.push_back({step, nth, fault});
            }
        }
    }

    // Copied before the loop, because the runs in it set and clear plans of their own.
    std::map<engine::FileStep, int> seen;
    for (const auto step : {engine::FileStep::Write, engine::FileStep::Fsync, engine::FileStep::Rename}) {
        seen[step] = engine::Files::faultStepsSeen(step);
    }
    for (const FaultPoint& point : points) {
        SCOPED_TRACE(faultName(point));
        playAndSaveWith(point);

        // A new process in the same folder, as after the kill or the full disk.
        engine::Files::clearFaultPlan();
        // The plan is gone by now, so the restart and the loading meet whatever the broken save
        // left behind without a new fault.
        restartProcess();
        EXPECT_TRUE(filesEnding(".tmp").empty()) << "a killed save's temporary file goes at start";
        openKlondike(eNowPlay_SolitaireClassic, true);
        ASSERT_TRUE(hasChild(GameUI::kTagSavedGameNotice)) << "a game is offered";
        ASSERT_TRUE(tapImage("global/global_btn_smallno.webp"));
        settle();
        ASSERT_EQ(tableMismatch(), "");
        EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Playing);
        const nlohmann::json continued = game()->dumpGame();
        // Either save is accepted whole. A mix of the two would match neither dump.
        EXPECT_TRUE(sameTable(continued, m_older) || sameTable(continued, m_newest)) << "the last or the newest save";
        // The table is the save's last file: a fault there pairs the newest stack with the older
        // table, and the game keeps the steps that lead to that table.
        const bool tableHit = point.nth == seen[point.step];
        EXPECT_TRUE(!tableHit || sameTable(continued, m_older)) << "a cut table write keeps the older table";
        EXPECT_FALSE(game()->m_pUndoList.empty()) << "the history is kept";
        // The stack has to belong to the table that was loaded, whichever it was, or undoing would
        // move cards that lie elsewhere.
        EXPECT_EQ(continued["undo"], (sameTable(continued, m_newest) ? m_newest : m_older)["undo"]);
        const bool kept = !game()->m_pUndoList.empty();
        // The cap of 200 ends the loop if an undo should leave the list as long as it was.
        for (int undo = 0; undo < 200 && !game()->m_pUndoList.empty(); ++undo) {
            ASSERT_TRUE(tapImage("game/game_btn_undo.webp"));
            settle();
            ASSERT_EQ(tableMismatch(), "") << "undo " << undo;
        }
        EXPECT_TRUE(game()->m_pUndoList.empty());
        if (kept) {
            EXPECT_EQ(differsFromDeal(), "") << "a kept stack leads back to the deal";
        }
        EXPECT_TRUE(filesEnding(".bad").empty()) << "nothing good is moved aside";
    }
}

TEST_F(SolitaireFaultTest, ANewUndoFileBesideAnOldTableKeepsTheStepsThatLeadToTheTable)
{
    playAndSaveWith(std::nullopt);
    // The newest undo file, with the table of twelve moves earlier: as a kill between the two writes leaves them.
    const std::string newUndo = readFile(path("SaveUndo_Solitaire.plist"));
    // The game is played again in an empty folder with the same seed and player, so its 12 moves
    // equal the first 12 of the longer game. The newer undo file therefore begins with the steps
    // of this table and adds 14 more.
    SolitaireGameScene::destroyInstance();
    resetServices();
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    launch();
    engine::seedSharedRandom(5);
    openKlondike(eNowPlay_SolitaireClassic, true);
    settle();
    int stockTaps = 0;
    for (int move = 0; move < 12; ++move) {
        ASSERT_TRUE(playOneMove(stockTaps));
    }
    AppDelegate::instance().applicationDidEnterBackground();
    const nlohmann::json older = game()->dumpGame();
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the restart reads it.
    std::ofstream(path("SaveUndo_Solitaire.plist"), std::ios::trunc) << newUndo;

    restartProcess();
    openKlondike(eNowPlay_SolitaireClassic, true);
    ASSERT_TRUE(tapImage("global/global_btn_smallno.webp"));
    settle();
    EXPECT_EQ(game()->dumpGame()["field"], older["field"]);
    EXPECT_EQ(game()->dumpGame()["waste"], older["waste"]);
    EXPECT_EQ(game()->dumpGame()["undo"], older["undo"]) << "the steps newer than the table are dropped";
    EXPECT_EQ(tableMismatch(), "");
    // The next save pairs the table with its own stack again.
    AppDelegate::instance().applicationDidEnterBackground();
    restartProcess();
    openKlondike(eNowPlay_SolitaireClassic, true);
    ASSERT_TRUE(tapImage("global/global_btn_smallno.webp"));
    settle();
    EXPECT_EQ(game()->dumpGame()["field"], older["field"]);
    EXPECT_EQ(tableMismatch(), "");
    // Every kept step undoes to a whole table, and the last of them reaches the deal.
    for (int undo = 0; undo < 200 && !game()->m_pUndoList.empty(); ++undo) {
        ASSERT_TRUE(tapImage("game/game_btn_undo.webp"));
        settle();
        ASSERT_EQ(tableMismatch(), "") << "undo " << undo;
    }
    EXPECT_EQ(differsFromDeal(), "");
}

TEST_F(SolitaireFaultTest, AnUndoEntryThatWouldBreakTheDeckIsRefused)
{
    launch();
    engine::seedSharedRandom(5);
    openKlondike(eNowPlay_SolitaireClassic, true);
    settle();
    int stockTaps = 0;
    for (int move = 0; move < 6; ++move) {
        ASSERT_TRUE(playOneMove(stockTaps));
    }
    // A step that claims to have moved a card the table shows elsewhere.
    const CardInfo_Solitaire& top = *table().m_CFieldCell[0][0];
    // A separate object with the suit and number of the card that lies in column 0, row 0. The
    // entry built from it names column 3, row 0 and column 5, row 9, and the card is in neither
    // place.
    const auto card = CardInfo_Solitaire::createWithCardInfo(top.m_suit, top.m_number);
    game()->m_pUndoList.push_back(StackGameData::createWithUndoData(
        std::vector<engine::RefPtr<CardMoveInfo_Solitaire>>{
            CardMoveInfo_Solitaire::createWithCardMoveInfo(card.get(), 3, 0, true, eCellType_FieldCell)},
        std::vector<engine::RefPtr<CardMoveInfo_Solitaire>>{
            CardMoveInfo_Solitaire::createWithCardMoveInfo(card.get(), 5, 9, true, eCellType_FieldCell)}));
    const nlohmann::json before = game()->dumpGame();
    ASSERT_TRUE(tapImage("game/game_btn_undo.webp"));
    settle();
    EXPECT_EQ(game()->dumpGame()["field"], before["field"]);
    EXPECT_EQ(game()->m_nBack, before["m_nBack"].get<int>()) << "a refused undo is not counted";
    // The six real moves left entries below the false one, and the refusal drops those as well.
    EXPECT_TRUE(game()->m_pUndoList.empty()) << "nothing below a broken entry is trusted";
    EXPECT_EQ(tableMismatch(), "");
}

} // namespace

namespace {

TEST_F(SolitaireScenarioTest, AContinuedGameKeepsItsCountersAfterAStageInTheSameRun)
{
    launch();
    openKlondike(eNowPlay_SolitaireClassic, true);
    settle();
    const engine::Vec2 stock = stockPoint();
    for (int turn = 0; turn < 6; ++turn) {
        tap(stock.x, stock.y);
        settle();
    }
    ASSERT_TRUE(tapImage("game/game_btn_undo.webp"));
    settle();
    // The undo counts as a move too: six stock taps and one undo make 7.
    ASSERT_EQ(game()->m_nMove, 7);
    ASSERT_EQ(game()->m_nBack, 1);
    // Goes frame by frame and stops on the first one that shows 21, which a single long wait could
    // run past. The limit of 1800 frames ends the loop if the clock stands still.
    for (int frame = 0; frame < 60 * 30 && game()->m_nTime < 21; ++frame) {
        frames(1);
    }
    ASSERT_EQ(game()->m_nTime, 21);
    // Left through the pause popup: the menu button and yes to leaving.
    ASSERT_TRUE(tapImage("game/game_btn_pause.webp"));
    wait(0.3f);
    ASSERT_TRUE(tapImage("game/gamepause_btn_menu.webp"));
    frames(1);
    ASSERT_TRUE(tapImage("global/global_btn_smallyes.webp"));
    wait(0.6f);

    // A stage dealt in the same run writes its own retry table.
    hGameControl::shareInstance()->m_stageIndex = 0;
    openKlondike(eNowPlay_SolitaireStage, true);
    settle();
    ASSERT_EQ(game()->m_gameOrder, eSolitaireOrder_Playing);

    openKlondike(eNowPlay_SolitaireClassic, true);
    ASSERT_TRUE(hasChild(GameUI::kTagSavedGameNotice));
    ASSERT_TRUE(tapImage("global/global_btn_smallno.webp"));
    settle();
    // The values must be those of the classic game as it was left, not those of the stage opened
    // in between.
    EXPECT_EQ(game()->m_nTime, 21);
    EXPECT_EQ(game()->m_nMove, 7);
    EXPECT_EQ(game()->m_nBack, 1);
    for (int frame = 0; frame < 60 * 10 && game()->m_nTime < 25; ++frame) {
        frames(1);
    }
    ASSERT_EQ(game()->m_nTime, 25);
    // Only frames have passed since the game was continued, with no move and no background call,
    // so a time of 25 in the file was written while the clock ran.
    const auto saved = engine::readPlistFile(path("SaveKind_NowClassicMode_Solitaire.plist"));
    ASSERT_TRUE(saved.has_value());
    // The numbers are stored as strings. A missing key or a value of another type throws, which
    // fails the test.
    const auto value = [&](const char* key) { return std::get<std::string>(saved->at(key)); };
    EXPECT_EQ(value("time"), "25");
    EXPECT_EQ(value("move"), "7");
    // The key "undo" in this file holds the count of undos, the same number as m_nBack, and not
    // the undo steps.
    EXPECT_EQ(value("undo"), "1");
}

} // namespace
