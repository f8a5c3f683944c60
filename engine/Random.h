#pragma once
// The one shared MT19937 of the game; seeded from the clock unless a test or --seed fixes it.
#include <cstdint>
#include <random>

namespace engine {

std::mt19937& sharedRandomEngine();
void seedSharedRandom(std::uint32_t seed);
// Uniform integer in the closed range [low, high].
int randomIntInRange(int low, int high);

} // namespace engine
