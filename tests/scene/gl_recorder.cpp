// gl_recorder.cpp -- the recording definitions of the OpenGL and GLU entry
// points the scene uses; each forwards to the library's own through
// dlsym(RTLD_NEXT).

#include "tests/scene/gl_recorder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sstream>

#include <GL/gl.h>
#include <GL/glu.h>

// Stands in for the GL and GLU entry points it defines: a call is first written to a shared log
// and then passed on to the real library, so a test sees both the call list and the rendered
// result. The log, the count of unlogged calls and the GLU nesting depth are file-wide state. GLU
// wrappers raise the depth around the library call, and Record reads it to tell the caller's own
// GL calls from those GLU makes. Tests clear the log, run the code, then read the log or compare
// it with calls built by Gl.
static std::vector<GlCall> calls;
static long hiddenCalls = 0;
// Above 0 while a recorded GLU call runs: its inner OpenGL calls are GLU's.
static int gluDepth = 0;

// Takes at most nine arguments, the size of GlCall::args; gluLookAt fills it exactly. The name is
// kept as a pointer, so it must outlive the entry, as a string literal does.
GlCall Gl(const char* name, std::initializer_list<double> args, const void* object) {
    GlCall call;
    call.name = name;
    for (double arg : args) {
        call.args[call.count++] = arg;
    }
    call.object = object;
    return call;
}

// Names are compared by text because equal literals in two source files may have different
// addresses; the quadric is compared by address.
bool operator==(const GlCall& a, const GlCall& b) {
    if (std::strcmp(a.name, b.name) != 0 || a.count != b.count || a.object != b.object) {
        return false;
    }
    for (int i = 0; i < a.count; ++i) {
        // There is no tolerance: a value must match exactly after widening to double. A NaN
        // matches nothing, not even itself, while 0 and -0 are equal.
        if (!(a.args[i] == b.args[i])) {
            return false;
        }
    }
    return true;
}

std::string ToText(const GlCall& call) {
    std::ostringstream text;
    text << call.name << "(";
    for (int i = 0; i < call.count; ++i) {
        char number[40];
        // Seventeen significant digits identify a double uniquely, so two unequal numbers never
        // print alike: 0.7f shows as 0.69999998807907104, distinct from the double 0.7.
        std::snprintf(number, sizeof number, "%.17g", call.args[i]);
        text << (i ? ", " : "") << number;
    }
    text << ")";
    if (call.object) {
        text << " on " << call.object;
    }
    return text.str();
}

std::ostream& operator<<(std::ostream& out, const GlCall& call) {
    return out << ToText(call);
}

// Hands out the live log, not a snapshot: further recorded calls or a clear change it and may
// invalidate references into it. Copy it to keep one frame's calls.
const std::vector<GlCall>& GlCalls() {
    return calls;
}

// Leaves gluDepth alone, since each GLU wrapper restores it on its own.
void ClearGlCalls() {
    calls.clear();
    hiddenCalls = 0;
}

long HiddenGlCalls() {
    return hiddenCalls;
}

std::vector<GlCall> GlCallsNamed(const char* name) {
    std::vector<GlCall> named;
    for (const GlCall& call : calls) {
        if (std::strcmp(call.name, name) == 0) {
            named.push_back(call);
        }
    }
    return named;
}

// The library's own definition of an entry point, found once.
// A test that calls nothing else from GLU may not have it linked: then it is
// opened by name.
template <typename Function> static Function Next(const char* name) {
    // RTLD_NEXT starts the search after this object. An ordinary lookup could find the recording
    // definition itself, which would then call itself without end.
    void* next = dlsym(RTLD_NEXT, name);
    if (!next && std::strncmp(name, "glu", 3) == 0) {
        // The handle is never closed, because the function pointers taken from it are kept for the
        // rest of the run.
        static void* glu = dlopen("libGLU.so.1", RTLD_NOW | RTLD_LOCAL);
        next = glu ? dlsym(glu, name) : nullptr;
    }
    // Stops with the name of the missing entry point rather than letting the wrapper jump through
    // a null pointer.
    if (!next) {
        std::fprintf(stderr, "gl recorder: no library definition of %s\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(next);
}

// Logs an OpenGL call unless GLU makes it from inside a recorded GLU call.
static void Record(const char* name, std::initializer_list<double> args) {
    if (gluDepth > 0) {
        ++hiddenCalls;
        return;
    }
    calls.push_back(Gl(name, args));
}

// Declares a local static, so each wrapper looks its target up on its first call and reuses it
// afterwards. It expands to several statements and can be used only once per scope, never as the
// body of an unbraced if.
#define FORWARD(name, ...)                                                                         \
    static auto next = Next<decltype(&name)>(#name);                                               \
    next(__VA_ARGS__)

// Logs a GLU call, then runs it with its inner OpenGL calls unlogged.
#define FORWARD_GLU(name, object, args, ...)                                                       \
    static auto next = Next<decltype(&name)>(#name);                                               \
    if (gluDepth == 0) {                                                                           \
        calls.push_back(Gl(#name, args, object));                                                  \
    }                                                                                              \
    ++gluDepth;                                                                                    \
    next(__VA_ARGS__);                                                                             \
    --gluDepth

// Keeps a list together as one macro argument: the preprocessor splits at bare commas, even inside
// braces, but not at those within ARGS(...). FORWARD_GLU passes the resulting braced list to Gl.
#define ARGS(...)                                                                                  \
    { __VA_ARGS__ }

// ---- OpenGL ----

void glColor3f(GLfloat red, GLfloat green, GLfloat blue) {
    Record("glColor3f", {red, green, blue});
    FORWARD(glColor3f, red, green, blue);
}

void glMateriali(GLenum face, GLenum pname, GLint param) {
    // The casts are required because a braced list of doubles rejects integer variables as
    // narrowing. Floats need none, and 32-bit integers fit a double exactly.
    Record("glMateriali", {(double)face, (double)pname, (double)param});
    FORWARD(glMateriali, face, pname, param);
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    Record("glTranslatef", {x, y, z});
    FORWARD(glTranslatef, x, y, z);
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    Record("glRotatef", {angle, x, y, z});
    FORWARD(glRotatef, angle, x, y, z);
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) {
    Record("glScalef", {x, y, z});
    FORWARD(glScalef, x, y, z);
}

void glPushMatrix() {
    Record("glPushMatrix", {});
    FORWARD(glPushMatrix);
}

void glPopMatrix() {
    Record("glPopMatrix", {});
    FORWARD(glPopMatrix);
}

void glPushAttrib(GLbitfield mask) {
    Record("glPushAttrib", {(double)mask});
    FORWARD(glPushAttrib, mask);
}

void glPopAttrib() {
    Record("glPopAttrib", {});
    FORWARD(glPopAttrib);
}

void glEnable(GLenum cap) {
    Record("glEnable", {(double)cap});
    FORWARD(glEnable, cap);
}

void glDisable(GLenum cap) {
    Record("glDisable", {(double)cap});
    FORWARD(glDisable, cap);
}

void glBindTexture(GLenum target, GLuint texture) {
    Record("glBindTexture", {(double)target, (double)texture});
    FORWARD(glBindTexture, target, texture);
}

void glMatrixMode(GLenum mode) {
    Record("glMatrixMode", {(double)mode});
    FORWARD(glMatrixMode, mode);
}

void glShadeModel(GLenum mode) {
    Record("glShadeModel", {(double)mode});
    FORWARD(glShadeModel, mode);
}

void glLoadIdentity() {
    Record("glLoadIdentity", {});
    FORWARD(glLoadIdentity);
}

void glClear(GLbitfield mask) {
    Record("glClear", {(double)mask});
    FORWARD(glClear, mask);
}

void glLightfv(GLenum light, GLenum pname, const GLfloat* params) {
    // The vector's length depends on pname, and reading past it would overrun the caller's array.
    // A position is logged as 2 enums + 4 values = 6 arguments, a spot direction as 5, a cutoff as
    // 3.
    int size = 4;
    if (pname == GL_SPOT_DIRECTION) {
        size = 3;
    } else if (pname == GL_SPOT_EXPONENT || pname == GL_SPOT_CUTOFF ||
               pname == GL_CONSTANT_ATTENUATION || pname == GL_LINEAR_ATTENUATION ||
               pname == GL_QUADRATIC_ATTENUATION) {
        size = 1;
    }
    // Repeats Record's depth check because an initializer list cannot be built with a length known
    // only at run time.
    if (gluDepth > 0) {
        ++hiddenCalls;
    } else {
        GlCall call = Gl("glLightfv", {(double)light, (double)pname});
        for (int i = 0; i < size; ++i) {
            call.args[call.count++] = params[i];
        }
        // Holds the vector as passed. GL transforms a light position by the modelview matrix
        // current at the call, so identical entries can place the light differently.
        calls.push_back(call);
    }
    FORWARD(glLightfv, light, pname, params);
}

void glBegin(GLenum mode) {
    Record("glBegin", {(double)mode});
    FORWARD(glBegin, mode);
}

void glEnd() {
    Record("glEnd", {});
    FORWARD(glEnd);
}

void glVertex3i(GLint x, GLint y, GLint z) {
    // Logging between glBegin and glEnd is harmless, as Record makes no GL call of its own.
    Record("glVertex3i", {(double)x, (double)y, (double)z});
    FORWARD(glVertex3i, x, y, z);
}

void glTexCoord2i(GLint s, GLint t) {
    Record("glTexCoord2i", {(double)s, (double)t});
    FORWARD(glTexCoord2i, s, t);
}

// GLU draws its shapes with these; the scene itself never should.
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    Record("glVertex3f", {x, y, z});
    FORWARD(glVertex3f, x, y, z);
}

void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    // A direct call from test set-up is logged like any other, so the log has to be cleared after
    // such set-up.
    Record("glNormal3f", {x, y, z});
    FORWARD(glNormal3f, x, y, z);
}

void glTexCoord2f(GLfloat s, GLfloat t) {
    Record("glTexCoord2f", {s, t});
    FORWARD(glTexCoord2f, s, t);
}

// ---- GLU ----

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    // The entry is logged before the depth rises, so it precedes anything the library does. A GLU
    // call nested in another is neither logged nor added to hiddenCalls.
    FORWARD_GLU(gluPerspective, nullptr, ARGS(fovy, aspect, zNear, zFar), fovy, aspect, zNear,
                zFar);
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
               GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ) {
    FORWARD_GLU(gluLookAt, nullptr,
                ARGS(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ), eyeX, eyeY, eyeZ,
                centerX, centerY, centerZ, upX, upY, upZ);
}

void gluCylinder(GLUquadric* quadric, GLdouble base, GLdouble top, GLdouble height, GLint slices,
                 GLint stacks) {
    // The quadric goes into the entry's object field, not its arguments, so the numbers start at
    // the base radius.
    FORWARD_GLU(gluCylinder, quadric, ARGS(base, top, height, (double)slices, (double)stacks),
                quadric, base, top, height, slices, stacks);
}

void gluDisk(GLUquadric* quadric, GLdouble inner, GLdouble outer, GLint slices, GLint loops) {
    FORWARD_GLU(gluDisk, quadric, ARGS(inner, outer, (double)slices, (double)loops), quadric, inner,
                outer, slices, loops);
}

void gluSphere(GLUquadric* quadric, GLdouble radius, GLint slices, GLint stacks) {
    FORWARD_GLU(gluSphere, quadric, ARGS(radius, (double)slices, (double)stacks), quadric, radius,
                slices, stacks);
}
