package com.velquon.zentaro;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.Map;
import java.util.stream.Collectors;
import java.util.stream.Stream;

/**
 * Loads liborvanta_jni.so into a real JVM, starts the game headless in a temporary folder and
 * checks both directions of the bridge. Exits with 1 when any check fails.
 */
public final class BridgeJvmTest {
    private static final float FRAME = 1.0f / 60.0f;
    private static final String NATIVE_CLASS_CHECK = "doMsgToast(int)";
    private static final List<String> failures = new ArrayList<>();
    private static String writable;

    private BridgeJvmTest() {}

    public static void main(String[] args) throws Exception {
        System.loadLibrary("orvanta_jni");
        System.load(System.getProperty("orvanta.probe"));
        Path folder = Files.createTempDirectory("orvanta-jvm-");
        writable = folder.toString() + "/";
        try {
            launchWithLanguageAndVersion(System.getProperty("orvanta.assets", ""));
            signInWithoutRestore();
            cloudRestoreKinds();
            signInAfterRestore();
            signOutDropsSavedGames();
            queueLetters();
            badMessages();
            lettersFromAnotherThread();
            stringCalls();
            outboundSignaturesAndValues();
            missingAndFailingMethods();
            advertisementRule();
            textLimits();
            backgroundAndInput();
        } catch (RuntimeException e) {
            e.printStackTrace();
            failures.add("exception: " + e);
        } finally {
            deleteTree(folder);
        }
        if (!failures.isEmpty()) {
            System.err.println(failures.size() + " check(s) failed:");
            failures.forEach(f -> System.err.println("  " + f));
            System.exit(1);
        }
        System.out.println("JVM bridge test passed");
    }

    // ---- checks ----

    private static void check(boolean condition, String what) {
        if (!condition) {
            failures.add(what);
        }
    }

    private static void checkEquals(Object expected, Object actual, String what) {
        if (expected == null ? actual != null : !expected.equals(actual)) {
            failures.add(what + ": expected <" + expected + "> but was <" + actual + ">");
        }
    }

    // ---- helpers ----

    private static void step(int frames) {
        for (int i = 0; i < frames; i++) {
            Zentaro.nativeStep(FRAME);
        }
    }

    private static void send(char letter) {
        Zentaro.doneGooPlayMessage(new byte[] {(byte) letter});
    }

    private static void send(char letter, int value) {
        Zentaro.doneGooPlayMessage(new byte[] {(byte) letter, (byte) value});
    }

    private static Map<String, Object> network() {
        return MiniJson.object(BridgeProbe.dumpNetwork());
    }

    private static Map<String, Object> control() {
        return MiniJson.object(BridgeProbe.dumpControl());
    }

    @SuppressWarnings("unchecked")
    private static List<Long> queueCodes() {
        List<Long> codes = new ArrayList<>();
        for (Object entry : (List<Object>) network().get("m_pMessageStack")) {
            codes.add((Long) ((Map<String, Object>) entry).get("m_code"));
        }
        return codes;
    }

    private static List<Long> codes(long... values) {
        return Arrays.stream(values).boxed().collect(Collectors.toList());
    }

    @SuppressWarnings("unchecked")
    private static String playerField(String player, String field) {
        return (String) ((Map<String, Object>) network().get(player)).get(field);
    }

    private static List<NetworkJNI.Call> callsTo(List<NetworkJNI.Call> calls, String method) {
        return calls.stream().filter(c -> c.method.equals(method)).collect(Collectors.toList());
    }

    private static List<NetworkJNI.Call> takeCallsTo(String method) {
        return callsTo(NetworkJNI.takeCalls(), method);
    }

    private static String onlyText(List<NetworkJNI.Call> calls, String what) {
        checkEquals(1, calls.size(), what + " call count");
        return calls.isEmpty() ? "" : (String) calls.get(0).arguments.get(0);
    }

    private static String repeat(String unit, int times) {
        return unit.repeat(times);
    }

    private static void writeResults(int kind, String... entries) throws Exception {
        StringBuilder dict = new StringBuilder();
        dict.append("<key>resultGameCount</key><string>").append(entries.length).append("</string>");
        for (int i = 0; i < entries.length; i++) {
            dict.append("<key>stage[").append(i).append("]</key><string>").append(entries[i]).append("</string>");
        }
        writePlist("GameResultSave" + kind + ".txt", dict.toString());
    }

    private static void writePlist(String name, String dictBody) throws Exception {
        String xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + dictBody
                + "</dict></plist>\n";
        Files.write(Path.of(writable + name), xml.getBytes(StandardCharsets.UTF_8));
    }

    private static void deleteTree(Path folder) throws Exception {
        try (Stream<Path> paths = Files.walk(folder)) {
            paths.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
    }

    // ---- cases ----

    private static void launchWithLanguageAndVersion(String assets) {
        // The Java side sends these before the engine starts; the launch must already see them.
        Zentaro.doneLangageCode(14);
        Zentaro.doneVerCode(10203);
        Zentaro.nativeInit(writable, assets);
        checkEquals(14L, network().get("m_language"), "language given before launch");
        checkEquals(10203L, network().get("m_versionCode"), "version given before launch");
        checkEquals(writable, control().get("m_writablePath"), "game uses the given writable folder");

        Zentaro.doneLangageCode(2);
        checkEquals(14L, network().get("m_language"), "a later language waits for the next frame");
        step(1);
        checkEquals(2L, network().get("m_language"), "a later language applies on the next frame");
        step(5);
        NetworkJNI.takeCalls();
    }

    private static void signInWithoutRestore() {
        send('g', 1);
        check(takeCallsTo("doSaveGame_LoadInfo").isEmpty(), "\"g\" is handled on the next frame, not on the caller's thread");
        step(1);
        checkEquals(Boolean.TRUE, network().get("m_bSignedIn"), "\"g\" 1 signs in");
        List<NetworkJNI.Call> asked = takeCallsTo("doSaveGame_LoadInfo");
        String[] names = {"Freecell_Result_Standby", "Solitaire_Result_Standby", "Spider_Result_Standby"};
        checkEquals(3, asked.size(), "\"g\" before any restore asks for three cloud copies");
        for (int kind = 0; kind < Math.min(3, asked.size()); kind++) {
            checkEquals(Arrays.asList(kind, names[kind], writable + "GameResultSave" + kind + ".txt"),
                    asked.get(kind).arguments, "cloud request " + kind);
        }
    }

    @SuppressWarnings("unchecked")
    private static void cloudRestoreKinds() throws Exception {
        writeResults(0, "3,40");
        writeResults(1, "2,80", "1,90");
        writeResults(2, "3,10", "3,20", "1,30");
        writePlist("etcGameData.txt", "<key>eSaveKind_ItemNum</key><string>42</string>");

        send('v', 9);
        step(1);
        checkEquals(Boolean.FALSE, control().get("m_bSavedGame"), "\"v\" with an unknown kind does nothing");

        long[] expectedStars = {3, 3, 7};
        for (int kind = 0; kind < 3; kind++) {
            send('v', kind);
            step(1);
            List<Object> stars = (List<Object>) control().get("m_totalStars");
            checkEquals(expectedStars[kind], stars.get(kind), "\"v\" " + kind + " reloads that game's results");
        }
        checkEquals(Boolean.TRUE, control().get("m_bSavedGame"), "the first \"v\" marks the restore done");
        check(Files.readString(Path.of(writable + "savedGameData.txt")).contains("bSavedGame"),
                "the restore flag is stored");
        checkEquals(5L, control().get("m_itemNum"), "items before the settings reload");
        send('v', 3);
        step(1);
        checkEquals(42L, control().get("m_itemNum"), "\"v\" 3 reloads the settings");
    }

    private static void signInAfterRestore() {
        NetworkJNI.takeCalls();
        send('g', 1);
        step(1);
        check(takeCallsTo("doSaveGame_LoadInfo").isEmpty(), "\"g\" after a restore asks for nothing");
    }

    private static void signOutDropsSavedGames() {
        send('g', 0);
        step(1);
        checkEquals(Boolean.FALSE, network().get("m_bSignedIn"), "\"g\" 0 signs out");
        BridgeProbe.saveInfo(1, "Solitaire_Result_Standby", writable + "GameResultSave1.txt");
        check(takeCallsTo("doSaveGame_SaveInfo").isEmpty(), "signed out: no saved-game call reaches Java");
        send('g', 1);
        step(1);
        checkEquals(Boolean.TRUE, network().get("m_bSignedIn"), "signed in again");
    }

    private static void queueLetters() {
        BridgeProbe.setPlayState(1);
        send('s');
        step(1);
        checkEquals(codes(200), queueCodes(), "\"s\" queues 200");
        send('p', 37);
        step(1);
        checkEquals(codes(200, 202), queueCodes(), "\"p\" queues 202");
        check(BridgeProbe.dumpNetwork().contains("{\"m_code\":202,\"m_value\":37,\"m_value2\":0}"), "\"p\" carries its count");
        send('x');
        step(1);
        checkEquals(codes(), queueCodes(), "\"x\" empties the queue");

        send('s');
        send('e');
        step(1);
        checkEquals(codes(200), queueCodes(), "\"e\" outside the race does nothing");
        send('z');
        step(1);
        checkEquals(codes(200), queueCodes(), "\"z\" outside the race does nothing");

        BridgeProbe.setPlayState(6);
        send('e');
        step(1);
        checkEquals(codes(207), queueCodes(), "\"e\" in the race ends the match");

        NetworkJNI.takeCalls();
        String enemyExit = BridgeProbe.nationWord(9);
        send('p', 4);
        send('z');
        step(1);
        checkEquals(codes(207), queueCodes(), "\"z\" without a game being played ends the match");
        checkEquals(enemyExit, onlyText(takeCallsTo("doMsgToast"), "\"z\" toast"), "\"z\" toast text");

        send('s');
        send('u');
        step(1);
        checkEquals(codes(207), queueCodes(), "\"u\" empties the queue and ends the match");
        checkEquals(enemyExit, onlyText(takeCallsTo("doMsgToast"), "\"u\" toast"), "\"u\" toast text");
        send('x');
        step(1);
        BridgeProbe.setPlayState(1);
    }

    private static void badMessages() {
        NetworkJNI.takeCalls();
        Zentaro.doneGooPlayMessage(new byte[] {(byte) 'p'});
        Zentaro.doneGooPlayMessage(new byte[0]);
        Zentaro.doneGooPlayMessage(null);
        Zentaro.doneGooPlayMessage(new byte[] {(byte) 'g'});
        Zentaro.doneGooPlayMessage(new byte[] {(byte) 'q', 1});
        Zentaro.doneGooPlayMessage(new byte[] {(byte) 0xFF, (byte) 0x80});
        Zentaro.doneGooPlayEnemyName(null);
        step(1);
        checkEquals(codes(), queueCodes(), "short, empty, null and unknown messages queue nothing");
        checkEquals(Boolean.TRUE, network().get("m_bSignedIn"), "a \"g\" without its value leaves the sign-in");
        checkEquals("Player0000", playerField("m_pEnemy", "m_pName"), "a null name changes nothing");
    }

    private static void lettersFromAnotherThread() throws Exception {
        Thread playService = new Thread(() -> {
            send('s');
            send('p', 12);
        });
        playService.start();
        playService.join();
        checkEquals(codes(), queueCodes(), "letters from another thread wait for the engine's frame");
        step(1);
        checkEquals(codes(200, 202), queueCodes(), "letters from another thread arrive in order");
        send('x');
        step(1);
    }

    private static void stringCalls() {
        String name = "Zo\u00eb \ud83c\udca1";
        Zentaro.doneGooPlayEnemyName(name);
        Zentaro.doneGooPlayEnemyNation("US");
        Zentaro.doneGooPlayNation("JP");
        step(1);
        checkEquals(name, playerField("m_pEnemy", "m_pName"), "the enemy name survives the trip, emoji included");
        checkEquals("us", playerField("m_pEnemy", "m_pNation"), "the enemy nation is lower-cased");
        checkEquals("jp", playerField("m_pMe", "m_pNation"), "the own nation");
        checkEquals("Me", playerField("m_pMe", "m_pName"), "the own name stays");
        checkEquals(codes(201), queueCodes(), "the enemy nation queues 201");

        Zentaro.doneGooPlayEnemyNation("../../x");
        step(1);
        checkEquals("none", playerField("m_pEnemy", "m_pNation"), "a nation that is not two letters is none");
        send('x');
        step(1);
    }

    private static void outboundSignaturesAndValues() {
        NetworkJNI.takeCalls();
        BridgeProbe.jniMessage(80, 0);
        BridgeProbe.jniMessage(81, 1);
        BridgeProbe.leaderBoard(1, 33);
        BridgeProbe.leaderBoard(2, 4);
        BridgeProbe.leaderBoard(0, 500);
        BridgeProbe.achievement(0, 35);
        BridgeProbe.achievement(2, 61);
        BridgeProbe.achievement(2, 200);
        BridgeProbe.screenName("MAINMENU");
        BridgeProbe.analyticsEvent("SIDEBAR", "SELECT", "SIDE_MULTIPLAY");
        BridgeProbe.moreGame("com.example.other");
        BridgeProbe.toast("hello");
        BridgeProbe.saveInfo(1, "Solitaire_Result_Standby", writable + "GameResultSave1.txt");
        List<String> seen = NetworkJNI.takeCalls().stream().map(NetworkJNI.Call::toString).collect(Collectors.toList());
        List<String> expected = Arrays.asList(
                "doJniMessage[80, 0, 0]",
                "doJniMessage[81, 1, 0]",
                "doJniMessageInt[74, 33, 0]",
                "doJniMessageInt[75, 4, 0]",
                "doJniMessage[78, 0, 0]",
                "doJniMessage[78, 1, 0]",
                "doJniMessage[78, 7, 0]",
                "doAnalytics_ScreenName[MAINMENU]",
                "doAnalytics_Event[SIDEBAR, SELECT, SIDE_MULTIPLAY]",
                "doGameCall[com.example.other]",
                "doMsgToast[hello]",
                "doSaveGame_SaveInfo[1, Solitaire_Result_Standby, " + writable + "GameResultSave1.txt]");
        checkEquals(expected, seen, "outbound calls in order");
    }

    private static void missingAndFailingMethods() {
        NetworkJNI.takeCalls();
        check(!BridgeProbe.callStatic("noSuchMethod", "(I)V", 1), "a missing method reports not found");
        check(!BridgeProbe.callStatic("doJniMessage", "(I)V", 1), "a wrong signature is not found");
        check(BridgeProbe.callStatic("doMsgToast", "(I)V", 3), "an overload is found by its signature");
        check(BridgeProbe.callStatic("throwingMethod", "(I)V", 5), "a throwing method was called");
        BridgeProbe.toast("after");
        List<String> seen = NetworkJNI.takeCalls().stream().map(NetworkJNI.Call::toString).collect(Collectors.toList());
        checkEquals(Arrays.asList(NATIVE_CLASS_CHECK + "[3]", "throwingMethod[5]", "doMsgToast[after]"), seen,
                "calls after a missing or throwing method still work");
    }

    private static void advertisementRule() {
        NetworkJNI.takeCalls();
        BridgeProbe.seedRandom(424242);
        final int requests = 1000;
        for (int i = 0; i < requests; i++) {
            BridgeProbe.jniMessage(84, 0);
        }
        long passed = NetworkJNI.takeCalls().stream().filter(c -> c.arguments.get(0).equals(84)).count();
        check(passed > 340 && passed < 460, "code 84 reaches Java in about 4 of 10 requests (" + passed + " of 1000)");
        for (int i = 0; i < 100; i++) {
            BridgeProbe.jniMessage(83, 0);
        }
        checkEquals(100L, NetworkJNI.takeCalls().stream().filter(c -> c.arguments.get(0).equals(83)).count(),
                "other codes always reach Java");
    }

    private static void textLimits() {
        NetworkJNI.takeCalls();
        BridgeProbe.toast(repeat("x", 200));
        checkEquals(repeat("x", 127), onlyText(takeCallsTo("doMsgToast"), "ascii toast"), "ascii toast cut to 127 bytes");
        BridgeProbe.toast(repeat("\u0915", 60));
        checkEquals(repeat("\u0915", 42), onlyText(takeCallsTo("doMsgToast"), "hindi toast"),
                "3-byte characters cut to 126 bytes, not split");
        BridgeProbe.toast(repeat("\ud83d\ude00", 40));
        checkEquals(repeat("\ud83d\ude00", 31), onlyText(takeCallsTo("doMsgToast"), "emoji toast"),
                "4-byte characters cut to 124 bytes and arrive whole");
        BridgeProbe.screenName(repeat("s", 130));
        checkEquals(repeat("s", 127), onlyText(takeCallsTo("doAnalytics_ScreenName"), "screen"), "screen name limit");
        BridgeProbe.moreGame(repeat("m", 128));
        checkEquals(repeat("m", 127), onlyText(takeCallsTo("doGameCall"), "more game"), "game call limit");
        BridgeProbe.analyticsEvent(repeat("a", 300), repeat("b", 128), "ok");
        List<NetworkJNI.Call> events = takeCallsTo("doAnalytics_Event");
        checkEquals(1, events.size(), "one analytics event");
        if (!events.isEmpty()) {
            checkEquals(Arrays.asList(repeat("a", 127), repeat("b", 127), "ok"), events.get(0).arguments,
                    "each event text cut to 127 bytes");
        }
        BridgeProbe.saveInfo(2, repeat("n", 300), writable + "GameResultSave2.txt");
        List<NetworkJNI.Call> saves = takeCallsTo("doSaveGame_SaveInfo");
        checkEquals(1, saves.size(), "one saved-game call");
        if (!saves.isEmpty()) {
            checkEquals(repeat("n", 255), saves.get(0).arguments.get(1), "saved-game name cut to 255 bytes");
        }
        BridgeProbe.saveInfo(2, "Spider_Result_Standby", "/" + repeat("d", 300) + "/GameResultSave2.txt");
        check(takeCallsTo("doSaveGame_SaveInfo").isEmpty(), "a path longer than 255 bytes is not sent cut");
    }

    private static void backgroundAndInput() {
        Zentaro.nativeTouchDown(1, 240, 400);
        Zentaro.nativeTouchMove(1, 250, 410);
        Zentaro.nativeTouchUp(1, 250, 410);
        Zentaro.nativeTouchDown(2, 10, 10);
        Zentaro.nativeTouchCancel(2, 10, 10);
        Zentaro.nativeKey(6);
        step(2);
        Zentaro.nativePause();
        Zentaro.doneLangageCode(5);
        step(1);
        checkEquals(5L, network().get("m_language"), "calls from Java are handled while in the background");
        Zentaro.nativeResume();
        step(2);
        checkEquals(Boolean.TRUE, network().get("m_bSignedIn"), "the game is still running after a pause");
    }
}
