// prepared.cpp -- see prepared.h.

#include "renderer/prepared.h"

#include <cstdlib>
#include <cstring>

#include "renderer/renderer.h"
#include "renderer/state.h"

struct PreparedFrame {
    GLuint vertexArray, vertexBuffer, indexBuffer;
    Draw* draws;
    unsigned drawCount;
};

PreparedFrame* RendererPrepareFrame() {
    if (!EnsureStarted() || renderer.primitive != 0) {
        return nullptr;
    }
    Gles& gl = renderer.gl;
    PreparedFrame* frame = static_cast<PreparedFrame*>(std::calloc(1, sizeof(PreparedFrame)));
    if (!frame) {
        return nullptr;
    }
    gl.GenVertexArrays(1, &frame->vertexArray);
    gl.GenBuffers(1, &frame->vertexBuffer);
    gl.GenBuffers(1, &frame->indexBuffer);
    gl.BindVertexArray(frame->vertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, frame->vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, renderer.vertexCount * sizeof(Vertex), renderer.vertices,
                  GL_STATIC_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, frame->indexBuffer);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, renderer.indexCount * sizeof(unsigned), renderer.indices,
                  GL_STATIC_DRAW);
    DescribeVertexLayout();
    frame->draws = static_cast<Draw*>(std::malloc(renderer.drawCount * sizeof(Draw) + 1));
    if (frame->draws) {
        std::memcpy(frame->draws, renderer.draws, renderer.drawCount * sizeof(Draw));
        frame->drawCount = renderer.drawCount;
    }
    gl.BindVertexArray(renderer.vertexArray);
    EndBatch();
    renderer.vertexCount = renderer.indexCount = renderer.drawCount = 0;
    return frame;
}

void RendererDrawPrepared(const PreparedFrame* frame) {
    if (!frame || !EnsureStarted()) {
        return;
    }
    RendererFlush();
    Gles& gl = renderer.gl;
    gl.Clear(GL_DEPTH_BUFFER_BIT);
    gl.BindVertexArray(frame->vertexArray);
    ApplyFrameUniforms();
    IssueDraws(frame->draws, frame->drawCount);
    gl.BindVertexArray(renderer.vertexArray);
}

void RendererReleasePrepared(PreparedFrame* frame) {
    if (!frame) {
        return;
    }
    Gles& gl = renderer.gl;
    gl.DeleteVertexArrays(1, &frame->vertexArray);
    gl.DeleteBuffers(1, &frame->vertexBuffer);
    gl.DeleteBuffers(1, &frame->indexBuffer);
    std::free(frame->draws);
    std::free(frame);
}
