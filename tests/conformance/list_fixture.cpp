// list_fixture.cpp -- a list of known differences with the faults the runner
// must catch in it, linked in place of known_differences.cpp by the test
// conformance.list_checks (list_checks.cmake).

#include "tests/conformance/conformance.h"

const KnownDifference kKnownDifferences[] = {
    {"fake", "size_before_shwon", "a misspelt case"},
    {"fakes", "size_before_shown", "a misspelt implementation"},
    {"fake", "show_activates", "a case that passes"},
    {"fake", "async_key_state_layouts", "a case the fake skips"},
};
const int kKnownDifferenceCount = sizeof kKnownDifferences / sizeof kKnownDifferences[0];
