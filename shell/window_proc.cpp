// window_proc.cpp -- the main window's procedure and the perspective
// projection that follows the client size.

// The platform comes first: on Windows the GL headers need <windows.h>.
#include "platform/keys.h"
#include "shell/window.h"

#include <GL/gl.h>
#include <GL/glu.h>

int appActive = 1;

// Reduces the platform's messages to size, activation and quit; everything
// else gets the default handling.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        ResizeViewport(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_ACTIVATE:
        // Only the minimised flag counts: losing the focus keeps drawing.
        appActive = HIWORD(wParam) == 0 ? 1 : 0;
        return 0;
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            PostQuitMessage(0);
        }
        return 0;
    case WM_KEYUP:
        return 0;
    case WM_SYSCOMMAND:
        // Hold off the screen saver and the monitor's power-down. The low
        // four bits of a system command are the system's own.
        if ((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_MONITORPOWER) {
            return 0;
        }
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Called on every size message (also before any context exists, when the GL
// calls do nothing) and once the context is current. Leaves modelview current.
void ResizeViewport(int width, int height) {
    if (height == 0) {
        height = 1;
    }
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, (double)width / (double)height, (double)0.1f, 2500.0);
    glMatrixMode(GL_MODELVIEW);
}
