package com.sunnyquill.ovenfrolic;

import java.util.ArrayList;
import java.util.List;

/**
 * Stands in for the app's host activity in the native tests: every method the
 * game calls writes down its name and arguments.
 */
public final class OvenFrolicAndroid {
    private static final List<String[]> calls = new ArrayList<>();

    /** What getRandomZerotoOne answers. */
    public static float nextRandom = 0.5f;
    /** The next call throws, as a broken host would. */
    public static boolean throwNext = false;
    /** Off: calls are not kept (long loops). */
    public static boolean recording = true;

    private OvenFrolicAndroid() {}

    private static void record(String... call) {
        if (recording) {
            calls.add(call);
        }
        if (throwNext) {
            throwNext = false;
            throw new IllegalStateException("host failure in " + call[0]);
        }
    }

    /** Each call as {method, arguments...}, oldest first; forgets them. */
    public static Object[] takeCalls() {
        Object[] taken = calls.toArray();
        calls.clear();
        return taken;
    }

    public static void ShowBanner() { record("ShowBanner"); }

    public static void HideBanner() { record("HideBanner"); }

    public static void ShowInterstitial() { record("ShowInterstitial"); }

    public static void ShowChartboost(String location) { record("ShowChartboost", location); }

    public static void showUnityAdForPlace(String place) { record("showUnityAdForPlace", place); }

    public static void ShowRatingDialogue(String title, String message, String accept, String later) {
        record("ShowRatingDialogue", title, message, accept, later);
    }

    public static void ShowRateButtonDialogue(
            String title, String message, String accept, String later) {
        record("ShowRateButtonDialogue", title, message, accept, later);
    }

    public static void addImageToGallery(String path) { record("addImageToGallery", path); }

    public static void SendAnalyticsInfo(String event) { record("SendAnalyticsInfo", event); }

    public static float getRandomZerotoOne() {
        record("getRandomZerotoOne");
        return nextRandom;
    }
}
