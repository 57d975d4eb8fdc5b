// gl_context_desktop.cpp -- the headless context is desktop OpenGL.

#include "tools/harness/gl_context.h"

void MakeHeadlessContext(int width, int height) {
    MakeHeadlessContextFor(HeadlessApi::kDesktopGl, width, height);
}
