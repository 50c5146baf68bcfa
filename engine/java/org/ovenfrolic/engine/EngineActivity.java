package org.ovenfrolic.engine;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import android.os.Bundle;
import android.util.Log;

/**
 * The engine's activity. The game's activity derives from it; native code
 * reaches it through static methods, called on the rendering thread.
 */
public class EngineActivity extends Activity {
    private static final String TAG = "EngineActivity";
    private static EngineActivity current;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        current = this;
    }

    @Override
    protected void onDestroy() {
        if (current == this) {
            current = null;
        }
        super.onDestroy();
    }

    /** Opens a web or store page in the app that handles it. Returns at once. */
    public static void openURL(final String url) {
        final EngineActivity activity = current;
        if (activity == null || url == null) {
            return;
        }
        // Activities may only be started from the UI thread.
        activity.runOnUiThread(() -> {
            try {
                activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
            } catch (ActivityNotFoundException e) {
                Log.w(TAG, "nothing can open " + url);
            }
        });
    }
}
