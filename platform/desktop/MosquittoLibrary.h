#pragma once
// libmosquitto opened when the race first needs it: linked at start, it and the TLS libraries it
// brings would cost every launch a few milliseconds and two megabytes for a mode few players open.
#include <mosquitto.h>

namespace race {

struct MosquittoLibrary {
    decltype(&mosquitto_lib_init) libInit = nullptr;
    decltype(&mosquitto_new) create = nullptr;
    decltype(&mosquitto_destroy) destroy = nullptr;
    decltype(&mosquitto_connect_callback_set) connectCallbackSet = nullptr;
    decltype(&mosquitto_disconnect_callback_set) disconnectCallbackSet = nullptr;
    decltype(&mosquitto_message_callback_set) messageCallbackSet = nullptr;
    decltype(&mosquitto_will_set) willSet = nullptr;
    decltype(&mosquitto_reconnect_delay_set) reconnectDelaySet = nullptr;
    decltype(&mosquitto_username_pw_set) usernamePwSet = nullptr;
    decltype(&mosquitto_tls_set) tlsSet = nullptr;
    decltype(&mosquitto_connect_async) connectAsync = nullptr;
    decltype(&mosquitto_loop_start) loopStart = nullptr;
    decltype(&mosquitto_loop_stop) loopStop = nullptr;
    decltype(&mosquitto_disconnect) disconnect = nullptr;
    decltype(&mosquitto_publish) publish = nullptr;
    decltype(&mosquitto_subscribe) subscribe = nullptr;
    decltype(&mosquitto_unsubscribe) unsubscribe = nullptr;
    decltype(&mosquitto_strerror) strerror = nullptr;

    // Opened and initialised once, kept for the life of the process; null when the library or
    // one of its calls is missing.
    static const MosquittoLibrary* instance();
};

} // namespace race
