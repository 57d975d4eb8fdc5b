// quadric_test.cpp -- our quadrics against the desktop GLU, call by call:
// every quadric call the scene makes (its quadric settings and arguments)
// is drawn by both into the same log, which must hold the same primitives
// and the same vertices, normals and texture coordinates to a few ulps.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <GL/glu.h>

#include "tests/renderer/quadric_log.h"

namespace {

// Ulps between two floats (the same sign's zero counts as equal).
long UlpDistance(float a, float b) {
    if (a == b) {
        return 0;
    }
    auto ordered = [](float f) {
        std::int32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits < 0 ? (std::int64_t)INT32_MIN - bits : (std::int64_t)bits;
    };
    return (long)std::llabs(ordered(a) - ordered(b));
}

struct Settings {
    GLenum drawStyle, normals;
    bool texture;
};
const Settings kPlain = {GLU_FILL, GLU_SMOOTH, false};
const Settings kWire = {GLU_LINE, GLU_SMOOTH, false};
const Settings kTextured = {GLU_FILL, GLU_SMOOTH, true};
const Settings kFlat = {GLU_FILL, GLU_FLAT, false};

struct ShapeCall {
    const char* name;
    Settings settings;
    char shape; // 'c' cylinder, 'd' disk, 's' sphere
    double a, b, c;
    int slices, stacks;
};

// Every quadric call of the scene's groups.
const ShapeCall kSceneCalls[] = {
    {"plain_cylinder", kPlain, 'c', 1.0, 1.0, 3.0, 32, 4},
    {"plain_truncated_cone", kPlain, 'c', 2.0, 0.5, 2.0, 32, 4},
    {"plain_ring", kPlain, 'd', 0.7, 1.0, 0, 32, 4},
    {"plain_cone", kPlain, 'c', 1.0, 0.0, 2.0, 32, 2},
    {"plain_sphere", kPlain, 's', 2.0, 0, 0, 32, 20},
    {"wire_sphere", kWire, 's', (double)0.3f, 0, 0, 16, 10},
    {"wire_inverted_cone", kWire, 'c', 0.0, 0.5, 3.0, 32, 4},
    {"wire_disk", kWire, 'd', 0.0, 0.5, 0, 32, 4},
    {"flat_hourglass_lower", kFlat, 'c', 2.0, 1.0, 3.0, 8, 2},
    {"flat_hourglass_upper", kFlat, 'c', 1.0, 2.0, 3.0, 8, 2},
    {"flat_sphere", kFlat, 's', 2.0, 0, 0, 8, 8},
    {"rocket_body", kTextured, 'c', 0.5, 0.5, 3.0, 32, 8},
    {"flame", kTextured, 'c', 0.0, 0.5, 1.5, 64, 8},
    {"planet", kTextured, 's', 4.0, 0, 0, 32, 20},
    {"front_section", kPlain, 'c', 0.5, 0.5, 2.0, 32, 8},
    {"nose_cone", kPlain, 'c', 0.5, 0.0, 1.5, 32, 4},
};

void PrintTo(const ShapeCall& call, std::ostream* out) {
    *out << call.name;
}

// One GLU's entry points: ours (linked in) or the desktop's (opened).
struct Glu {
    GLUquadric* (*newQuadric)();
    void (*drawStyle)(GLUquadric*, GLenum);
    void (*normals)(GLUquadric*, GLenum);
    void (*texture)(GLUquadric*, GLboolean);
    void (*cylinder)(GLUquadric*, GLdouble, GLdouble, GLdouble, GLint, GLint);
    void (*disk)(GLUquadric*, GLdouble, GLdouble, GLint, GLint);
    void (*sphere)(GLUquadric*, GLdouble, GLint, GLint);
    void (*deleteQuadric)(GLUquadric*);
};

Glu OurGlu() {
    return {gluNewQuadric, gluQuadricDrawStyle, gluQuadricNormals, gluQuadricTexture, gluCylinder,
            gluDisk,       gluSphere,           gluDeleteQuadric};
}

// The desktop GLU, kept apart from ours (RTLD_LOCAL): its own OpenGL calls
// still bind to the logging definitions this executable exports.
const Glu* DesktopGlu() {
    static Glu glu;
    static bool opened = false;
    if (!opened) {
        void* library = dlopen("libGLU.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            return nullptr;
        }
        auto find = [&](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(library, name));
        };
        find(glu.newQuadric, "gluNewQuadric");
        find(glu.drawStyle, "gluQuadricDrawStyle");
        find(glu.normals, "gluQuadricNormals");
        find(glu.texture, "gluQuadricTexture");
        find(glu.cylinder, "gluCylinder");
        find(glu.disk, "gluDisk");
        find(glu.sphere, "gluSphere");
        find(glu.deleteQuadric, "gluDeleteQuadric");
        opened = true;
    }
    return &glu;
}

std::vector<QuadricCall> Draw(const Glu& glu, const ShapeCall& call) {
    QuadricCalls().clear();
    GLUquadric* quadric = glu.newQuadric();
    glu.drawStyle(quadric, call.settings.drawStyle);
    glu.normals(quadric, call.settings.normals);
    glu.texture(quadric, call.settings.texture ? GL_TRUE : GL_FALSE);
    QuadricCalls().clear();
    switch (call.shape) {
    case 'c':
        glu.cylinder(quadric, call.a, call.b, call.c, call.slices, call.stacks);
        break;
    case 'd':
        glu.disk(quadric, call.a, call.b, call.slices, call.stacks);
        break;
    default:
        glu.sphere(quadric, call.a, call.slices, call.stacks);
        break;
    }
    glu.deleteQuadric(quadric);
    return QuadricCalls();
}

long worstUlps = 0;
const char* worstCall = "";

class QuadricTest : public ::testing::TestWithParam<ShapeCall> {};

TEST_P(QuadricTest, EmitsWhatDesktopGluEmits) {
    const Glu* desktop = DesktopGlu();
    ASSERT_NE(desktop, nullptr) << "libGLU.so.1 cannot be opened";
    const ShapeCall& call = GetParam();
    std::vector<QuadricCall> expected = Draw(*desktop, call);
    std::vector<QuadricCall> ours = Draw(OurGlu(), call);
    ASSERT_GT(expected.size(), 0u);
    ASSERT_EQ(ours.size(), expected.size()) << "a different number of calls";
    long worst = 0;
    double worstNearZero = 0.0;
    for (size_t i = 0; i < expected.size(); ++i) {
        const QuadricCall& e = expected[i];
        const QuadricCall& o = ours[i];
        ASSERT_EQ(o.kind, e.kind) << "call " << i << ": " << ToText(o) << " for " << ToText(e);
        if (e.kind == 'B') {
            ASSERT_EQ(o.values[0], e.values[0]) << "call " << i << ": another primitive";
            continue;
        }
        for (int k = 0; k < e.count; ++k) {
            long ulps = UlpDistance(o.values[k], e.values[k]);
            // Values near zero (products with the sine of a multiple of pi)
            // compare absolutely: their ulps are meaningless.
            bool nearZero = std::fabs(e.values[k]) < 1e-6f && std::fabs(o.values[k]) < 1e-6f;
            if (nearZero) {
                double apart = std::fabs((double)o.values[k] - (double)e.values[k]);
                worstNearZero = std::max(worstNearZero, apart);
                EXPECT_LE(apart, 1e-12)
                    << "call " << i << ": " << ToText(o) << " for " << ToText(e);
            } else {
                worst = std::max(worst, ulps);
                EXPECT_LE(ulps, 4) << "call " << i << ": " << ToText(o) << " for " << ToText(e);
            }
        }
    }
    if (worst > worstUlps) {
        worstUlps = worst;
        worstCall = call.name;
    }
    RecordProperty("worst_ulps", (int)worst);
    std::printf("%s: %zu calls, worst %ld ulps, near zero %.3g apart at most\n", call.name,
                expected.size(), worst, worstNearZero);
}

std::string CallName(const ::testing::TestParamInfo<ShapeCall>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(SceneCalls, QuadricTest, ::testing::ValuesIn(kSceneCalls), CallName);

} // namespace
