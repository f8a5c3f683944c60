/*
 * Keeps the player's push-notification choice in a settings file and passes changes to a
 * registered callback. The object is created and loaded on first use. The callback sits in a
 * static of its own, so destroying the object leaves it registered.
 */
#include "promo/CrossManager.h"

#include <utility>

#include "engine/Files.h"
#include "engine/Plist.h"

namespace {
engine::RefPtr<CrossManager>& instanceHolder()
{
    static engine::RefPtr<CrossManager> instance;
    return instance;
}

std::function<void(bool)>& pushTopicService()
{
    static std::function<void(bool)> service;
    return service;
}

std::string settingsPath()
{
    // Joined without a separator, so the writable path has to end with one.
    return engine::Files::instance().writablePath() + CrossManager::kSettingsFileName;
}
} // namespace

CrossManager* CrossManager::getInstance()
{
    auto& holder = instanceHolder();
    if (!holder) {
        holder = engine::RefPtr<CrossManager>(new CrossManager());
        holder->load();
    }
    return holder.get();
}

void CrossManager::destroyInstance()
{
    instanceHolder().reset();
}

void CrossManager::load()
{
    const auto dictionary = engine::readPlistFile(settingsPath());
    if (!dictionary) {
        return;
    }
    // A missing key keeps the current value; any text other than "0" means on.
    if (const auto value = engine::plistString(*dictionary, kPushKey)) {
        m_bNotiOn = *value != "0";
    }
}

void CrossManager::checkPushTopic()
{
    // No topic service to tell: the stored choice is all there is.
    load();
}

void CrossManager::setPushTopic(bool on)
{
    m_bNotiOn = on;
    // Starts from the stored dictionary, so other keys in the file survive the write.
    engine::PlistDictionary dictionary = engine::readPlistFile(settingsPath()).value_or(engine::PlistDictionary{});
    dictionary[kPushKey] = std::string(on ? "1" : "0");
    engine::writePlistFile(settingsPath(), dictionary);
    if (pushTopicService()) {
        pushTopicService()(on);
    }
}

void CrossManager::setPushTopicService(std::function<void(bool on)> service)
{
    pushTopicService() = std::move(service);
}
