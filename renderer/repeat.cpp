// repeat.cpp -- see repeat.h. One entry per quadric call of a batch (the
// calls between two flushes that collect something), by its place in the
// batch; an entry is taken only in the batch right after the one that made
// it, where the arrays' elements from its first vertex and index on are
// still the ones it wrote: within a batch the counts only grow, and a
// flush ends the batch.

#include "renderer/repeat.h"

#include <cstdlib>
#include <cstring>

#include "renderer/state.h"

namespace {

struct Entry {
    QuadricShape call;
    bool lighting;
    float color[4]; // the colour the vertices took: material diffuse or current
    float normal[3], texCoord[2];
    unsigned firstVertex, firstIndex;
    unsigned batch; // the batch that made it, 0: none
    unsigned vertexEnd, indexEnd;
    float normalAfter[3], texCoordAfter[2];
};

Entry* entries;
unsigned entryCapacity;
Entry* pending; // the entry of the call being emitted

bool SameShape(const QuadricShape& a, const QuadricShape& b) {
    return a.shape == b.shape && a.drawStyle == b.drawStyle && a.normals == b.normals &&
           a.texture == b.texture && a.a == b.a && a.b == b.b && a.c == b.c &&
           a.slices == b.slices && a.stacks == b.stacks;
}

const float* VertexColor() {
    return renderer.state.lighting ? renderer.materialDiffuse : renderer.color;
}

} // namespace

bool RepeatQuadric(const QuadricShape& call) {
    pending = nullptr;
    if (renderer.primitive != 0) {
        return false; // glBegin records the error
    }
    unsigned place = renderer.quadricCalls++;
    if (place >= entryCapacity) {
        unsigned grown = entryCapacity ? entryCapacity * 2 : 64;
        Entry* moved = static_cast<Entry*>(std::realloc(entries, grown * sizeof(Entry)));
        if (!moved) {
            return false;
        }
        std::memset(moved + entryCapacity, 0, (grown - entryCapacity) * sizeof(Entry));
        entries = moved;
        entryCapacity = grown;
    }
    Entry& e = entries[place];
    if (e.batch != 0 && e.batch + 1 == renderer.batch && SameShape(e.call, call) &&
        e.lighting == renderer.state.lighting &&
        std::memcmp(e.color, VertexColor(), sizeof e.color) == 0 &&
        std::memcmp(e.normal, renderer.normal, sizeof e.normal) == 0 &&
        std::memcmp(e.texCoord, renderer.texCoord, sizeof e.texCoord) == 0 &&
        e.firstVertex == renderer.vertexCount && e.firstIndex == renderer.indexCount) {
        BeginDraw();
        renderer.vertexCount = e.vertexEnd;
        renderer.indexCount = e.indexEnd;
        CloseDraw();
        std::memcpy(renderer.normal, e.normalAfter, sizeof e.normalAfter);
        std::memcpy(renderer.texCoord, e.texCoordAfter, sizeof e.texCoordAfter);
        e.batch = renderer.batch;
        return true;
    }
    e.call = call;
    e.lighting = renderer.state.lighting;
    std::memcpy(e.color, VertexColor(), sizeof e.color);
    std::memcpy(e.normal, renderer.normal, sizeof e.normal);
    std::memcpy(e.texCoord, renderer.texCoord, sizeof e.texCoord);
    e.firstVertex = renderer.vertexCount;
    e.firstIndex = renderer.indexCount;
    e.batch = 0;
    pending = &e;
    return false;
}

void QuadricEmitted() {
    Entry* e = pending;
    pending = nullptr;
    // Only a call that drew something opened a draw: one that returned
    // early is emitted again each time.
    if (!e || renderer.primitive != 0 || renderer.vertexCount <= e->firstVertex) {
        return;
    }
    e->vertexEnd = renderer.vertexCount;
    e->indexEnd = renderer.indexCount;
    std::memcpy(e->normalAfter, renderer.normal, sizeof e->normalAfter);
    std::memcpy(e->texCoordAfter, renderer.texCoord, sizeof e->texCoordAfter);
    e->batch = renderer.batch;
}

// A flush with nothing collected (a read-back after a flush) leaves the
// arrays as they were: the batch goes on being the last one.
void EndBatch() {
    if (renderer.vertexCount == 0 && renderer.indexCount == 0 && renderer.quadricCalls == 0) {
        return;
    }
    ++renderer.batch;
    renderer.quadricCalls = 0;
}
