// pace.cpp -- the web port's pace: after each frame the program waits
// for the page's next animation frame, or, while the page is hidden and has
// none, for one turn of the page's event loop.

#include <emscripten.h>

#include "platform/web/port.h"

EM_ASYNC_JS(void, WebWaitForFrame, (), { await Module.veltmoorNextFrame(); });

void WebFrameDone() {
    WebWaitForFrame();
}
