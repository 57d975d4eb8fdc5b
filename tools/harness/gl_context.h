// gl_context.h -- a headless OpenGL context for tests, tools and benchmarks.
#pragma once

// Makes a 1000 x 400 (or the given size) RGBA8 pbuffer with a 16-bit depth
// buffer current on Mesa's surfaceless platform, once per process; later calls
// return the same context. Aborts with a message when EGL cannot give one.
void MakeHeadlessContext(int width = 1000, int height = 400);
// Releases and destroys the context, if one was made.
void DestroyHeadlessContext();
