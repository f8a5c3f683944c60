#include "app/GameDump.h"

namespace {
GameDumpProvider& provider()
{
    static GameDumpProvider installed;
    return installed;
}
} // namespace

void setGameDumpProvider(GameDumpProvider newProvider)
{
    provider() = std::move(newProvider);
}

nlohmann::json dumpRunningGame()
{
    return provider() ? provider()() : nlohmann::json(nullptr);
}
