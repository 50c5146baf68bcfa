#pragma once
// What the engine's Java renderer calls when its drawing surface is ready, as a
// plain function (the JNI entry forwards to it; the desktop programs and the
// tests call it directly).

// The first call of the process sets the surface size, creates the one
// application object and runs it (the splash starts). Later calls come after
// the surface was recreated: they reload the textures and the running scene
// carries on.
void nativeInit(int widthPixels, int heightPixels);
