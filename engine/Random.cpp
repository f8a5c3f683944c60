/*
 * Holds one random engine for the process, built on first use; reseeding it restarts the sequence
 * for every user.
 */
#include "engine/Random.h"

#include <chrono>

namespace engine {

std::mt19937& sharedRandomEngine()
{
    static std::mt19937 engine(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return engine;
}

void seedSharedRandom(std::uint32_t seed)
{
    sharedRandomEngine().seed(seed);
}

int randomIntInRange(int low, int high)
{
    // The distribution requires low <= high, so reversed bounds are swapped.
    if (high < low) {
        std::swap(low, high);
    }
    return std::uniform_int_distribution<int>(low, high)(sharedRandomEngine());
}

} // namespace engine
