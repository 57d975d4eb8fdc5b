// replay.h -- frames' OpenGL and GLU calls as lists, written by the recorder
// tool and replayed with no scene logic (immediate or compiled).
#pragma once

#include <cstdio>
#include <vector>

#include <GL/gl.h>
#include <GL/glu.h>

enum class ReplayOp {
    Color3f,
    Materiali,
    Translatef,
    Rotatef,
    Scalef,
    PushMatrix,
    PopMatrix,
    PushAttrib,
    PopAttrib,
    Enable,
    Disable,
    BindTexture,
    MatrixMode,
    ShadeModel,
    LoadIdentity,
    Clear,
    Lightfv,
    Begin,
    End,
    Vertex3i,
    TexCoord2i,
    Vertex3f,
    Normal3f,
    TexCoord2f,
    LookAt,
    Cylinder,
    Disk,
    Sphere,
};

// One call with its arguments decoded to the types it takes.
struct ReplayCall {
    ReplayOp op;
    GLenum enums[2];
    GLint ints[3];
    GLfloat floats[4];
    GLdouble doubles[9];
    GLUquadric* quadric;
    GLuint texture;
};

// The call's name in the list file ("glColor3f", "gluSphere", ...).
const char* ReplayOpName(ReplayOp op);
// Which of the scene's quadrics or textures a call names, as written in the
// list: "plain", "wire", "textured", "flat", "rocket", "fire", "stars" or "-".
const char* ReplayRoleOf(const void* quadric, GLuint texture, bool isTexture);
typedef std::vector<ReplayCall> ReplayFrame;

// Reads the frames written by the recorder, binding roles to the scene's
// current quadrics and textures. Empty on a malformed file (with a message).
std::vector<ReplayFrame> LoadReplayFrames(const char* path);
// Issues the calls in order.
void Replay(const ReplayFrame& calls);
