// known_differences.cpp -- the one list of what an implementation of ours
// (or Wine, standing in for Windows) does not do as Win32 does, by case,
// with the reason. The runner reports these cases as KNOWN when they fail
// and fails the run when one of them passes.

#include "tests/conformance/conformance.h"

const KnownDifference kKnownDifferences[] = {
    {"fake", "minimise_command_sets_flag",
     "the fake has no native window to minimise: the shared DefWindowProcA hands SC_MINIMIZE and "
     "SC_RESTORE to the fake, which does nothing with them (the shell's tests script WM_ACTIVATE "
     "themselves)"},
    {"fake", "window_manager_minimise_sets_flag",
     "the minimise arrives as WM_SYSCOMMAND SC_MINIMIZE, which the fake does nothing with"},
    {"fake", "fullscreen_placement",
     "the fake takes its frame (8 pixels a side, a 31-pixel caption) off the client size "
     "whatever the style, so a frameless window over the monitor reports a smaller client area"},
    {"wine", "key_repeat_coalesces",
     "Wine 8 queues one WM_KEYDOWN per repeat, each with count 1, however slowly the program "
     "reads"},
    {"wine", "translate_other_messages",
     "Wine 8's TranslateMessage answers non-zero for WM_CHAR; the documentation says zero"},
    {"wine", "async_key_state_non_latin_layout",
     "under Wine 8 with the X layout switched to Russian, the keys in the US places of Z and A "
     "report neither 'Z' nor 'A'"},
    {"wine", "async_key_state_is_global",
     "Wine learns of keys only from the X events of its own windows, so a key held in another "
     "X client's window is up for it"},
    {"wine", "window_manager_minimise_sets_flag",
     "Wine 8 learns of a window manager's minimise from X after the fact: it sends WM_ACTIVATE "
     "WA_INACTIVE without the minimised flag, then WM_SYSCOMMAND SC_MINIMIZE and WM_SIZE "
     "SIZE_MINIMIZED, and no WM_ACTIVATE with the flag follows (DefWindowProcA(SC_MINIMIZE) does "
     "send it: minimise_command_sets_flag)"},
    {"sdl-x11", "async_key_state_is_global",
     "SDL tracks keys only while its window has the focus; X11 offers no global key state "
     "without grabbing the keyboard (the camera counts keys only while GetFocus is ours)"},
    {"sdl-x11", "keys_held_across_focus",
     "SDL lets go of the keys held when its window loses the keyboard and the port passes that "
     "on as WM_KEYUP; Win32 posts the release to the window that has the keyboard then"},
    {"sdl-wayland", "minimise_command_sets_flag",
     "sway has no minimised state: it ignores the toplevel's request to minimise, so SDL "
     "reports no minimise and the port sends no WM_ACTIVATE"},
    {"sdl-wayland", "keys_held_across_focus",
     "SDL lets go of the keys held when its window loses the keyboard and the port passes that "
     "on as WM_KEYUP; Win32 posts the release to the window that has the keyboard then"},
    {"sdl-wayland", "key_repeat_coalesces",
     "on Wayland the client makes the repeats itself (SDL, while it reads events): a program "
     "that reads nothing while the key is held gets its press and release and no repeat, so "
     "nothing piles up either"},
    {"sdl-wayland", "async_key_state_is_global",
     "a Wayland client sees no keys while another client has the focus (the camera counts keys "
     "only while GetFocus is ours)"},
    {"web", "minimise_command_sets_flag",
     "a page cannot minimise the browser's window, so the port does nothing with SC_MINIMIZE "
     "and SC_RESTORE (a hidden page is what it reports as minimised)"},
    {"web-firefox", "fullscreen_placement",
     "Firefox takes the page fullscreen only after SetWindowPos has returned, and only on a "
     "user's gesture (F11 and the page's button are one; a program's own call is not): "
     "meanwhile the canvas covers the page's view, smaller than the screen GetMonitorInfoA "
     "reports"},
    {"web", "async_key_state_is_global",
     "a page sees no keys while another page or program has the focus (the camera counts keys "
     "only while GetFocus is ours)"},
};
const int kKnownDifferenceCount = sizeof kKnownDifferences / sizeof kKnownDifferences[0];
