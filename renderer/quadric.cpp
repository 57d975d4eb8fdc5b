// quadric.cpp -- GLU's quadric objects: cylinders (and cones), disks and
// spheres as filled strips and fans or as lines, with smooth or flat
// normals and optional texture coordinates, in the primitives, vertex order
// and single-precision arithmetic of the desktop GLU, so both draw the same.
// Only glBegin, glEnd, glNormal3f, glTexCoord2f and glVertex3f are called,
// and only when the call does not repeat the last frame's (repeat.h).
//
// Angles: slice i lies at a = i * 2 pi / slices, its point (sin a, cos a);
// the last slice reuses the first. Spheres run from the +z pole (stack 0)
// to the -z pole.

#include <cmath>
#include <cstdlib>

#include <GL/gl.h>
#include <GL/glu.h>

#include "renderer/repeat.h"

struct GLUquadric {
    GLenum drawStyle;
    GLenum normals;
    bool texture;
};

// sin and cos of slice i of slices, the last one equal to the first.
static void Slice(int i, int slices, float* s, float* c) {
    if (i == slices) {
        i = 0;
    }
    float angle = (float)(2.0 * M_PI * (double)i / (double)slices);
    *s = std::sin(angle);
    *c = std::cos(angle);
}

// sin and cos of every slice of one call, worked out once: the same values
// Slice gives, for up to kMaxTable slices (more are worked out each time).
const int kMaxTable = 256;
struct SliceTable {
    float s[kMaxTable + 1], c[kMaxTable + 1];
    int slices;
    explicit SliceTable(int count) : slices(count) {
        for (int i = 0; i <= count && i <= kMaxTable; ++i) {
            Slice(i, count, &s[i], &c[i]);
        }
    }
    void Get(int i, float* sine, float* cosine) const {
        if (slices <= kMaxTable) {
            *sine = s[i];
            *cosine = c[i];
        } else {
            Slice(i, slices, sine, cosine);
        }
    }
};

// The same for a slice position that need not be whole (flat normals).
static void SliceAt(float i, int slices, float* s, float* c) {
    float angle = (float)(2.0 * M_PI * (double)i / (double)slices);
    *s = std::sin(angle);
    *c = std::cos(angle);
}

extern "C" {

GLUquadric* gluNewQuadric() {
    GLUquadric* quadric = static_cast<GLUquadric*>(std::malloc(sizeof(GLUquadric)));
    if (quadric) {
        quadric->drawStyle = GLU_FILL;
        quadric->normals = GLU_SMOOTH;
        quadric->texture = false;
    }
    return quadric;
}

void gluDeleteQuadric(GLUquadric* quadric) {
    std::free(quadric);
}

// GLU_FILL and GLU_LINE; the other styles are not offered.
void gluQuadricDrawStyle(GLUquadric* quadric, GLenum drawStyle) {
    if (drawStyle == GLU_FILL || drawStyle == GLU_LINE) {
        quadric->drawStyle = drawStyle;
    }
}

// GLU_SMOOTH and GLU_FLAT; GLU_NONE is not offered.
void gluQuadricNormals(GLUquadric* quadric, GLenum normals) {
    if (normals == GLU_SMOOTH || normals == GLU_FLAT) {
        quadric->normals = normals;
    }
}

void gluQuadricTexture(GLUquadric* quadric, GLboolean texture) {
    quadric->texture = texture != GL_FALSE;
}

// A cone's side from radius base at z 0 to radius top at z height. Its
// normal leans by (base - top) / height out of the xy plane.
static void EmitCylinder(const GLUquadric* q, GLdouble baseRadius, GLdouble topRadius,
                         GLdouble height, GLint slices, GLint stacks) {
    if (slices < 2 || stacks < 1 || baseRadius < 0.0 || topRadius < 0.0 || height < 0.0) {
        return;
    }
    const SliceTable table(slices);
    const float base = (float)baseRadius, top = (float)topRadius, h = (float)height;
    const float slope = (base - top) / h;
    const float length = std::sqrt(1.0f + slope * slope);
    const float xy = 1.0f / length, z = slope / length;
    auto radiusAt = [&](int j) { return base + (top - base) * (float)j / (float)stacks; };
    auto heightAt = [&](int j) { return h * (float)j / (float)stacks; };

    if (q->drawStyle == GLU_LINE) {
        // Rings at the inner stacks, then the base and the top, then one
        // line along the side per slice.
        auto ring = [&](int j) {
            float r = radiusAt(j), zj = heightAt(j);
            glBegin(GL_LINE_STRIP);
            for (int i = 0; i <= slices; ++i) {
                float s, c;
                table.Get(i, &s, &c);
                glNormal3f(s * xy, c * xy, z);
                glVertex3f(s * r, c * r, zj);
            }
            glEnd();
        };
        for (int j = 1; j < stacks; ++j) {
            ring(j);
        }
        ring(0);
        ring(stacks);
        for (int i = 0; i < slices; ++i) {
            float s, c;
            table.Get(i, &s, &c);
            glNormal3f(s * xy, c * xy, 0.0f);
            glBegin(GL_LINE_STRIP);
            for (int j = 0; j <= stacks; ++j) {
                float r = radiusAt(j);
                glVertex3f(s * r, c * r, heightAt(j));
            }
            glEnd();
        }
        return;
    }

    for (int j = 0; j < stacks; ++j) {
        float r0 = radiusAt(j), r1 = radiusAt(j + 1);
        float z0 = heightAt(j), z1 = heightAt(j + 1);
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= slices; ++i) {
            float s, c;
            table.Get(i, &s, &c);
            if (q->normals == GLU_FLAT) {
                // The facet before this pair, at its middle angle.
                float fs, fc;
                SliceAt((float)i - 0.5f, slices, &fs, &fc);
                glNormal3f(fs * xy, fc * xy, z);
            } else {
                glNormal3f(s * xy, c * xy, z);
            }
            float texS = 1.0f - (float)i / (float)slices;
            if (q->texture) {
                glTexCoord2f(texS, (float)j / (float)stacks);
            }
            glVertex3f(s * r0, c * r0, z0);
            if (q->texture) {
                glTexCoord2f(texS, (float)(j + 1) / (float)stacks);
            }
            glVertex3f(s * r1, c * r1, z1);
        }
        glEnd();
    }
}

// A ring in the plane z 0 from outer radius inwards, facing +z; a disk with
// no hole ends in a fan around its centre.
static void EmitDisk(const GLUquadric* q, GLdouble innerRadius, GLdouble outerRadius, GLint slices,
                     GLint loops) {
    if (slices < 2 || loops < 1 || innerRadius < 0.0 || outerRadius < innerRadius) {
        return;
    }
    const SliceTable table(slices);
    const float inner = (float)innerRadius, outer = (float)outerRadius;
    auto radiusAt = [&](int l) { return outer - (outer - inner) * (float)l / (float)loops; };
    auto point = [&](float s, float c, float r) {
        if (q->texture) {
            glTexCoord2f(0.5f + s * r / (2.0f * outer), 0.5f + c * r / (2.0f * outer));
        }
        glVertex3f(s * r, c * r, 0.0f);
    };
    glNormal3f(0.0f, 0.0f, 1.0f);

    if (q->drawStyle == GLU_LINE) {
        for (int l = 0; l <= loops; ++l) {
            float r = radiusAt(l);
            glBegin(GL_LINE_STRIP);
            for (int i = 0; i <= slices; ++i) {
                float s, c;
                table.Get(i, &s, &c);
                point(s, c, r);
            }
            glEnd();
        }
        for (int i = 0; i < slices; ++i) {
            float s, c;
            table.Get(i, &s, &c);
            glBegin(GL_LINE_STRIP);
            for (int l = 0; l <= loops; ++l) {
                point(s, c, radiusAt(l));
            }
            glEnd();
        }
        return;
    }

    for (int l = 0; l < loops; ++l) {
        float r0 = radiusAt(l), r1 = radiusAt(l + 1);
        if (l == loops - 1 && inner == 0.0f) {
            glBegin(GL_TRIANGLE_FAN);
            point(0.0f, 0.0f, 0.0f);
            for (int i = slices; i >= 0; --i) {
                float s, c;
                table.Get(i, &s, &c);
                point(s, c, r0);
            }
            glEnd();
            break;
        }
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= slices; ++i) {
            float s, c;
            table.Get(i, &s, &c);
            point(s, c, r0);
            point(s, c, r1);
        }
        glEnd();
    }
}

// Stack j of stacks at the polar angle j pi / stacks from +z.
static void Stack(float j, int stacks, float* s, float* c) {
    float angle = (float)(M_PI * (double)j / (double)stacks);
    *s = std::sin(angle);
    *c = std::cos(angle);
}

static void EmitSphere(const GLUquadric* q, GLdouble radiusValue, GLint slices, GLint stacks) {
    if (slices < 2 || stacks < 2 || radiusValue < 0.0) {
        return;
    }
    const float radius = (float)radiusValue;
    const SliceTable table(slices);
    float stackSine[kMaxTable + 1], stackCosine[kMaxTable + 1];
    for (int j = 0; j <= stacks && j <= kMaxTable; ++j) {
        Stack((float)j, stacks, &stackSine[j], &stackCosine[j]);
    }
    // The point of slice i on stack j with its smooth normal; at the -z
    // pole the point sits exactly on the axis, the normal as computed.
    auto point = [&](int i, int j, bool normal) {
        float ss, sc, ts, tc;
        table.Get(i, &ss, &sc);
        if (j <= kMaxTable) {
            ts = stackSine[j];
            tc = stackCosine[j];
        } else {
            Stack((float)j, stacks, &ts, &tc);
        }
        if (normal) {
            glNormal3f(ss * ts, sc * ts, tc);
        }
        if (q->texture) {
            glTexCoord2f(1.0f - (float)i / (float)slices, 1.0f - (float)j / (float)stacks);
        }
        float ring = j == stacks ? 0.0f : ts;
        glVertex3f(ss * ring * radius, sc * ring * radius, tc * radius);
    };
    // The flat normal of the facet around slice position fi, stack fj.
    auto facet = [&](float fi, float fj) {
        float ss, sc, ts, tc;
        SliceAt(fi, slices, &ss, &sc);
        Stack(fj, stacks, &ts, &tc);
        glNormal3f(ss * ts, sc * ts, tc);
    };
    const bool smooth = q->normals != GLU_FLAT;

    if (q->drawStyle == GLU_LINE) {
        for (int j = 1; j < stacks; ++j) {
            glBegin(GL_LINE_STRIP);
            for (int i = 0; i <= slices; ++i) {
                point(i, j, true);
            }
            glEnd();
        }
        for (int i = 0; i < slices; ++i) {
            glBegin(GL_LINE_STRIP);
            for (int j = 0; j <= stacks; ++j) {
                point(i, j, true);
            }
            glEnd();
        }
        return;
    }

    if (q->texture) {
        // Textured: quad strips all the way, each from its lower ring up.
        for (int j = 0; j < stacks; ++j) {
            glBegin(GL_QUAD_STRIP);
            for (int i = 0; i <= slices; ++i) {
                point(i, j + 1, true);
                point(i, j, true);
            }
            glEnd();
        }
        return;
    }

    // Fans at the poles, the top one turning backwards.
    if (smooth) {
        glNormal3f(0.0f, 0.0f, 1.0f);
    }
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(0.0f, 0.0f, radius);
    for (int i = slices; i >= 0; --i) {
        if (!smooth && i < slices) {
            facet((float)i + 0.5f, 0.5f);
        }
        point(i, 1, smooth);
    }
    glEnd();

    // The desktop GLU gives the bottom pole the normal at slice number
    // `stacks` (0 when stacks equals slices).
    if (smooth) {
        float ss, sc, ts, tc;
        Slice(stacks, slices, &ss, &sc);
        Stack((float)stacks, stacks, &ts, &tc);
        glNormal3f(ss * ts, sc * ts, tc);
    }
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(0.0f, 0.0f, -radius);
    for (int i = 0; i <= slices; ++i) {
        if (!smooth) {
            facet((float)i - 0.5f, (float)stacks - 0.5f);
        }
        point(i, stacks - 1, smooth);
    }
    glEnd();

    for (int j = 1; j < stacks - 1; ++j) {
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= slices; ++i) {
            point(i, j + 1, smooth);
            if (!smooth) {
                facet((float)i - 0.5f, (float)j + 0.5f);
            }
            point(i, j, smooth);
        }
        glEnd();
    }
}

// Each call emits only when it does not repeat the last frame's (repeat.h).
void gluCylinder(GLUquadric* q, GLdouble baseRadius, GLdouble topRadius, GLdouble height,
                 GLint slices, GLint stacks) {
    const QuadricShape call = {0,         q->drawStyle, q->normals, q->texture, baseRadius,
                               topRadius, height,       slices,     stacks};
    if (!RepeatQuadric(call)) {
        EmitCylinder(q, baseRadius, topRadius, height, slices, stacks);
        QuadricEmitted();
    }
}

void gluDisk(GLUquadric* q, GLdouble innerRadius, GLdouble outerRadius, GLint slices, GLint loops) {
    const QuadricShape call = {1,           q->drawStyle, q->normals, q->texture, innerRadius,
                               outerRadius, 0.0,          slices,     loops};
    if (!RepeatQuadric(call)) {
        EmitDisk(q, innerRadius, outerRadius, slices, loops);
        QuadricEmitted();
    }
}

void gluSphere(GLUquadric* q, GLdouble radiusValue, GLint slices, GLint stacks) {
    const QuadricShape call = {2,   q->drawStyle, q->normals, q->texture, radiusValue,
                               0.0, 0.0,          slices,     stacks};
    if (!RepeatQuadric(call)) {
        EmitSphere(q, radiusValue, slices, stacks);
        QuadricEmitted();
    }
}

} // extern "C"
