#include "platform/desktop/MosquittoLibrary.h"

#include <dlfcn.h>

namespace race {

namespace {

template <typename Function> bool find(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

const MosquittoLibrary* open()
{
    // The soname of the version the header is for: an ABI change would bring a new one.
    void* library = dlopen("libmosquitto.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return nullptr;
    }
    static MosquittoLibrary calls;
    const bool complete = find(library, "mosquitto_lib_init", calls.libInit)
        && find(library, "mosquitto_new", calls.create) && find(library, "mosquitto_destroy", calls.destroy)
        && find(library, "mosquitto_connect_callback_set", calls.connectCallbackSet)
        && find(library, "mosquitto_disconnect_callback_set", calls.disconnectCallbackSet)
        && find(library, "mosquitto_message_callback_set", calls.messageCallbackSet)
        && find(library, "mosquitto_will_set", calls.willSet)
        && find(library, "mosquitto_reconnect_delay_set", calls.reconnectDelaySet)
        && find(library, "mosquitto_username_pw_set", calls.usernamePwSet)
        && find(library, "mosquitto_tls_set", calls.tlsSet)
        && find(library, "mosquitto_connect_async", calls.connectAsync)
        && find(library, "mosquitto_loop_start", calls.loopStart)
        && find(library, "mosquitto_loop_stop", calls.loopStop)
        && find(library, "mosquitto_disconnect", calls.disconnect) && find(library, "mosquitto_publish", calls.publish)
        && find(library, "mosquitto_subscribe", calls.subscribe)
        && find(library, "mosquitto_unsubscribe", calls.unsubscribe)
        && find(library, "mosquitto_strerror", calls.strerror);
    if (!complete) {
        dlclose(library);
        return nullptr;
    }
    calls.libInit();
    return &calls;
}

} // namespace

const MosquittoLibrary* MosquittoLibrary::instance()
{
    static const MosquittoLibrary* library = open();
    return library;
}

} // namespace race
