// conformance_driver.cpp -- the conformance suite's driver in the browser:
// each request goes to the page (tests/web/conformance_page.js), which
// hands it to the test driving the browser (web_test.js, case conformance)
// and waits for its answer; the program waits meanwhile, reading no
// messages, while the page's events still come in.

#include <emscripten.h>

#include "tests/conformance/conformance.h"

EM_ASYNC_JS(int, AskPage, (const char* request),
            { return await Module.veltmoorAsk(UTF8ToString(request)); });

bool Ask(const std::string& request) {
    return AskPage(request.c_str()) != 0;
}
