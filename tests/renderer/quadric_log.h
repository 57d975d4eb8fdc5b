// quadric_log.h -- the immediate-mode calls a quadric emits, caught by our
// own definitions of glBegin, glEnd, glNormal*, glTexCoord2f and glVertex*,
// which log and draw nothing. Desktop GLU (opened with dlopen) and our own
// quadrics both land in them, so the two logs compare call by call.
#pragma once

#include <string>
#include <vector>

struct QuadricCall {
    char kind = 0; // 'B' glBegin, 'E' glEnd, 'N' normal, 'T' texcoord, 'V' vertex
    int count = 0; // values used
    float values[3] = {};
};

// The calls logged since the last clear.
std::vector<QuadricCall>& QuadricCalls();
std::string ToText(const QuadricCall& call);
