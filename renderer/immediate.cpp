// immediate.cpp -- glBegin .. glEnd: each vertex taken to eye space with the
// current values, primitives turned into indexed triangles (lines into
// screen-space quads the vertex shader widens), runs of unchanged state
// collected as draws, and the frame's draws issued at RendererFlush.

#include <cstdlib>
#include <cstring>

#include "renderer/renderer.h"
#include "renderer/state.h"

template <typename T> static void Reserve(T*& items, unsigned& capacity, unsigned needed) {
    if (needed <= capacity) {
        return;
    }
    unsigned grown = capacity ? capacity : 4096;
    while (grown < needed) {
        grown *= 2;
    }
    T* moved = static_cast<T*>(std::realloc(items, grown * sizeof(T)));
    if (!moved) {
        std::abort(); // no way to go on drawing
    }
    items = moved;
    capacity = grown;
}

static void AddIndices(unsigned a, unsigned b, unsigned c) {
    Reserve(renderer.indices, renderer.indexCapacity, renderer.indexCount + 3);
    unsigned* out = renderer.indices + renderer.indexCount;
    out[0] = a;
    out[1] = b;
    out[2] = c;
    renderer.indexCount += 3;
}

static unsigned AddVertex(const Vertex& vertex) {
    Reserve(renderer.vertices, renderer.vertexCapacity, renderer.vertexCount + 1);
    renderer.vertices[renderer.vertexCount] = vertex;
    return renderer.vertexCount++;
}

// A colour of 0 .. 1 as the vertex's bytes, GL's conversion: nearest of 255.
static void PackColor(const float in[4], unsigned char out[4]) {
    for (int i = 0; i < 4; ++i) {
        float c = in[i] < 0.0f ? 0.0f : in[i] > 1.0f ? 1.0f : in[i];
        out[i] = (unsigned char)(c * 255.0f + 0.5f);
    }
}

static bool SameState(const DrawState& a, const DrawState& b) {
    if (a.lighting != b.lighting || a.light0 != b.light0 || a.colorMaterial != b.colorMaterial ||
        a.fog != b.fog || a.texture != b.texture || a.blend != b.blend ||
        a.depthTest != b.depthTest || a.flat != b.flat || a.lineSmooth != b.lineSmooth ||
        a.lineWidth != b.lineWidth ||
        std::memcmp(a.lightDirection, b.lightDirection, sizeof a.lightDirection) != 0) {
        return false;
    }
    if (a.fog && (a.fogStart != b.fogStart || a.fogEnd != b.fogEnd)) {
        return false;
    }
    if (a.texture && a.textureName != b.textureName) {
        return false;
    }
    if (a.blend && (a.blendSource != b.blendSource || a.blendDestination != b.blendDestination)) {
        return false;
    }
    return a.colorMaterial || std::memcmp(a.ambient, b.ambient, sizeof a.ambient) == 0;
}

// The draw the next indices belong to: the last one while the state holds.
static void OpenDraw() {
    if (renderer.drawCount > 0) {
        Draw& last = renderer.draws[renderer.drawCount - 1];
        if (SameState(last.state, renderer.state)) {
            return;
        }
        if (last.indexCount == 0) {
            last.state = renderer.state;
            return;
        }
    }
    Reserve(renderer.draws, renderer.drawCapacity, renderer.drawCount + 1);
    Draw& draw = renderer.draws[renderer.drawCount++];
    draw.state = renderer.state;
    draw.firstIndex = renderer.indexCount;
    draw.indexCount = 0;
}

static void CloseDraw() {
    Draw& draw = renderer.draws[renderer.drawCount - 1];
    draw.indexCount = renderer.indexCount - draw.firstIndex;
}

// The vertex shader widens the segment from a to b into a quad; the last
// corner of both triangles lies at b, GL's provoking vertex of a line.
static void AddSegment(const Vertex& a, const Vertex& b) {
    Vertex corners[4] = {a, a, b, b};
    const signed char side[4] = {-1, 1, -1, 1};
    for (int i = 0; i < 4; ++i) {
        std::memcpy(corners[i].other, i < 2 ? b.position : a.position, sizeof a.position);
        corners[i].corner[0] = side[i];
        corners[i].corner[1] = i < 2 ? -1 : 1;
    }
    unsigned first = AddVertex(corners[0]);
    AddVertex(corners[1]);
    AddVertex(corners[2]);
    AddVertex(corners[3]);
    AddIndices(first, first + 1, first + 2);
    AddIndices(first + 1, first + 3, first + 2);
}

extern "C" {

void glBegin(GLenum mode) {
    if (InsideBegin()) {
        return;
    }
    switch (mode) {
    case GL_QUADS:
    case GL_QUAD_STRIP:
    case GL_TRIANGLE_FAN:
    case GL_LINES:
    case GL_LINE_STRIP:
        break;
    default:
        SetError(GL_INVALID_ENUM);
        return;
    }
    renderer.primitive = mode;
    renderer.primitiveStart = renderer.vertexCount;
    renderer.primitiveCount = 0;
    if (renderer.state.lighting) {
        renderer.normalMatrix = NormalMatrix(Top(kModelview));
    }
    static const Matrix identity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    renderer.textureMatrixSet = std::memcmp(&Top(kTexture), &identity, sizeof identity) != 0;
    const float* m = Top(kModelview).m;
    renderer.modelviewProjective = m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f;
    OpenDraw();
}

void glEnd() {
    if (renderer.primitive == 0) {
        SetError(GL_INVALID_OPERATION);
        return;
    }
    renderer.primitive = 0;
    CloseDraw();
}

// The vertex with the current values; each completed triangle gets its
// provoking vertex (GL's, for flat shading) last.
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    if (renderer.primitive == 0) {
        return; // outside glBegin .. glEnd a vertex does nothing
    }
    Vertex v;
    const float* m = Top(kModelview).m;
    for (int i = 0; i < 3; ++i) {
        v.position[i] = m[i] * x + m[4 + i] * y + m[8 + i] * z + m[12 + i];
    }
    if (renderer.modelviewProjective) {
        float w = m[3] * x + m[7] * y + m[11] * z + m[15];
        for (int i = 0; i < 3; ++i) {
            v.position[i] /= w;
        }
    }
    if (renderer.state.lighting) {
        const float* n = renderer.normalMatrix.m;
        const float* c = renderer.normal;
        for (int i = 0; i < 3; ++i) {
            v.normal[i] = n[i] * c[0] + n[4 + i] * c[1] + n[8 + i] * c[2];
        }
        PackColor(renderer.materialDiffuse, v.color);
    } else {
        v.normal[0] = v.normal[1] = v.normal[2] = 0.0f;
        PackColor(renderer.color, v.color);
    }
    if (!renderer.textureMatrixSet) {
        v.texCoord[0] = renderer.texCoord[0];
        v.texCoord[1] = renderer.texCoord[1];
    } else {
        const float in[4] = {renderer.texCoord[0], renderer.texCoord[1], 0.0f, 1.0f};
        float out[4];
        TransformPoint(Top(kTexture), in, out);
        v.texCoord[0] = out[0] / out[3];
        v.texCoord[1] = out[1] / out[3];
    }
    v.other[0] = v.other[1] = v.other[2] = 0.0f;
    v.corner[0] = v.corner[1] = 0;
    v.unused[0] = v.unused[1] = 0;

    int n = ++renderer.primitiveCount;
    switch (renderer.primitive) {
    case GL_LINES:
        if (n % 2 == 0) {
            AddSegment(renderer.lineStart, v);
        }
        renderer.lineStart = v;
        return;
    case GL_LINE_STRIP:
        if (n > 1) {
            AddSegment(renderer.lineStart, v);
        }
        renderer.lineStart = v;
        return;
    default:
        break;
    }
    unsigned index = AddVertex(v);
    unsigned first = renderer.primitiveStart;
    switch (renderer.primitive) {
    case GL_QUADS: // v0 v1 v2 v3: the fourth provokes
        if (n % 4 == 0) {
            AddIndices(index - 3, index - 2, index);
            AddIndices(index - 2, index - 1, index);
        }
        break;
    case GL_QUAD_STRIP: // pair i, pair i + 1: the last provokes
        if (n >= 4 && n % 2 == 0) {
            AddIndices(index - 3, index - 2, index);
            AddIndices(index - 1, index - 3, index);
        }
        break;
    case GL_TRIANGLE_FAN: // centre, previous, this one
        if (n >= 3) {
            AddIndices(first, index - 1, index);
        }
        break;
    default:
        break;
    }
}

void glVertex3i(GLint x, GLint y, GLint z) {
    glVertex3f((float)x, (float)y, (float)z);
}

} // extern "C"

static void Upload(GLenum target, size_t bytes, const void* data, size_t* size) {
    if (bytes > *size) {
        *size = bytes + bytes / 2;
        renderer.gl.BufferData(target, (GLsizeiptr)*size, nullptr, GL_DYNAMIC_DRAW);
    }
    renderer.gl.BufferSubData(target, 0, (GLsizeiptr)bytes, data);
}

void IssueDraws(const Draw* draws, unsigned count) {
    const DrawState* previous = nullptr;
    for (unsigned i = 0; i < count; ++i) {
        const Draw& draw = draws[i];
        if (draw.indexCount == 0) {
            continue;
        }
        ApplyDrawState(draw.state, previous);
        previous = &draw.state;
        renderer.gl.DrawElements(GL_TRIANGLES, (GLsizei)draw.indexCount, GL_UNSIGNED_INT,
                                 (const void*)(size_t)(draw.firstIndex * sizeof(unsigned)));
    }
}

void RendererFlush() {
    if (!EnsureStarted() || renderer.primitive != 0) {
        return;
    }
    if (renderer.indexCount > 0) {
        Gles& gl = renderer.gl;
        gl.BindVertexArray(renderer.vertexArray);
        // The buffers keep their storage from frame to frame (new storage
        // costs llvmpipe fresh pages each time); they only grow.
        gl.BindBuffer(GL_ARRAY_BUFFER, renderer.vertexBuffer);
        Upload(GL_ARRAY_BUFFER, renderer.vertexCount * sizeof(Vertex), renderer.vertices,
               &renderer.vertexBufferSize);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, renderer.indexBuffer);
        Upload(GL_ELEMENT_ARRAY_BUFFER, renderer.indexCount * sizeof(unsigned), renderer.indices,
               &renderer.indexBufferSize);
        ApplyFrameUniforms();
        IssueDraws(renderer.draws, renderer.drawCount);
    }
    renderer.vertexCount = 0;
    renderer.indexCount = 0;
    renderer.drawCount = 0;
}
