// window.h -- the shell's program-wide window state and its functions.
#pragma once

#include "platform/platform.h"

extern HINSTANCE appInstance;
extern HWND mainWindow;
extern HDC deviceContext;
extern HGLRC renderingContext;
// 1 while frames are to be drawn; written only by MainWindowProc.
extern int appActive;

// Creates window, device context, pixel format and rendering context, then
// sets the projection and the scene up. 1 on success; 0 after telling the user.
int OpenMainWindow(const char* title, int width, int height, int colorBits);
// Gives back whatever OpenMainWindow created, reporting each failure. Always 1.
int CloseMainWindow();
// The window procedure of the main window's class.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Viewport and 45-degree perspective projection for a client area in pixels.
void ResizeViewport(int width, int height);
