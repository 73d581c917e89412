// The Android host: a GL surface that runs the game's frames on its GL thread, and the
// four services the game asks of the platform (vibration, sound setting, exit and the
// screenshot folder). The game's assets are unpacked from the APK on first launch so
// that the engine reads them as plain files.
package org.skyraid;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.Context;
import android.content.res.AssetManager;
import android.media.AudioManager;
import android.opengl.GLSurfaceView;
import android.os.Bundle;
import android.os.VibrationEffect;
import android.os.Vibrator;
import android.view.KeyEvent;
import android.view.MotionEvent;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

public final class HostActivity extends Activity {
    static {
        System.loadLibrary("skyraid");
    }

    private static HostActivity sActivity;
    private static String sScreenShotPath;
    private GLSurfaceView mView;

    // ---- The game's calls (made on the GL thread) --------------------------------------

    public static void vibrate(long milliseconds) {
        HostActivity activity = sActivity;
        if (activity == null)
            return;
        Vibrator vibrator = (Vibrator) activity.getSystemService(Context.VIBRATOR_SERVICE);
        if (vibrator != null && vibrator.hasVibrator())
            vibrator.vibrate(VibrationEffect.createOneShot(milliseconds, VibrationEffect.DEFAULT_AMPLITUDE));
    }

    // Sound is allowed unless the phone is in silent or vibrate mode.
    public static boolean isMusicEnabled() {
        HostActivity activity = sActivity;
        if (activity == null)
            return false;
        AudioManager audio = (AudioManager) activity.getSystemService(Context.AUDIO_SERVICE);
        return audio == null || audio.getRingerMode() == AudioManager.RINGER_MODE_NORMAL;
    }

    // Asks the player first; a confirmed exit ends the game on its own thread.
    public static boolean exitGame() {
        final HostActivity activity = sActivity;
        if (activity == null)
            return false;
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                .setMessage(R.string.exit_question)
                .setPositiveButton(R.string.exit_yes, (dialog, which) -> activity.endGame())
                .setNegativeButton(R.string.exit_no, null)
                .show());
        return true;
    }

    public static void setScreenShotPath(String path) {
        sScreenShotPath = path;
        if (path != null)
            new File(path).mkdirs();
    }

    public static String getScreenShotPath() {
        return sScreenShotPath;
    }

    // ---- The native side ------------------------------------------------------------------

    private static native void nativeSurfaceCreated(int width, int height, String assetsDir, String dataDir);
    private static native void nativeSurfaceChanged(int width, int height);
    private static native boolean nativeDrawFrame();
    private static native void nativeTouch(int action, int id, float x, float y);
    private static native void nativeBackKey();
    private static native void nativePause();
    private static native void nativeResume();
    public static native void nativeExitGame();

    @Override
    protected void onCreate(Bundle state) {
        super.onCreate(state);
        sActivity = this;
        final String assetsDir = unpackAssets();
        final String dataDir = getFilesDir().getAbsolutePath() + "/data/";
        mView = new GLSurfaceView(this);
        mView.setEGLContextClientVersion(2);
        mView.setEGLConfigChooser(8, 8, 8, 8, 24, 8);
        mView.setPreserveEGLContextOnPause(true);
        mView.setRenderer(new GLSurfaceView.Renderer() {
            @Override
            public void onSurfaceCreated(GL10 unused, EGLConfig config) {
                nativeSurfaceCreated(mView.getWidth(), mView.getHeight(), assetsDir, dataDir);
            }

            @Override
            public void onSurfaceChanged(GL10 unused, int width, int height) {
                nativeSurfaceChanged(width, height);
            }

            @Override
            public void onDrawFrame(GL10 unused) {
                if (!nativeDrawFrame())
                    runOnUiThread(HostActivity.this::finish);
            }
        });
        setContentView(mView);
    }

    private void endGame() {
        mView.queueEvent(HostActivity::nativeExitGame);
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        final int masked = event.getActionMasked();
        final int action;
        switch (masked) {
        case MotionEvent.ACTION_DOWN:
        case MotionEvent.ACTION_POINTER_DOWN: action = 0; break;
        case MotionEvent.ACTION_MOVE: action = 1; break;
        case MotionEvent.ACTION_UP:
        case MotionEvent.ACTION_POINTER_UP: action = 2; break;
        case MotionEvent.ACTION_CANCEL: action = 3; break;
        default: return super.onTouchEvent(event);
        }
        if (action == 1) {
            for (int i = 0; i < event.getPointerCount(); i++)
                queueTouch(1, event.getPointerId(i), event.getX(i), event.getY(i));
        } else {
            int index = event.getActionIndex();
            queueTouch(action, event.getPointerId(index), event.getX(index), event.getY(index));
        }
        return true;
    }

    private void queueTouch(final int action, final int id, final float x, final float y) {
        mView.queueEvent(() -> nativeTouch(action, id, x, y));
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode == KeyEvent.KEYCODE_BACK) {
            mView.queueEvent(HostActivity::nativeBackKey);
            return true;
        }
        return super.onKeyDown(keyCode, event);
    }

    @Override
    protected void onPause() {
        super.onPause();
        mView.queueEvent(HostActivity::nativePause);
        mView.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        mView.onResume();
        mView.queueEvent(HostActivity::nativeResume);
    }

    // Copies the APK's assets to internal storage once per app version.
    private String unpackAssets() {
        File root = new File(getFilesDir(), "assets");
        File stamp = new File(root, ".version");
        String version = String.valueOf(BuildConfig.VERSION_CODE);
        if (!version.equals(readStamp(stamp))) {
            copyAssetTree(getAssets(), "", root);
            writeStamp(stamp, version);
        }
        return root.getAbsolutePath();
    }

    private static void copyAssetTree(AssetManager assets, String path, File target) {
        try {
            String[] children = assets.list(path);
            if (children == null || children.length == 0) {
                target.getParentFile().mkdirs();
                try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(target)) {
                    byte[] buffer = new byte[1 << 16];
                    for (int n; (n = in.read(buffer)) > 0;)
                        out.write(buffer, 0, n);
                }
                return;
            }
            for (String child : children)
                copyAssetTree(assets, path.isEmpty() ? child : path + "/" + child, new File(target, child));
        } catch (IOException e) {
            throw new IllegalStateException("cannot unpack asset " + path, e);
        }
    }

    private static String readStamp(File stamp) {
        try (InputStream in = new java.io.FileInputStream(stamp)) {
            return new String(in.readAllBytes(), "UTF-8");
        } catch (IOException e) {
            return null;
        }
    }

    private static void writeStamp(File stamp, String version) {
        try (OutputStream out = new FileOutputStream(stamp)) {
            out.write(version.getBytes("UTF-8"));
        } catch (IOException e) {
            // Unpacking again next time is harmless.
        }
    }
}
