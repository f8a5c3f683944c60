/*
 * Installs a recording Java bridge and audio engine, then advances the shared Director in fixed
 * virtual frames, optionally asking the frame gate after each step whether the picture changed.
 */
#include "engine/headless/HeadlessBackend.h"

#include "engine/Director.h"

namespace engine::headless {

HeadlessBackend::HeadlessBackend(std::shared_ptr<RecordingJavaBridge> calls)
    : m_calls(calls ? std::move(calls) : std::make_shared<RecordingJavaBridge>())
    , m_sounds(std::make_shared<RecordingAudioEngine>())
{
    setJavaBridge(m_calls);
    setAudioEngine(m_sounds);
}

void HeadlessBackend::stepFrames(long frames)
{
    Director& director = Director::instance();
    // The end is tested before a step, so the frame in which the game ends still counts in
    // m_elapsed.
    for (long frame = 0; frame < frames && !director.hasEnded(); ++frame) {
        director.stepFrame(kFrameSeconds);
        m_elapsed += kFrameSeconds;
        if (m_countingPresents && m_gate.needsPresent(director)) {
            ++m_presents;
        }
    }
}

} // namespace engine::headless
