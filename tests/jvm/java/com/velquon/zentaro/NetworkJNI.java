package com.velquon.zentaro;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/** Stands in for the application's bridge class: every static call the native side makes is recorded. */
public final class NetworkJNI {
    /** One recorded call: the method name and its arguments as passed. */
    public static final class Call {
        public final String method;
        public final List<Object> arguments;

        Call(String method, Object... arguments) {
            this.method = method;
            this.arguments = Arrays.asList(arguments);
        }

        @Override
        public String toString() {
            return method + arguments;
        }
    }

    private static final List<Call> calls = new ArrayList<>();

    private NetworkJNI() {}

    public static synchronized List<Call> takeCalls() {
        List<Call> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }

    private static synchronized void record(String method, Object... arguments) {
        calls.add(new Call(method, arguments));
    }

    public static void doJniMessage(int code, int arg, int spare) {
        record("doJniMessage", code, arg, spare);
    }

    public static void doJniMessageInt(int code, int value, int spare) {
        record("doJniMessageInt", code, value, spare);
    }

    public static void doAnalytics_ScreenName(String screen) {
        record("doAnalytics_ScreenName", screen);
    }

    public static void doAnalytics_Event(String category, String action, String label) {
        record("doAnalytics_Event", category, action, label);
    }

    public static void doSaveGame_SaveInfo(int kind, String name, String path) {
        record("doSaveGame_SaveInfo", kind, name, path);
    }

    public static void doSaveGame_LoadInfo(int kind, String name, String path) {
        record("doSaveGame_LoadInfo", kind, name, path);
    }

    public static void doMsgToast(String text) {
        record("doMsgToast", text);
    }

    public static void doGameCall(String identifier) {
        record("doGameCall", identifier);
    }

    /** Same name as a bridge method with a signature the native side never uses. */
    public static void doMsgToast(int wrongKind) {
        record("doMsgToast(int)", wrongKind);
    }

    /** A Java side that fails must not take the game down with it. */
    public static void throwingMethod(int value) {
        record("throwingMethod", value);
        throw new IllegalStateException("thrown on purpose");
    }
}
