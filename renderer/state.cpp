// state.cpp -- errors, capabilities, blending, fog, the light, material and
// shading, the current-attribute stack, the viewport, clearing, textures.

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "renderer/renderer.h"
#include "renderer/state.h"

Renderer renderer = [] {
    Renderer r = {};
    for (int stack = 0; stack < 3; ++stack) {
        for (int i = 0; i < 16; i += 5) {
            r.stack[stack][0].m[i] = 1.0f;
        }
    }
    r.maxDepth[kModelview] = 32;
    r.maxDepth[kProjection] = 4;
    r.maxDepth[kTexture] = 4;
    r.mode = kModelview;
    r.color[0] = r.color[1] = r.color[2] = r.color[3] = 1.0f;
    r.normal[2] = 1.0f;
    // GL's initial values: light 0 at (0, 0, 1, 0), material diffuse 0.8,
    // ambient 0.2, fog from 0 to 1, blending one / zero, line width 1.
    r.state.lightDirection[2] = 1.0f;
    r.state.ambient[0] = r.state.ambient[1] = r.state.ambient[2] = 0.2f;
    r.state.ambient[3] = 1.0f;
    r.materialDiffuse[0] = r.materialDiffuse[1] = r.materialDiffuse[2] = 0.8f;
    r.materialDiffuse[3] = 1.0f;
    for (int i = 0; i < 4; ++i) {
        r.materialAmbient[i] = r.state.ambient[i];
    }
    r.state.fogEnd = 1.0f;
    r.state.blendSource = GL_ONE;
    r.state.blendDestination = GL_ZERO;
    r.state.lineWidth = 1.0f;
    r.batch = 1;
    return r;
}();

void SetError(GLenum error) {
    if (renderer.error == GL_NO_ERROR) {
        renderer.error = error;
    }
}

bool InsideBegin() {
    if (renderer.primitive != 0) {
        SetError(GL_INVALID_OPERATION);
        return true;
    }
    return false;
}

bool EnsureStarted() {
    return renderer.started || RendererStart();
}

int RendererStart() {
    if (renderer.started) {
        return 1;
    }
    const char* missing = nullptr;
    if (!LoadGles(&renderer.gl, &missing)) {
        if (missing) {
            std::fprintf(stderr, "renderer: the OpenGL ES context lacks %s\n", missing);
        }
        return 0;
    }
    if (!BuildProgram()) {
        return 0;
    }
    renderer.started = true;
    return 1;
}

void RendererStop() {
    if (!renderer.started) {
        return;
    }
    ReleaseProgram();
    renderer.started = false;
}

void RendererFlushIfStarted() {
    if (renderer.started) {
        RendererFlush();
    }
}

void RendererFinish() {
    if (EnsureStarted()) {
        RendererFlush();
        renderer.gl.Finish();
    }
}

void RendererReadPixels(int x, int y, int width, int height, unsigned char* rgb) {
    if (EnsureStarted()) {
        RendererFlush();
        // ES reads RGBA bytes for certain; the alpha is dropped here.
        size_t count = (size_t)width * (size_t)height;
        unsigned char* rgba = static_cast<unsigned char*>(std::malloc(count * 4));
        if (!rgba) {
            return;
        }
        renderer.gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
        renderer.gl.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        for (size_t i = 0; i < count; ++i) {
            rgb[i * 3] = rgba[i * 4];
            rgb[i * 3 + 1] = rgba[i * 4 + 1];
            rgb[i * 3 + 2] = rgba[i * 4 + 2];
        }
        std::free(rgba);
    }
}

// The capability's flag in the draw state, or null if it is not one.
static bool* Capability(GLenum cap) {
    switch (cap) {
    case GL_DEPTH_TEST:
        return &renderer.state.depthTest;
    case GL_LIGHTING:
        return &renderer.state.lighting;
    case GL_LIGHT0:
        return &renderer.state.light0;
    case GL_COLOR_MATERIAL:
        return &renderer.state.colorMaterial;
    case GL_FOG:
        return &renderer.state.fog;
    case GL_LINE_SMOOTH:
        return &renderer.state.lineSmooth;
    case GL_BLEND:
        return &renderer.state.blend;
    case GL_TEXTURE_2D:
        return &renderer.state.texture;
    default:
        return nullptr;
    }
}

static void SetCapability(GLenum cap, bool on) {
    if (InsideBegin()) {
        return;
    }
    bool* flag = Capability(cap);
    if (!flag) {
        SetError(GL_INVALID_ENUM);
        return;
    }
    *flag = on;
    // Enabling colour material takes the current colour in at once.
    // Disabling it leaves the material at the colour last followed.
    if (cap == GL_COLOR_MATERIAL && on) {
        std::memcpy(renderer.materialDiffuse, renderer.color, sizeof renderer.color);
        std::memcpy(renderer.materialAmbient, renderer.color, sizeof renderer.color);
    } else if (cap == GL_COLOR_MATERIAL) {
        std::memcpy(renderer.state.ambient, renderer.materialAmbient, sizeof renderer.color);
    }
}

extern "C" {

GLenum glGetError() {
    GLenum error = renderer.error;
    renderer.error = GL_NO_ERROR;
    if (error == GL_NO_ERROR && renderer.started) {
        error = renderer.gl.GetError();
    }
    return error;
}

void glEnable(GLenum cap) {
    SetCapability(cap, true);
}

void glDisable(GLenum cap) {
    SetCapability(cap, false);
}

void glBlendFunc(GLenum source, GLenum destination) {
    if (InsideBegin()) {
        return;
    }
    renderer.state.blendSource = source;
    renderer.state.blendDestination = destination;
}

void glFogi(GLenum pname, GLint param) {
    if (InsideBegin()) {
        return;
    }
    if (pname != GL_FOG_MODE) {
        SetError(GL_INVALID_ENUM);
    } else if (param != GL_LINEAR) {
        SetError(GL_INVALID_ENUM); // exp and exp2 are not offered
    }
}

void glFogf(GLenum pname, GLfloat param) {
    if (InsideBegin()) {
        return;
    }
    if (pname == GL_FOG_START) {
        renderer.state.fogStart = param;
    } else if (pname == GL_FOG_END) {
        renderer.state.fogEnd = param;
    } else if (pname == GL_FOG_MODE) {
        glFogi(pname, (GLint)param);
    } else {
        SetError(GL_INVALID_ENUM);
    }
}

// Only light 0's position, and only a direction (w 0): it is taken through
// the modelview matrix now, as GL does, and kept as a unit vector.
void glLightfv(GLenum light, GLenum pname, const GLfloat* params) {
    if (InsideBegin()) {
        return;
    }
    if (light != GL_LIGHT0 || pname != GL_POSITION) {
        SetError(GL_INVALID_ENUM);
        return;
    }
    if (params[3] != 0.0f) {
        SetError(GL_INVALID_VALUE);
        return;
    }
    float eye[4];
    TransformPoint(Top(kModelview), params, eye);
    float length = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
    for (int i = 0; i < 3; ++i) {
        renderer.state.lightDirection[i] = length > 0.0f ? eye[i] / length : 0.0f;
    }
}

void glMateriali(GLenum face, GLenum pname, GLint param) {
    if (InsideBegin()) {
        return;
    }
    if ((face != GL_FRONT_AND_BACK && face != GL_FRONT) || pname != GL_SHININESS) {
        SetError(GL_INVALID_ENUM);
        return;
    }
    if (param < 0 || param > 128) {
        SetError(GL_INVALID_VALUE);
        return;
    }
    renderer.shininess = (float)param;
}

void glShadeModel(GLenum mode) {
    if (InsideBegin()) {
        return;
    }
    if (mode != GL_FLAT && mode != GL_SMOOTH) {
        SetError(GL_INVALID_ENUM);
        return;
    }
    renderer.state.flat = mode == GL_FLAT;
}

void glLineWidth(GLfloat width) {
    if (InsideBegin()) {
        return;
    }
    if (width <= 0.0f) {
        SetError(GL_INVALID_VALUE);
        return;
    }
    renderer.state.lineWidth = width;
}

void glColor3f(GLfloat red, GLfloat green, GLfloat blue) {
    renderer.color[0] = red;
    renderer.color[1] = green;
    renderer.color[2] = blue;
    renderer.color[3] = 1.0f;
    if (renderer.state.colorMaterial) {
        std::memcpy(renderer.materialDiffuse, renderer.color, sizeof renderer.color);
        std::memcpy(renderer.materialAmbient, renderer.color, sizeof renderer.color);
    }
}

void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    renderer.normal[0] = x;
    renderer.normal[1] = y;
    renderer.normal[2] = z;
}

void glTexCoord2f(GLfloat s, GLfloat t) {
    renderer.texCoord[0] = s;
    renderer.texCoord[1] = t;
}

void glTexCoord2i(GLint s, GLint t) {
    glTexCoord2f((float)s, (float)t);
}

// Only the current group: colour, normal and texture coordinate.
void glPushAttrib(GLbitfield mask) {
    if (InsideBegin()) {
        return;
    }
    if (mask != GL_CURRENT_BIT) {
        SetError(GL_INVALID_VALUE);
        return;
    }
    if (renderer.attribDepth == 16) {
        SetError(GL_STACK_OVERFLOW);
        return;
    }
    Renderer::Current& saved = renderer.attribStack[renderer.attribDepth++];
    std::memcpy(saved.color, renderer.color, sizeof saved.color);
    std::memcpy(saved.normal, renderer.normal, sizeof saved.normal);
    std::memcpy(saved.texCoord, renderer.texCoord, sizeof saved.texCoord);
}

// Restoring the colour also moves a tracking colour material with it.
void glPopAttrib() {
    if (InsideBegin()) {
        return;
    }
    if (renderer.attribDepth == 0) {
        SetError(GL_STACK_UNDERFLOW);
        return;
    }
    const Renderer::Current& saved = renderer.attribStack[--renderer.attribDepth];
    glColor3f(saved.color[0], saved.color[1], saved.color[2]);
    renderer.color[3] = saved.color[3];
    std::memcpy(renderer.normal, saved.normal, sizeof saved.normal);
    std::memcpy(renderer.texCoord, saved.texCoord, sizeof saved.texCoord);
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (InsideBegin()) {
        return;
    }
    if (width < 0 || height < 0) {
        SetError(GL_INVALID_VALUE);
        return;
    }
    if (!EnsureStarted()) {
        return;
    }
    RendererFlush();
    renderer.viewport[0] = x;
    renderer.viewport[1] = y;
    renderer.viewport[2] = width;
    renderer.viewport[3] = height;
    renderer.gl.Viewport(x, y, width, height);
}

void glClear(GLbitfield mask) {
    if (InsideBegin()) {
        return;
    }
    if (mask & ~(GLbitfield)(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)) {
        SetError(GL_INVALID_VALUE);
        return;
    }
    if (!EnsureStarted()) {
        return;
    }
    RendererFlush();
    renderer.gl.Clear(mask);
}

void glGetIntegerv(GLenum pname, GLint* params) {
    if (InsideBegin()) {
        return;
    }
    if (pname != GL_MAX_TEXTURE_SIZE) {
        SetError(GL_INVALID_ENUM);
        return;
    }
    if (EnsureStarted()) {
        renderer.gl.GetIntegerv(pname, params);
    }
}

// The backend's own vendor, renderer and version strings.
const GLubyte* glGetString(GLenum name) {
    if (InsideBegin()) {
        return nullptr;
    }
    if (name != GL_VENDOR && name != GL_RENDERER && name != GL_VERSION) {
        SetError(GL_INVALID_ENUM);
        return nullptr;
    }
    return EnsureStarted() ? renderer.gl.GetString(name) : nullptr;
}

void glGenTextures(GLsizei n, GLuint* textures) {
    if (!InsideBegin() && EnsureStarted()) {
        renderer.gl.GenTextures(n, textures);
    }
}

// The name is bound for the draws that follow; the backend binds it when
// the texture is changed or drawn with.
void glBindTexture(GLenum target, GLuint texture) {
    if (InsideBegin()) {
        return;
    }
    if (target != GL_TEXTURE_2D) {
        SetError(GL_INVALID_ENUM);
        return;
    }
    renderer.state.textureName = texture;
}

void glTexParameteri(GLenum target, GLenum pname, GLint param) {
    if (InsideBegin() || !EnsureStarted()) {
        return;
    }
    if (target != GL_TEXTURE_2D) {
        SetError(GL_INVALID_ENUM);
        return;
    }
    RendererFlush();
    renderer.gl.BindTexture(GL_TEXTURE_2D, renderer.state.textureName);
    renderer.gl.TexParameteri(target, pname, param);
}

// Level 0 of an RGB image of unsigned bytes: internal format 3 is RGB.
void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const void* pixels) {
    if (InsideBegin() || !EnsureStarted()) {
        return;
    }
    if (target != GL_TEXTURE_2D || format != GL_RGB || type != GL_UNSIGNED_BYTE) {
        SetError(GL_INVALID_ENUM);
        return;
    }
    if (level != 0 || border != 0 || (internalFormat != 3 && internalFormat != GL_RGB)) {
        SetError(GL_INVALID_VALUE);
        return;
    }
    RendererFlush();
    renderer.gl.BindTexture(GL_TEXTURE_2D, renderer.state.textureName);
    renderer.gl.TexImage2D(target, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
}

} // extern "C"
