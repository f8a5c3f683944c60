/*
 * Loads the MQTT client library at run time and fills a table of function pointers, which the
 * transport uses in place of linked calls. The work happens on the first instance() call and its
 * result, even a failure, is kept.
 */
#include "platform/desktop/MosquittoLibrary.h"

#include <dlfcn.h>

#include "engine/SharedLibrary.h"

namespace race {

namespace {

// Returns the table only when every call was found, so users need to check one pointer, not each
// entry.
const MosquittoLibrary* open()
{
    // The soname of the version the header is for: an ABI change would bring a new one.
    void* library = engine::openSharedLibrary("libmosquitto.so.1");
    if (library == nullptr) {
        return nullptr;
    }
    // Static because the returned pointer must stay valid after this function ends.
    static MosquittoLibrary calls;
    // The chain stops at the first name that is missing.
    const bool complete = engine::findCall(library, "mosquitto_lib_init", calls.libInit)
        && engine::findCall(library, "mosquitto_new", calls.create)
        && engine::findCall(library, "mosquitto_destroy", calls.destroy)
        && engine::findCall(library, "mosquitto_connect_callback_set", calls.connectCallbackSet)
        && engine::findCall(library, "mosquitto_disconnect_callback_set", calls.disconnectCallbackSet)
        && engine::findCall(library, "mosquitto_message_callback_set", calls.messageCallbackSet)
        && engine::findCall(library, "mosquitto_will_set", calls.willSet)
        && engine::findCall(library, "mosquitto_reconnect_delay_set", calls.reconnectDelaySet)
        && engine::findCall(library, "mosquitto_username_pw_set", calls.usernamePwSet)
        && engine::findCall(library, "mosquitto_tls_set", calls.tlsSet)
        && engine::findCall(library, "mosquitto_connect_async", calls.connectAsync)
        && engine::findCall(library, "mosquitto_loop_start", calls.loopStart)
        && engine::findCall(library, "mosquitto_loop_stop", calls.loopStop)
        && engine::findCall(library, "mosquitto_disconnect", calls.disconnect)
        && engine::findCall(library, "mosquitto_publish", calls.publish)
        && engine::findCall(library, "mosquitto_subscribe", calls.subscribe)
        && engine::findCall(library, "mosquitto_unsubscribe", calls.unsubscribe)
        && engine::findCall(library, "mosquitto_strerror", calls.strerror);
    if (!complete) {
        // Only a failed load is closed. After success the library stays open, since the table
        // points into it.
        dlclose(library);
        return nullptr;
    }
    // The library has to be initialised before its other calls are used.
    calls.libInit();
    return &calls;
}

} // namespace

const MosquittoLibrary* MosquittoLibrary::instance()
{
    // C++ runs this initialiser once even with several threads calling. A null result is
    // remembered too, so a missing library is not looked for again.
    static const MosquittoLibrary* library = open();
    return library;
}

} // namespace race
