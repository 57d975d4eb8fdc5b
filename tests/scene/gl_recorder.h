// gl_recorder.h -- records the OpenGL and GLU calls the scene makes.
//
// An executable that links gl_recorder.cpp defines the entry points listed
// there itself: each call is logged with its exact arguments and then handed
// to the next definition (Mesa's libGL or libGLU), so the frame really renders.
// GLU's own OpenGL calls also land in these definitions; those made while a
// recorded GLU call runs are forwarded but not logged, so the log holds only
// what the caller asked for.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

struct GlCall {
    const char* name = "";
    int count = 0;
    // Every argument as passed: floats, integers and enums widen to double
    // exactly; glLightfv's vector is spread out after its two enums.
    double args[9] = {};
    // The quadric of a GLU shape call, null otherwise.
    const void* object = nullptr;
};

// An expected call, for comparing with ==.
GlCall Gl(const char* name, std::initializer_list<double> args = {}, const void* object = nullptr);
bool operator==(const GlCall& a, const GlCall& b);
inline bool operator!=(const GlCall& a, const GlCall& b) {
    return !(a == b);
}
std::string ToText(const GlCall& call);
std::ostream& operator<<(std::ostream& out, const GlCall& call);

// The calls logged since the last clear, in order.
const std::vector<GlCall>& GlCalls();
void ClearGlCalls();
// How many OpenGL calls GLU made from inside recorded GLU calls since the
// last clear (forwarded, not logged).
long HiddenGlCalls();

// The logged calls with the given name, in order.
std::vector<GlCall> GlCallsNamed(const char* name);
