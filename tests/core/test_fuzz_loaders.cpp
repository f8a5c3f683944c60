// Every loader against thousands of damaged files: no crash, nothing out of range in memory,
// a refused file kept aside byte for byte, and the valid file still loading to the same records.
#include "test_game_control_fixture.h"
#include "test_persist_tables.h"

#include <functional>
#include <random>

#include "app/ControlDump.h"
#include "model/CardInfo_Freecell.h"
#include "model/CardMoveInfo_Solitaire.h"
#include "model/CardMoveInfo_Spider.h"
#include "persist/StageTableFormat.h"

namespace {

// A fixed seed makes a failing iteration repeatable. That holds within one toolchain: the standard
// leaves the algorithm of uniform_int_distribution to the library, so another one may produce
// other damage from the same seed.
constexpr std::uint32_t kFuzzSeed = 0x5eed2026;
constexpr int kMutationsPerLoader = 700;

// One loader as the tests drive it: damage is written to fileName, load reads it, and checkMemory
// judges what stayed behind. The undo loaders return their result instead of filling the control,
// so their rows leave fields empty and are compared through the returned stack.
struct LoaderCase {
    const char* name;
    const char* fileName;
    // Reads the file into the game-state object.
    std::function<void(hGameControl&)> load;
    // The fields the file fills, as "dump control" shows them.
    std::vector<const char*> fields;
    // Holds whatever the load left in memory, valid file or not.
    std::function<void(hGameControl&)> checkMemory;
};

// Byte-level damage: the kinds a torn write, a bad sector or a hand edit leave behind.
std::string mutateBytes(std::string text, std::mt19937& random)
{
    // The upper bound is inclusive. Choosing an existing byte therefore takes size() - 1, while an
    // insert position may take size(), which appends.
    const auto pick
        = [&random](std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size)(random); };
    const int edits = 1 + static_cast<int>(random() % 4);
    // Aimed at the edges of the checks: 103 and 104 lie on either side of the last spider card id,
    // 999999999999 does not fit a 32-bit int, and the tags and lone commas break the structure
    // around the values.
    static const std::string kInteresting[]
        = {"-1", "-2", "0", "12", "13", "99", "103", "104", "2147483647", "-2147483648", "999999999999", ",", ",,",
            "</string>", "<string>", "<key>", "</dict>", "<array>", "&amp;", "\xff\xfe", " ", "\n"};
    for (int edit = 0; edit < edits; ++edit) {
        // An earlier edit can cut the text to nothing; size() - 1 would then wrap around to a huge
        // index.
        if (text.empty()) {
            text = "x";
        }
        const std::size_t at = pick(text.size() - 1);
        switch (random() % 8) {
        case 0:
            text[at] = static_cast<char>(random() & 0xff);
            break;
        case 1:
            // The count may be 0, which changes nothing, and erase stops at the end of the text
            // when fewer bytes remain.
            text.erase(at, pick(16));
            break;
        case 2:
            text.insert(at, kInteresting[random() % std::size(kInteresting)]);
            break;
        case 3:
            // Cuts the tail off, like a write that stopped early. An at of 0 leaves an empty text,
            // which is also a valid result when this is the last edit.
            text.resize(at);
            break;
        case 4: {
            // The length is capped to what is left after at. substr makes a copy first, so
            // inserting the slice into the same string is well defined, even within the copied
            // range.
            const std::size_t length = std::min<std::size_t>(pick(64), text.size() - at);
            text.insert(pick(text.size()), text.substr(at, length));
            break;
        }
        default:
            // Digits are where the records live: most edits change one.
            for (std::size_t probe = 0; probe < text.size(); ++probe) {
                const std::size_t position = (at + probe) % text.size();
                if (text[position] >= '0' && text[position] <= '9') {
                    text[position] = static_cast<char>('0' + random() % 10);
                    // A third of these edits also put a minus sign in front: with the 1 of "12,5"
                    // chosen and 7 drawn, the text becomes "-72,5". The insert shifts the text,
                    // which is harmless because the search ends right after.
                    if (random() % 3 == 0) {
                        text.insert(position, "-");
                    }
                    break;
                }
            }
            break;
        }
    }
    return text;
}

// Dictionary-level damage: keys dropped, values replaced, a string turned into an array.
std::string mutateDictionary(const engine::PlistDictionary& original, std::mt19937& random)
{
    engine::PlistDictionary dictionary = original;
    const int edits = 1 + static_cast<int>(random() % 3);
    // Erasing can empty the dictionary, and the modulo by its size below would then divide by
    // zero. The iterator is fetched anew in each round, since an erase invalidates the old one.
    for (int edit = 0; edit < edits && !dictionary.empty(); ++edit) {
        auto entry = dictionary.begin();
        std::advance(entry, static_cast<long>(random() % dictionary.size()));
        switch (random() % 5) {
        case 0:
            dictionary.erase(entry);
            break;
        case 1:
            // Gives a single number from -110 to 109, reaching past both ends of a 104-card id
            // range.
            entry->second = std::to_string(static_cast<int>(random() % 220) - 110);
            break;
        case 2:
            // Gives a pair with both halves from -10 to 109, so the form is right while the
            // numbers may be out of range.
            entry->second = std::to_string(static_cast<int>(random() % 120) - 10) + ","
                + std::to_string(static_cast<int>(random() % 120) - 10);
            break;
        case 3:
            // Swaps the type of the value: a reader that expects a string meets an array, whose
            // second item also lacks its comma.
            entry->second = std::vector<std::string>{"1,2", "3"};
            break;
        default: {
            // Another key's value: a card moved onto a second place.
            auto other = dictionary.begin();
            // May land on the same entry, which leaves it as it was. Otherwise two keys now share
            // a value, a duplicate that no range check on a single record can notice.
            std::advance(other, static_cast<long>(random() % dictionary.size()));
            entry->second = other->second;
            break;
        }
        }
    }
    return engine::serializePlist(dictionary);
}

void expectSolitaireMemorySound(hGameControl& control)
{
    // Looks at all three slots, whichever was loaded, so a load that spoils a neighbouring slot
    // fails too.
    for (const auto kind : {eSaveKind_RetryClassicMode_Solitaire, eSaveKind_RetryStageMode_Solitaire,
             eSaveKind_NowClassicMode_Solitaire}) {
        EXPECT_TRUE(control.posInfo_Solitaire(kind)->isDeckIntact());
    }
    for (const auto& card : control.m_pFrontFlipCards) {
        EXPECT_TRUE(CardInfo_Solitaire::isValidCard(card->m_suit, card->m_number));
    }
}

void expectSpiderMemorySound(hGameControl& control)
{
    for (const auto kind :
        {eSaveKind_NowClassicMode_Spider, eSaveKind_RetryClassicMode_Spider, eSaveKind_RetryStageMode_Spider}) {
        // A slot may hold no table, and that counts as sound. The level below is checked
        // regardless, so it must stay within 1 to 3 even when a file was refused.
        if (const auto* table = control.posInfo_Spider(kind)) {
            EXPECT_TRUE(table->isDeckIntact());
        }
    }
    EXPECT_GE(control.m_savedLevel_Spider, 1);
    EXPECT_LE(control.m_savedLevel_Spider, 3);
}

void expectFreecellMemorySound(hGameControl& control)
{
    // Two states are allowed, nothing saved or a complete deck; a grid filled halfway by a refused
    // file fails.
    EXPECT_TRUE(isFreecellNothingSaved(control.m_freecellCardPos) || isFreecellDeckIntact(control.m_freecellCardPos));
    for (const auto& entry : control.m_pFreecellUndo) {
        // The loop takes its bound from the A list and reads both lists with the same index, so
        // their sizes must agree first. A failed ASSERT leaves this helper but not the test that
        // called it.
        ASSERT_EQ(entry->m_aACardPostionInfo.size(), entry->m_aBCardPostionInfo.size());
        for (std::size_t index = 0; index < entry->m_aACardPostionInfo.size(); ++index) {
            for (const auto* record :
                {entry->recordA<CardInfo_Freecell>(index), entry->recordB<CardInfo_Freecell>(index)}) {
                ASSERT_NE(record, nullptr);
                // The grid has 8 columns and 20 rows, both counted from 0, so column 7 and row 19
                // are the last ones accepted.
                EXPECT_TRUE(record->m_column >= 0 && record->m_column < 8 && record->m_row >= 0 && record->m_row < 20);
            }
        }
    }
}

void expectUndoSound(const std::optional<hGameControl::UndoStack>& stack, bool spider)
{
    // No stack is a proper outcome for a refused file.
    if (!stack) {
        return;
    }
    for (const auto& entry : *stack) {
        for (std::size_t index = 0; index < entry->m_aACardPostionInfo.size(); ++index) {
            if (spider) {
                const auto* record = entry->recordA<CardMoveInfo_Spider>(index);
                ASSERT_NE(record, nullptr);
                // The value -1 is accepted besides the ids 0 to 103.
                EXPECT_GE(record->m_pCard->m_cardId, -1);
                EXPECT_LT(record->m_pCard->m_cardId, 104);
            } else {
                const auto* record = entry->recordA<CardMoveInfo_Solitaire>(index);
                ASSERT_NE(record, nullptr);
                EXPECT_GE(record->m_nCellX, -1);
                // The cell runs from -1 to 21.
                EXPECT_LT(record->m_nCellX, 22);
            }
        }
    }
}

class FuzzLoadersTest : public GameControlTest {
protected:
    // Holds what the undo loaders return, since the control does not keep it in a dumped field. It
    // is reset before each load, so rows that return no stack compare as empty rather than with a
    // previous row's result.
    std::optional<hGameControl::UndoStack> m_lastUndo;

    // Some lambdas capture this to reach m_lastUndo, so the list must not outlive the fixture. The
    // order of the rows matters for repeating a failure: they draw from one generator, and a new
    // row shifts the damage for those after it.
    std::vector<LoaderCase> loaders()
    {
        return {
            {"settings", "etcGameData.txt", [](hGameControl& c) { c.etcGameData_Load(); },
                {"m_spiderBestScore", "m_solitaireBestTime", "m_itemNum", "m_pSaveDay", "m_bSoundOn",
                    "m_homeCellPosition"},
                [](hGameControl&) {}},
            {"saved game flag", "savedGameData.txt", [](hGameControl& c) { c.savedGame_Load(); }, {"m_bSavedGame"},
                [](hGameControl&) {}},
            {"stage results", "GameResultSave1.txt", [](hGameControl& c) { c.loadStageResult(eCardGame_Solitaire); },
                {"m_stageResults", "m_totalStars"},
                [](hGameControl& c) {
                    // Runs after damaged loads as well, so a record with 0 or 4 stars must be
                    // dropped before it reaches memory.
                    for (const auto& info : c.m_stageResults[eCardGame_Solitaire]) {
                        EXPECT_TRUE(info->m_starCount >= 1 && info->m_starCount <= 3);
                    }
                }},
            {"klondike game", "SaveKind_NowClassicMode_Solitaire.plist",
                [](hGameControl& c) { c.loadPosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire); },
                {"m_pNowClassic_Solitaire", "m_pFrontFlipCards", "m_savedTime_Solitaire", "m_savedUndo_Solitaire"},
                expectSolitaireMemorySound},
            {"klondike retry", "SaveKind_RetryClassicMode_Solitaire.plist",
                [](hGameControl& c) { c.loadPosInfo_Solitaire(eSaveKind_RetryClassicMode_Solitaire); },
                {"m_pRetryClassic_Solitaire"}, expectSolitaireMemorySound},
            {"klondike undo", "SaveUndo_Solitaire.plist",
                [this](hGameControl& c) { m_lastUndo = c.loadUndoInfo_Solitaire(); }, {},
                [this](hGameControl&) { expectUndoSound(m_lastUndo, false); }},
            {"spider game", "SaveKind_NowClassicMode_Spider.plist",
                [](hGameControl& c) { c.loadPosInfo_Spider(eSaveKind_NowClassicMode_Spider); },
                {"m_pNowClassic_Spider", "m_savedLevel_Spider", "m_savedScore_Spider"}, expectSpiderMemorySound},
            {"spider undo", "SaveUndo_Spider.plist", [this](hGameControl& c) { m_lastUndo = c.loadUndoInfo_Spider(); },
                {}, [this](hGameControl&) { expectUndoSound(m_lastUndo, true); }},
            {"freecell game", "SaveKind_NowClassicMode_Freecell.plist",
                [](hGameControl& c) { c.gameDataLoad_Freecell(); },
                {"m_freecellCardPos", "m_pFreecellUndo", "m_savedTime_Freecell", "m_savedMove_Freecell"},
                expectFreecellMemorySound},
        };
    }

    // One valid file of every kind, written through the game's own saves.
    void writeValidFiles()
    {
        // Writes through the real save methods, so the valid files follow the current format
        // without being kept by hand. A new loader row needs its file written here, or reading its
        // valid bytes throws in the tests.
        hGameControl& c = control();
        for (const auto kind : {eSaveKind_ClassicBestTime_Solitaire, eSaveKind_ItemNum, eSaveKind_HomecellPositon}) {
            c.etcGameData_Save(kind, 3);
        }
        c.etcGameData_Save(eSaveKind_ClassicBestScore, 17, 2);
        c.etcGameData_Save(eSaveKind_SaveDay, 70102);
        c.savedGame_Save(true);
        c.saveStageResult(eCardGame_Solitaire, 0, 3, 44);
        c.saveStageResult(eCardGame_Solitaire, 1, 2, 61);
        const auto klondike = testtables::solitaireTable(41);
        // The predicate picks the cards with even numbers, so the file holds both picked and
        // unpicked cards.
        c.savePosInfo_Solitaire(eSaveKind_NowClassicMode_Solitaire, klondike.get(), 250, 31, 4,
            [](const CardInfo_Solitaire& card) { return card.m_number % 2 == 0; });
        c.savePosInfo_Solitaire(eSaveKind_RetryClassicMode_Solitaire, klondike.get(), 0, 0, 0);
        const auto klondikeUndo = testtables::solitaireUndo({1, 3, 2, 1});
        c.saveUndoInfo_Solitaire(&klondikeUndo);
        // The temporary table lives until the end of this statement, so the pointer is good for
        // the duration of the call and no longer.
        c.savePosInfo_Spider(eSaveKind_NowClassicMode_Spider, testtables::spiderTable(2, 42).get(), 77, 8, 492, 2);
        const auto spiderUndo = testtables::spiderUndo(5);
        c.saveUndoInfo_Spider(&spiderUndo);
        const auto freecellUndo = testtables::freecellUndo(4);
        c.gameDataSave_Freecell(testtables::freecellGrid(43), &freecellUndo, 93, 12, 1);
    }

    nlohmann::json fields(const LoaderCase& loader)
    {
        const nlohmann::json dump = dumpGameControl();
        nlohmann::json picked;
        for (const char* field : loader.fields) {
            // at() throws for a name missing from the dump, so a renamed field stops the test
            // instead of silently comparing nothing. With an empty list picked stays null, and
            // null equals null.
            picked[field] = dump.at(field);
        }
        return picked;
    }

    nlohmann::json undoFingerprint(const std::optional<hGameControl::UndoStack>& stack)
    {
        // Records the number of A records per entry, so two stacks with the same shape but other
        // contents look alike. A missing stack and an empty one both give [].
        nlohmann::json sizes = nlohmann::json::array();
        if (stack) {
            for (const auto& entry : *stack) {
                sizes.push_back(entry->m_aACardPostionInfo.size());
            }
        }
        return sizes;
    }

    void removeBadFiles()
    {
        for (const auto& entry : std::filesystem::directory_iterator(engine::Files::instance().writablePath())) {
            // Without this cleanup a later refusal could be compared with the copy kept from an
            // earlier one.
            if (entry.path().string().find(".bad") != std::string::npos) {
                std::filesystem::remove(entry.path());
            }
        }
    }
};

// For each loader: note what the valid file loads to, feed it damage made afresh from the valid
// bytes, check memory after each load, and regularly put the valid file back to see that it still
// loads to the same values.
TEST_F(FuzzLoadersTest, DamagedFilesNeverCrashLeakBadRecordsOrLoseTheValidFile)
{
    writeValidFiles();
    std::mt19937 random(kFuzzSeed);
    for (const LoaderCase& loader : loaders()) {
        SCOPED_TRACE(loader.name);
        const std::string validBytes = engine::Files::readWhole(path(loader.fileName)).value();
        const auto validDictionary = engine::parsePlist(validBytes).value();

        // What the valid file loads to, from a fresh start.
        restart();
        m_lastUndo.reset();
        loader.load(control());
        const nlohmann::json expected = fields(loader);
        const nlohmann::json expectedUndo = undoFingerprint(m_lastUndo);
        // If the valid file itself were refused, expected would hold start values and the later
        // comparisons would prove nothing.
        ASSERT_FALSE(fileExists(std::string(loader.fileName) + ".bad"));

        int refused = 0;
        for (int iteration = 0; iteration < kMutationsPerLoader; ++iteration) {
            // About half the rounds damage bytes and half damage entries. Both start from the
            // valid content, so damage does not build up from round to round.
            const std::string damaged
                = random() % 2 == 0 ? mutateBytes(validBytes, random) : mutateDictionary(validDictionary, random);
            writeText(loader.fileName, damaged);
            m_lastUndo.reset();
            // The control is not restarted between most rounds, so the load runs over whatever
            // earlier rounds left, and the memory check covers that mixture too.
            loader.load(control());
            loader.checkMemory(control());
            // A refusal shows by the file being gone from its own name. Damage that the loader
            // tolerates leaves it in place, and then the memory check is what counts.
            if (!fileExists(loader.fileName)) {
                ++refused;
                const auto kept = engine::Files::readWhole(path(std::string(loader.fileName) + ".bad"));
                ASSERT_TRUE(kept.has_value()) << "a refused file is kept aside, iteration " << iteration;
                ASSERT_EQ(*kept, damaged) << "byte for byte, iteration " << iteration;
                removeBadFiles();
            }

            // The valid file, put back, loads to exactly what it did before the damage.
            if (iteration % 50 == 49) {
                restart();
                writeText(loader.fileName, validBytes);
                m_lastUndo.reset();
                loader.load(control());
                ASSERT_EQ(fields(loader), expected) << "iteration " << iteration;
                ASSERT_EQ(undoFingerprint(m_lastUndo), expectedUndo) << "iteration " << iteration;
                ASSERT_TRUE(fileExists(loader.fileName));
            }
        }
        // Some damage must have been caught, or the mutations never reached the checks.
        EXPECT_GT(refused, kMutationsPerLoader / 20);
        // Start-up reads the stores too, so the next loader must begin with valid files around it.
        // The last iteration already restores this one while the count is a multiple of 50; this
        // line keeps it true for other counts.
        writeText(loader.fileName, validBytes);
    }
}

TEST_F(FuzzLoadersTest, ReorderedOrReformattedValidFilesLoadTheSame)
{
    writeValidFiles();
    for (const LoaderCase& loader : loaders()) {
        SCOPED_TRACE(loader.name);
        const std::string validBytes = engine::Files::readWhole(path(loader.fileName)).value();
        restart();
        m_lastUndo.reset();
        loader.load(control());
        const nlohmann::json expected = fields(loader);
        const nlohmann::json expectedUndo = undoFingerprint(m_lastUndo);

        // Keys in reverse order, with a comment and blank lines between them.
        const auto dictionary = engine::parsePlist(validBytes).value();
        std::string reordered = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (auto entry = dictionary.rbegin(); entry != dictionary.rend(); ++entry) {
            // Keys and values go in without escaping, which works as long as the valid files hold
            // no '&' or '<' in them.
            reordered += "  <!-- kept -->\n  <key>" + entry->first + "</key>\n\n";
            // A value is either a string or a list of strings; std::get below throws if a third
            // kind is ever added.
            if (const auto* text = std::get_if<std::string>(&entry->second)) {
                reordered += "  <string>" + *text + "</string>\n";
            } else {
                reordered += "  <array>\n";
                for (const auto& item : std::get<std::vector<std::string>>(entry->second)) {
                    reordered += "    <string>" + item + "</string>\n";
                }
                reordered += "  </array>\n";
            }
        }
        reordered += "</dict>\n</plist>\n";
        restart();
        writeText(loader.fileName, reordered);
        m_lastUndo.reset();
        loader.load(control());
        EXPECT_EQ(fields(loader), expected);
        EXPECT_EQ(undoFingerprint(m_lastUndo), expectedUndo);
        // Loading the same values is not enough: the file must also still be under its name, not
        // set aside as refused.
        EXPECT_TRUE(fileExists(loader.fileName));
        writeText(loader.fileName, validBytes);
    }
}

TEST(FuzzStageTable, DamagedTablesParseIntoPaddedLinesWithoutReadingPastTheText)
{
    // The first line has 14 values and ends in CR LF, the second has 16 and ends in LF. Padding
    // must therefore add two values to the first even when the damage misses it.
    const std::string valid = "0,1,2,3,10,10,10,10,10,10,10,12,6,300\r\n1,0,3,5,4,4,4,4,4,4,4,4,4,360,90,30\n";
    std::mt19937 random(kFuzzSeed);
    for (int iteration = 0; iteration < 3000; ++iteration) {
        // The parser gets an exact-size copy, so reading past the text shows up under the sanitizer.
        const std::string damaged = mutateBytes(valid, random);
        // No terminator follows the bytes, unlike in a std::string. An empty text is fine as well:
        // an array of length 0 still has a valid pointer.
        const std::unique_ptr<char[]> exact(new char[damaged.size()]);
        std::copy(damaged.begin(), damaged.end(), exact.get());
        auto lines = persist::parseStageTable(std::string_view(exact.get(), damaged.size()));
        persist::padStageLines(lines, persist::stageValueCount(2));
        for (const auto& line : lines) {
            // A lower bound only, since damage can add commas and make a line longer.
            ASSERT_GE(line.size(), 16u);
        }
    }
}

TEST(FuzzPlistReader, ArbitraryBytesReadAsADictionaryOrNothing)
{
    // The entries cover a pair, an array, a key with brackets and an empty value, so each of these
    // forms gets damaged and round-tripped.
    const std::string valid = engine::serializePlist(
        {{"a", "1,2"}, {"b", std::vector<std::string>{"x", "y"}}, {"card[0][0]", "-1,-1"}, {"empty", ""}});
    ASSERT_TRUE(engine::parsePlist(valid).has_value());
    // A different seed gives this test its own run of random numbers.
    std::mt19937 random(kFuzzSeed + 1);
    int read = 0;
    for (int iteration = 0; iteration < 5000; ++iteration) {
        const std::string damaged = mutateBytes(valid, random);
        const auto parsed = engine::parsePlist(damaged);
        read += parsed ? 1 : 0;
        if (parsed) {
            // What reads once, written and read again, is the same dictionary.
            EXPECT_EQ(engine::parsePlist(engine::serializePlist(*parsed)), parsed);
        }
    }
    // Without a single readable result the round-trip check above would not have run at all.
    EXPECT_GT(read, 0);
}

} // namespace
