// The desktop's Java side: cloud folder, sign-in, profile, analytics and what it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/hGameControl.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/JavaBridge.h"
#include "engine/Menu.h"
#include "engine/Plist.h"
#include "engine/Scene.h"
#include "platform/desktop/DesktopCloudFolder.h"
#include "platform/desktop/DesktopNotices.h"
#include "platform/desktop/DesktopOverlay.h"
#include "platform/desktop/DesktopServices.h"
#include "promo/CrossManager.h"

namespace {

namespace fs = std::filesystem;

// Plays the game's Java side with the real desktop services, on a folder of its own. Calls go from
// the game singletons through the Java bridge to m_services; answers come back on a later frame,
// which is why tests step one before checking. freshGame() stands for a restart: what survives it
// was read from disk.
class DesktopServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path()
            / ("orvanta-desktop-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "writable");
        m_writable = (m_root / "writable").string() + "/";
        // Has to come before freshGame(), which creates the singletons that load their state from
        // this folder.
        engine::Files::instance().setWritablePath(m_writable);
        engine::Director::instance().reset();
        freshGame();
    }

    void TearDown() override
    {
        // The game objects go first, while the bridge they call still stands. Putting a recording
        // bridge in place then drops the global reference to the services, so the reset below
        // releases the fixture's own, and the folder is removed last.
        hNetworkMessage::destroyInstance();
        hGameControl::destroyInstance();
        engine::Director::instance().reset();
        engine::setJavaBridge(std::make_shared<engine::RecordingJavaBridge>());
        m_services.reset();
        fs::remove_all(m_root);
    }

    // A new process on the same folders: game state reloaded from disk, services started again.
    void freshGame(DesktopServicesOptions options = {})
    {
        hNetworkMessage::destroyInstance();
        hGameControl::destroyInstance();
        // Whatever the caller passes, the services work in this test's folder.
        options.writablePath = m_writable;
        m_services = std::make_shared<DesktopServices>(options);
        // Installed before the singletons are created again, so a call they make while starting
        // reaches the new services and not the old ones.
        engine::setJavaBridge(m_services);
        hGameControl::shareInstance();
        hNetworkMessage::SharedInstance();
    }

    // Game time moves by a fixed sixtieth of a second, whatever the clock says.
    static void frame() { engine::Director::instance().stepFrame(1.0f / 60.0f); }
    static void seconds(float duration)
    {
        // Three seconds are about 180 frames stepped at once, so waiting for a toast to fade costs
        // no real time.
        for (float t = 0; t < duration; t += 1.0f / 60.0f) {
            frame();
        }
    }
    // Fetched anew on each use: freshGame() destroys the singletons, and a reference kept across
    // it would dangle.
    static hNetworkMessage& network() { return *hNetworkMessage::SharedInstance(); }
    static hGameControl& control() { return *hGameControl::shareInstance(); }

    engine::RefPtr<engine::Scene> runScene()
    {
        auto scene = engine::Scene::create();
        engine::Director::instance().runWithScene(scene);
        // One step lets the scene take its place before the test asks for panels or toasts.
        frame();
        return scene;
    }

    static std::string toastText()
    {
        // Toasts hang on the Director's overlay and not on the scene. No overlay, no toast and a
        // toast without text all read as an empty string.
        engine::Node* overlay = engine::Director::instance().getOverlay();
        engine::Node* toast = overlay ? overlay->getChildByTag(DesktopOverlay::kToastTag) : nullptr;
        if (toast == nullptr) {
            return {};
        }
        // Children that carry no words have an empty text and are passed over.
        for (const auto& child : toast->getChildren()) {
            if (!child->text().empty()) {
                return child->text();
            }
        }
        return {};
    }

    fs::path m_root;
    std::string m_writable;
    std::shared_ptr<DesktopServices> m_services;
};

TEST(DesktopCloudFolderTest, OnlyFilesInsideTheWritableFolderAreTouched)
{
    const fs::path root = fs::temp_directory_path() / "orvanta-desktop-paths";
    fs::remove_all(root);
    fs::create_directories(root / "writable" / "sub");
    fs::create_directories(root / "outside");
    // A link inside the writable folder that leads out of it, for the case that looks harmless by
    // its spelling.
    fs::create_directory_symlink(root / "outside", root / "writable" / "link");
    const std::string w = (root / "writable").string() + "/";
    const DesktopCloudFolder cloud(w, (root / "cloud").string());

    // Paths are judged by where they lead: "sub/../" comes back inside and is accepted, while
    // "link/" ends up outside and is refused. The folder itself, a relative path and an empty one
    // are refused too.
    const std::pair<std::string, bool> cases[] = {
        {w + "GameResultSave0.txt", true},
        {w + "sub/file.txt", true},
        {w + "sub/../GameResultSave1.txt", true},
        {w, false},
        {w + "..", false},
        {w + "../outside/GameResultSave0.txt", false},
        {w + "link/GameResultSave0.txt", false},
        {(root / "outside" / "x.txt").string(), false},
        {"/etc/passwd", false},
        {"relative.txt", false},
        {"", false},
    };
    for (const auto& [path, inside] : cases) {
        EXPECT_EQ(cloud.isInsideWritable(path), inside) << path;
    }
    fs::remove_all(root);
}

TEST(DesktopCloudFolderTest, SavedGameNamesThatMakeSafeFileNames)
{
    // A dot is fine within a name but not at its start. Slashes, spaces, an empty name and one of
    // 65 characters are refused.
    const std::pair<std::string, bool> cases[] = {
        {"Solitaire_Result_Standby", true},
        {"a-b.c", true},
        {"", false},
        {".hidden", false},
        {"../x", false},
        {"a/b", false},
        {std::string(65, 'n'), false},
        {"sp ace", false},
    };
    for (const auto& [name, accepted] : cases) {
        EXPECT_EQ(DesktopCloudFolder::isAcceptedName(name), accepted) << name;
    }
}

// Saves a result, deletes the local files, restarts, and lets signing in bring the result back
// from the cloud folder.
TEST_F(DesktopServicesTest, CloudRoundTripBringsStageResultsBack)
{
    m_services->announceSignIn();
    frame();
    ASSERT_TRUE(network().m_bSignedIn) << "signed in by default";
    EXPECT_FALSE(control().m_bSavedGame) << "nothing in the cloud yet: no restore";

    // Two stars and a time of 80, the values looked for at the end. Saving alone must also put the
    // copy in the cloud folder, with no further call.
    control().saveStageResult(eCardGame_Solitaire, 0, 2, 80);
    ASSERT_TRUE(fs::exists(m_writable + "cloud/Solitaire_Result_Standby"));

    // With both local files gone, the cloud copy is the only place left that knows the result.
    fs::remove(m_writable + "GameResultSave1.txt");
    fs::remove(m_writable + "savedGameData.txt");
    freshGame();
    // Confirms that the restart really found nothing, so the stars seen later can only come from
    // the copy.
    EXPECT_EQ(control().m_totalStars[eCardGame_Solitaire], 0);

    m_services->announceSignIn();
    frame(); // "g": asks for the copies, the desktop copies them back and answers "v"
    frame(); // "v": the game reloads
    EXPECT_TRUE(control().m_bSavedGame);
    EXPECT_EQ(control().m_totalStars[eCardGame_Solitaire], 2);
    ASSERT_EQ(control().m_stageResults[eCardGame_Solitaire].size(), 1u);
    EXPECT_EQ(control().m_stageResults[eCardGame_Solitaire][0]->m_clearTime, 80);
}

// Tries three loads that must leave the disk alone: a copy that cannot be parsed, a target outside
// the writable folder, and a saved game name that climbs out of the cloud folder.
TEST_F(DesktopServicesTest, DamagedOrForeignCloudCopiesNeverOverwriteLocalFiles)
{
    fs::create_directories(m_writable + "cloud");
    std::ofstream(m_writable + "cloud/Spider_Result_Standby") << "not a property list";
    const engine::PlistDictionary local{{"resultGameCount", "1"}, {"stage[0]", "3,30"}};
    ASSERT_TRUE(engine::writePlistFile(m_writable + "GameResultSave2.txt", local));
    const std::string outside = (m_root / "outside.txt").string();

    // Set directly instead of through announceSignIn(), so the loads below are the only ones asked
    // for.
    network().m_bSignedIn = true;
    network().savedGame_LoadInfo(2, "Spider_Result_Standby", m_writable + "GameResultSave2.txt");
    // This copy is a valid property list, so the refusal of the next load is due to its target.
    std::ofstream(m_writable + "cloud/Freecell_Result_Standby") << engine::serializePlist(local);
    network().savedGame_LoadInfo(0, "Freecell_Result_Standby", outside);
    network().savedGame_LoadInfo(0, "../Freecell_Result_Standby", m_writable + "GameResultSave0.txt");
    // An answer would arrive on this frame, so only after it does an unset m_bSavedGame mean
    // anything.
    frame();

    EXPECT_EQ(engine::readPlistFile(m_writable + "GameResultSave2.txt"), local);
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(m_writable + "GameResultSave0.txt"));
    EXPECT_FALSE(control().m_bSavedGame) << "no copy was restored, so no \"v\" came";
}

TEST_F(DesktopServicesTest, SignInAndOutAreRememberedAndAnswered)
{
    // Message 41 signs out and 40, further down, signs in. The flag follows on the next frame.
    network().JniMessage(41, 0);
    frame();
    EXPECT_FALSE(network().m_bSignedIn);
    freshGame();
    EXPECT_FALSE(m_services->profile().isSignedIn());
    // Announcing reports the remembered state: after a sign-out it must not sign the player in
    // again.
    m_services->announceSignIn();
    frame();
    EXPECT_FALSE(network().m_bSignedIn);

    network().JniMessage(40, 0);
    frame();
    EXPECT_TRUE(network().m_bSignedIn);
    freshGame();
    EXPECT_TRUE(m_services->profile().isSignedIn());
}

TEST_F(DesktopServicesTest, AchievementsAndLeaderBoardsAreKeptLocally)
{
    network().setAchievementRecode(0, 35);
    network().JniMessage(78, 99);
    network().setLeaderBoardRecode(1, 12);
    network().setLeaderBoardRecode(1, 9);
    network().setLeaderBoardRecode(2, 3);
    // Restarts before checking, so the values below are the ones read back from the profile on
    // disk.
    freshGame();
    const DesktopProfile& profile = m_services->profile();
    EXPECT_TRUE(profile.isUnlocked(0));
    EXPECT_TRUE(profile.isUnlocked(1));
    EXPECT_FALSE(profile.isUnlocked(2));
    // Board 1 of the game is kept under 74 and board 2 under 75. The later 9 does not replace the
    // 12.
    EXPECT_EQ(profile.bestScore(74), 12) << "a board keeps its best value";
    EXPECT_EQ(profile.bestScore(75), 3);
}

TEST_F(DesktopServicesTest, DamagedProfileIsKeptAsideAndStartsFresh)
{
    // Broken in two ways: the closing brace is missing, and signedIn is a string. A fresh profile
    // counts as signed in.
    std::ofstream(m_writable + "desktop_profile.json") << "{\"signedIn\": \"yes\"";
    freshGame();
    EXPECT_TRUE(m_services->profile().isSignedIn());
    EXPECT_TRUE(fs::exists(m_writable + "desktop_profile.json.bad"));
}

TEST_F(DesktopServicesTest, AnalyticsLogOnlyWhenEnabled)
{
    // The default options leave the log off, so this call must not even create the file.
    network().analytics_ScreenName("MAINMENU");
    EXPECT_FALSE(fs::exists(m_writable + DesktopAnalyticsLog::kFileName));

    DesktopServicesOptions withLog;
    withLog.analyticsLog = true;
    freshGame(withLog);
    network().analytics_ScreenName("MAINMENU");
    network().analytics_Event("SIDEBAR", "SELECT", "SIDE_MULTIPLAY");
    // Read while the services are still running, so each entry has to reach the file without
    // waiting for shutdown. Every line is a JSON object of its own, and comparing parsed values
    // ignores the order of keys.
    std::ifstream log(m_writable + DesktopAnalyticsLog::kFileName);
    std::string first;
    std::string second;
    std::getline(log, first);
    std::getline(log, second);
    EXPECT_EQ(nlohmann::json::parse(first), (nlohmann::json{{"screen", "MAINMENU"}}));
    EXPECT_EQ(nlohmann::json::parse(second),
        (nlohmann::json{{"category", "SIDEBAR"}, {"action", "SELECT"}, {"label", "SIDE_MULTIPLAY"}}));
}

TEST_F(DesktopServicesTest, ToastsShowAndFade)
{
    runScene();
    // The toast is there at once, without a frame in between.
    network().setToastMsg("Saved");
    EXPECT_EQ(toastText(), "Saved");
    network().JniMessage(52, 0);
    EXPECT_EQ(toastText(), DesktopServices::kNoOpponentText) << "a new toast replaces the old one";
    seconds(3.0f);
    EXPECT_EQ(toastText(), "") << "gone after about two seconds";
}

TEST_F(DesktopServicesTest, BoardsPanelOpensAndClosesOnATap)
{
    auto scene = runScene();
    // Unlocks an achievement first, so the panel has an "unlocked" entry to show.
    network().setAchievementRecode(0, 3);
    network().JniMessage(71, 0);
    // Unlike a toast, the panel is a child of the scene itself, so it is looked up there.
    engine::Node* panel = scene->getChildByTag(DesktopOverlay::kBoardPanelTag);
    ASSERT_NE(panel, nullptr);
    bool listsUnlocked = false;
    for (const auto& child : panel->getChildren()) {
        listsUnlocked = listsUnlocked || child->text() == "unlocked";
    }
    EXPECT_TRUE(listsUnlocked);

    // A complete tap, press and release with the same touch id, in the middle of the 480 x 800
    // space.
    engine::Director::instance().injectTouch(engine::TouchPhase::Began, 1, {240, 400});
    engine::Director::instance().injectTouch(engine::TouchPhase::Ended, 1, {240, 400});
    frame();
    EXPECT_EQ(scene->getChildByTag(DesktopOverlay::kBoardPanelTag), nullptr);

    // The other message opens a panel under the same tag, which also shows that closing left the
    // way free.
    network().JniMessage(70, 0);
    EXPECT_NE(scene->getChildByTag(DesktopOverlay::kBoardPanelTag), nullptr);
}

TEST_F(DesktopServicesTest, EveryButtonWithNothingBehindItSaysSo)
{
    runScene();
    // Social, videos, more games (both ways in), review: a toast that says what is missing.
    for (int code : {90, 91, 101, 104, 102}) {
        // Lets the toast of the previous button fade; otherwise its text could pass for this
        // button's answer.
        seconds(3.0f);
        ASSERT_EQ(toastText(), "");
        network().JniMessage(code, code == 104 ? 104 : 0);
        const std::string text = toastText();
        EXPECT_NE(text.find("not on the desktop"), std::string::npos) << code << ": " << text;
    }
    // Invite friends and invitations say what the race needs.
    for (int code : {60, 61}) {
        network().JniMessage(code, 0);
        EXPECT_NE(toastText().find("two-player race"), std::string::npos) << code;
    }
    // The push switch is kept, and says that nothing sends them here.
    CrossManager::getInstance()->setPushTopic(false);
    // The switch must do both: tell the player, and keep the new value, as the next line checks.
    EXPECT_EQ(toastText(), kPushToast);
    EXPECT_FALSE(CrossManager::getInstance()->getNotiOn());
    // Dialogs opening and closing, advertisements and the intro's ticks show nothing.
    seconds(3.0f);
    for (int code : {80, 81, 82, 83, 122, 123}) {
        network().JniMessage(code, 0);
        EXPECT_EQ(toastText(), "") << code;
    }
}

TEST_F(DesktopServicesTest, ShareCopiesItsTextAndSaysWhetherItCould)
{
    std::string clipboard;
    bool reachable = true;
    DesktopServicesOptions options;
    // Stands in for the system clipboard. When it is out of reach the old content stays and false
    // is returned, which the services have to turn into the failure toast.
    options.copyToClipboard = [&](const std::string& text) {
        clipboard = reachable ? text : clipboard;
        return reachable;
    };
    freshGame(options);
    runScene();
    network().JniMessage(92, 0);
    EXPECT_EQ(clipboard, kShareText);
    EXPECT_EQ(toastText(), kSharedToast);
    reachable = false;
    // Emptied so the text from the first share cannot be taken for a second copy.
    clipboard.clear();
    network().JniMessage(92, 0);
    EXPECT_EQ(clipboard, "");
    EXPECT_EQ(toastText(), kShareFailedToast) << "a failure is not reported as a copy";
}

TEST_F(DesktopServicesTest, InformationOpensTheAboutBoxWithVersionAndLicences)
{
    // The version reaches the about box only through the options, so an unusual number shows that
    // it is passed on and not fixed.
    DesktopServicesOptions options;
    options.version = "9.8.7";
    freshGame(options);
    auto scene = runScene();
    network().JniMessage(118, 0);
    engine::Node* about = scene->getChildByTag(DesktopOverlay::kAboutTag);
    ASSERT_NE(about, nullptr);
    std::vector<std::string> texts;
    for (const auto& child : about->getChildren()) {
        texts.push_back(child->text());
    }
    for (const char* expected : {"9.8.7", "SDL2, SDL2_ttf", "zlib", "SIL Open Font 1.1", "FreeType"}) {
        // Compares whole texts, not parts of them: each expected string must be the full text of
        // one child.
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    }
}

TEST_F(DesktopServicesTest, ToastsStayOffTheButtons)
{
    auto scene = runScene();
    // A row of buttons across the usual toast place, and one over the next place up.
    auto low = engine::MenuItemSprite::create(engine::LayerColor::create({0, 0, 0, 255}, 480, 80), nullptr, nullptr);
    // Centred at 120 and 80 high, this row covers y from 80 to 160 across the full width, with the
    // usual toast place, 800 * 0.15 = 120, in its middle.
    low->setPosition(240, 120);
    auto higher = engine::MenuItemSprite::create(engine::LayerColor::create({0, 0, 0, 255}, 200, 60), nullptr, nullptr);
    // Covers y from 194 to 254, so moving the toast just above the first row would hit this
    // button. That leaves the space below 80 or above 254.
    higher->setPosition(240, 224);
    auto menu = engine::Menu::createWithItems({low, higher});
    // With the menu at the origin, the positions of its items are also positions in the scene.
    menu->setPosition(0, 0);
    scene->addChild(menu);
    frame();
    network().setToastMsg("Saved");
    engine::Node* toast = engine::Director::instance().getOverlay()->getChildByTag(DesktopOverlay::kToastTag);
    ASSERT_NE(toast, nullptr);
    const float y = toast->getPosition().y;
    EXPECT_TRUE(y > 254 || y < 80) << "the toast at " << y << " covers a button";
    // A screen-wide dimmer is no button: the toast keeps its usual place over a popup.
    menu->removeFromParent();
    auto dimmer
        = engine::MenuItemSprite::create(engine::LayerColor::create({0, 0, 0, 120}, 480, 800), nullptr, nullptr);
    // Centred at (240, 400) with 480 x 800, it covers the whole design space, the usual toast
    // place included.
    dimmer->setPosition(240, 400);
    auto popup = engine::Menu::createWithItems({dimmer});
    popup->setPosition(0, 0);
    scene->addChild(popup);
    frame();
    network().setToastMsg("Saved");
    EXPECT_FLOAT_EQ(
        engine::Director::instance().getOverlay()->getChildByTag(DesktopOverlay::kToastTag)->getPosition().y,
        800 * 0.15f);
}

// A call is found only if class, method and signature all match. Each refused call has one of them
// wrong, the second one a known method with an int instead of a string.
TEST_F(DesktopServicesTest, UnknownCallsAreNotFound)
{
    EXPECT_FALSE(m_services->callStatic({hNetworkMessage::kJavaClass, "noSuchMethod", "()V", {}}));
    EXPECT_FALSE(m_services->callStatic({hNetworkMessage::kJavaClass, "doMsgToast", "(I)V", {3}}));
    EXPECT_FALSE(m_services->callStatic({"com/other/Class", "doMsgToast", "(Ljava/lang/String;)V", {"x"}}));
    EXPECT_TRUE(m_services->callStatic({hNetworkMessage::kJavaClass, "doGameCall", "(Ljava/lang/String;)V", {"x"}}));
}

} // namespace

TEST_F(DesktopServicesTest, TheWindowJoinsTheRaceWhenItAsksAndNeverAfterItLeft)
{
    // A port nothing listens on: the client keeps retrying in the background, harmlessly.
    race::BrokerSettings broker;
    broker.host = "127.0.0.1";
    broker.port = 9;
    // startsLater goes into the options and stopFirst leaves before the start; the other two tell
    // whether a race exists right after the services start and after startRace().
    struct Case {
        const char* what;
        bool startsLater;
        bool stopFirst;
        bool joinedAtOnce;
        bool joinedAfterStart;
    };
    // In the third case stopRace() comes before any race exists, and it has to be remembered: the
    // startRace() that follows must not join.
    const Case cases[] = {
        {"the headless driver joins at once", false, false, true, true},
        {"the window joins after its first frame", true, false, false, true},
        {"a game that left before its first frame stays out", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesktopServicesOptions options;
        options.broker = broker;
        options.raceStartsLater = c.startsLater;
        freshGame(options);
        EXPECT_EQ(m_services->race() != nullptr, c.joinedAtOnce);
        if (c.stopFirst) {
            m_services->stopRace();
        }
        m_services->startRace();
        EXPECT_EQ(m_services->race() != nullptr, c.joinedAfterStart);
        // May be null, in the case that stays out; then the second start must leave it null as
        // well. Otherwise the same race object must still be there, not a replacement.
        DesktopRace* joined = m_services->race();
        m_services->startRace();
        EXPECT_EQ(m_services->race(), joined) << "joined once";
        // Ends this case's background client before the next case starts its services afresh.
        m_services->stopRace();
    }
}
