/*
 * Runs the game from a text script, one command per line. Each line is split into words and
 * matched to a command, which injects touches or keys, steps frames on the headless backend, calls
 * into the app or prints state as JSON. Game time advances only through the frame stepping, so a
 * script has to wait for the effects of its input. A successful command writes one answer line,
 * while a failed one stores its message and stops the run. A shared finished flag, set by quit or
 * by the director ending, stops the run without an error.
 */
#include "platform/desktop/ScriptDriver.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/AppDelegate.h"
#include "app/ControlDump.h"
#include "app/GameDump.h"
#include "bridge/NetworkDump.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Director.h"
#include "engine/KeyCodes.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/TreeDump.h"

namespace {

// Splits on any run of whitespace and knows no quoting, so a file name with a space in it cannot
// be one argument. The words returned are never empty.
std::vector<std::string> splitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream stream(line);
    std::string word;
    while (stream >> word) {
        words.push_back(word);
    }
    return words;
}

// The whole text must be a number: "12px" fails because parsing stops before the end. from_chars
// also accepts "inf" and "nan", which the finite check turns away before they can become
// coordinates or frame counts.
std::optional<double> parseNumber(const std::string& text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<long> parseWhole(const std::string& text)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

nlohmann::json callsToJson(const std::vector<engine::JavaCall>& calls)
{
    nlohmann::json list = nlohmann::json::array();
    for (const engine::JavaCall& call : calls) {
        nlohmann::json arguments = nlohmann::json::array();
        for (const engine::JavaArgument& argument : call.arguments) {
            // An argument that is not an int is taken as a string. std::get would throw if the
            // variant ever held a third type.
            if (const int* number = std::get_if<int>(&argument)) {
                arguments.push_back(*number);
            } else {
                arguments.push_back(std::get<std::string>(argument));
            }
        }
        // A braced list whose entries are all pairs starting with a string becomes a JSON object,
        // so each call is one object with three keys.
        list.push_back({{"method", call.method}, {"signature", call.signature}, {"args", arguments}});
    }
    return list;
}

nlohmann::json soundsToJson(const std::vector<engine::AudioEvent>& events)
{
    nlohmann::json list = nlohmann::json::array();
    for (const engine::AudioEvent& event : events) {
        nlohmann::json entry = {{"kind", event.kind}, {"path", event.path}};
        // The loop flag is written for music starts only; other kinds of event have no such key.
        if (event.kind == "play-music") {
            entry["loop"] = event.loop;
        }
        list.push_back(entry);
    }
    return list;
}

} // namespace

ScriptDriver::ScriptDriver(engine::headless::HeadlessBackend& backend, std::ostream& out, std::ostream& errors)
    : m_backend(backend)
    , m_out(out)
    , m_errors(errors)
{
}

// Always returns false, so a command can store its message and fail in one return statement. run()
// adds the line number when it prints the message.
bool ScriptDriver::fail(std::string message)
{
    m_error = std::move(message);
    return false;
}

// Every command that advances time comes through here, so an ending of the game is noticed
// whichever command caused it. The flag is checked after the whole batch of frames, not after each
// one.
void ScriptDriver::stepFrames(long frames)
{
    m_backend.stepFrames(frames);
    if (engine::Director::instance().hasEnded()) {
        m_finished = true;
    }
}

void ScriptDriver::touch(int phase, float x, float y)
{
    // All scripted touches use finger 0, so a "touch down" on one line is continued by a "touch
    // move" or "touch up" on a later one. Two fingers at once cannot be scripted.
    engine::Director::instance().injectTouch(static_cast<engine::TouchPhase>(phase), 0, {x, y});
}

// Returns 0 at the end of the script or once the run has finished, and 2 after a failed command or
// a read error.
int ScriptDriver::run(std::istream& in)
{
    std::string line;
    int lineNumber = 0;
    while (!m_finished && std::getline(in, line)) {
        ++lineNumber;
        if (!execute(line)) {
            m_errors << "orvanta: line " << lineNumber << ": " << m_error << "\n";
            m_out.flush();
            return 2;
        }
        // Flushing after each line lets a program on the other end of a pipe read the answer
        // before it sends its next command.
        m_out.flush();
    }
    // getline also fails at the ordinary end of input, so only the bad bit tells a real read error
    // from a script that is simply over.
    if (in.bad()) {
        m_errors << "orvanta: the script could not be read after line " << lineNumber << "\n";
        return 2;
    }
    return 0;
}

bool ScriptDriver::execute(const std::string& line)
{
    const std::vector<std::string> words = splitWords(line);
    // Blank lines and comments succeed without an answer, so a reader that pairs answers with
    // lines must not count them.
    if (words.empty() || words[0][0] == '#') {
        return true;
    }
    const std::string& command = words[0];
    // Returns true so that a command can write its answer and succeed in one statement.
    auto answer = [&](const std::string& text = "ok") {
        m_out << text << "\n";
        return true;
    };
    // The limits include the command word itself: needCount(2, 2) means exactly one argument.
    auto needCount = [&](std::size_t low, std::size_t high) { return words.size() >= low && words.size() <= high; };

    if (command == "wait" || command == "frames") {
        if (!needCount(2, 2)) {
            return fail(command + " needs one number");
        }
        long frames = 0;
        if (command == "wait") {
            const auto seconds = parseNumber(words[1]);
            if (!seconds || *seconds < 0 || *seconds > 86400) {
                return fail("wait needs seconds from 0 to 86400");
            }
            // Time is counted at 60 frames a second and rounded to the nearest frame: 0.5 seconds
            // is 30 frames, 0.01 is 0.6 and becomes 1, 0.005 is 0.3 and becomes 0. The limit of
            // 86400 seconds equals the 5184000 frames allowed below.
            frames = std::lround(*seconds * 60.0);
        } else {
            const auto count = parseWhole(words[1]);
            if (!count || *count < 0 || *count > 5184000) {
                return fail("frames needs a whole number from 0 to 5184000");
            }
            frames = *count;
        }
        stepFrames(frames);
        return answer();
    }

    if (command == "touch") {
        static const std::pair<const char*, engine::TouchPhase> phases[]
            = {{"down", engine::TouchPhase::Began}, {"move", engine::TouchPhase::Moved},
                {"up", engine::TouchPhase::Ended}, {"cancel", engine::TouchPhase::Cancelled}};
        if (!needCount(4, 4)) {
            return fail("touch needs down|move|up|cancel X Y");
        }
        const auto x = parseNumber(words[2]);
        const auto y = parseNumber(words[3]);
        if (!x || !y) {
            return fail("touch needs numbers for X and Y");
        }
        for (const auto& [name, phase] : phases) {
            if (words[1] == name) {
                touch(static_cast<int>(phase), static_cast<float>(*x), static_cast<float>(*y));
                return answer();
            }
        }
        return fail("touch needs down, move, up or cancel, not " + words[1]);
    }

    // The frame between press and release lets the game run once with the finger down. No frame
    // follows the release, so the script must step on before it looks for the result.
    if (command == "tap") {
        const auto x = words.size() == 3 ? parseNumber(words[1]) : std::nullopt;
        const auto y = words.size() == 3 ? parseNumber(words[2]) : std::nullopt;
        if (!x || !y) {
            return fail("tap needs X Y");
        }
        touch(static_cast<int>(engine::TouchPhase::Began), static_cast<float>(*x), static_cast<float>(*y));
        stepFrames(1);
        touch(static_cast<int>(engine::TouchPhase::Ended), static_cast<float>(*x), static_cast<float>(*y));
        return answer();
    }

    if (command == "drag") {
        if (!needCount(5, 6)) {
            return fail("drag needs X1 Y1 X2 Y2 [STEPS]");
        }
        double values[4];
        // All the points and the step count are checked before the first touch, so a bad line
        // never leaves a finger down.
        for (int index = 0; index < 4; ++index) {
            const auto value = parseNumber(words[static_cast<std::size_t>(index) + 1]);
            if (!value) {
                return fail("drag needs numbers for its points");
            }
            values[index] = *value;
        }
        long steps = 10;
        if (words.size() == 6) {
            const auto count = parseWhole(words[5]);
            if (!count || *count < 1 || *count > 10000) {
                return fail("drag STEPS must be from 1 to 10000");
            }
            steps = *count;
        }
        touch(
            static_cast<int>(engine::TouchPhase::Began), static_cast<float>(values[0]), static_cast<float>(values[1]));
        stepFrames(1);
        // The moves are evenly spaced and the last one lands on the end point. From 0,0 to 100,50
        // in 4 steps they are 25,12.5 then 50,25 then 75,37.5 then 100,50. With the frame after
        // the press, a drag takes STEPS + 1 frames, 11 by default. The lower limit of 1 for STEPS
        // keeps the division valid.
        for (long step = 1; step <= steps; ++step) {
            const double t = static_cast<double>(step) / static_cast<double>(steps);
            touch(static_cast<int>(engine::TouchPhase::Moved),
                static_cast<float>(values[0] + (values[2] - values[0]) * t),
                static_cast<float>(values[1] + (values[3] - values[1]) * t));
            stepFrames(1);
        }
        touch(
            static_cast<int>(engine::TouchPhase::Ended), static_cast<float>(values[2]), static_cast<float>(values[3]));
        return answer();
    }

    if (command == "tap-image") {
        return commandImage(words, false);
    }
    if (command == "drag-image") {
        return commandImage(words, true);
    }

    if (command == "key") {
        const std::optional<int> code = words.size() == 2 ? engine::keyCodeForName(words[1]) : std::optional<int>();
        // "other" stands for any key the game does not handle.
        if (!needCount(2, 2) || (words[1] != "other" && !code)) {
            return fail("key needs back, other or a key name (ctrl+z, space, f2, ...)");
        }
        // Only a release is injected, with no press before it; code 0 stands in for "other".
        engine::Director::instance().injectKeyRelease(words[1] == "other" ? 0 : *code);
        return answer();
    }

    if (command == "background" || command == "foreground") {
        if (!needCount(1, 1)) {
            return fail(command + " takes no arguments");
        }
        if (command == "background") {
            AppDelegate::instance().applicationDidEnterBackground();
        } else {
            AppDelegate::instance().applicationWillEnterForeground();
        }
        return answer();
    }

    if (command == "java") {
        // commandJava writes no answer itself, so "ok" is added here and only when it succeeded.
        // The image and dump commands write their own.
        return commandJava(words) && answer();
    }
    if (command == "lang") {
        if (!needCount(2, 2)) {
            return fail("lang needs a language index");
        }
        // Shorthand for "java lang", rebuilt as that command so both forms share one range check.
        return commandJava({"java", "lang", words[1]}) && answer();
    }

    if (command == "seed") {
        const auto seed = words.size() == 2 ? parseWhole(words[1]) : std::nullopt;
        // The upper limit is the largest 32-bit unsigned value, so the cast below cannot change
        // the seed.
        if (!seed || *seed < 0 || *seed > 4294967295L) {
            return fail("seed needs a whole number from 0 to 4294967295");
        }
        engine::seedSharedRandom(static_cast<std::uint32_t>(*seed));
        return answer();
    }

    if (command == "screenshot") {
        if (!needCount(2, 2)) {
            return fail("screenshot needs FILE");
        }
        // Without a screenshot handler the command still succeeds, with a different answer, so the
        // same script can run where no picture can be made. A handler that reports failure does
        // stop the script.
        if (!m_screenshot) {
            return answer("not available");
        }
        if (!m_screenshot(words[1])) {
            return fail("could not write the screenshot " + words[1]);
        }
        return answer();
    }

    if (command == "dump") {
        return commandDump(words);
    }

    if (command == "quit") {
        if (!needCount(1, 1)) {
            return fail("quit takes no arguments");
        }
        m_finished = true;
        return answer();
    }
    return fail("unknown command: " + command);
}

bool ScriptDriver::commandImage(const std::vector<std::string>& words, bool drag)
{
    // The number of words without the optional N, command included, which makes it the index of N
    // when N is given. "tap-image FILE 1" has N at words[2] and "drag-image FILE X Y 1" has it at
    // words[4].
    const std::size_t fixed = drag ? 4 : 2;
    if (words.size() != fixed && words.size() != fixed + 1) {
        return fail(drag ? "drag-image needs FILE X Y [N]" : "tap-image needs FILE [N]");
    }
    long index = 0;
    if (words.size() == fixed + 1) {
        const auto value = parseWhole(words[fixed]);
        if (!value || *value < 0) {
            return fail("N must be a whole number from 0");
        }
        index = *value;
    }
    const auto nodes = engine::findVisibleNodesWithImage(engine::Director::instance().getRunningScene(), words[1]);
    // N counts from 0 among the visible nodes that show the image, and the first is used when N is
    // left out. An empty result fails here as well, because 0 is not below a size of 0.
    if (index >= static_cast<long>(nodes.size())) {
        return fail("no visible node " + std::to_string(index) + " shows " + words[1]);
    }
    const engine::Rect box = nodes[static_cast<std::size_t>(index)]->getWorldBoundingBox();
    // The touch goes to the middle of the node's box in world coordinates, taken once before any
    // frame runs. A node that moves afterwards is not followed.
    const float x = box.midX();
    const float y = box.midY();
    if (!drag) {
        touch(static_cast<int>(engine::TouchPhase::Began), x, y);
        stepFrames(1);
        touch(static_cast<int>(engine::TouchPhase::Ended), x, y);
        m_out << "ok\n";
        return true;
    }
    const auto targetX = parseNumber(words[2]);
    const auto targetY = parseNumber(words[3]);
    if (!targetX || !targetY) {
        return fail("drag-image needs numbers for X and Y");
    }
    // Builds an ordinary drag line and runs it, so the default of 10 steps applies and execute()
    // writes the answer. The stream prints six significant digits, so 1234.567 is passed on as
    // 1234.57.
    std::ostringstream dragLine;
    dragLine << "drag " << x << ' ' << y << ' ' << *targetX << ' ' << *targetY;
    return execute(dragLine.str());
}

// Plays the part of the Java side. Arguments are checked here, so a bad line fails at once, but
// the call itself is handed to the director to run on the main thread. Success therefore means the
// call was posted, not that the game has acted on it.
bool ScriptDriver::commandJava(const std::vector<std::string>& words)
{
    if (words.size() < 3) {
        return fail("java needs message|enemy-name|enemy-nation|nation|lang|ver and a value");
    }
    const std::string& kind = words[1];
    engine::Director& director = engine::Director::instance();
    if (kind == "message") {
        if (words[2].size() != 1 || words.size() > 4) {
            return fail("java message needs one LETTER and an optional VALUE");
        }
        // The message is the letter's byte, followed by one signed byte if a value is given: "java
        // message c 12" becomes 99, 12.
        std::vector<signed char> bytes{static_cast<signed char>(words[2][0])};
        if (words.size() == 4) {
            const auto value = parseWhole(words[3]);
            if (!value || *value < -128 || *value > 127) {
                return fail("java message VALUE must be from -128 to 127");
            }
            bytes.push_back(static_cast<signed char>(*value));
        }
        // The bytes are captured by value because the local vector may be gone by the time the
        // call runs.
        director.postToMainThread(
            [bytes] { hNetworkMessage::SharedInstance()->RiceiveGooglePlayMsg(bytes.data(), bytes.size()); });
        return true;
    }
    if (kind == "lang" || kind == "ver") {
        const auto value = words.size() == 3 ? parseWhole(words[2]) : std::nullopt;
        // parseWhole returns a long, which may be wider than int, so the range is checked before
        // narrowing.
        if (!value || *value < INT32_MIN || *value > INT32_MAX) {
            return fail("java " + kind + " needs a whole number");
        }
        const int number = static_cast<int>(*value);
        director.postToMainThread([kind, number] {
            if (kind == "lang") {
                hNetworkMessage::SharedInstance()->setLanguageCode(number);
            } else {
                hNetworkMessage::SharedInstance()->setVersionCode(number);
            }
        });
        return true;
    }
    if (kind == "enemy-name" || kind == "enemy-nation" || kind == "nation") {
        // Splitting the line lost its original spacing, so the words are joined again with single
        // spaces: "Red  Fox" typed with two spaces arrives with one.
        std::ostringstream joined;
        for (std::size_t index = 2; index < words.size(); ++index) {
            joined << (index > 2 ? " " : "") << words[index];
        }
        const std::string text = joined.str();
        director.postToMainThread([kind, text] {
            hNetworkMessage* network = hNetworkMessage::SharedInstance();
            if (kind == "enemy-name") {
                network->RiceiveEnemyName(text);
            } else if (kind == "enemy-nation") {
                network->setEnemyNation(text);
            } else {
                network->setMeNation(text);
            }
        });
        return true;
    }
    return fail("unknown java call: " + kind);
}

bool ScriptDriver::commandDump(const std::vector<std::string>& words)
{
    if (words.size() != 2) {
        return fail("dump needs tree, control, game, calls or sounds");
    }
    const std::string& what = words[1];
    nlohmann::json json;
    if (what == "tree") {
        json = engine::dumpNodeTree(engine::Director::instance().getRunningScene());
    } else if (what == "control") {
        json = dumpGameControl();
        const nlohmann::json network = dumpNetworkMessage();
        // The network fields are laid over the control fields in one flat object; if both have the
        // same key, the network value is the one printed.
        for (const auto& [key, value] : network.items()) {
            json[key] = value;
        }
    } else if (what == "game") {
        json = dumpRunningGame();
    } else if (what == "calls") {
        json = callsToJson(m_backend.calls()->takeCalls());
    } else if (what == "sounds") {
        json = soundsToJson(m_backend.sounds()->takeEvents());
    } else if (const auto extra = m_extraDumps.find(what); extra != m_extraDumps.end()) {
        json = extra->second();
    } else {
        return fail("dump needs tree, control, game, calls or sounds, not " + what);
    }
    // dump() without an indent puts the whole document on one line and escapes line breaks inside
    // strings, which keeps the rule of one answer line per command.
    m_out << json.dump() << "\n";
    return true;
}
