#include "platform/desktop/MosquittoTransport.h"

#include <mutex>

#include <mosquitto.h>

namespace race {

namespace {

constexpr int kQos = 1;

void initialiseLibraryOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

} // namespace

MosquittoTransport::MosquittoTransport(const BrokerSettings& settings, const std::string& clientId,
    const std::string& willTopic, std::weak_ptr<TransportListener> listener, Post post)
    : m_settings(settings)
    , m_listener(std::move(listener))
    , m_post(std::move(post))
{
    initialiseLibraryOnce();
    m_handle = mosquitto_new(clientId.c_str(), true, this);
    if (m_handle == nullptr) {
        return;
    }
    mosquitto_connect_callback_set(m_handle, &MosquittoTransport::onConnect);
    mosquitto_disconnect_callback_set(m_handle, &MosquittoTransport::onDisconnect);
    mosquitto_message_callback_set(m_handle, &MosquittoTransport::onMessage);
    // An empty retained presence: the broker clears the player's card when the connection dies.
    mosquitto_will_set(m_handle, willTopic.c_str(), 0, nullptr, kQos, true);
    mosquitto_reconnect_delay_set(m_handle, 1, 5, false);
}

MosquittoTransport::~MosquittoTransport()
{
    stop();
    if (m_handle != nullptr) {
        mosquitto_destroy(m_handle);
    }
}

bool MosquittoTransport::start(std::string& error)
{
    if (m_handle == nullptr) {
        error = "the MQTT client could not be created";
        return false;
    }
    if (!m_settings.user.empty()) {
        const int result = mosquitto_username_pw_set(
            m_handle, m_settings.user.c_str(), m_settings.password.empty() ? nullptr : m_settings.password.c_str());
        if (result != MOSQ_ERR_SUCCESS) {
            error = std::string("the broker user name was refused: ") + mosquitto_strerror(result);
            return false;
        }
    }
    if (m_settings.tls || !m_settings.caFile.empty() || !m_settings.caPath.empty()) {
        auto orNull = [](const std::string& text) { return text.empty() ? nullptr : text.c_str(); };
        const int result = mosquitto_tls_set(m_handle, orNull(m_settings.caFile), orNull(m_settings.caPath),
            orNull(m_settings.certFile), orNull(m_settings.keyFile), nullptr);
        if (result != MOSQ_ERR_SUCCESS) {
            error = std::string("the TLS settings were refused: ") + mosquitto_strerror(result);
            return false;
        }
    }
    // The network thread first: started after a connection attempt that failed at once, it would
    // wait for that attempt every 10 ms for ever and never retry.
    int result = mosquitto_loop_start(m_handle);
    if (result != MOSQ_ERR_SUCCESS) {
        error = std::string("the network thread could not start: ") + mosquitto_strerror(result);
        return false;
    }
    m_running = true;
    // Asynchronous: a broker that cannot be reached yet is retried by the network thread.
    result = mosquitto_connect_async(m_handle, m_settings.host.c_str(), m_settings.port, m_settings.keepAliveSeconds);
    if (result != MOSQ_ERR_SUCCESS && result != MOSQ_ERR_ERRNO && result != MOSQ_ERR_EAI) {
        error = "cannot connect to " + m_settings.label() + ": " + mosquitto_strerror(result);
        stop();
        return false;
    }
    return true;
}

void MosquittoTransport::stop()
{
    if (!m_running) {
        return;
    }
    m_running = false;
    mosquitto_disconnect(m_handle);
    mosquitto_loop_stop(m_handle, false);
}

void MosquittoTransport::publish(const std::string& topic, const std::string& payload, bool retain)
{
    if (m_handle != nullptr) {
        mosquitto_publish(
            m_handle, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(), kQos, retain);
    }
}

void MosquittoTransport::subscribe(const std::string& topic)
{
    if (m_handle != nullptr) {
        mosquitto_subscribe(m_handle, nullptr, topic.c_str(), kQos);
    }
}

void MosquittoTransport::unsubscribe(const std::string& topic)
{
    if (m_handle != nullptr) {
        mosquitto_unsubscribe(m_handle, nullptr, topic.c_str());
    }
}

void MosquittoTransport::onConnect(mosquitto*, void* self, int result)
{
    auto* transport = static_cast<MosquittoTransport*>(self);
    if (result != 0) {
        return; // refused (bad credentials, say): the thread tries again later
    }
    transport->m_post([listener = transport->m_listener] {
        if (auto alive = listener.lock()) {
            alive->transportConnected();
        }
    });
}

void MosquittoTransport::onDisconnect(mosquitto*, void* self, int)
{
    auto* transport = static_cast<MosquittoTransport*>(self);
    transport->m_post([listener = transport->m_listener] {
        if (auto alive = listener.lock()) {
            alive->transportLost();
        }
    });
}

void MosquittoTransport::onMessage(mosquitto*, void* self, const mosquitto_message* message)
{
    auto* transport = static_cast<MosquittoTransport*>(self);
    if (message == nullptr || message->topic == nullptr || message->payloadlen < 0) {
        return;
    }
    std::string topic(message->topic);
    std::string payload(static_cast<const char*>(message->payload), static_cast<std::size_t>(message->payloadlen));
    transport->m_post([listener = transport->m_listener, topic = std::move(topic), payload = std::move(payload)] {
        if (auto alive = listener.lock()) {
            alive->transportMessage(topic, payload);
        }
    });
}

} // namespace race
