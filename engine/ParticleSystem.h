#pragma once
// Point particles from a property-list description (gravity emitter), drawn as tinted quads.
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

struct ParticleDescription {
    int maxParticles = 50;
    float duration = -1; // -1 emits for ever
    float angle = 90, angleVariance = 0;
    float speed = 0, speedVariance = 0;
    float lifespan = 1, lifespanVariance = 0;
    float startSize = 8, startSizeVariance = 0;
    float finishSize = -1, finishSizeVariance = 0; // -1 keeps the start size
    Color4B startColor{255, 255, 255, 255};
    Color4B startColorVariance{0, 0, 0, 0};
    Color4B finishColor{255, 255, 255, 0};
    Color4B finishColorVariance{0, 0, 0, 0};
    float gravityX = 0, gravityY = 0;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    float sourceVarianceX = 0, sourceVarianceY = 0;
    float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    std::string textureFileName;
    bool additive = false; // blendFuncDestination 1: sparks add light to what is below
};

// Reads the keys of a particle file; missing keys keep their defaults, a file that does not read
// gives nullopt.
std::optional<ParticleDescription> loadParticleDescription(const std::string& assetName);

class ParticleSystem : public Node {
public:
    static RefPtr<ParticleSystem> create(const std::string& plistFile);
    static RefPtr<ParticleSystem> createWithDescription(const ParticleDescription& description);

    void resetSystem();
    void stopSystem();
    bool isActive() const { return m_active; }
    std::size_t getParticleCount() const { return m_particles.size(); }
    void setAutoRemoveOnFinish(bool autoRemove) { m_autoRemoveOnFinish = autoRemove; }
    void setDuration(float duration) { m_description.duration = duration; }
    const ParticleDescription& description() const { return m_description; }

    void onEnter() override;
    void update(float deltaTime) override;
    const char* typeName() const override { return "ParticleSystem"; }
    std::string imageName() const override { return m_description.textureFileName; }

protected:
    explicit ParticleSystem(const ParticleDescription& description);
    void draw(RenderTarget& target, const AffineTransform& worldTransform) override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float radialAcceleration, tangentialAcceleration;
        float size, sizeDelta;
        float rotation, rotationDelta;
        float color[4], colorDelta[4];
        float timeToLive;
    };
    void emit();
    float vary(float base, float variance);

    ParticleDescription m_description;
    RefPtr<Texture> m_texture;
    std::vector<Particle> m_particles;
    // Visual only: its own generator, so effects never change the game's shared sequence.
    std::mt19937 m_random{0x5eed};
    float m_emitCounter = 0;
    float m_elapsed = 0;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
};

} // namespace engine
