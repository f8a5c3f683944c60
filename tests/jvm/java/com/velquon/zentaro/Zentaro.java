package com.velquon.zentaro;

/** The activity's native methods, as the application declares them. */
public final class Zentaro {
    private Zentaro() {}

    public static native void doneLangageCode(int language);

    public static native void doneVerCode(int versionCode);

    public static native void doneGooPlayMessage(byte[] message);

    public static native void doneGooPlayEnemyName(String name);

    public static native void doneGooPlayEnemyNation(String nation);

    public static native void doneGooPlayNation(String nation);

    public static native void nativeInit(String writablePath, String assetPath);

    public static native void nativeStep(float deltaTime);

    public static native void nativeTouchDown(int id, float x, float y);

    public static native void nativeTouchMove(int id, float x, float y);

    public static native void nativeTouchUp(int id, float x, float y);

    public static native void nativeTouchCancel(int id, float x, float y);

    public static native void nativeKey(int keyCode);

    public static native void nativePause();

    public static native void nativeResume();
}
