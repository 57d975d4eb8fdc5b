// immediate.cpp -- glBegin .. glEnd: each vertex kept as given with the
// current values, its draw taking the matrices at glBegin; primitives
// turned into indexed triangles (lines into screen-space quads the vertex
// shader widens), runs of unchanged state and matrices collected as draws,
// and at RendererFlush only the elements that differ from the last frame's
// sent before the frame's draws are issued.

#include <cstdint>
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

// Marks elements [first, first + count) as waiting for the upload.
static void MarkChanged(Sent& sent, unsigned first, unsigned count) {
    if (sent.first >= sent.end) {
        sent.first = first;
        sent.end = first + count;
        return;
    }
    if (first < sent.first) {
        sent.first = first;
    }
    if (first + count > sent.end) {
        sent.end = first + count;
    }
}

// Whether two runs of whole 32-bit words hold the same bytes; a word at a
// time, where the browser build's memcmp goes byte by byte.
static bool SameWords(const void* a, const void* b, size_t bytes) {
    const unsigned char* p = static_cast<const unsigned char*>(a);
    const unsigned char* q = static_cast<const unsigned char*>(b);
    for (size_t i = 0; i < bytes; i += 4) {
        uint32_t x, y;
        std::memcpy(&x, p + i, 4);
        std::memcpy(&y, q + i, 4);
        if (x != y) {
            return false;
        }
    }
    return true;
}

// Writes `count` elements at `at` of an array whose old contents the buffer
// object may hold; marks them changed unless they are the same bytes.
template <typename T>
static void Store(T* items, unsigned at, const T* values, unsigned count, Sent& sent) {
    static_assert(sizeof(T) % 4 == 0, "elements of whole words");
    T* slot = items + at;
    if (at + count <= sent.valid && SameWords(slot, values, count * sizeof(T))) {
        return;
    }
    std::memcpy(slot, values, count * sizeof(T));
    MarkChanged(sent, at, count);
}

static void AddIndices(unsigned a, unsigned b, unsigned c) {
    Reserve(renderer.indices, renderer.indexCapacity, renderer.indexCount + 3);
    const unsigned triangle[3] = {a, b, c};
    Store(renderer.indices, renderer.indexCount, triangle, 3, renderer.indexSent);
    renderer.indexCount += 3;
}

static unsigned AddVertex(const Vertex& vertex) {
    Reserve(renderer.vertices, renderer.vertexCapacity, renderer.vertexCount + 1);
    Store(renderer.vertices, renderer.vertexCount, &vertex, 1, renderer.vertexSent);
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
    if (std::memcmp(&a.modelview, &b.modelview, sizeof a.modelview) != 0) {
        return false;
    }
    if (a.texture && std::memcmp(&a.textureMatrix, &b.textureMatrix, sizeof a.textureMatrix) != 0) {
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

void CloseDraw() {
    Draw& draw = renderer.draws[renderer.drawCount - 1];
    draw.indexCount = renderer.indexCount - draw.firstIndex;
}

void BeginDraw() {
    DrawState& state = renderer.state;
    state.modelview = Top(kModelview);
    if (state.lighting) {
        state.normalMatrix = NormalMatrix(state.modelview);
    }
    state.textureMatrix = Top(kTexture);
    OpenDraw();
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
    BeginDraw();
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
    v.position[0] = x;
    v.position[1] = y;
    v.position[2] = z;
    if (renderer.state.lighting) {
        std::memcpy(v.normal, renderer.normal, sizeof v.normal);
        PackColor(renderer.materialDiffuse, v.color);
    } else {
        v.normal[0] = v.normal[1] = v.normal[2] = 0.0f;
        PackColor(renderer.color, v.color);
    }
    v.texCoord[0] = renderer.texCoord[0];
    v.texCoord[1] = renderer.texCoord[1];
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

// Sends the elements of `items` the buffer object lacks: those changed
// since the last upload, or all of them when its storage has to grow.
// Elements past `count` may be among the changed ones (a prepared frame
// wrote them); they are sent too, so that `valid` stays true.
template <typename T>
static void Upload(GLenum target, const T* items, unsigned count, size_t* size, Sent& sent) {
    unsigned needed = count > sent.end ? count : sent.end;
    size_t bytes = needed * sizeof(T);
    if (bytes > *size) {
        *size = bytes + bytes / 2;
        renderer.gl.BufferData(target, (GLsizeiptr)*size, nullptr, GL_DYNAMIC_DRAW);
        sent.valid = 0;
        sent.first = 0;
        sent.end = needed;
    }
    if (sent.first < sent.end) {
        renderer.gl.BufferSubData(target, (GLintptr)(sent.first * sizeof(T)),
                                  (GLsizeiptr)((sent.end - sent.first) * sizeof(T)),
                                  items + sent.first);
        if (sent.end > sent.valid) {
            sent.valid = sent.end;
        }
        sent.first = sent.end = 0;
    }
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
        // The buffers keep their storage and contents from frame to frame
        // (new storage costs llvmpipe fresh pages each time); they only grow.
        gl.BindBuffer(GL_ARRAY_BUFFER, renderer.vertexBuffer);
        Upload(GL_ARRAY_BUFFER, renderer.vertices, renderer.vertexCount, &renderer.vertexBufferSize,
               renderer.vertexSent);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, renderer.indexBuffer);
        Upload(GL_ELEMENT_ARRAY_BUFFER, renderer.indices, renderer.indexCount,
               &renderer.indexBufferSize, renderer.indexSent);
        ApplyFrameUniforms();
        IssueDraws(renderer.draws, renderer.drawCount);
    }
    EndBatch();
    renderer.vertexCount = 0;
    renderer.indexCount = 0;
    renderer.drawCount = 0;
}
