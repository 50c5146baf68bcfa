package org.ovenfrolic.engine;

import java.util.ArrayList;
import java.util.List;

/**
 * Stands in for the engine's activity in the native tests: links are written
 * down instead of opened.
 */
public final class EngineActivity {
    private static final List<String[]> calls = new ArrayList<>();

    private EngineActivity() {}

    public static Object[] takeCalls() {
        Object[] taken = calls.toArray();
        calls.clear();
        return taken;
    }

    public static void openURL(String url) { calls.add(new String[] {"openURL", url}); }
}
