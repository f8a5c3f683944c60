#pragma once
// The result popup over a game scene that records what the popup asks of it, on the headless
// clock, with the sounds, bridge codes and the settings file at hand.
#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "SceneFixture.h"
#include "bridge/BridgeRules.h"
#include "engine/Plist.h"
#include "games/GameSceneActions.h"
#include "results/MyCommaNumberLayer.h"
#include "results/MyTimeNumberLayer.h"
#include "results/ResultLayer.h"

// Is a node on screen and the target of the game actions at once. Most actions only append their
// own name, so a test can compare both the calls and their order.
class RecordingGameScene : public engine::Layer, public GameSceneActions {
public:
    static engine::RefPtr<RecordingGameScene> create(_cardGameKind game)
    {
        return engine::RefPtr<RecordingGameScene>(new RecordingGameScene(game));
    }
    ~RecordingGameScene() override
    {
        // The check matters when scenes follow each other: a late end of an old scene must not
        // clear the pointer to a newer one.
        if (runningGameScene() == this) {
            setRunningGameScene(nullptr);
        }
    }

    _cardGameKind cardGame() const override { return m_game; }
    // The application's side changes and the driver's dump are not what these tests look at.
    void onAppBackground() override { }
    void onAppForeground() override { }
    nlohmann::json dumpGame() const override { return nullptr; }
    int gamePhase() const override { return -1; }
    void startNewGameInsteadOfSaved() override { m_calls.push_back("startNewGameInsteadOfSaved"); }
    void continueSavedGame() override { m_calls.push_back("continueSavedGame"); }
    void retrySameDeal() override { m_calls.push_back("retrySameDeal"); }
    void startNextDeal() override { m_calls.push_back("startNextDeal"); }
    void resetInfoPanel() override { m_calls.push_back("resetInfoPanel"); }
    void saveBeforeLeaving() override { m_calls.push_back("saveBeforeLeaving"); }
    void resumeFromPause() override { m_calls.push_back("resumeFromPause"); }
    void clearHints() override { m_calls.push_back("clearHints"); }
    // Stored under two names, so the list shows which way the key was switched.
    void setBackKeyEnabled(bool enabled) override { m_calls.push_back(enabled ? "backKeyOn" : "backKeyOff"); }
    // Gives up the role of running game scene, but stays in the node tree until the scene is
    // replaced.
    void releaseScene() override
    {
        m_calls.push_back("releaseScene");
        setRunningGameScene(nullptr);
    }

    // Never emptied here; a new scene from openGame() starts with a new list.
    std::vector<std::string> m_calls;

private:
    explicit RecordingGameScene(_cardGameKind game)
        : m_game(game)
    {
    }
    _cardGameKind m_game;
};

class ResultSceneTest : public SceneTest {
protected:
    void TearDown() override
    {
        setRunningGameScene(nullptr);
        m_game.reset();
        SceneTest::TearDown();
    }

    // Looks the instance up on every call, so tests can go on using it after a restart.
    static hGameControl* control() { return hGameControl::shareInstance(); }

    // A game scene of the play state on screen, as the game scenes run it.
    void openGame(_nowPlayGameKind state)
    {
        control()->m_nowPlayGameKind = state;
        m_game = RecordingGameScene::create(hGameControl::getGameKind(state));
        auto scene = engine::Scene::create();
        scene->addChild(m_game);
        engine::Director::instance().replaceScene(scene);
        // The frame lets the replacement take place before the new scene is announced as the
        // running one.
        frames(1);
        setRunningGameScene(m_game.get());
        m_sounds->takeEvents();
        // This m_calls records bridge calls and is not the list of the same name in
        // RecordingGameScene. Both recorders are emptied so that a test starts without the traces
        // of opening the scene.
        m_calls->takeCalls();
    }

    // The returned pointer is borrowed: the game scene holds the popup, and removing it there may
    // end its life. A null layer is passed on as null for the caller to check.
    ResultLayer* show(const engine::RefPtr<ResultLayer>& layer)
    {
        if (!layer) {
            return nullptr;
        }
        m_game->addChild(layer, 502, ResultLayer::kTag);
        return layer.get();
    }
    // Null once the popup has been removed, which is how tests see that it closed.
    ResultLayer* result() const { return dynamic_cast<ResultLayer*>(m_game->getChildByTag(ResultLayer::kTag)); }

    // Effects played since the last take, in order.
    std::vector<std::string> takeEffects()
    {
        std::vector<std::string> effects;
        // Taking empties the whole recorder, so music events from the same stretch are dropped
        // here.
        for (const engine::AudioEvent& event : m_sounds->takeEvents()) {
            if (event.kind == "play-effect") {
                effects.push_back(event.path);
            }
        }
        return effects;
    }
    static long countOf(const std::vector<std::string>& list, const std::string& item)
    {
        return std::count(list.begin(), list.end(), item);
    }

    // "doJniMessage" codes and "doJniMessageInt" codes with values, analytics events, since the last take.
    struct Calls {
        std::vector<std::pair<int, int>> codes;
        std::vector<std::pair<int, int>> boards;
        std::vector<std::string> events;
        std::vector<std::string> savedGames;
        // Ignores the argument, so any call with this code counts; the overload below wants both
        // numbers to match.
        bool sent(int code) const
        {
            return std::any_of(codes.begin(), codes.end(), [code](const auto& entry) { return entry.first == code; });
        }
        bool sent(int code, int argument) const
        {
            return std::find(codes.begin(), codes.end(), std::make_pair(code, argument)) != codes.end();
        }
    };
    Calls takeCalls()
    {
        Calls taken;
        // One take sorts the calls by method name and drops the rest. std::get throws if an
        // argument has another type than expected.
        for (const engine::JavaCall& call : m_calls->takeCalls()) {
            if (call.method == "doJniMessage") {
                taken.codes.emplace_back(std::get<int>(call.arguments[0]), std::get<int>(call.arguments[1]));
            } else if (call.method == "doJniMessageInt") {
                taken.boards.emplace_back(std::get<int>(call.arguments[0]), std::get<int>(call.arguments[1]));
            } else if (call.method == "doAnalytics_Event") {
                // Joined with slashes into one text, for example "RESULT/CLICK/RESULT_SHARED".
                taken.events.push_back(std::get<std::string>(call.arguments[0]) + "/"
                    + std::get<std::string>(call.arguments[1]) + "/" + std::get<std::string>(call.arguments[2]));
            } else if (call.method == "doSaveGame_SaveInfo") {
                taken.savedGames.push_back(std::get<std::string>(call.arguments[1]));
            }
        }
        return taken;
    }

    // The shared generator seeded so that the next advertisement request does (or does not) pass
    // the bridge's 40 % draw, so a test sees whether the popup asked for one.
    static void seedNextAdvertisement(bool passes)
    {
        // Tries 1, 2, 3 and so on until the first draw gives the wanted answer. With a 40 % chance
        // this takes 2.5 tries on average for a pass and fewer for a refusal.
        for (unsigned seed = 1;; ++seed) {
            engine::seedSharedRandom(seed);
            if (advertisementRequestPasses(engine::randomIntInRange(0, INT_MAX)) == passes) {
                // The trial used up the first number, so seeding again rewinds to it. The request
                // must then be the next draw from the shared generator.
                engine::seedSharedRandom(seed);
                return;
            }
        }
    }

    // Reads the file anew on each call, so it shows what was saved, not what is in memory. A
    // missing file and a missing key both give an empty result.
    std::optional<std::string> settingsValue(const std::string& key) const
    {
        const auto settings = engine::readPlistFile(path("etcGameData.txt"));
        if (!settings) {
            return std::nullopt;
        }
        const auto found = settings->find(key);
        if (found == settings->end()) {
            return std::nullopt;
        }
        return std::get<std::string>(found->second);
    }

    // Runs the clock until the picture shows, at most `seconds`; false if it never does.
    bool waitForImage(const std::string& image, float seconds)
    {
        // Counts 60 frames per second, so 30 seconds are at most 1800 frames. The picture is
        // looked for before each frame and once more after the last.
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (visibleCount(image) > 0) {
                return true;
            }
            frames(1);
        }
        return visibleCount(image) > 0;
    }

    // Looks only at the first child of the running scene; null if there is no scene, no child or a
    // layer of another type.
    template <typename Layer> static Layer* runningLayer()
    {
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        if (scene == nullptr || scene->getChildrenCount() == 0) {
            return nullptr;
        }
        return dynamic_cast<Layer*>(scene->getChildren().front().get());
    }

    // Direct children of the popup only, in child order. Empty when no popup is shown.
    template <typename Display> std::vector<Display*> displays() const
    {
        std::vector<Display*> found;
        if (ResultLayer* layer = result()) {
            for (const auto& child : layer->getChildren()) {
                if (auto* display = dynamic_cast<Display*>(child.get())) {
                    found.push_back(display);
                }
            }
        }
        return found;
    }

    // Owned by the fixture as well as by the scene tree, so its calls stay readable after the
    // popup has led to another scene.
    engine::RefPtr<RecordingGameScene> m_game;
};
