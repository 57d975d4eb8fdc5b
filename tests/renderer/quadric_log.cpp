// quadric_log.cpp -- see quadric_log.h. The definitions have C linkage and
// the executable exports them, so a dlopen'ed GLU binds to them too.

#include "tests/renderer/quadric_log.h"

#include <cstdio>

#include <GL/gl.h>

#include "renderer/repeat.h"

// Without the renderer no call repeats: every call emits and is logged.
bool RepeatQuadric(const QuadricShape&) {
    return false;
}
void QuadricEmitted() {}

std::vector<QuadricCall>& QuadricCalls() {
    static std::vector<QuadricCall> calls;
    return calls;
}

std::string ToText(const QuadricCall& call) {
    char text[128];
    std::snprintf(text, sizeof text, "%c(%.9g, %.9g, %.9g)/%d", call.kind, call.values[0],
                  call.values[1], call.values[2], call.count);
    return text;
}

static void Log(char kind, int count, float a = 0, float b = 0, float c = 0) {
    QuadricCall call;
    call.kind = kind;
    call.count = count;
    call.values[0] = a;
    call.values[1] = b;
    call.values[2] = c;
    QuadricCalls().push_back(call);
}

extern "C" {
void glBegin(GLenum mode) {
    Log('B', 1, (float)mode);
}
void glEnd() {
    Log('E', 0);
}
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    Log('N', 3, x, y, z);
}
void glNormal3fv(const GLfloat* v) {
    Log('N', 3, v[0], v[1], v[2]);
}
void glTexCoord2f(GLfloat s, GLfloat t) {
    Log('T', 2, s, t);
}
void glVertex2f(GLfloat x, GLfloat y) {
    Log('V', 3, x, y, 0.0f);
}
void glVertex2fv(const GLfloat* v) {
    Log('V', 3, v[0], v[1], 0.0f);
}
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    Log('V', 3, x, y, z);
}
void glVertex3fv(const GLfloat* v) {
    Log('V', 3, v[0], v[1], v[2]);
}
}
