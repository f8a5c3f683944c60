/*
 * Copies the bridge's public state into JSON without changing the queue, which keeps its order
 * from oldest to newest event. Asking for the instance creates it when there is none yet, so a
 * dump taken early shows the starting values.
 */
#include "bridge/NetworkDump.h"

#include "bridge/hNetworkMessage.h"

namespace {

nlohmann::json dumpPlayer(const MultiPlayerInfo* player)
{
    // A missing player becomes JSON null, distinct from a player with empty texts.
    if (player == nullptr) {
        return nullptr;
    }
    return {{"m_pNation", player->m_pNation}, {"m_pName", player->m_pName}};
}

} // namespace

nlohmann::json dumpNetworkMessage()
{
    const hNetworkMessage* network = hNetworkMessage::SharedInstance();
    nlohmann::json queue = nlohmann::json::array();
    for (const auto& entry : network->m_pMessageStack) {
        queue.push_back({{"m_code", entry->m_code}, {"m_value", entry->m_value}, {"m_value2", entry->m_value2}});
    }
    return {
        {"m_pMessageStack", std::move(queue)},
        {"m_language", network->m_language},
        {"m_versionCode", network->m_versionCode},
        {"m_bSignedIn", network->m_bSignedIn},
        {"m_bMultiReady", network->m_bMultiReady},
        {"m_pMe", dumpPlayer(network->m_pMe.get())},
        {"m_pEnemy", dumpPlayer(network->m_pEnemy.get())},
    };
}
