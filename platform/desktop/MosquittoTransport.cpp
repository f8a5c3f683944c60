/*
 * Connects the race to an MQTT broker through libmosquitto. The constructor prepares the client,
 * start() applies credentials and TLS and launches the library's network thread, and stop()
 * disconnects and waits for that thread. Callbacks arrive on the network thread and are passed
 * through m_post, so the listener runs wherever that function sends them. They carry a weak
 * reference to the listener, and an event whose listener has gone is dropped.
 */
#include "platform/desktop/MosquittoTransport.h"

#include "platform/desktop/MosquittoLibrary.h"

namespace race {

namespace {

// At least once: a message can arrive twice, so receivers have to cope with repeats.
constexpr int kQos = 1;

} // namespace

MosquittoTransport::MosquittoTransport(const BrokerSettings& settings, const std::string& clientId,
    const std::string& willTopic, std::weak_ptr<TransportListener> listener, Post post)
    : m_settings(settings)
    , m_listener(std::move(listener))
    , m_post(std::move(post))
{
    // Failures here are not reported at once: a null library or handle stays behind, and start()
    // turns it into an error text.
    m_library = MosquittoLibrary::instance();
    if (m_library == nullptr) {
        return;
    }
    // Asks for a clean session, so the broker keeps no subscriptions between connections. The
    // library hands this back to the callbacks, so the object must stay at its address.
    m_handle = m_library->create(clientId.c_str(), true, this);
    if (m_handle == nullptr) {
        return;
    }
    // Callbacks and will are set before start(), because the will travels with the connection
    // request.
    m_library->connectCallbackSet(m_handle, &MosquittoTransport::onConnect);
    m_library->disconnectCallbackSet(m_handle, &MosquittoTransport::onDisconnect);
    m_library->messageCallbackSet(m_handle, &MosquittoTransport::onMessage);
    // An empty retained presence: the broker clears the player's card when the connection dies.
    m_library->willSet(m_handle, willTopic.c_str(), 0, nullptr, kQos, true);
    // Waits grow by a second per failed attempt, 1, 2, 3, 4, 5, and then stay at 5 seconds.
    m_library->reconnectDelaySet(m_handle, 1, 5, false);
}

// stop() ends the network thread first, so no callback can use the handle or this object while
// they are being destroyed.
MosquittoTransport::~MosquittoTransport()
{
    stop();
    if (m_handle != nullptr) {
        m_library->destroy(m_handle);
    }
}

// True means the attempt is under way, not that the broker has answered; transportConnected()
// tells that.
bool MosquittoTransport::start(std::string& error)
{
    if (m_library == nullptr) {
        error = "the MQTT client library (libmosquitto.so.1) could not be loaded";
        return false;
    }
    if (m_handle == nullptr) {
        error = "the MQTT client could not be created";
        return false;
    }
    if (!m_settings.user.empty()) {
        // An empty password is passed as null, which sends the user name alone.
        const int result = m_library->usernamePwSet(
            m_handle, m_settings.user.c_str(), m_settings.password.empty() ? nullptr : m_settings.password.c_str());
        if (result != MOSQ_ERR_SUCCESS) {
            error = std::string("the broker user name was refused: ") + m_library->strerror(result);
            return false;
        }
    }
    // Naming a CA file or folder is enough to turn TLS on, even with the tls flag off.
    if (m_settings.tls || !m_settings.caFile.empty() || !m_settings.caPath.empty()) {
        auto orNull = [](const std::string& text) { return text.empty() ? nullptr : text.c_str(); };
        const int result = m_library->tlsSet(m_handle, orNull(m_settings.caFile), orNull(m_settings.caPath),
            orNull(m_settings.certFile), orNull(m_settings.keyFile), nullptr);
        if (result != MOSQ_ERR_SUCCESS) {
            error = std::string("the TLS settings were refused: ") + m_library->strerror(result);
            return false;
        }
    }
    // The network thread first: started after a connection attempt that failed at once, it would
    // wait for that attempt every 10 ms for ever and never retry.
    int result = m_library->loopStart(m_handle);
    if (result != MOSQ_ERR_SUCCESS) {
        error = std::string("the network thread could not start: ") + m_library->strerror(result);
        return false;
    }
    // Set before connecting, so that the stop() in the failure branch below really ends the
    // thread.
    m_running = true;
    // Asynchronous: a broker that cannot be reached yet is retried by the network thread.
    result = m_library->connectAsync(m_handle, m_settings.host.c_str(), m_settings.port, m_settings.keepAliveSeconds);
    // A system error or a failed name lookup may pass, so both are left to the network thread's
    // retries. Other errors end the start.
    if (result != MOSQ_ERR_SUCCESS && result != MOSQ_ERR_ERRNO && result != MOSQ_ERR_EAI) {
        error = "cannot connect to " + m_settings.label() + ": " + m_library->strerror(result);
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
    // Cleared first, which makes a second stop() return early.
    m_running = false;
    m_library->disconnect(m_handle);
    // Without force this waits for the thread to finish, which it does only because disconnect()
    // was called before.
    m_library->loopStop(m_handle, false);
}

// The length is passed explicitly, so the payload may contain zero bytes. An empty payload with
// retain set clears the message the broker stored for the topic.
void MosquittoTransport::publish(const std::string& topic, const std::string& payload, bool retain)
{
    if (m_handle != nullptr) {
        m_library->publish(
            m_handle, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(), kQos, retain);
    }
}

void MosquittoTransport::subscribe(const std::string& topic)
{
    if (m_handle != nullptr) {
        m_library->subscribe(m_handle, nullptr, topic.c_str(), kQos);
    }
}

void MosquittoTransport::unsubscribe(const std::string& topic)
{
    if (m_handle != nullptr) {
        m_library->unsubscribe(m_handle, nullptr, topic.c_str());
    }
}

// Runs on the network thread. The queued call copies the weak listener instead of capturing the
// transport, which may be gone by the time it runs.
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

// The reason is ignored, so the disconnect made by stop() also comes through here, not just a
// dropped connection.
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
    // A length of 0 is let through: it is how a cleared retained message arrives.
    if (message == nullptr || message->topic == nullptr || message->payloadlen < 0) {
        return;
    }
    // Topic and payload are copied because the library frees the message once this callback
    // returns.
    std::string topic(message->topic);
    std::string payload(static_cast<const char*>(message->payload), static_cast<std::size_t>(message->payloadlen));
    transport->m_post([listener = transport->m_listener, topic = std::move(topic), payload = std::move(payload)] {
        if (auto alive = listener.lock()) {
            alive->transportMessage(topic, payload);
        }
    });
}

} // namespace race
