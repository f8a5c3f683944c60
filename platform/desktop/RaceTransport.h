#pragma once
// What the race needs of a message broker. The real one is MQTT (MosquittoTransport); the race
// logic is tested against a fake. Events reach the listener on the main thread.
#include <string>

namespace race {

class TransportListener {
public:
    virtual ~TransportListener() = default;
    virtual void transportConnected() = 0;
    // The connection to the broker is gone; the transport keeps trying to come back.
    virtual void transportLost() = 0;
    virtual void transportMessage(const std::string& topic, const std::string& payload) = 0;
};

class Transport {
public:
    virtual ~Transport() = default;
    // At-least-once delivery; an empty retained payload clears what the topic retained.
    virtual void publish(const std::string& topic, const std::string& payload, bool retain) = 0;
    virtual void subscribe(const std::string& topic) = 0;
    virtual void unsubscribe(const std::string& topic) = 0;
};

} // namespace race
