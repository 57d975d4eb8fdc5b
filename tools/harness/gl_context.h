// gl_context.h -- a headless OpenGL context for tests, tools and benchmarks.
#pragma once

enum class HeadlessApi { kDesktopGl, kGles3 };

// Makes a 1000 x 400 (or the given size) RGBA8 pbuffer with a 16-bit depth
// buffer current on Mesa's surfaceless platform, once per process; later calls
// return the same context. Aborts with a message when EGL cannot give one.
// The API is the one the linked file picks: desktop OpenGL
// (gl_context_desktop.cpp) or OpenGL ES 3 for the renderer (gl_context_gles.cpp).
void MakeHeadlessContext(int width = 1000, int height = 400);
// The same with the API named.
void MakeHeadlessContextFor(HeadlessApi api, int width, int height);
// The depth bits of the context's config (0 before one is made).
int HeadlessDepthBits();
// Releases and destroys the context, if one was made.
void DestroyHeadlessContext();
