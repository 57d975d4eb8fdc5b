// null_gl.cpp -- empty definitions of the OpenGL and GLU entry points a frame
// uses. Linked into a benchmark they take the place of Mesa's, so a frame
// costs only our own work and the calls themselves.

#include <GL/gl.h>
#include <GL/glu.h>

void glColor3f(GLfloat, GLfloat, GLfloat) {}
void glMateriali(GLenum, GLenum, GLint) {}
void glTranslatef(GLfloat, GLfloat, GLfloat) {}
void glRotatef(GLfloat, GLfloat, GLfloat, GLfloat) {}
void glScalef(GLfloat, GLfloat, GLfloat) {}
void glPushMatrix() {}
void glPopMatrix() {}
void glPushAttrib(GLbitfield) {}
void glPopAttrib() {}
void glEnable(GLenum) {}
void glDisable(GLenum) {}
void glBindTexture(GLenum, GLuint) {}
void glMatrixMode(GLenum) {}
void glShadeModel(GLenum) {}
void glLoadIdentity() {}
void glClear(GLbitfield) {}
void glLightfv(GLenum, GLenum, const GLfloat*) {}
void glBegin(GLenum) {}
void glEnd() {}
void glVertex3i(GLint, GLint, GLint) {}
void glTexCoord2i(GLint, GLint) {}
void gluLookAt(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble,
               GLdouble) {}
void gluCylinder(GLUquadric*, GLdouble, GLdouble, GLdouble, GLint, GLint) {}
void gluDisk(GLUquadric*, GLdouble, GLdouble, GLint, GLint) {}
void gluSphere(GLUquadric*, GLdouble, GLint, GLint) {}
