#pragma once
// The headless automation driver: reads commands line by line, steps the virtual clock in frames
// of 1/60 s, injects input and answers each command with one line on standard output.
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/headless/HeadlessBackend.h"

class ScriptDriver {
public:
    using ScreenshotFunction = std::function<bool(const std::string& path)>;

    ScriptDriver(engine::headless::HeadlessBackend& backend, std::ostream& out, std::ostream& errors);
    void setScreenshotFunction(ScreenshotFunction function) { m_screenshot = std::move(function); }
    // A further `dump NAME` offered by the services that run (the race, say).
    void addDump(const std::string& name, std::function<nlohmann::json()> dump)
    {
        m_extraDumps[name] = std::move(dump);
    }

    // Runs until the input ends, `quit`, or the game ends itself. Returns the process exit code:
    // 0, or 2 for an unknown command or a bad argument.
    int run(std::istream& in);
    // One command; false with a message in error() when it is refused.
    bool execute(const std::string& line);
    const std::string& error() const { return m_error; }
    bool finished() const { return m_finished; }

private:
    bool fail(std::string message);
    void stepFrames(long frames);
    void touch(int phase, float x, float y);
    bool commandJava(const std::vector<std::string>& words);
    bool commandDump(const std::vector<std::string>& words);
    bool commandImage(const std::vector<std::string>& words, bool drag);

    engine::headless::HeadlessBackend& m_backend;
    std::ostream& m_out;
    std::ostream& m_errors;
    ScreenshotFunction m_screenshot;
    std::map<std::string, std::function<nlohmann::json()>> m_extraDumps;
    std::string m_error;
    bool m_finished = false;
};
