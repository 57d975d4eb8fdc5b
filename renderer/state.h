// state.h -- the renderer's program-wide state, shared by its files: the
// matrix stacks, the current values, the capabilities, and the frame's
// collected vertices and draws.
#pragma once

#include <GL/gl.h>

#include "renderer/gles.h"

// Column-major 4 x 4, as GL keeps its matrices.
struct Matrix {
    float m[16];
};

// One vertex as the shaders read it, 52 bytes, as the program gave it: the
// matrices are its draw's uniforms, so a shape that only moves gives the
// same bytes every frame. Triangles leave `other` and `corner` zero; a line
// segment's four quad corners carry the far endpoint in `other` and in
// `corner` the side (x, -1 or 1) and the end (y, -1 start, 1 end). Every
// byte is set: vertices are compared with memcmp.
struct Vertex {
    float position[3];      // object space
    float normal[3];        // object space; zero without lighting
    float texCoord[2];      // before the texture matrix
    float other[3];         // object space
    unsigned char color[4]; // the material's diffuse (and ambient) colour, of 255
    signed char corner[2];
    unsigned char unused[2];
};
static_assert(sizeof(Vertex) == 52, "the vertex the shaders read");

// Everything a draw's uniforms and GL state come from: a change of any of
// it ends a run of vertices and begins the next draw.
struct DrawState {
    bool lighting, light0, colorMaterial, fog, texture, blend, depthTest, flat, lineSmooth;
    float lightDirection[3]; // unit, eye space
    float ambient[4];        // the material's ambient when colour material is off
    float fogStart, fogEnd;
    float lineWidth;
    GLuint textureName;
    GLenum blendSource, blendDestination;
    // Taken at glBegin: the modelview, the inverse transpose of its upper
    // 3 x 3 (only while lighting) and the texture matrix (only while texturing).
    Matrix modelview, normalMatrix, textureMatrix;
};

// What the buffer object holds of an array kept on the CPU: the first
// `valid` elements are the same on both sides but for [first, end), which
// waits for the next upload.
struct Sent {
    unsigned valid, first, end;
};

struct Draw {
    DrawState state;
    unsigned firstIndex, indexCount;
};

enum MatrixStack { kModelview, kProjection, kTexture };

struct Renderer {
    Gles gl;
    bool started;
    GLuint program, vertexArray, vertexBuffer, indexBuffer;
    size_t vertexBufferSize, indexBufferSize; // bytes of storage
    Sent vertexSent, indexSent;
    GLint uniforms[24];

    Matrix stack[3][32];
    int depth[3];
    int maxDepth[3];
    MatrixStack mode;

    float color[4], normal[3], texCoord[2];
    struct Current {
        float color[4], normal[3], texCoord[2];
    } attribStack[16];
    int attribDepth;

    DrawState state;
    // Followed by the colour while colour material is on.
    float materialDiffuse[4], materialAmbient[4];
    float shininess;
    int viewport[4];
    GLenum error;

    // glBegin .. glEnd
    GLenum primitive;        // 0 outside
    unsigned primitiveStart; // first vertex of the primitive in `vertices`
    int primitiveCount;      // vertices given since glBegin
    Vertex lineStart;        // the previous vertex of a line primitive

    // the frame so far; the arrays keep the last frame's elements past the
    // counts, so an element written again the same is not sent again
    Vertex* vertices;
    unsigned vertexCount, vertexCapacity;
    unsigned* indices;
    unsigned indexCount, indexCapacity;
    Draw* draws;
    unsigned drawCount, drawCapacity;
    unsigned batch;        // counts the batches: what is collected between two flushes
    unsigned quadricCalls; // quadric calls of this batch (repeat.cpp)
};

extern Renderer renderer;

// Records the first error since the last glGetError.
void SetError(GLenum error);
// True, recording GL_INVALID_OPERATION, between glBegin and glEnd.
bool InsideBegin();
// The top of a matrix stack.
Matrix& Top(MatrixStack stack);
// a = a * b.
void MultiplyMatrix(Matrix& a, const Matrix& b);
// Transforms (x, y, z, w) by m.
void TransformPoint(const Matrix& m, const float in[4], float out[4]);
// The inverse transpose of the upper 3 x 3 of m, in a 4 x 4.
Matrix NormalMatrix(const Matrix& m);
// Starts the renderer when it has not been; false if it cannot start.
bool EnsureStarted();
// Issues the collected draws if the renderer is running.
void RendererFlushIfStarted();
// Takes the matrices into the draw state and opens the draw the next
// vertices belong to (glBegin's part); CloseDraw counts the indices since.
void BeginDraw();
void CloseDraw();
// Ends the batch, if anything was collected in it; call it just before the
// counts go back to 0. The arrays' elements are the last batch's from then on.
void EndBatch();
// Sets the uniforms and GL state of one draw (shader.cpp).
void ApplyDrawState(const DrawState& state, const DrawState* previous);
// One glDrawElements per non-empty draw, its state set only where it changes.
void IssueDraws(const Draw* draws, unsigned count);
// Sets the projection and viewport uniforms before the frame's draws.
void ApplyFrameUniforms();
// Describes the Vertex layout to the bound vertex array and buffer.
void DescribeVertexLayout();
// Builds the program and the buffers; false with a message on failure.
bool BuildProgram();
void ReleaseProgram();
