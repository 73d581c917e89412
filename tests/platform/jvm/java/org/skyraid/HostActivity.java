// A stand-in for the Android activity: records what the native side asks of it.
package org.skyraid;

import java.util.Arrays;

public final class HostActivity {
    public static long lastVibration = -1;
    public static int vibrations = 0;
    public static boolean musicEnabled = true;
    public static int exits = 0;
    public static String screenShotPath = null;

    public static void vibrate(long milliseconds) {
        lastVibration = milliseconds;
        vibrations++;
    }

    public static boolean isMusicEnabled() {
        return musicEnabled;
    }

    public static boolean exitGame() {
        exits++;
        return true;
    }

    public static void setScreenShotPath(String path) {
        screenShotPath = path;
    }

    public static String getScreenShotPath() {
        return screenShotPath;
    }

    // The check is made here, on the Java side, so it sees exactly what the JVM
    // holds: code points, with a surrogate pair counted as one and a lone
    // surrogate as itself.
    public static boolean screenShotPathIs(int[] codePoints) {
        return screenShotPath != null && Arrays.equals(screenShotPath.codePoints().toArray(), codePoints);
    }

    // A Java string made from code points (a lone surrogate stays one char), for
    // the native side to read back.
    public static String stringOf(int[] codePoints) {
        return new String(codePoints, 0, codePoints.length);
    }

    public static String nothing() {
        return null;
    }

    public static native void nativeExitGame();

    // What the real activity does once the player confirms the exit.
    public static void confirmExit() {
        nativeExitGame();
    }

    public static void reset() {
        lastVibration = -1;
        vibrations = 0;
        musicEnabled = true;
        exits = 0;
        screenShotPath = null;
    }
}
