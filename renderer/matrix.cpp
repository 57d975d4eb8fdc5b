// matrix.cpp -- the three matrix stacks and the calls that change them,
// gluPerspective and gluLookAt, computed as OpenGL 1.1 and GLU define them.

#include <cmath>

#include "renderer/state.h"

#include <GL/glu.h>

// Keeps the modelview, projection and texture stacks and turns GL and GLU calls into changes of
// the current stack's top entry. The transform calls build a local matrix and hand it to Multiply,
// which flushes pending draws when the projection is selected, then multiplies on the right into
// the entry Top finds, so the transform issued last reaches a vertex first. The mode set by
// glMatrixMode picks the stack for the calls after it. TransformPoint and NormalMatrix leave the
// stacks alone and work on the matrix passed in.
Matrix& Top(MatrixStack stack) {
    return renderer.stack[stack][renderer.depth[stack]];
}

void MultiplyMatrix(Matrix& a, const Matrix& b) {
    // Element (row, column) sits at m[column * 4 + row]. The result is built apart because a is
    // still read for later columns, and b may be the same matrix as a.
    Matrix product;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[k * 4 + row] * b.m[column * 4 + k];
            }
            product.m[column * 4 + row] = sum;
        }
    }
    a = product;
}

// in and out must be different arrays: out[0] is written before in[0] is read for the next row.
// With in[3] at 0 the translation in m[12] to m[14] drops out.
void TransformPoint(const Matrix& m, const float in[4], float out[4]) {
    for (int row = 0; row < 4; ++row) {
        out[row] =
            m.m[row] * in[0] + m.m[4 + row] * in[1] + m.m[8 + row] * in[2] + m.m[12 + row] * in[3];
    }
}

Matrix NormalMatrix(const Matrix& m) {
    // The inverse of the upper 3 x 3 by cofactors, stored transposed.
    const float* a = m.m;
    float c00 = a[5] * a[10] - a[9] * a[6], c01 = a[9] * a[2] - a[1] * a[10],
          c02 = a[1] * a[6] - a[5] * a[2];
    float c10 = a[8] * a[6] - a[4] * a[10], c11 = a[0] * a[10] - a[8] * a[2],
          c12 = a[4] * a[2] - a[0] * a[6];
    float c20 = a[4] * a[9] - a[8] * a[5], c21 = a[8] * a[1] - a[0] * a[9],
          c22 = a[0] * a[5] - a[4] * a[1];
    // Expanded along the first row. A scale of (2, 1, 1) gives diagonal cofactors 1, 2, 2 and
    // determinant 2, so the diagonal of n starts 0.5, 1, 1.
    float determinant = a[0] * c00 + a[4] * c01 + a[8] * c02;
    // A singular matrix gets scale 0, which zeroes the upper 3 x 3 instead of dividing by zero.
    float scale = determinant != 0.0f ? 1.0f / determinant : 0.0f;
    // inverse[row][column] = c[column][row]... transposed back: N = (M^-1)^T.
    Matrix n = {{c00 * scale, c10 * scale, c20 * scale, 0.0f, c01 * scale, c11 * scale, c21 * scale,
                 0.0f, c02 * scale, c12 * scale, c22 * scale, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}};
    return n;
}

static const Matrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// The projection is a uniform of the whole frame: draws made under the old
// one go out before it changes.
static void BeforeChange() {
    // Modelview changes need no flush, since collected vertices are already in eye space.
    if (renderer.mode == kProjection) {
        RendererFlushIfStarted();
    }
}

static void Multiply(const Matrix& m) {
    BeforeChange();
    MultiplyMatrix(Top(renderer.mode), m);
}

extern "C" {

void glMatrixMode(GLenum mode) {
    if (InsideBegin()) {
        return;
    }
    switch (mode) {
    case GL_MODELVIEW:
        renderer.mode = kModelview;
        break;
    case GL_PROJECTION:
        renderer.mode = kProjection;
        break;
    case GL_TEXTURE:
        renderer.mode = kTexture;
        break;
    default:
        SetError(GL_INVALID_ENUM);
    }
}

void glLoadIdentity() {
    if (InsideBegin()) {
        return;
    }
    BeforeChange();
    Top(renderer.mode) = kIdentity;
}

void glPushMatrix() {
    if (InsideBegin()) {
        return;
    }
    int& depth = renderer.depth[renderer.mode];
    // With a maxDepth of 4 the depth runs from 0 to 3, so a push at depth 3 is refused and the
    // stack stays as it was.
    if (depth + 1 >= renderer.maxDepth[renderer.mode]) {
        SetError(GL_STACK_OVERFLOW);
        return;
    }
    // The new top equals the old one, so a push needs no BeforeChange.
    renderer.stack[renderer.mode][depth + 1] = renderer.stack[renderer.mode][depth];
    ++depth;
}

void glPopMatrix() {
    if (InsideBegin()) {
        return;
    }
    if (renderer.depth[renderer.mode] == 0) {
        SetError(GL_STACK_UNDERFLOW);
        return;
    }
    // Comes after the underflow check, so a refused pop flushes nothing.
    BeforeChange();
    --renderer.depth[renderer.mode];
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    if (InsideBegin()) {
        return;
    }
    Matrix m = kIdentity;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    Multiply(m);
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) {
    if (InsideBegin()) {
        return;
    }
    Matrix m = kIdentity;
    m.m[0] = x;
    m.m[5] = y;
    m.m[10] = z;
    Multiply(m);
}

// The rotation of angle degrees about the axis (x, y, z), normalised.
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    if (InsideBegin()) {
        return;
    }
    float length = std::sqrt(x * x + y * y + z * z);
    // An axis of zero length has no direction to normalise; the matrix is left unchanged.
    if (length == 0.0f) {
        return;
    }
    x /= length;
    y /= length;
    z /= length;
    float radians = angle * (float)(M_PI / 180.0);
    float c = std::cos(radians), s = std::sin(radians), t = 1.0f - c;
    // Written column by column: 90 degrees about z gives c = 0 and s = 1, so the first column is
    // (0, 1, 0) and x turns onto y.
    Matrix m = {{t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0.0f, t * x * y - s * z,
                 t * y * y + c, t * y * z + s * x, 0.0f, t * x * z + s * y, t * y * z - s * x,
                 t * z * z + c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}};
    Multiply(m);
}

// The symmetric frustum of the field of view fovy (degrees) and aspect.
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    if (InsideBegin()) {
        return;
    }
    // Half the field of view in radians, hence 360 and not 180.
    double half = fovy * M_PI / 360.0;
    double depth = zFar - zNear;
    double sine = std::sin(half);
    if (depth == 0.0 || sine == 0.0 || aspect == 0.0) {
        return;
    }
    double cotangent = std::cos(half) / sine;
    // The -1 puts -z into w for the perspective divide. With zNear 1 and zFar 3 the depth terms
    // are -2 and -3, so z = -1 maps to -1 and z = -3 to 3 / 3 = 1.
    Matrix m = {{(float)(cotangent / aspect), 0, 0, 0, 0, (float)cotangent, 0, 0, 0, 0,
                 (float)(-(zFar + zNear) / depth), -1.0f, 0, 0,
                 (float)(-2.0 * zNear * zFar / depth), 0}};
    Multiply(m);
}

// The view from the eye towards the centre with up as near vertical as it
// can be: a rotation onto the axes, then the eye moved to the origin.
void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
               GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ) {
    if (InsideBegin()) {
        return;
    }
    double f[3] = {centerX - eyeX, centerY - eyeY, centerZ - eyeZ};
    double up[3] = {upX, upY, upZ};
    auto normalise = [](double v[3]) {
        double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (length != 0.0) {
            v[0] /= length;
            v[1] /= length;
            v[2] /= length;
        }
    };
    auto cross = [](const double a[3], const double b[3], double out[3]) {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    };
    normalise(f);
    double s[3], u[3];
    cross(f, up, s);
    normalise(s);
    // s and f are perpendicular unit vectors by now, so u has unit length without normalising.
    cross(s, f, u);
    // s, u and -f form the rows, so the viewing direction ends up along -z.
    Matrix m = {{(float)s[0], (float)u[0], (float)-f[0], 0, (float)s[1], (float)u[1], (float)-f[1],
                 0, (float)s[2], (float)u[2], (float)-f[2], 0, 0, 0, 0, 1}};
    Multiply(m);
    // Multiplied in after the rotation, so it acts on vertices before it.
    glTranslatef((float)-eyeX, (float)-eyeY, (float)-eyeZ);
}

} // extern "C"
