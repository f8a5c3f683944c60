/*
 * Simulates short-lived particles from a property-list description and draws them as tinted quads.
 * Creation reads the description and fetches the texture, entering the scene schedules update, and
 * each update emits, moves and expires the particles that draw then reads. Emission and particle
 * life are separate: stopping ends only the emission, and particles already in flight run out
 * their time. Positions are held in the node's own space, so moving the node carries its particles
 * along.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Files.h"
#include "engine/Plist.h"
#include "engine/RenderTarget.h"

namespace engine {

namespace {
// Values are stored as text. A missing key, text with no leading number, and an infinite or NaN
// result all give the fallback, while trailing text is ignored: "12px" reads as 12.
float number(const PlistDictionary& dictionary, const std::string& key, float fallback)
{
    const auto text = plistString(dictionary, key);
    if (!text) {
        return fallback;
    }
    char* end = nullptr;
    const float value = std::strtof(text->c_str(), &end);
    return end == text->c_str() || !std::isfinite(value) ? fallback : value;
}

std::uint8_t colourChannel(float value)
{
    // Adding 0.5 turns truncation into rounding: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 becomes
    // 255.5, cut to 255.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Each channel falls back on its own, so a file may give only some of them. The rounding in
// colourChannel brings a fallback byte back unchanged.
Color4B colour(const PlistDictionary& dictionary, const std::string& prefix, Color4B fallback)
{
    return {colourChannel(number(dictionary, prefix + "Red", fallback.r / 255.0f)),
        colourChannel(number(dictionary, prefix + "Green", fallback.g / 255.0f)),
        colourChannel(number(dictionary, prefix + "Blue", fallback.b / 255.0f)),
        colourChannel(number(dictionary, prefix + "Alpha", fallback.a / 255.0f))};
}
} // namespace

std::optional<ParticleDescription> loadParticleDescription(const std::string& assetName)
{
    const auto dictionary = readPlistFile(Files::instance().fullPathForAsset(assetName));
    if (!dictionary) {
        return std::nullopt;
    }
    ParticleDescription description;
    const PlistDictionary& d = *dictionary;
    // Fractions are cut off, so 2.9 gives 2, and the range is held to 0 to 2000.
    description.maxParticles = std::clamp(static_cast<int>(number(d, "maxParticles", 50)), 0, 2000);
    description.duration = number(d, "duration", -1);
    description.angle = number(d, "angle", description.angle);
    description.angleVariance = number(d, "angleVariance", 0);
    description.speed = number(d, "speed", 0);
    description.speedVariance = number(d, "speedVariance", 0);
    // The lower bound keeps the emission rate in update, maxParticles / lifespan, from dividing by
    // zero.
    description.lifespan = std::max(0.01f, number(d, "particleLifespan", 1));
    description.lifespanVariance = number(d, "particleLifespanVariance", 0);
    description.startSize = number(d, "startParticleSize", description.startSize);
    description.startSizeVariance = number(d, "startParticleSizeVariance", 0);
    description.finishSize = number(d, "finishParticleSize", -1);
    description.finishSizeVariance = number(d, "finishParticleSizeVariance", 0);
    description.startColor = colour(d, "startColor", description.startColor);
    description.startColorVariance = colour(d, "startColorVariance", description.startColorVariance);
    description.finishColor = colour(d, "finishColor", description.finishColor);
    description.finishColorVariance = colour(d, "finishColorVariance", description.finishColorVariance);
    description.gravityX = number(d, "gravityx", 0);
    description.gravityY = number(d, "gravityy", 0);
    description.radialAcceleration = number(d, "radialAcceleration", 0);
    description.radialAccelerationVariance = number(d, "radialAccelVariance", 0);
    description.tangentialAcceleration = number(d, "tangentialAcceleration", 0);
    description.tangentialAccelerationVariance = number(d, "tangentialAccelVariance", 0);
    description.sourceVarianceX = number(d, "sourcePositionVariancex", 0);
    description.sourceVarianceY = number(d, "sourcePositionVariancey", 0);
    description.rotationStart = number(d, "rotationStart", 0);
    description.rotationStartVariance = number(d, "rotationStartVariance", 0);
    description.rotationEnd = number(d, "rotationEnd", 0);
    description.rotationEndVariance = number(d, "rotationEndVariance", 0);
    // Only the exact value 1 selects additive blending; a missing key reads as 771 and so does
    // not.
    description.additive = number(d, "blendFuncDestination", 771) == 1;
    if (auto texture = plistString(d, "textureFileName")) {
        // Texture names are relative to the particle file's folder.
        const std::size_t slash = assetName.rfind('/');
        // For "fx/fire.plist", "spark.png" becomes "fx/spark.png". A texture name with its own
        // folder is kept as written, as is any name when the particle file has no folder.
        description.textureFileName = (texture->find('/') == std::string::npos && slash != std::string::npos)
            ? assetName.substr(0, slash + 1) + *texture
            : *texture;
    }
    return description;
}

ParticleSystem::ParticleSystem(const ParticleDescription& description)
    : m_description(description)
{
    setAnchorPoint({0.5f, 0.5f});
    if (!m_description.textureFileName.empty()) {
        m_texture = TextureCache::instance().addImage(m_description.textureFileName);
    }
    // Room for the full count up front means emit never has to reallocate, since update stops
    // emitting at maxParticles.
    m_particles.reserve(static_cast<std::size_t>(std::max(0, m_description.maxParticles)));
}

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistFile)
{
    const auto description = loadParticleDescription(plistFile);
    if (!description) {
        return nullptr;
    }
    return createWithDescription(*description);
}

RefPtr<ParticleSystem> ParticleSystem::createWithDescription(const ParticleDescription& description)
{
    return RefPtr<ParticleSystem>(new ParticleSystem(description));
}

void ParticleSystem::onEnter()
{
    Node::onEnter();
    // Scheduled on each entry because removal with cleanup drops the schedule, and the system
    // would otherwise stand still when added again.
    scheduleUpdate();
}

void ParticleSystem::resetSystem()
{
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    // Clearing an already empty system changes nothing on screen, so no picture change is noted
    // for it.
    if (!m_particles.empty()) {
        m_particles.clear();
        notePictureChange();
    }
}

// Live particles are left to finish. Only resetSystem sets m_active again.
void ParticleSystem::stopSystem()
{
    m_active = false;
    m_elapsed = m_description.duration;
    m_emitCounter = 0;
}

// Picks evenly between base - variance and base + variance: 90 with variance 10 lies between 80
// and 100. A random number is drawn even when the variance is 0, so the order of calls in emit
// decides which value each property gets.
float ParticleSystem::vary(float base, float variance)
{
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
    return base + variance * spread(m_random);
}

void ParticleSystem::emit()
{
    const ParticleDescription& d = m_description;
    Particle particle{};
    // The floor matters here too, because the rates of change below divide by this lifetime.
    particle.timeToLive = std::max(0.01f, vary(d.lifespan, d.lifespanVariance));
    particle.position = {vary(0, d.sourceVarianceX), vary(0, d.sourceVarianceY)};
    const float angle = vary(d.angle, d.angleVariance) * std::numbers::pi_v<float> / 180.0f;
    const float speed = vary(d.speed, d.speedVariance);
    // Angles run anticlockwise from the x axis, so 90 degrees sends the particle straight up.
    particle.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    particle.radialAcceleration = vary(d.radialAcceleration, d.radialAccelerationVariance);
    particle.tangentialAcceleration = vary(d.tangentialAcceleration, d.tangentialAccelerationVariance);
    particle.size = std::max(0.0f, vary(d.startSize, d.startSizeVariance));
    // The sign test uses the described size, before variance. A particle going from size 8 to 2
    // over 2 seconds gets a sizeDelta of -3 per second.
    const float finish = d.finishSize < 0 ? particle.size : std::max(0.0f, vary(d.finishSize, d.finishSizeVariance));
    particle.sizeDelta = (finish - particle.size) / particle.timeToLive;
    particle.rotation = vary(d.rotationStart, d.rotationStartVariance);
    particle.rotationDelta = (vary(d.rotationEnd, d.rotationEndVariance) - particle.rotation) / particle.timeToLive;
    const std::uint8_t start[4] = {d.startColor.r, d.startColor.g, d.startColor.b, d.startColor.a};
    const std::uint8_t startVar[4]
        = {d.startColorVariance.r, d.startColorVariance.g, d.startColorVariance.b, d.startColorVariance.a};
    const std::uint8_t end[4] = {d.finishColor.r, d.finishColor.g, d.finishColor.b, d.finishColor.a};
    const std::uint8_t endVar[4]
        = {d.finishColorVariance.r, d.finishColorVariance.g, d.finishColorVariance.b, d.finishColorVariance.a};
    for (int channel = 0; channel < 4; ++channel) {
        // Both ends are clamped before the rate is taken, so the fade between them stays in range.
        // Going from 1 to 0 over 2 seconds changes the channel by -0.5 per second.
        const float from = std::clamp(vary(start[channel] / 255.0f, startVar[channel] / 255.0f), 0.0f, 1.0f);
        const float to = std::clamp(vary(end[channel] / 255.0f, endVar[channel] / 255.0f), 0.0f, 1.0f);
        particle.color[channel] = from;
        particle.colorDelta[channel] = (to - from) / particle.timeToLive;
    }
    m_particles.push_back(particle);
}

void ParticleSystem::update(float deltaTime)
{
    const ParticleDescription& d = m_description;
    // Particles move every frame they live; a system with none draws nothing new.
    const bool hadParticles = !m_particles.empty();
    if (m_active) {
        const float rate = d.maxParticles / d.lifespan;
        m_emitCounter += deltaTime;
        // The count is tested first, so with maxParticles at 0 the division by a zero rate is
        // never reached. With 50 particles and a lifespan of 1 the step is 0.02: a frame of 0.05
        // emits two and carries 0.01 over to the next.
        while (m_particles.size() < static_cast<std::size_t>(d.maxParticles) && m_emitCounter > 1.0f / rate) {
            emit();
            m_emitCounter -= 1.0f / rate;
        }
        m_elapsed += deltaTime;
        // A negative duration never ends. A duration of 0 stops at the end of the first update,
        // after that frame's emission.
        if (d.duration >= 0 && m_elapsed >= d.duration) {
            stopSystem();
        }
    }
    for (Particle& particle : m_particles) {
        particle.timeToLive -= deltaTime;
        const float length = particle.position.length();
        // A particle exactly at the emitter has no outward direction; the zero vector avoids
        // dividing by zero and leaves gravity alone to act.
        const Vec2 radial = length > 0 ? particle.position * (1.0f / length) : Vec2();
        // The radial direction turned a quarter anticlockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 acceleration = Vec2(d.gravityX, d.gravityY) + radial * particle.radialAcceleration
            + tangential * particle.tangentialAcceleration;
        particle.velocity = particle.velocity + acceleration * deltaTime;
        // Uses the velocity just updated, so acceleration already affects the movement of this
        // same frame.
        particle.position = particle.position + particle.velocity * deltaTime;
        particle.size = std::max(0.0f, particle.size + particle.sizeDelta * deltaTime);
        particle.rotation += particle.rotationDelta * deltaTime;
        for (int channel = 0; channel < 4; ++channel) {
            particle.color[channel] += particle.colorDelta[channel] * deltaTime;
        }
    }
    std::erase_if(m_particles, [](const Particle& particle) { return particle.timeToLive <= 0; });
    // hadParticles covers the frame in which the last particle dies, when the picture still has to
    // change to clear it.
    if (hadParticles || !m_particles.empty()) {
        notePictureChange();
    }
    if (!m_active && m_particles.empty() && m_autoRemoveOnFinish) {
        // Must stay the last statement, since removal may destroy this system. An empty system
        // that is still active is kept, as more particles may follow.
        removeFromParent();
    }
}

void ParticleSystem::draw(RenderTarget& target, const AffineTransform& worldTransform)
{
    const float opacity = getDisplayedOpacity() / 255.0f;
    if (m_description.additive) {
        target.setBlendMode(BlendMode::Additive);
    }
    for (const Particle& particle : m_particles) {
        const float half = particle.size / 2;
        const float radians = -particle.rotation * std::numbers::pi_v<float> / 180.0f;
        AffineTransform local;
        local.a = std::cos(radians);
        local.b = std::sin(radians);
        local.c = -std::sin(radians);
        local.d = std::cos(radians);
        local.tx = particle.position.x;
        local.ty = particle.position.y;
        const Color4B tint{colourChannel(particle.color[0]), colourChannel(particle.color[1]),
            colourChannel(particle.color[2]), colourChannel(particle.color[3] * opacity)};
        // The quad is centred on the particle, so size 8 gives a rectangle from -4 to 4. It turns
        // about its own centre and moves to its position before the node's transform applies.
        drawQuad(target, m_texture.get(), local.then(worldTransform), Rect(-half, -half, particle.size, particle.size),
            0, 0, 1, 1, tint);
    }
    if (m_description.additive) {
        // The blend mode stays set on the target, so it is put back for whatever draws next.
        target.setBlendMode(BlendMode::Alpha);
    }
}

} // namespace engine
