// prepared.h -- the floor the renderer is measured against: one frame's
// vertices, indices and draws, as the renderer collected them, kept in
// static buffers and drawn again with the same shaders and state, without
// the immediate-mode work. For benchmarks.
#pragma once

struct PreparedFrame;

// Takes the draws collected since the last flush (call it after RenderFrame,
// before anything flushes) into a new prepared frame; nothing is drawn.
PreparedFrame* RendererPrepareFrame();
// Clears the depth buffer and draws the prepared frame.
void RendererDrawPrepared(const PreparedFrame* frame);
void RendererReleasePrepared(PreparedFrame* frame);
