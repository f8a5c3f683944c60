/*
 * Gives the HUD tests a scene they can steer by hand and a fixture that shows it and reads it
 * back. HudTestScene answers the HUD's questions from plain fields and logs its requests, so a
 * test sets a field, runs frames and then compares the logs. HudTest::open() stores the play
 * state, builds the scene and puts it on screen. The other helpers work on the scene held in
 * m_hud, so a scene has to be opened before they are used. The play state, item stock and saved
 * counters sit in the shared hGameControl, outside the scene.
 */
#pragma once
// The HUD under test: a small game scene derived from GameUI that records what the HUD asks of
// it, on screen in a fresh folder, with the play state of the game it stands for.
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "SceneFixture.h"
#include "engine/Label.h"
#include "games/GameUI.h"

class HudTestScene : public GameUI {
public:
    // One value holds the phase, so playing, paused and result exclude each other. Ready and
    // LevelSelect answer false to all three questions.
    enum class Phase { Ready, Playing, Paused, Result, LevelSelect };

    // init() and setGameUI() run after construction, when virtual calls reach the overrides below.
    // A failed init() gives null and the RefPtr releases the scene.
    static engine::RefPtr<HudTestScene> create()
    {
        engine::RefPtr<HudTestScene> scene(new HudTestScene());
        if (!scene->init()) {
            return nullptr;
        }
        scene->setGameUI();
        return scene;
    }

    bool isAnyCardMoving() const override { return moving; }
    void setFieldPosY(float) override { ++fieldPosYCalls; }
    bool isGamePlaying() const override { return phase == Phase::Playing; }
    bool isGamePaused() const override { return phase == Phase::Paused; }
    bool isGameResult() const override { return phase == Phase::Result; }
    void setGamePlaying() override { phase = Phase::Playing; }
    void setGamePaused() override { phase = Phase::Paused; }
    void setGameReady() override { phase = Phase::Ready; }
    void setGameLevelSelect() override { phase = Phase::LevelSelect; }
    bool isButtonPressBlocked() override { return blocked; }
    // Stores the clock value instead of writing a save, so a test can tell when each save was
    // asked for.
    void saveClassicGameInProgress() override { saveMoments.push_back(m_nTime); }
    void HintButtonCallback() override { calls.emplace_back("hint"); }
    void UndoButtonCallback() override { calls.emplace_back("undo"); }
    // The scene stands for the game of the play state: what each game's scene calls.
    void useItem() override
    {
        // Any kind other than Solitaire and Spider gets the last name, which is the Freecell one.
        const _cardGameKind game = hGameControl::getGameKind();
        calls.emplace_back(game == eCardGame_Solitaire ? "itemUsedeckSort"
                : game == eCardGame_Spider             ? "ItemButtonCallback"
                                                       : "firstItemUseCallback");
    }
    void continueSavedGame() override
    {
        calls.emplace_back(hGameControl::getGameKind() == eCardGame_Spider ? "loadGameInfo" : "classicLoadGameStart");
    }
    void setTableLayout() override
    {
        switch (hGameControl::getGameKind()) {
        case eCardGame_Freecell:
            setFreeCellUI();
            break;
        case eCardGame_Solitaire:
            setSolitaireUI();
            break;
        case eCardGame_Spider:
            setSpiderUI();
            break;
        case eCardGame_None:
            break;
        }
    }
    // The level becomes part of the entry: 2 is logged as "level 2".
    void setSpiderLevel(int level) override { calls.emplace_back("level " + std::to_string(level)); }
    void resetGameInfo() override { calls.emplace_back("resetGameInfo"); }
    void releaseSharedScene() override { calls.emplace_back("releaseSharedScene"); }
    std::array<int, 3> stageTimeValues() const override { return stageTimes; }

    Phase phase = Phase::Ready;
    bool moving = false;
    bool blocked = false;
    int fieldPosYCalls = 0;
    // Both logs keep call order and are not emptied here, so a test compares everything since the
    // scene was created.
    std::vector<int> saveMoments;
    std::vector<std::string> calls;
    std::array<int, 3> stageTimes{};

protected:
    HudTestScene() = default;
};

class HudTest : public SceneTest {
protected:
    // The fixture lets go of its scenes before the base class takes down its own set-up.
    void TearDown() override
    {
        m_hud.reset();
        m_scene.reset();
        SceneTest::TearDown();
    }

    // The HUD of a game in `state`, on screen.
    HudTestScene& open(_nowPlayGameKind state)
    {
        // The play state has to be set before create(), because setGameUI() builds different
        // panels for classic, stage and race play.
        hGameControl::shareInstance()->m_nowPlayGameKind = state;
        m_scene = engine::Scene::create();
        // A second open() replaces the held scene, so a reference from an earlier call must not be
        // used after it.
        m_hud = HudTestScene::create();
        m_scene->addChild(m_hud);
        engine::Director::instance().runWithScene(m_scene);
        frames(1);
        return *m_hud;
    }

    // Frames until the clock has counted to `seconds` (or a limit passes).
    void runClockTo(int seconds)
    {
        // The limit is 480000 frames, or 8000 seconds at 60 frames a second. Reaching it raises no
        // failure, so the caller has to check the time. A target the clock has already passed runs
        // to the limit.
        for (int frame = 0; frame < 60 * 8000 && m_hud->m_nTime != seconds; ++frame) {
            frames(1);
        }
    }

    static void tapNode(engine::Node* node)
    {
        // A failed ASSERT leaves this helper but not the calling test, which goes on to its next
        // line.
        ASSERT_NE(node, nullptr);
        const engine::Rect box = node->getWorldBoundingBox();
        tap(box.midX(), box.midY());
        frames(1);
    }

    engine::MenuItemSprite* button(int tag) const
    {
        // The HUD may hold more than one menu with this tag, so the search goes on until one of
        // them has the button. Null means that none has.
        for (const auto& child : m_hud->getChildren()) {
            if (child->getTag() == GameUI::kTagButtonMenu) {
                if (auto* item = dynamic_cast<engine::MenuItemSprite*>(child->getChildByTag(tag))) {
                    return item;
                }
            }
        }
        return nullptr;
    }

    std::string atlasText(int tag) const
    {
        auto* label = dynamic_cast<engine::LabelAtlas*>(m_hud->getChildByTag(tag));
        return label ? label->getString() : std::string("<none>");
    }

    static std::string timeText(engine::Node* display)
    {
        if (display == nullptr) {
            return "<none>";
        }
        auto* minutes = dynamic_cast<engine::LabelAtlas*>(display->getChildByTag(MyTimeNumberLayer::kTagMinutes));
        auto* seconds = dynamic_cast<engine::LabelAtlas*>(display->getChildByTag(MyTimeNumberLayer::kTagSeconds));
        return minutes && seconds ? minutes->getString() + ":" + seconds->getString() : "<none>";
    }

    // The start message takes the whole waiting panel away.
    void removeWaitingPanel() const
    {
        // Several children share this tag, so the removal repeats until a lookup finds none.
        while (m_hud->getChildByTag(GameUI::kTagStandbyPannel)) {
            m_hud->removeChildByTag(GameUI::kTagStandbyPannel);
        }
    }

    std::size_t childrenWithTag(int tag) const
    {
        // Counts direct children, not nodes deeper in the tree.
        const auto& children = m_hud->getChildren();
        return static_cast<std::size_t>(std::count_if(
            children.begin(), children.end(), [tag](const auto& child) { return child->getTag() == tag; }));
    }

    // The codes of "doJniMessage" since the last take.
    std::vector<int> takeCodes()
    {
        std::vector<int> codes;
        // Taking empties the log, so calls to other methods are dropped as well. The first
        // argument must hold an int, or std::get throws.
        for (const engine::JavaCall& call : m_calls->takeCalls()) {
            if (call.method == "doJniMessage" && !call.arguments.empty()) {
                codes.push_back(std::get<int>(call.arguments[0]));
            }
        }
        return codes;
    }

    std::size_t effectCount(const std::string& path) const
    {
        // Counts over the whole event log, which stays as it is, so a second call includes the
        // earlier plays.
        const auto& events = m_sounds->events();
        return static_cast<std::size_t>(std::count_if(events.begin(), events.end(),
            [&](const engine::AudioEvent& e) { return e.kind == "play-effect" && e.path == path; }));
    }

    engine::RefPtr<engine::Scene> m_scene;
    engine::RefPtr<HudTestScene> m_hud;
};
