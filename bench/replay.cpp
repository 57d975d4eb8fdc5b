// replay.cpp -- reading recorded call lists and issuing them again.

#include "bench/replay.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "scene/scene.h"
#include "tools/quadric_name.h"

// Turns a text recording into decoded calls and issues them against the current scene.
// LoadReplayFrames splits the text into frames, finds each call's name in this table, lets
// BindRole swap the role word for a live quadric or texture, and has Decode place the numbers
// where Replay will read them. The scene must be set up before loading, because its handles are
// copied into the calls. The table's order must match ReplayOp, since an index here is cast
// straight to an op.
static const char* const kOpNames[] = {
    "glColor3f",    "glMateriali",  "glTranslatef",   "glRotatef",  "glScalef",   "glPushMatrix",
    "glPopMatrix",  "glPushAttrib", "glPopAttrib",    "glEnable",   "glDisable",  "glBindTexture",
    "glMatrixMode", "glShadeModel", "glLoadIdentity", "glClear",    "glLightfv",  "glBegin",
    "glEnd",        "glVertex3i",   "glTexCoord2i",   "glVertex3f", "glNormal3f", "glTexCoord2f",
    "gluLookAt",    "gluCylinder",  "gluDisk",        "gluSphere",
};
static const int kOpCount = (int)(sizeof kOpNames / sizeof kOpNames[0]);

const char* ReplayOpName(ReplayOp op) {
    return kOpNames[(int)op];
}

// Gives the word that stands for an object in a recording, since pointers and texture names need
// not be the same in another run. isTexture decides which of the two arguments is looked at; an
// object that is not recognized becomes "-". BindRole is the reverse and must know the same words.
const char* ReplayRoleOf(const void* quadric, GLuint texture, bool isTexture) {
    if (isTexture) {
        if (texture == rocketTexture) {
            return "rocket";
        }
        if (texture == fireTexture) {
            return "fire";
        }
        return texture == starsTexture ? "stars" : "-";
    }
    const char* name = QuadricName(quadric);
    return name ? name : "-";
}

// The scene's quadric or texture for a role; false for an unknown role.
static bool BindRole(const std::string& role, ReplayCall* call) {
    // Built on each call, so it picks up the scene's handles as they are at load time. "-" is a
    // known role that yields a null quadric and texture 0.
    struct {
        const char* name;
        GLUquadric* quadric;
        GLuint texture;
    } const roles[] = {
        {"plain", plainQuadric, 0},         {"wire", wireQuadric, 0},
        {"textured", texturedQuadric, 0},   {"flat", flatQuadric, 0},
        {"rocket", nullptr, rocketTexture}, {"fire", nullptr, fireTexture},
        {"stars", nullptr, starsTexture},   {"-", nullptr, 0},
    };
    for (const auto& entry : roles) {
        if (role == entry.name) {
            call->quadric = entry.quadric;
            call->texture = entry.texture;
            return true;
        }
    }
    return false;
}

// Spreads the recorded numbers over the argument types of the call.
static void Decode(const double* a, int count, ReplayCall* call) {
    for (int i = 0; i < count && i < 9; ++i) {
        call->doubles[i] = a[i];
    }
    for (int i = 0; i < 4 && i < count; ++i) {
        call->floats[i] = (GLfloat)a[i];
    }
    for (int i = 0; i < 3 && i < count; ++i) {
        call->ints[i] = (GLint)a[i];
    }
    for (int i = 0; i < 2 && i < count; ++i) {
        call->enums[i] = (GLenum)a[i];
    }
    switch (call->op) {
    case ReplayOp::Materiali:
        // The value follows two enums, so it is the third number.
        call->ints[0] = (GLint)a[2];
        break;
    case ReplayOp::Lightfv:
        for (int i = 0; i < 4; ++i) {
            // The four floats follow the light and the parameter name; the loop above had put
            // those two enums in floats[0] and floats[1].
            call->floats[i] = (GLfloat)a[2 + i];
        }
        break;
    case ReplayOp::Cylinder:
        // For the numbers 0.5 0.2 3 16 1, doubles starts with 0.5, 0.2, 3 and ints held 0, 0, 3;
        // now ints[0] is 16 slices and ints[1] is 1 stack.
        call->ints[0] = (GLint)a[3];
        call->ints[1] = (GLint)a[4];
        break;
    case ReplayOp::Disk:
        call->ints[0] = (GLint)a[2];
        call->ints[1] = (GLint)a[3];
        break;
    case ReplayOp::Sphere:
        call->ints[0] = (GLint)a[1];
        call->ints[1] = (GLint)a[2];
        break;
    default:
        break;
    }
}

// Returns the frames in file order. An unreadable file or a single bad line gives an empty result,
// so a caller never replays part of a recording.
std::vector<ReplayFrame> LoadReplayFrames(const char* path) {
    std::vector<ReplayFrame> frames;
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "replay: cannot read %s\n", path);
        return frames;
    }
    std::string line;
    while (std::getline(in, line)) {
        // Only the prefix counts: the number after it is not read, and a frame is known by its
        // position. A recording that starts at frame 2 has it at index 0.
        if (line.compare(0, 6, "frame ") == 0) {
            frames.emplace_back();
            continue;
        }
        std::istringstream fields(line);
        std::string name, role;
        int count = 0;
        // A call before the first frame line has no frame to go into and is rejected. Nine is the
        // size of args and the number of arguments gluLookAt takes.
        if (frames.empty() || !(fields >> name >> role >> count) || count < 0 || count > 9) {
            std::fprintf(stderr, "replay: malformed line: %s\n", line.c_str());
            return {};
        }
        double args[9] = {};
        for (int i = 0; i < count; ++i) {
            // A missing or unreadable number puts the stream in a failed state, which the !fields
            // test below catches for the whole line.
            fields >> args[i];
        }
        ReplayCall call = {};
        int op = 0;
        // Stops at kOpCount when the name is not in the table.
        while (op < kOpCount && name != kOpNames[op]) {
            ++op;
        }
        if (op == kOpCount || !fields || !BindRole(role, &call)) {
            std::fprintf(stderr, "replay: unknown call or role: %s\n", line.c_str());
            return {};
        }
        call.op = (ReplayOp)op;
        // Must come after op is set, because Decode switches on it.
        Decode(args, count, &call);
        frames.back().push_back(call);
    }
    return frames;
}

// Names, roles and numbers were resolved at load time, so the loop does little beyond the GL calls
// themselves. The quadrics and textures bound then must still exist.
void Replay(const ReplayFrame& calls) {
    for (const ReplayCall& c : calls) {
        switch (c.op) {
        case ReplayOp::Color3f:
            glColor3f(c.floats[0], c.floats[1], c.floats[2]);
            break;
        case ReplayOp::Materiali:
            glMateriali(c.enums[0], c.enums[1], c.ints[0]);
            break;
        case ReplayOp::Translatef:
            glTranslatef(c.floats[0], c.floats[1], c.floats[2]);
            break;
        case ReplayOp::Rotatef:
            glRotatef(c.floats[0], c.floats[1], c.floats[2], c.floats[3]);
            break;
        case ReplayOp::Scalef:
            glScalef(c.floats[0], c.floats[1], c.floats[2]);
            break;
        case ReplayOp::PushMatrix:
            glPushMatrix();
            break;
        case ReplayOp::PopMatrix:
            glPopMatrix();
            break;
        case ReplayOp::PushAttrib:
            // Bit masks travel in enums as well, here and in glClear.
            glPushAttrib(c.enums[0]);
            break;
        case ReplayOp::PopAttrib:
            glPopAttrib();
            break;
        case ReplayOp::Enable:
            glEnable(c.enums[0]);
            break;
        case ReplayOp::Disable:
            glDisable(c.enums[0]);
            break;
        case ReplayOp::BindTexture:
            // The texture comes from the role; the recorded texture number is left unused.
            glBindTexture(c.enums[0], c.texture);
            break;
        case ReplayOp::MatrixMode:
            glMatrixMode(c.enums[0]);
            break;
        case ReplayOp::ShadeModel:
            glShadeModel(c.enums[0]);
            break;
        case ReplayOp::LoadIdentity:
            glLoadIdentity();
            break;
        case ReplayOp::Clear:
            glClear(c.enums[0]);
            break;
        case ReplayOp::Lightfv:
            glLightfv(c.enums[0], c.enums[1], c.floats);
            break;
        case ReplayOp::Begin:
            glBegin(c.enums[0]);
            break;
        case ReplayOp::End:
            glEnd();
            break;
        case ReplayOp::Vertex3i:
            glVertex3i(c.ints[0], c.ints[1], c.ints[2]);
            break;
        case ReplayOp::TexCoord2i:
            glTexCoord2i(c.ints[0], c.ints[1]);
            break;
        case ReplayOp::Vertex3f:
            glVertex3f(c.floats[0], c.floats[1], c.floats[2]);
            break;
        case ReplayOp::Normal3f:
            glNormal3f(c.floats[0], c.floats[1], c.floats[2]);
            break;
        case ReplayOp::TexCoord2f:
            glTexCoord2f(c.floats[0], c.floats[1]);
            break;
        case ReplayOp::LookAt:
            gluLookAt(c.doubles[0], c.doubles[1], c.doubles[2], c.doubles[3], c.doubles[4],
                      c.doubles[5], c.doubles[6], c.doubles[7], c.doubles[8]);
            break;
        case ReplayOp::Cylinder:
            gluCylinder(c.quadric, c.doubles[0], c.doubles[1], c.doubles[2], c.ints[0], c.ints[1]);
            break;
        case ReplayOp::Disk:
            gluDisk(c.quadric, c.doubles[0], c.doubles[1], c.ints[0], c.ints[1]);
            break;
        case ReplayOp::Sphere:
            gluSphere(c.quadric, c.doubles[0], c.ints[0], c.ints[1]);
            break;
        }
    }
}
