#pragma once
// The race's transport on an MQTT broker through libmosquitto: a network thread of its own,
// events handed to the main thread, reconnection in the background, a last will that clears the
// player's presence when the connection dies.
#include <functional>
#include <memory>
#include <string>

#include "platform/desktop/RaceSettings.h"
#include "platform/desktop/RaceTransport.h"

struct mosquitto;
struct mosquitto_message;

namespace race {

struct MosquittoLibrary;

class MosquittoTransport : public Transport {
public:
    // Runs a call on the main thread.
    using Post = std::function<void(std::function<void()>)>;

    // The listener is reached only through the posted calls, while it lives.
    MosquittoTransport(const BrokerSettings& settings, const std::string& clientId, const std::string& willTopic,
        std::weak_ptr<TransportListener> listener, Post post);
    ~MosquittoTransport() override;
    MosquittoTransport(const MosquittoTransport&) = delete;
    MosquittoTransport& operator=(const MosquittoTransport&) = delete;

    // Starts connecting; false (with a reason) when libmosquitto refuses the settings.
    bool start(std::string& error);
    // Flushes what was published, then disconnects; no last will is sent.
    void stop();

    void publish(const std::string& topic, const std::string& payload, bool retain) override;
    void subscribe(const std::string& topic) override;
    void unsubscribe(const std::string& topic) override;

private:
    static void onConnect(mosquitto*, void* self, int result);
    static void onDisconnect(mosquitto*, void* self, int result);
    static void onMessage(mosquitto*, void* self, const mosquitto_message* message);

    BrokerSettings m_settings;
    std::weak_ptr<TransportListener> m_listener;
    Post m_post;
    const MosquittoLibrary* m_library = nullptr;
    mosquitto* m_handle = nullptr;
    bool m_running = false;
};

} // namespace race
