/*
 * Fills a player through its setters, so a name set here is at most 64 bytes and a nation is two
 * lower-case letters or "none"; create alone leaves both empty.
 */
#include "bridge/MultiPlayerInfo.h"

#include "bridge/BridgeText.h"

engine::RefPtr<MultiPlayerInfo> MultiPlayerInfo::create()
{
    return engine::RefPtr<MultiPlayerInfo>(new MultiPlayerInfo());
}

engine::RefPtr<MultiPlayerInfo> MultiPlayerInfo::createWithPlayer(std::string_view name, std::string_view nation)
{
    auto player = create();
    player->setName(name);
    player->setNation(nation);
    return player;
}

void MultiPlayerInfo::setName(std::string_view name)
{
    m_pName = acceptedDisplayName(name);
}

void MultiPlayerInfo::setNation(std::string_view nation)
{
    m_pNation = acceptedCountryCode(nation);
}
