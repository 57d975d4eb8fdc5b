// clear_only_gl.cpp -- a stand-in for the scene's OpenGL 1.1 and GLU calls
// on WebGL 2 that draws nothing but a cleared canvas: it lets the port and
// the page be brought up before a renderer is linked in. Every call is
// accepted and does nothing, except that each depth clear (one per frame)
// clears the whole canvas to a dark blue, and texture names and the largest
// texture size are answered.

#include <emscripten/html5.h>

#include <GL/gl.h>
#include <GL/glu.h>

extern "C" {
void emscripten_glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void emscripten_glClear(GLbitfield mask);
void emscripten_glGetIntegerv(GLenum name, GLint* values);
void emscripten_glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
}

struct GLUquadric {
    int unused;
};

static GLUquadric quadrics[4];
static int quadricsMade;
static GLuint texturesMade;

// Without a current context the calls have no effect, as in OpenGL.
static bool Current() {
    return emscripten_webgl_get_current_context() != 0;
}

extern "C" {
void glClear(GLbitfield) {
    if (!Current()) {
        return;
    }
    emscripten_glClearColor(0.05f, 0.05f, 0.2f, 1.0f);
    emscripten_glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
void glGetIntegerv(GLenum name, GLint* values) {
    if (!Current()) {
        return;
    }
    emscripten_glGetIntegerv(name, values);
}
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (!Current()) {
        return;
    }
    emscripten_glViewport(x, y, width, height);
}
void glGenTextures(GLsizei count, GLuint* names) {
    for (GLsizei i = 0; i < count; ++i) {
        names[i] = ++texturesMade;
    }
}
void glBegin(GLenum) {}
void glEnd() {}
void glBindTexture(GLenum, GLuint) {}
void glBlendFunc(GLenum, GLenum) {}
void glColor3f(GLfloat, GLfloat, GLfloat) {}
void glEnable(GLenum) {}
void glDisable(GLenum) {}
void glFogf(GLenum, GLfloat) {}
void glFogi(GLenum, GLint) {}
void glLightfv(GLenum, GLenum, const GLfloat*) {}
void glLineWidth(GLfloat) {}
void glLoadIdentity() {}
void glMateriali(GLenum, GLenum, GLint) {}
void glMatrixMode(GLenum) {}
void glPushAttrib(GLbitfield) {}
void glPopAttrib() {}
void glPushMatrix() {}
void glPopMatrix() {}
void glRotatef(GLfloat, GLfloat, GLfloat, GLfloat) {}
void glScalef(GLfloat, GLfloat, GLfloat) {}
void glTranslatef(GLfloat, GLfloat, GLfloat) {}
void glShadeModel(GLenum) {}
void glTexCoord2i(GLint, GLint) {}
void glVertex3i(GLint, GLint, GLint) {}
void glTexParameteri(GLenum, GLenum, GLint) {}
void glTexImage2D(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const GLvoid*) {}
GLUquadric* gluNewQuadric() {
    return quadricsMade < 4 ? &quadrics[quadricsMade++] : nullptr;
}
void gluDeleteQuadric(GLUquadric*) {}
void gluQuadricDrawStyle(GLUquadric*, GLenum) {}
void gluQuadricNormals(GLUquadric*, GLenum) {}
void gluQuadricTexture(GLUquadric*, GLboolean) {}
void gluCylinder(GLUquadric*, GLdouble, GLdouble, GLdouble, GLint, GLint) {}
void gluSphere(GLUquadric*, GLdouble, GLint, GLint) {}
void gluDisk(GLUquadric*, GLdouble, GLdouble, GLint, GLint) {}
void gluLookAt(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble,
               GLdouble) {}
void gluPerspective(GLdouble, GLdouble, GLdouble, GLdouble) {}
}
