package com.velquon.zentaro;

/** Test-only natives: drive the game's outbound calls directly and read its state back. */
public final class BridgeProbe {
    private BridgeProbe() {}

    public static native void seedRandom(int seed);

    public static native void jniMessage(int code, int arg);

    public static native void toast(String text);

    public static native void screenName(String name);

    public static native void analyticsEvent(String category, String action, String label);

    public static native void moreGame(String identifier);

    public static native void saveInfo(int kind, String name, String path);

    public static native void achievement(int type, int value);

    public static native void leaderBoard(int type, int value);

    /** Calls any static method of the bridge class through the game's Java bridge. */
    public static native boolean callStatic(String method, String signature, int value);

    public static native void setPlayState(int playState);

    /** The game-control fields the bridge letters change, as one JSON object. */
    public static native String dumpControl();

    /** hNetworkMessage as the driver dumps it. */
    public static native String dumpNetwork();

    public static native String nationWord(int word);
}
