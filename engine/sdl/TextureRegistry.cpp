/*
 * Passes the id of a destroyed texture to every registered render target so that each can forget
 * it. All targets share one static observer, which keeps raw pointers, so a target must unregister
 * before it is destroyed.
 */
#include "engine/sdl/TextureRegistry.h"

#include <algorithm>
#include <vector>

#include "engine/Texture.h"
#include "engine/sdl/SdlRenderTarget.h"

namespace engine::sdl {

namespace {

class RegistryObserver : public TextureObserver {
public:
    void textureDestroyed(std::uint64_t id) override
    {
        for (SdlRenderTarget* target : targets) {
            target->forgetTexture(id);
        }
    }
    std::vector<SdlRenderTarget*> targets;
};

RegistryObserver& registry()
{
    static RegistryObserver observer;
    return observer;
}

} // namespace

void registerRenderTarget(SdlRenderTarget* target)
{
    RegistryObserver& observer = registry();
    observer.targets.push_back(target);
    setTextureObserver(&observer);
}

void unregisterRenderTarget(SdlRenderTarget* target)
{
    RegistryObserver& observer = registry();
    // Removes every entry for this target, so registering twice needs one unregistering.
    std::erase(observer.targets, target);
    // Textures outliving every target (the cache at exit) must not reach a dead observer.
    if (observer.targets.empty()) {
        setTextureObserver(nullptr);
    }
}

} // namespace engine::sdl
