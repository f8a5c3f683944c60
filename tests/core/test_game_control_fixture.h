/*
 * Points the process-wide engine state (file paths, audio engine, bridge, director, random source)
 * at fresh objects and a temporary folder before each test body runs. Tests reach the game through
 * control() and its saved files through helpers that resolve names against the writable path set
 * in SetUp. The game singletons outlive a single test by nature, so they are destroyed at both
 * ends. restart() destroys them too but leaves the folder alone, which lets a test check what was
 * really saved to disk.
 */
#pragma once
// A fresh writable folder, asset folder, audio, bridge and game-state objects for every test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/hGameControl.h"
#include "app/hSound.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/JavaBridge.h"
#include "engine/Plist.h"
#include "engine/Random.h"

class GameControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the six X characters in place, so the pattern has to be a writable
        // array and not a string literal.
        char pattern[] = "/tmp/orvanta-core-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        m_folder = made;
        engine::Files::instance().setWritablePath(m_folder + "/writable");
        // Also creates the assets folder above it, so writeAsset can place files in either one.
        std::filesystem::create_directories(m_folder + "/assets/stageinfotxt");
        engine::Files::instance().setAssetRoots({m_folder + "/assets"});
        m_audio = std::make_shared<engine::RecordingAudioEngine>();
        engine::setAudioEngine(m_audio);
        m_bridge = std::make_shared<engine::RecordingJavaBridge>();
        engine::setJavaBridge(m_bridge);
        engine::Director::instance().reset();
        // A fixed seed makes draws from the shared random source repeat from run to run.
        engine::seedSharedRandom(20261223);
        destroyAll();
    }

    void TearDown() override
    {
        destroyAll();
        engine::Director::instance().reset();
        std::error_code error;
        // The error_code overload reports a failed removal through error instead of throwing, so
        // clean-up cannot end the test with an exception.
        std::filesystem::remove_all(m_folder, error);
    }

    static void destroyAll()
    {
        hGameControl::destroyInstance();
        hSound::destroyInstance();
        hNetworkMessage::destroyInstance();
    }

    // The next control() starts up again from the files, as a new process would.
    void restart()
    {
        destroyAll();
        m_audio->takeEvents();
        m_bridge->takeCalls();
    }

    hGameControl& control() { return *hGameControl::shareInstance(); }
    std::string path(const std::string& name) const { return engine::Files::instance().writablePath() + name; }
    bool fileExists(const std::string& name) const { return engine::Files::exists(path(name)); }

    void writeText(const std::string& name, const std::string& text) const
    {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the caller goes on.
        std::ofstream(path(name), std::ios::binary) << text;
    }
    void writePlist(const std::string& name, const engine::PlistDictionary& dictionary) const
    {
        // A failed ASSERT returns from this helper alone; the calling test still continues.
        ASSERT_TRUE(engine::writePlistFile(path(name), dictionary));
    }
    engine::PlistDictionary readPlist(const std::string& name) const
    {
        // An unreadable file is a non-fatal failure and yields an empty dictionary, so later
        // value() lookups give <missing> rather than crash.
        auto dictionary = engine::readPlistFile(path(name));
        EXPECT_TRUE(dictionary.has_value()) << name << " does not read";
        return dictionary.value_or(engine::PlistDictionary{});
    }
    std::string value(const engine::PlistDictionary& dictionary, const std::string& key) const
    {
        return engine::plistString(dictionary, key).value_or("<missing>");
    }
    void writeAsset(const std::string& name, const std::string& text) const
    {
        std::ofstream(m_folder + "/assets/" + name, std::ios::binary) << text;
    }

    std::string m_folder;
    std::shared_ptr<engine::RecordingAudioEngine> m_audio;
    std::shared_ptr<engine::RecordingJavaBridge> m_bridge;
};
