// sdl_main.cpp -- the program's main(): hands over to WinMain.
#include "platform/platform.h"
int main() { return WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW); }
