#pragma once
// The backend without a window: a virtual clock stepped in frames of 1/60 s, recording audio and
// a recording Java side. Tests, the automation driver and the JNI host's own loop use it.
#include <memory>

#include "engine/Audio.h"
#include "engine/FrameGate.h"
#include "engine/JavaBridge.h"

namespace engine::headless {

class HeadlessBackend {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    // Installs a recording audio engine and a recording Java side (the given one, if any).
    explicit HeadlessBackend(std::shared_ptr<RecordingJavaBridge> calls = nullptr);

    // Steps whole frames of the virtual clock; stops early when the game ends itself.
    void stepFrames(long frames);
    double elapsedSeconds() const { return m_elapsed; }

    // Off by default (it walks the tree each frame): counts the frames a window would present,
    // those whose picture differs from the one before.
    void countPresents(bool on) { m_countingPresents = on; }
    long presentCount() const { return m_presents; }
    FrameGate& gate() { return m_gate; }

    const std::shared_ptr<RecordingJavaBridge>& calls() const { return m_calls; }
    const std::shared_ptr<RecordingAudioEngine>& sounds() const { return m_sounds; }

private:
    std::shared_ptr<RecordingJavaBridge> m_calls;
    std::shared_ptr<RecordingAudioEngine> m_sounds;
    double m_elapsed = 0;
    bool m_countingPresents = false;
    long m_presents = 0;
    FrameGate m_gate;
};

} // namespace engine::headless
