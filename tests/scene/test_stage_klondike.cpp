// Klondike stage mode end to end, as a player meets it: the stage select reached from the main
// menu, stages won with taps and drags, the stage result and what it records, forfeiting through
// the pause popup, and the stage timer against the result's stars.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "SceneFixture.h"
#include "StageSelectLookup.h"
#include "engine/Label.h"
#include "engine/Plist.h"
#include "games/GameSceneActions.h"
#include "games/SolitaireGameScene.h"
#include "results/MyTimeNumberLayer.h"
#include "stage/StageCardLayer.h"
#include "stage/StageSelectScene.h"
#include "stage/StageTimePannelLayer.h"

namespace {

// Klondike's results file inside the test folder. storeOtherGame builds the names for the other
// games by the same pattern, with their own number in place of the 1.
constexpr const char* kResultsFile = "GameResultSave1.txt";
constexpr const char* kStar = "game/game_img_star.webp";
// Tag of the review request among the children of the result popup, not of the game scene.
constexpr int kTagReviewPopup = 107;

// One line of the shipped Klondike stage table, read here on its own.
std::vector<int> stageRow(int stageNumber)
{
    const auto asset = engine::Files::instance().fullPathForAsset("stageinfotxt/stagedata1.txt");
    std::ifstream in(asset);
    std::string line;
    // Lines are counted from 1, like stage numbers, and a blank line would count as a stage too.
    for (int n = 1; std::getline(in, line); ++n) {
        if (n == stageNumber) {
            std::vector<int> values;
            std::stringstream fields(line);
            for (std::string field; std::getline(fields, field, ',');) {
                // std::stoi throws on an empty field or one that does not start with a number, so
                // a damaged row ends the test with an exception instead of passing as zero.
                values.push_back(std::stoi(field));
            }
            return values;
        }
    }
    // A stage past the end of the table, or a file that cannot be opened, gives an empty row,
    // which clockOf turns into a clock of zeros.
    return {};
}

// All three are seconds. The limit is the full time, while threeStar and twoStar are the seconds
// that must still remain, so the larger margin belongs to three stars.
struct StageClock {
    int limit, threeStar, twoStar;
};
// Klondike keeps the two-star margin, the three-star margin and the limit at the end of a line.
StageClock clockOf(int stageNumber)
{
    const std::vector<int> row = stageRow(stageNumber);
    // The last three of 14 fields are used, and they stand in the opposite order to the struct.
    // Any other row length gives zeros, which the timer test rules out by asking for a limit above
    // 0.
    return row.size() == 14 ? StageClock{row[13], row[12], row[11]} : StageClock{0, 0, 0};
}
int expectedStars(const StageClock& clock, int playTime)
{
    // Both marks are inclusive. With a limit of 300 and margins of 200 and 100, a win at 100
    // seconds earns three stars, at 101 to 200 two, and from 201 one. A win never earns less than
    // one, even past the limit.
    return playTime <= clock.limit - clock.threeStar ? 3 : playTime <= clock.limit - clock.twoStar ? 2 : 1;
}
// Achievements 0 to 3 are reached at 3, 30, 300 and 1200 stars in all.
std::vector<int> starAchievements(int total)
{
    // Lists each mark at or below the total, not just those newly passed: 27 stars give
    // achievement 0, and 30 give 0 and 1.
    std::vector<int> reached;
    const int marks[] = {3, 30, 300, 1200};
    for (int n = 0; n < 4; ++n) {
        if (total >= marks[n]) {
            reached.push_back(n);
        }
    }
    return reached;
}

std::string argText(const engine::JavaArgument& argument)
{
    // An argument that is neither an int nor a string makes std::get throw, so the helper suits
    // calls made of these two types.
    return std::holds_alternative<int>(argument) ? std::to_string(std::get<int>(argument))
                                                 : std::get<std::string>(argument);
}

// Plays Klondike stages through the screen and compares the popup, the stage select, the results
// file and the recorded Java calls with values worked out here. Several helpers use ASSERT, which
// leaves only the helper itself; the calling test goes on to its next line.
class StageKlondikeTest : public SceneTest {
protected:
    void TearDown() override
    {
        // The scene instance outlives a single test unless it is destroyed. It goes first, while
        // what the base fixture set up is still there.
        SolitaireGameScene::destroyInstance();
        SceneTest::TearDown();
    }

    // Null whenever another scene is running. table() dereferences the result at once, so it may
    // be called only while a Klondike game is open.
    static SolitaireGameScene* game() { return dynamic_cast<SolitaireGameScene*>(runningGameScene()); }
    static PosInfo_Solitaire& table() { return *game()->m_pPosInfo; }

    static StageSelectScene* stageSelect() { return runningStageSelect(); }
    static StageCardLayer* cardOf(int stageNumber) { return stageCardOf(stageNumber); }
    // The two "%04d" numbers of the star panel, left to right.
    static std::vector<std::string> panelNumbers()
    {
        std::vector<engine::LabelAtlas*> labels;
        for (const auto& child : stageSelect()->getChildren()) {
            if (auto* label = dynamic_cast<engine::LabelAtlas*>(child.get())) {
                labels.push_back(label);
            }
        }
        // The children may be in any order, so position decides which number comes first: earned
        // stars on the left, the possible total on the right.
        std::sort(labels.begin(), labels.end(), [](auto* a, auto* b) { return a->getPositionX() < b->getPositionX(); });
        std::vector<std::string> texts;
        for (auto* label : labels) {
            texts.push_back(label->getString());
        }
        return texts;
    }

    // The intro, the Klondike button and the stage button.
    void openStageSelectFromMainMenu()
    {
        launch();
        wait(2.5f);
        ASSERT_TRUE(tapImage("menu/mainmenu_btn_solitaire.webp"));
        wait(1.0f);
        ASSERT_TRUE(tapImage("menu/submenu_btn_stage.webp"));
        wait(0.5f);
        ASSERT_NE(stageSelect(), nullptr);
        ASSERT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SolitaireStageSelect);
    }
    // Taps a card as a finger would, at its picture's centre.
    void startStage(int stageNumber)
    {
        StageCardLayer* card = cardOf(stageNumber);
        ASSERT_NE(card, nullptr) << stageNumber;
        const engine::Rect box = card->cardItem->getWorldBoundingBox();
        tap(box.midX(), box.midY());
        frames(1);
        ASSERT_NE(game(), nullptr) << "stage " << stageNumber << " did not open";
        // The deal has to finish before the order is checked, because play begins only after the
        // scheduled start has run.
        settle();
        ASSERT_EQ(game()->m_gameOrder, eSolitaireOrder_Playing);
    }
    void backToStageSelectThroughTheMenus()
    {
        // Needs the result popup on screen with nothing lying over its menu button. That button
        // leads to the Klondike submenu, from which the stage select is opened again.
        ASSERT_TRUE(tapImage("result/result_btn_menu.webp"));
        wait(0.6f);
        ASSERT_TRUE(tapImage("menu/submenu_btn_stage.webp"));
        wait(0.5f);
        ASSERT_NE(stageSelect(), nullptr);
    }
    // The pause button, its stage-select button, and yes to giving the stage up.
    void forfeitToStageSelect()
    {
        ASSERT_TRUE(tapImage("game/game_btn_pause.webp"));
        wait(0.3f);
        ASSERT_NE(game()->getChildByTag(GameUI::kTagPausePopup), nullptr);
        // The order is checked while the popup is up, as the confirmation that follows leaves the
        // game scene.
        EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Paused);
        ASSERT_TRUE(tapImage("game/gamepause_btn_stageselect.webp"));
        frames(1);
        ASSERT_TRUE(tapImage("global/global_btn_smallyes.webp"));
        wait(0.6f);
        ASSERT_NE(stageSelect(), nullptr);
    }
    void signIn()
    {
        // This message switches the signed-in state on. From then on a stored result is expected
        // to make a cloud call as well, so tests that sign in pass true to winStage.
        const signed char message[] = {'g', 1};
        hNetworkMessage::SharedInstance()->RiceiveGooglePlayMsg(message, sizeof message);
        ASSERT_TRUE(hNetworkMessage::SharedInstance()->m_bSignedIn);
    }

    // Steps frames until no picture moves and nothing the table waits for is pending.
    static void settle()
    {
        // The game is looked up again at each frame because a step may replace the scene. After
        // 1200 frames the function returns without a failure, and the checks that follow have to
        // notice a table still in motion.
        for (int frame = 0; frame < 1200 && game() != nullptr; ++frame) {
            SolitaireGameScene* scene = game();
            // Scheduled work counts as movement. Between a drop and the layout that answers it no
            // card may be moving yet, and looking at the pictures alone could end the wait in that
            // gap.
            const bool pending = scene->isScheduled(SolitaireGameScene::kRelayoutKey)
                || scene->isScheduled(SolitaireGameScene::kRearrangeKey)
                || scene->isScheduled(SolitaireGameScene::kGameStartKey);
            if (!pending && !scene->isAnyCardMoving()) {
                return;
            }
            frames(1);
        }
    }

    // Asks the picture and not the table's record, so the player model sees what is on screen. The
    // cell must hold a card.
    static bool faceUp(int column, int row) { return game()->imgOf(table().m_CFieldCell[column][row].get())->m_bFlip; }
    static engine::Vec2 at(int index) { return game()->idxToPos(index); }
    static engine::Vec2 fieldPoint(int column, int row) { return at(SolitaireGameScene::fieldIndex(column, row)); }
    // Drags a picture grabbed at `grab` so that its centre lands on `destination`.
    static void dragCard(engine::Vec2 grab, engine::Vec2 centre, engine::Vec2 destination)
    {
        // The finger keeps its offset from the card's centre. A card centred at (100, 200),
        // grabbed at (100, 230) and meant for (300, 150), is released at (300, 180).
        drag(grab, destination + (grab - centre), 12);
        settle();
    }
    static void dragRun(int column, int row, int target)
    {
        const int count = SolitaireRules::columnCount(table(), target);
        const engine::Vec2 centre = fieldPoint(column, row);
        const float height = game()->m_pImgInfo[0][0]->m_pSprite->getContentSize().height;
        const bool last = row == SolitaireRules::columnCount(table(), column) - 1;
        // A covered card is grabbed by the strip the next card leaves uncovered.
        const engine::Vec2 grab = last ? centre : centre + engine::Vec2(0, height / 2 - 4);
        // Aims at the last card of the target column. Five cards give row 4, and an empty column
        // gives row 0, where its first card would lie.
        dragCard(grab, centre, fieldPoint(target, std::max(0, count - 1)));
    }

    // A card may go home without leaving a card of the other colour one below it homeless, or
    // the table has nothing left to turn up.
    static bool safeHome(const PosInfo_Solitaire& posInfo, const CardInfo_Solitaire& card, bool faceDownLeft)
    {
        if (!SolitaireRules::isHomeCellCardPaste(posInfo, card)) {
            return false;
        }
        if (!faceDownLeft) {
            return true;
        }
        // Counts the cards of one home pile from the bottom up to the first empty cell, 13 at
        // most.
        const auto level = [&](int pile) {
            int count = 0;
            while (count < 13 && posInfo.m_CHomeCell[pile][count]->isCardInfo()) {
                ++count;
            }
            return count;
        };
        // Suits 0 and 3 are black, 1 and 2 red.
        const bool black = card.m_suit == 0 || card.m_suit == 3;
        const int other = black ? std::min(level(1), level(2)) : std::min(level(0), level(3));
        // Numbers start at 0 for the ace. A red five has number 4 and may go once both black piles
        // hold at least four cards, so that no black four is left that could need it. An ace
        // passes at once, since no count is below 0.
        return other >= card.m_number;
    }

    // One move of a plain player: a safe card home, a run that turns a card up, the waste onto the
    // table, any card home, a run that empties a column for a king, else the stock. False when stuck.
    bool playOneMove(int& idleStockTaps)
    {
        // The caller keeps idleStockTaps between calls. Finding any move other than a stock tap
        // sets it back to 0, so it measures how long the stock has been turned without a use.
        PosInfo_Solitaire& posInfo = table();
        const int waste = static_cast<int>(posInfo.m_aEnDeck.size());
        // The waste shows up to three cards side by side, and the playable one is the last of
        // them. One card gives the first slot, two the second, and three or more the third.
        const engine::Vec2 wasteTop
            = waste > 0 ? at(SolitaireGameScene::kWasteSlot + std::min(waste, 3) - 1) : engine::Vec2();
        const auto homeOf
            = [](const CardInfo_Solitaire& card) { return at(SolitaireGameScene::homeIndex(card.m_suit, 0)); };
        bool faceDownLeft = false;
        // For each column, the row of its first face-up card, which is also the number of cards
        // face down. Three down and two up give 3; an empty column gives 0, as does one that is
        // fully turned up.
        std::array<int, 7> firstUp{};
        for (int column = 0; column < 7; ++column) {
            const int count = SolitaireRules::columnCount(posInfo, column);
            int row = 0;
            while (row < count && !faceUp(column, row)) {
                ++row;
            }
            firstUp[static_cast<std::size_t>(column)] = row;
            faceDownLeft = faceDownLeft || row > 0;
        }

        // The first pass tries safe cards home, then runs that turn a card up, then the waste onto
        // a column. The second pass tries any card home and stops there, so a card that may still
        // be needed goes home only when those moves have run out.
        for (bool anyHome : {false, true}) {
            if (waste > 0
                && (anyHome ? SolitaireRules::isHomeCellCardPaste(posInfo, *posInfo.m_aEnDeck.back())
                            : safeHome(posInfo, *posInfo.m_aEnDeck.back(), faceDownLeft))) {
                idleStockTaps = 0;
                dragCard(wasteTop, wasteTop, homeOf(*posInfo.m_aEnDeck.back()));
                return true;
            }
            for (int column = 0; column < 7; ++column) {
                const int count = SolitaireRules::columnCount(posInfo, column);
                if (count == 0) {
                    continue;
                }
                const CardInfo_Solitaire& top = *posInfo.m_CFieldCell[column][count - 1];
                if (anyHome ? SolitaireRules::isHomeCellCardPaste(posInfo, top)
                            : safeHome(posInfo, top, faceDownLeft)) {
                    idleStockTaps = 0;
                    const engine::Vec2 card = fieldPoint(column, count - 1);
                    dragCard(card, card, homeOf(top));
                    return true;
                }
            }
            if (anyHome) {
                break;
            }
            for (int column = 0; column < 7; ++column) {
                const int row = firstUp[static_cast<std::size_t>(column)];
                // Row 0 means there is nothing beneath to turn up, which also covers an empty
                // column. A row equal to the count means no card in the column is face up, so
                // there is no run to take.
                if (row == 0 || row >= SolitaireRules::columnCount(posInfo, column)) {
                    continue;
                }
                for (int target = 0; target < 7; ++target) {
                    if (SolitaireRules::columnTakes(posInfo, target, *posInfo.m_CFieldCell[column][row], column)) {
                        idleStockTaps = 0;
                        dragRun(column, row, target);
                        return true;
                    }
                }
            }
            if (waste > 0) {
                for (int target = 0; target < 7; ++target) {
                    // The last argument is the column the card comes from. The waste is no column,
                    // so it passes -1.
                    if (SolitaireRules::columnTakes(posInfo, target, *posInfo.m_aEnDeck.back(), -1)) {
                        idleStockTaps = 0;
                        const int count = SolitaireRules::columnCount(posInfo, target);
                        dragCard(wasteTop, wasteTop, fieldPoint(target, std::max(0, count - 1)));
                        return true;
                    }
                }
            }
        }
        for (int column = 0; column < 7; ++column) {
            // The count is tested first because an empty column has no card to read in row 0.
            // Number 12 is the king, and moving a king off row 0 would just empty one column to
            // fill another.
            if (SolitaireRules::columnCount(posInfo, column) == 0 || firstUp[static_cast<std::size_t>(column)] != 0
                || posInfo.m_CFieldCell[column][0]->m_number == 12) {
                continue;
            }
            for (int target = 0; target < 7; ++target) {
                // Empty targets are left out, since a run moved there would free no column. Each
                // move found here joins two columns into one, so it cannot be repeated back and
                // forth.
                if (SolitaireRules::columnCount(posInfo, target) > 0
                    && SolitaireRules::columnTakes(posInfo, target, *posInfo.m_CFieldCell[column][0], column)) {
                    idleStockTaps = 0;
                    dragRun(column, 0, target);
                    return true;
                }
            }
        }
        const int deckCards = static_cast<int>(posInfo.m_aDisDeck.size()) + waste;
        // Allows three rounds in a row, counting one tap for each card and one more per round.
        // With 24 cards left, 75 fruitless taps are made and the next call reports that the player
        // is stuck.
        if (deckCards == 0 || ++idleStockTaps > 3 * (deckCards + 1)) {
            return false;
        }
        const engine::Vec2 stock = at(SolitaireGameScene::kStockPos);
        tap(stock.x, stock.y);
        settle();
        return true;
    }

    // Plays until the result popup shows; answers the auto-complete question with yes.
    bool playToTheResult()
    {
        int idleStockTaps = 0;
        for (int step = 0; step < 600 && game() != nullptr; ++step) {
            // Looked for before anything else, because the table under the result takes no further
            // moves.
            if (game()->getChildByTag(GameUI::kTagResultPopup) != nullptr) {
                return true;
            }
            engine::Node* prompt = game()->getChildByTag(GameUI::kTagAutoCompletePrompt);
            // The prompt can be present but hidden, and only a visible one has a button to tap.
            if (prompt != nullptr && prompt->isVisible()) {
                tapImage("global/global_btn_smallyes.webp");
                settle();
                continue;
            }
            // While the game moves cards by itself, the player keeps its hands off. These waits
            // use up steps too, so they count towards the limit of 600.
            if (hGameControl::shareInstance()->m_bAutoCompleting || game()->isAnyCardMoving()) {
                wait(0.25f);
                continue;
            }
            if (!playOneMove(idleStockTaps)) {
                // The dump of the game in the failure text shows the position in which no move was
                // found.
                ADD_FAILURE() << "stuck at " << game()->dumpGame().dump();
                return false;
            }
        }
        // The last step may have been the winning one, so the popup is looked for once more after
        // the loop.
        return game() != nullptr && game()->getChildByTag(GameUI::kTagResultPopup) != nullptr;
    }

    // Stars shown by the result popup once its animation is over.
    static std::size_t resultStarsShown()
    {
        engine::Node* popup = game()->getChildByTag(GameUI::kTagResultPopup);
        // Counts visible stars only. Called before the animation has ended it gives too few, which
        // is why the callers wait first.
        return popup ? engine::findVisibleNodesWithImage(popup, kStar).size() : 0;
    }

    // The result's two time displays as "mm:ss": this game's time, then the best.
    static std::vector<std::string> resultTimesShown()
    {
        std::vector<std::string> shown;
        engine::Node* popup = game()->getChildByTag(GameUI::kTagResultPopup);
        for (const auto& child : popup ? popup->getChildren() : decltype(popup->getChildren()){}) {
            if (auto* display = dynamic_cast<MyTimeNumberLayer*>(child.get())) {
                const auto text = [display](int tag) {
                    auto* label = dynamic_cast<engine::LabelAtlas*>(display->getChildByTag(tag));
                    // A missing label becomes a question mark, so the comparison fails with a
                    // readable text and not with a crash.
                    return label ? label->getString() : std::string("?");
                };
                shown.push_back(text(MyTimeNumberLayer::kTagMinutes) + ":" + text(MyTimeNumberLayer::kTagSeconds));
            }
        }
        return shown;
    }
    static std::string minutesSeconds(int seconds)
    {
        char text[16];
        // Minutes are not carried into hours: 75 seconds give 01:15, and 3725 give 62:05.
        std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
        return text;
    }

    // The calls a stored result makes: achievements, the leader board and the cloud hand-off.
    std::vector<std::string> recordCalls()
    {
        std::vector<std::string> seen;
        // takeCalls hands over the recorded calls and empties the recorder, so the result covers
        // what happened since it was last taken. Tests take the calls once before the part they
        // want to look at.
        for (const engine::JavaCall& call : m_calls->takeCalls()) {
            // The arguments are tested for being empty before the first is read. Calls of other
            // kinds are dropped here, so they do not upset the comparison.
            const bool achievement
                = call.method == "doJniMessage" && !call.arguments.empty() && std::get<int>(call.arguments[0]) == 78;
            if (achievement || call.method == "doJniMessageInt" || call.method == "doSaveGame_SaveInfo") {
                std::string text = call.method;
                for (const auto& argument : call.arguments) {
                    text += " " + argText(argument);
                }
                seen.push_back(text);
            }
        }
        return seen;
    }
    std::vector<std::string> expectedRecordCalls(int total, bool signedIn) const
    {
        std::vector<std::string> calls;
        // The order is part of the expectation: achievements from the lowest, then the leader
        // board, then the cloud. A total of 30 without sign-in gives doJniMessage 78 0 0,
        // doJniMessage 78 1 0 and doJniMessageInt 74 30 0.
        for (int n : starAchievements(total)) {
            calls.push_back("doJniMessage 78 " + std::to_string(n) + " 0");
        }
        calls.push_back("doJniMessageInt 74 " + std::to_string(total) + " 0");
        if (signedIn) {
            calls.push_back("doSaveGame_SaveInfo 1 Solitaire_Result_Standby " + path(kResultsFile));
        }
        return calls;
    }

    // The results file as stored: "stars,time" per stage.
    std::vector<std::string> storedResults() const
    {
        const auto dictionary = engine::readPlistFile(path(kResultsFile));
        if (!dictionary) {
            return {};
        }
        // A file without a count is read as holding no stages, while a count that is no number
        // makes std::stoi throw.
        const int count = std::stoi(engine::plistString(*dictionary, "resultGameCount").value_or("0"));
        std::vector<std::string> entries;
        for (int i = 0; i < count; ++i) {
            // A gap keeps its place in the list as the word missing, so later stages are not
            // compared with the wrong entry.
            entries.push_back(engine::plistString(*dictionary, "stage[" + std::to_string(i) + "]").value_or("missing"));
        }
        return entries;
    }

    // What one cleared stage left behind.
    struct Clear {
        int stars;
        int time;
    };
    // Wins the running stage and checks its result popup and records; returns what it earned.
    Clear winStage(int stageNumber, bool signedIn, int totalBefore)
    {
        EXPECT_EQ(hGameControl::shareInstance()->m_stageIndex, stageNumber - 1);
        // Throws away calls made before play, so that recordCalls below sees just those of this
        // win.
        m_calls->takeCalls();
        EXPECT_TRUE(playToTheResult()) << "stage " << stageNumber << " not won";
        // This function returns a value, where ASSERT cannot be used, so a stage that was not won
        // is left by hand with zero stars and zero time.
        if (game() == nullptr || game()->getChildByTag(GameUI::kTagResultPopup) == nullptr) {
            return {0, 0};
        }
        EXPECT_EQ(SolitaireRules::cardsNotHome(table()), 0);
        EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Result);
        const int time = game()->m_nTime;
        const int stars = expectedStars(clockOf(stageNumber), time);
        // Achievements and the leader board count the stars of all three games.
        EXPECT_EQ(recordCalls(), expectedRecordCalls(m_otherGamesStars + totalBefore + stars, signedIn))
            << "stage " << stageNumber;
        // The popup brings its stars in one after another. The wait grows with them: 2.2 seconds
        // for one star and 3.6 for three.
        wait(0.7f * static_cast<float>(stars) + 1.5f);
        EXPECT_EQ(resultStarsShown(), static_cast<std::size_t>(stars))
            << "stage " << stageNumber << " at " << time << " s";
        // A first clear is its own best.
        EXPECT_EQ(resultTimesShown(), (std::vector<std::string>{minutesSeconds(time), minutesSeconds(time)}));
        EXPECT_EQ(hGameControl::shareInstance()->m_totalStars[eCardGame_Solitaire], totalBefore + stars);
        // Comes last because the request may lie over the result's buttons, which the tests tap
        // next.
        closeReviewRequest();
        return {stars, time};
    }
    // The review request comes with one of the early results; the player closes it.
    static void closeReviewRequest()
    {
        engine::Node* popup = game()->getChildByTag(GameUI::kTagResultPopup);
        // The request does not appear at each win, so its absence is no failure. The popup itself
        // must be there, as it is read without a check.
        if (popup->getChildByTag(kTagReviewPopup) != nullptr) {
            EXPECT_TRUE(tapImage("global/global_btn_close.webp"));
            frames(1);
            EXPECT_EQ(popup->getChildByTag(kTagReviewPopup), nullptr);
            // Closing the request has to leave this state behind, not merely take the popup away.
            EXPECT_EQ(hGameControl::shareInstance()->m_reviewState, 4);
        }
    }

    // The stage select after `clears`: cleared cards with their stars, the next one, the rest
    // locked, and the panel's totals.
    void expectStageSelectAfter(const std::vector<Clear>& clears)
    {
        // The list has to hold one entry for each cleared stage, from stage 1 without gaps. An
        // empty list means a fresh player: stage 1 is next, stage 2 is locked and the earned
        // number is 0000.
        const int cleared = static_cast<int>(clears.size());
        int total = 0;
        for (int stage = 1; stage <= cleared; ++stage) {
            StageCardLayer* card = cardOf(stage);
            ASSERT_NE(card, nullptr) << stage;
            const Clear& clear = clears[static_cast<std::size_t>(stage - 1)];
            EXPECT_EQ(card->state(), StageCardState::Cleared) << stage;
            // The number of stars drawn on the card is compared with what the win returned, so a
            // card that is marked cleared but shows a wrong score fails here.
            EXPECT_EQ(engine::findVisibleNodesWithImage(card, kStar).size(), static_cast<std::size_t>(clear.stars))
                << stage;
            total += clear.stars;
        }
        ASSERT_NE(cardOf(cleared + 1), nullptr);
        EXPECT_EQ(cardOf(cleared + 1)->state(), StageCardState::Next);
        EXPECT_TRUE(cardOf(cleared + 1)->cardItem->isEnabled());
        EXPECT_EQ(cardOf(cleared + 2)->state(), StageCardState::Locked);
        EXPECT_FALSE(cardOf(cleared + 2)->cardItem->isEnabled());
        char earned[8];
        std::snprintf(earned, sizeof earned, "%04d", total);
        // The right number stays at 0300 whatever has been cleared; the left one is the sum of
        // this game's stars and leaves out those of the other games.
        EXPECT_EQ(panelNumbers(), (std::vector<std::string>{earned, "0300"}));
        EXPECT_EQ(hGameControl::shareInstance()->m_totalStars[eCardGame_Solitaire], total);
    }

    // Writes a results file of another game as an earlier session left it; returns its stars.
    int storeOtherGame(int game, const std::vector<int>& stars)
    {
        engine::PlistDictionary stored{{"resultGameCount", std::to_string(stars.size())}};
        int total = 0;
        for (std::size_t i = 0; i < stars.size(); ++i) {
            // All stages get the same time of 90 seconds, because the tests use nothing but the
            // stars of the other games.
            stored["stage[" + std::to_string(i) + "]"] = std::to_string(stars[i]) + ",90";
            total += stars[i];
        }
        EXPECT_TRUE(engine::writePlistFile(path("GameResultSave" + std::to_string(game) + ".txt"), stored));
        return total;
    }
    // Added to Klondike's own stars when winStage works out the expected calls. A test that stores
    // results of other games has to set it before its first win; otherwise it stays 0.
    int m_otherGamesStars = 0;

    std::vector<std::string> folderFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory is listed in no particular order, so the names are sorted to make two lists
        // comparable. Names alone are compared, which shows files added or removed but not a
        // change inside one.
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::vector<std::string> asEntries(const std::vector<Clear>& clears)
    {
        // Builds the same text as storedResults, for example 3,40 for three stars in 40 seconds,
        // so both lists can be compared directly.
        std::vector<std::string> entries;
        for (const Clear& clear : clears) {
            entries.push_back(std::to_string(clear.stars) + "," + std::to_string(clear.time));
        }
        return entries;
    }
};

// The other games' files are written before the launch, so the program finds them when it starts.
// The wins then build on each other: each call of winStage is told the Klondike stars earned so
// far, and the list of clears must match the file and the stage select after each step.
TEST_F(StageKlondikeTest, StagesOneToThreeAreClearedThroughTheStageSelect)
{
    // FreeCell and Spider stars from earlier sessions: 24, so the Klondike clears pass 30 in all.
    m_otherGamesStars
        = storeOtherGame(eCardGame_Freecell, {3, 3, 2, 2}) + storeOtherGame(eCardGame_Spider, {3, 3, 2, 3, 3});
    openStageSelectFromMainMenu();
    expectStageSelectAfter({});
    EXPECT_FALSE(engine::Files::exists(path(kResultsFile)));

    std::vector<Clear> clears;
    startStage(1);
    clears.push_back(winStage(1, false, 0));
    EXPECT_EQ(clears[0].stars, 3) << "a player this quick earns all three on the first stage";
    EXPECT_EQ(storedResults(), asEntries(clears));

    backToStageSelectThroughTheMenus();
    expectStageSelectAfter(clears);

    // Signed in from here on: each stored result also goes to the cloud.
    signIn();
    m_calls->takeCalls();
    startStage(2);
    clears.push_back(winStage(2, true, clears[0].stars));
    EXPECT_EQ(storedResults(), asEntries(clears));

    ASSERT_TRUE(tapImage("result/result_btn_next.webp"));
    frames(1);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->getChildByTag(GameUI::kTagResultPopup), nullptr);
    settle();
    // The index starts at 0 while the label shows the stage number, so index 2 goes with the text
    // 003.
    EXPECT_EQ(hGameControl::shareInstance()->m_stageIndex, 2);
    EXPECT_EQ(dynamic_cast<engine::LabelAtlas*>(game()->getChildByTag(GameUI::kTagStageNumber))->getString(), "003");
    EXPECT_EQ(game()->m_nTime, 0);
    EXPECT_EQ(
        SolitaireRules::cardsNotHome(table()), 52 - [] {
            // The first four fields of a row are the cards each suit has at home from the start.
            // Together they are taken from 52 to give the cards still to be played.
            const std::vector<int> row = stageRow(3);
            return row[0] + row[1] + row[2] + row[3];
        }());
    clears.push_back(winStage(3, true, clears[0].stars + clears[1].stars));
    EXPECT_EQ(storedResults(), asEntries(clears));

    // Stage 4 brings a clock of its own; leaving it unplayed changes nothing.
    ASSERT_TRUE(tapImage("result/result_btn_next.webp"));
    frames(1);
    settle();
    EXPECT_EQ(dynamic_cast<engine::LabelAtlas*>(game()->getChildByTag(GameUI::kTagStageNumber))->getString(), "004");
    auto* panel = dynamic_cast<StageTimePannelLayer*>(game()->getChildByTag(GameUI::kTagStageTimePannel));
    ASSERT_NE(panel, nullptr);
    const StageClock clock4 = clockOf(4);
    EXPECT_EQ(panel->limitTime, clock4.limit);
    EXPECT_EQ(panel->threeStarTime, clock4.threeStar);
    EXPECT_EQ(panel->twoStarTime, clock4.twoStar);
    EXPECT_EQ(panel->elapsedTime, 0);
    forfeitToStageSelect();
    expectStageSelectAfter(clears);
    EXPECT_EQ(storedResults(), asEntries(clears));

    // A new process reads the same results back.
    SolitaireGameScene::destroyInstance();
    // The scene is destroyed before the restart, so nothing of the old game is carried over. The
    // three results checked below must have come from the file.
    restart();
    EXPECT_EQ(hGameControl::shareInstance()->m_stageResults[eCardGame_Solitaire].size(), 3u);
    EXPECT_EQ(hGameControl::shareInstance()->m_totalStars[eCardGame_Solitaire],
        clears[0].stars + clears[1].stars + clears[2].stars);
}

TEST_F(StageKlondikeTest, ForfeitingThroughThePausePopupReturnsToTheStageSelectWithNothingSaved)
{
    openStageSelectFromMainMenu();
    startStage(1);
    int idleStockTaps = 0;
    // One move is made first, so that the stage given up has progress that could have been saved.
    ASSERT_TRUE(playOneMove(idleStockTaps));
    wait(2.0f);
    m_calls->takeCalls();
    // Taken after play has begun and before leaving, so a file written on the way out shows up as
    // a difference.
    const std::vector<std::string> before = folderFiles();
    EXPECT_TRUE(m_sounds->isMusicPlaying()) << "the game plays its music";

    forfeitToStageSelect();
    EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, 3);
    EXPECT_EQ(runningGameScene(), nullptr);
    EXPECT_EQ(folderFiles(), before) << "a stage is not saved on leaving";
    EXPECT_FALSE(m_sounds->isMusicPlaying()) << "the stage select is silent";
    EXPECT_FALSE(engine::Files::exists(path(kResultsFile)));
    EXPECT_TRUE(hGameControl::shareInstance()->m_stageResults[eCardGame_Solitaire].empty());
    // The calls were cleared just before the stage was given up, so this covers the whole way back
    // to the stage select.
    EXPECT_TRUE(recordCalls().empty());
    expectStageSelectAfter({});

    // The stage can be started again from the list at once.
    startStage(1);
    EXPECT_EQ(game()->m_nTime, 0);
}

// The same loss of progress as in the forfeit test, but through the pause popup's menu button,
// which leads to the Klondike submenu. The classic save is looked at too, because a stage written
// there would be offered as a classic game to continue.
TEST_F(StageKlondikeTest, LeavingAStageThroughThePauseMenuSavesNoGameToContinue)
{
    openStageSelectFromMainMenu();
    startStage(1);
    int idleStockTaps = 0;
    ASSERT_TRUE(playOneMove(idleStockTaps));
    wait(2.0f);
    const std::vector<std::string> before = folderFiles();

    ASSERT_TRUE(tapImage("game/game_btn_pause.webp"));
    wait(0.3f);
    ASSERT_TRUE(tapImage("game/gamepause_btn_menu.webp"));
    frames(1);
    ASSERT_TRUE(tapImage("global/global_btn_smallyes.webp"));
    wait(0.6f);
    EXPECT_EQ(hGameControl::shareInstance()->m_nowPlayGameKind, eNowPlay_SolitaireMenu);
    EXPECT_EQ(runningGameScene(), nullptr);
    EXPECT_EQ(folderFiles(), before);
    EXPECT_FALSE(hGameControl::shareInstance()->isPosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire));

    // Classic play starts a fresh deal: there is no game to continue.
    ASSERT_TRUE(tapImage("menu/submenu_btn_classic.webp"));
    frames(1);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->getChildByTag(GameUI::kTagSavedGameNotice), nullptr);
}

TEST_F(StageKlondikeTest, TheTimerPanelFollowsTheStageRowAndTheResultAgreesWithIt)
{
    const StageClock clock = clockOf(1);
    // clockOf gives zeros for a row it cannot read. Without this check, the division by the limit
    // below would have no meaning.
    ASSERT_GT(clock.limit, 0);
    openStageSelectFromMainMenu();
    startStage(1);

    auto* panel = dynamic_cast<StageTimePannelLayer*>(game()->getChildByTag(GameUI::kTagStageTimePannel));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->limitTime, clock.limit);
    EXPECT_EQ(panel->threeStarTime, clock.threeStar);
    EXPECT_EQ(panel->twoStarTime, clock.twoStar);
    const auto gaugeBackground = engine::findVisibleNodesWithImage(panel, "game/game_img_gaugebg.webp");
    ASSERT_EQ(gaugeBackground.size(), 1u);
    const float width = gaugeBackground[0]->getContentSize().width;
    // Each star's tag goes with the seconds remaining at its mark. The gauge is centred on the
    // panel and its left end stands for 0 seconds: with a width of 200 and a limit of 200, a mark
    // at 50 lies at x -50.
    const std::pair<int, int> marks[] = {{701, 0}, {702, clock.twoStar}, {703, clock.threeStar}};
    for (const auto& [tag, mark] : marks) {
        engine::Node* star = panel->getChildByTag(tag);
        ASSERT_NE(star, nullptr) << tag;
        EXPECT_NEAR(star->getPositionX(),
            -width / 2 + width * static_cast<float>(mark) / static_cast<float>(clock.limit), 0.01f)
            << tag;
        EXPECT_FLOAT_EQ(star->getPositionY(), 7);
    }
    EXPECT_EQ(panel->getEnableStar(), 3);

    // Steps single frames to stop on the first one that shows the wanted second. The limit on
    // frames ends the wait if the clock stands still, and the check after the loop reports it.
    const auto playUntil = [&](int seconds) {
        for (int frame = 0; frame < 60 * 400 && game()->m_nTime < seconds; ++frame) {
            frames(1);
        }
        ASSERT_EQ(game()->m_nTime, seconds);
    };
    // Star 3 holds while the three-star time remains and goes out within a few gauge steps after.
    playUntil(clock.limit - clock.threeStar);
    // Long enough for the gauge to catch up, but shorter than a second, so the clock does not
    // reach the next one.
    wait(0.6f);
    EXPECT_EQ(panel->getEnableStar(), 3);
    playUntil(clock.limit - clock.threeStar + 3);
    wait(0.6f);
    EXPECT_EQ(panel->getEnableStar(), 2);

    // Won at a time between the two marks: two stars on the panel and in the result.
    const int shown = panel->getEnableStar();
    const Clear clear = winStage(1, false, 0);
    EXPECT_LE(clear.time, clock.limit - clock.twoStar) << "the play itself took too long for this check";
    EXPECT_EQ(clear.stars, shown);
    EXPECT_EQ(storedResults(), asEntries({clear}));
}

TEST_F(StageKlondikeTest, RetryFromTheResultDealsTheStageAgainAndASlowerClearKeepsTheBest)
{
    const StageClock clock = clockOf(1);
    openStageSelectFromMainMenu();
    startStage(1);
    // Taken once the deal has settled and before the first move, as the picture of the stage that
    // the retry must bring back.
    const nlohmann::json dealt = game()->dumpGame();
    const Clear first = winStage(1, false, 0);
    ASSERT_EQ(first.stars, 3);
    // The raw text is kept, so a later comparison also notices changes that storedResults would
    // not read.
    const std::string storedFile = [&] {
        std::ifstream in(path(kResultsFile));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();

    ASSERT_TRUE(tapImage("result/result_btn_retry.webp"));
    frames(1);
    EXPECT_EQ(game()->getChildByTag(GameUI::kTagResultPopup), nullptr);
    settle();
    EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Playing);
    EXPECT_EQ(game()->m_nTime, 0);
    const nlohmann::json again = game()->dumpGame();
    // Only the piles are compared. Other parts of the dump are not part of what a retry has to
    // repeat.
    for (const char* key : {"home", "field", "stock", "waste"}) {
        EXPECT_EQ(again[key], dealt[key]) << key;
    }
    auto* panel = dynamic_cast<StageTimePannelLayer*>(game()->getChildByTag(GameUI::kTagStageTimePannel));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->elapsedTime, 0);
    wait(1.5f);
    EXPECT_EQ(panel->getEnableStar(), 3);

    // Slower than both the old best and the three-star mark: the stored result stays as it was.
    for (int frame = 0; frame < 60 * 200 && game()->m_nTime <= clock.limit - clock.threeStar; ++frame) {
        frames(1);
    }
    // winStage does not fit here, because it expects record calls and takes the new time as the
    // best. This win must make no such calls and must show the first time in the best row.
    const Clear second = [&] {
        m_calls->takeCalls();
        EXPECT_TRUE(playToTheResult());
        const int time = game()->m_nTime;
        EXPECT_TRUE(recordCalls().empty()) << "nothing better: no report, no upload";
        // At most two stars can appear, so the wait covers two.
        wait(0.7f * 2 + 1.5f);
        EXPECT_EQ(resultTimesShown(), (std::vector<std::string>{minutesSeconds(time), minutesSeconds(first.time)}));
        return Clear{static_cast<int>(resultStarsShown()), time};
    }();
    EXPECT_EQ(second.stars, expectedStars(clock, second.time));
    EXPECT_LT(second.stars, 3);
    std::ifstream in(path(kResultsFile));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), storedFile);
    EXPECT_EQ(storedResults(), asEntries({first}));
    // No new-record badge: the best row shows the old best.
    engine::Node* popup = game()->getChildByTag(GameUI::kTagResultPopup);
    EXPECT_TRUE(engine::findVisibleNodesWithImage(popup, "result/result_img_new.webp").empty());
    closeReviewRequest();

    // The stage select has to show the first clear's stars, although the latest win earned fewer.
    backToStageSelectThroughTheMenus();
    expectStageSelectAfter({first});
}

TEST_F(StageKlondikeTest, BackgroundDuringAStageSavesNothingAndComesBackBehindThePause)
{
    openStageSelectFromMainMenu();
    startStage(1);
    wait(3.0f);
    const std::vector<std::string> before = folderFiles();
    EXPECT_TRUE(m_sounds->isMusicPlaying()) << "the game plays its music";
    const int time = game()->m_nTime;
    AppDelegate::instance().applicationDidEnterBackground();
    // Checked before the return to the foreground, so a file written on entering the background
    // cannot be hidden by one removed on coming back.
    EXPECT_EQ(folderFiles(), before);
    AppDelegate::instance().applicationWillEnterForeground();
    wait(0.5f);
    EXPECT_NE(game()->getChildByTag(GameUI::kTagPausePopup), nullptr);
    EXPECT_EQ(game()->m_gameOrder, eSolitaireOrder_Paused);
    wait(3.0f);
    // Three seconds have passed since the pause was seen, so a clock still running would have
    // moved on by now.
    EXPECT_EQ(game()->m_nTime, time) << "the clock holds behind the pause";
    EXPECT_EQ(folderFiles(), before);
}

TEST_F(StageKlondikeTest, TheFirstClearOfStageTenGivesTheBonusAndItsMarkGoes)
{
    // Nine stages cleared in an earlier session.
    std::vector<Clear> clears;
    engine::PlistDictionary stored{{"resultGameCount", "9"}};
    for (int stage = 0; stage < 9; ++stage) {
        // Gives 1, 3, 2 stars over and over, so each possible score appears on the cards. The nine
        // stages have 18 stars in all and times from 50 to 58 seconds.
        clears.push_back({1 + (stage * 2) % 3, 50 + stage});
        stored["stage[" + std::to_string(stage) + "]"]
            = std::to_string(clears.back().stars) + "," + std::to_string(clears.back().time);
    }
    ASSERT_TRUE(engine::writePlistFile(path(kResultsFile), stored));
    openStageSelectFromMainMenu();
    expectStageSelectAfter(clears);
    EXPECT_EQ(stageSelect()->startRow, 2);
    // Counts the bonus pictures on one card. The card is looked up at each call, because the stage
    // select is built again after the game.
    const auto bonusMarks = [](int stageNumber) {
        return engine::findVisibleNodesWithImage(cardOf(stageNumber), "stageselect/stageselect_img_itemplus.webp")
            .size();
    };
    EXPECT_EQ(bonusMarks(10), 1u);
    EXPECT_EQ(bonusMarks(20), 1u);
    EXPECT_EQ(bonusMarks(9), 0u);

    const int items = hGameControl::shareInstance()->m_itemNum;
    // The later check expects an unchanged number of items, which applies to a stock that is not
    // empty. A start at 0 would test a different case.
    ASSERT_GT(items, 0);
    startStage(10);
    int total = 0;
    for (const Clear& clear : clears) {
        total += clear.stars;
    }
    clears.push_back(winStage(10, false, total));
    EXPECT_NE(game()->getChildByTag(GameUI::kTagResultPopup)->getChildByTag(108), nullptr) << "the item popup";
    EXPECT_EQ(hGameControl::shareInstance()->m_itemNum, items) << "a stock that is not empty stays as it is";
    // The item popup lies over the result, so it is closed before the menu button is needed.
    ASSERT_TRUE(tapImage("global/global_btn_smallok.webp"));
    frames(1);
    EXPECT_EQ(game()->getChildByTag(GameUI::kTagResultPopup)->getChildByTag(108), nullptr);
    EXPECT_EQ(storedResults(), asEntries(clears));

    backToStageSelectThroughTheMenus();
    expectStageSelectAfter(clears);
    EXPECT_EQ(bonusMarks(10), 0u) << "a cleared card shows no bonus";
    EXPECT_EQ(bonusMarks(20), 1u);
}

// The test takes the part of the Java side: it catches the request made at sign-in, writes the
// cloud copy to the path in that request, and then sends the message that reports it. The file has
// to be in place before the message goes out.
TEST_F(StageKlondikeTest, ACloudCopyRestoredAtSignInOpensTheStageSelectWhereItLeftOff)
{
    launch();
    wait(2.5f);
    m_calls->takeCalls();
    signIn();
    // The Java side is asked for the cloud copy at the path it is to write.
    std::string askedPath;
    for (const engine::JavaCall& call : m_calls->takeCalls()) {
        // The number of arguments is tested before any is read. Requests for other results carry a
        // different first number and are passed over.
        if (call.method == "doSaveGame_LoadInfo" && call.arguments.size() == 3
            && std::get<int>(call.arguments[0]) == 1) {
            EXPECT_EQ(std::get<std::string>(call.arguments[1]), "Solitaire_Result_Standby");
            askedPath = std::get<std::string>(call.arguments[2]);
        }
    }
    // Fails if no such request was made, as the path then stays empty, and keeps the copy from
    // being written anywhere else.
    ASSERT_EQ(askedPath, path(kResultsFile));
    std::vector<Clear> clears = {{3, 40}, {2, 70}, {3, 45}, {1, 120}, {3, 50}};
    engine::PlistDictionary copy{{"resultGameCount", "5"}};
    for (std::size_t i = 0; i < clears.size(); ++i) {
        copy["stage[" + std::to_string(i) + "]"]
            = std::to_string(clears[i].stars) + "," + std::to_string(clears[i].time);
    }
    ASSERT_TRUE(engine::writePlistFile(askedPath, copy));
    const signed char restored[] = {'v', 1};
    hNetworkMessage::SharedInstance()->RiceiveGooglePlayMsg(restored, sizeof restored);
    EXPECT_TRUE(hGameControl::shareInstance()->m_bSavedGame);

    ASSERT_TRUE(tapImage("menu/mainmenu_btn_solitaire.webp"));
    wait(1.0f);
    ASSERT_TRUE(tapImage("menu/submenu_btn_stage.webp"));
    wait(0.5f);
    ASSERT_NE(stageSelect(), nullptr);
    expectStageSelectAfter(clears);
    EXPECT_EQ(stageSelect()->startRow, 1);

    // The next clear hands the whole file back to the cloud.
    startStage(6);
    int restoredStars = 0;
    for (const Clear& clear : clears) {
        restoredStars += clear.stars;
    }
    // The sign-in from the start of the test still holds, so a cloud call is expected. The five
    // restored stages bring 12 stars, on which this win builds.
    clears.push_back(winStage(6, true, restoredStars));
    EXPECT_EQ(storedResults(), asEntries(clears));
}

} // namespace
