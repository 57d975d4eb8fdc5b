// shader.cpp -- the one program every draw uses: OpenGL 1.1's lighting of
// one directional light with colour material per vertex, linear fog, the
// texture modulated by the lit colour, flat or smooth colour, and lines
// widened into quads whose edges fade with the pixel coverage.

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "renderer/state.h"

// GL's initial values that no offered call changes: light 0 (ambient black,
// diffuse and specular white), the light model's ambient 0.2, the material's
// specular black and emission black. With a black specular the shininess
// has no effect, and no specular term is computed.
static const char kVertexShader[] = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aTexCoord;
layout(location = 5) in vec3 aOther;
layout(location = 6) in vec2 aCorner;
uniform mat4 uProjection;
uniform mat4 uModelview;
uniform mat4 uNormalMatrix;
uniform mat4 uTextureMatrix;
uniform vec2 uViewportSize;
uniform int uLighting;
uniform int uColorMaterial;
uniform vec3 uLightDirection;
uniform vec3 uAmbient;
uniform float uLineWidth;
out vec4 vColor;
flat out vec4 vFlatColor;
out vec2 vTexCoord;
out float vFogDepth;
// Pixels from a line's centre across and along, at the quad's corners;
// interpolated with perspective like every varying, as Mesa's are.
out vec2 vLineCoord;
flat out float vLineHalfLength;
flat out float vIsLine;

const vec4 kLightDiffuse = vec4(1.0);
const vec4 kModelAmbient = vec4(0.2, 0.2, 0.2, 1.0);

vec4 Lit(vec3 normal, vec4 diffuse) {
    vec3 ambient = uColorMaterial != 0 ? diffuse.rgb : uAmbient;
    vec3 colour = ambient * kModelAmbient.rgb;
    float facing = dot(normal, uLightDirection);
    if (facing > 0.0) {
        colour += facing * diffuse.rgb * kLightDiffuse.rgb;
    }
    return clamp(vec4(colour, diffuse.a), 0.0, 1.0);
}

// The part of the segment p .. q inside the near plane and the four side
// planes of the view volume, as parameters (enter, leave) from p; enter >
// leave when nothing is inside. A smooth line is clipped like this before
// it is widened, so its quad and the interpolation across it start at the
// edge of the view.
vec2 ClipSegment(vec4 p, vec4 q) {
    float enter = 0.0, leave = 1.0;
    vec4 dp = vec4(p.w + p.x, p.w - p.x, p.w + p.y, p.w - p.y);
    vec4 dq = vec4(q.w + q.x, q.w - q.x, q.w + q.y, q.w - q.y);
    for (int i = 0; i < 5; ++i) {
        float a = i < 4 ? dp[i] : p.z + p.w;
        float b = i < 4 ? dq[i] : q.z + q.w;
        if (a < 0.0 && b < 0.0) return vec2(1.0, 0.0);
        if (a < 0.0) enter = max(enter, a / (a - b));
        if (b < 0.0) leave = min(leave, a / (a - b));
    }
    return vec2(enter, leave);
}

// Clip-space point to window pixels.
vec2 Window(vec4 p) {
    return (p.xy / p.w * 0.5 + 0.5) * uViewportSize;
}

// Object space to eye space, divided by w as GL does for a point.
vec3 Eye(vec3 position) {
    vec4 eye = uModelview * vec4(position, 1.0);
    return eye.xyz / eye.w;
}

void main() {
    vec4 colour = uLighting != 0 ? Lit(mat3(uNormalMatrix) * aNormal, aColor) : aColor;
    vColor = colour;
    vFlatColor = colour;
    vec4 texCoord = uTextureMatrix * vec4(aTexCoord, 0.0, 1.0);
    vTexCoord = texCoord.xy / texCoord.w;
    vec3 position = Eye(aPosition);
    vFogDepth = abs(position.z);
    vec4 clip = uProjection * vec4(position, 1.0);
    vIsLine = 0.0;
    vLineCoord = vec2(0.0);
    vLineHalfLength = 0.0;
    if (aCorner.y != 0.0) {
        vec4 other = uProjection * vec4(Eye(aOther), 1.0);
        vec4 start = aCorner.y < 0.0 ? clip : other;
        vec4 end = aCorner.y < 0.0 ? other : clip;
        vec2 inside = ClipSegment(start, end);
        if (inside.x > inside.y) {
            gl_Position = vec4(2.0, 2.0, 2.0, 1.0); // wholly outside the view
            return;
        }
        vec4 clippedStart = mix(start, end, inside.x);
        vec4 clippedEnd = mix(start, end, inside.y);
        vec4 here = aCorner.y < 0.0 ? clippedStart : clippedEnd;
        vec4 there = aCorner.y < 0.0 ? clippedEnd : clippedStart;
        vec2 a = Window(aCorner.y < 0.0 ? here : there);
        vec2 b = Window(aCorner.y < 0.0 ? there : here);
        vec2 along = b - a;
        float length = max(1e-6, sqrt(dot(along, along)));
        along /= length;
        vec2 across = vec2(-along.y, along.x);
        float halfWidth = 0.5 * uLineWidth + 0.5;
        vec2 offset = across * aCorner.x * halfWidth + along * aCorner.y * 0.5;
        clip = here;
        clip.xy += offset * 2.0 / uViewportSize * clip.w;
        vLineHalfLength = 0.5 * length + 0.5;
        vLineCoord = vec2(aCorner.x * halfWidth, aCorner.y * vLineHalfLength);
        vIsLine = 1.0;
    }
    gl_Position = clip;
}
)";

static const char kFragmentShader[] = R"(#version 300 es
precision highp float;
uniform int uFlat;
uniform int uTexture;
uniform int uFog;
uniform int uLineSmooth;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uLineWidth;
uniform sampler2D uSampler;
in vec4 vColor;
flat in vec4 vFlatColor;
in vec2 vTexCoord;
in float vFogDepth;
in vec2 vLineCoord;
flat in float vLineHalfLength;
flat in float vIsLine;
out vec4 fragColor;

void main() {
    vec4 colour = uFlat != 0 ? vFlatColor : vColor;
    if (uTexture != 0) {
        colour.rgb *= texture(uSampler, vTexCoord).rgb;
    }
    if (uFog != 0) {
        float f = clamp((uFogEnd - vFogDepth) / (uFogEnd - uFogStart), 0.0, 1.0);
        colour.rgb *= f; // the fog colour is black
    }
    if (vIsLine != 0.0 && uLineSmooth != 0) {
        vec2 d = abs(vLineCoord);
        float acrossCover = clamp(0.5 * uLineWidth + 0.5 - d.x, 0.0, 1.0);
        float alongCover = clamp(vLineHalfLength - d.y, 0.0, 1.0);
        colour.a *= acrossCover * alongCover;
    }
    fragColor = colour;
}
)";

enum Uniform {
    kProjectionMatrix,
    kModelviewMatrix,
    kNormalMatrix,
    kTextureMatrix,
    kViewportSize,
    kLighting,
    kColorMaterial,
    kLightDirection,
    kAmbient,
    kVertexLineWidth,
    kFlat,
    kTextureOn,
    kFog,
    kLineSmooth,
    kFogStart,
    kFogEnd,
    kFragmentLineWidth,
    kSampler,
    kUniformCount
};

static_assert(kUniformCount <= sizeof renderer.uniforms / sizeof renderer.uniforms[0],
              "room for every uniform");
static const char* const kUniformNames[kUniformCount] = {
    "uProjection",   "uModelview",  "uNormalMatrix",  "uTextureMatrix",
    "uViewportSize", "uLighting",   "uColorMaterial", "uLightDirection",
    "uAmbient",      "uLineWidth",  "uFlat",          "uTexture",
    "uFog",          "uLineSmooth", "uFogStart",      "uFogEnd",
    "uLineWidth",    "uSampler"};

static GLuint Compile(GLenum type, const char* source) {
    Gles& gl = renderer.gl;
    GLuint shader = gl.CreateShader(type);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = "";
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "renderer: shader does not compile:\n%s\n", log);
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

bool BuildProgram() {
    Gles& gl = renderer.gl;
    GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) {
        return false;
    }
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    gl.LinkProgram(program);
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = "";
        gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
        std::fprintf(stderr, "renderer: program does not link:\n%s\n", log);
        gl.DeleteProgram(program);
        return false;
    }
    renderer.program = program;
    for (int i = 0; i < kUniformCount; ++i) {
        renderer.uniforms[i] = gl.GetUniformLocation(program, kUniformNames[i]);
    }
    gl.UseProgram(program);
    gl.Uniform1i(renderer.uniforms[kSampler], 0);

    gl.GenVertexArrays(1, &renderer.vertexArray);
    gl.GenBuffers(1, &renderer.vertexBuffer);
    gl.GenBuffers(1, &renderer.indexBuffer);
    gl.BindVertexArray(renderer.vertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, renderer.vertexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, renderer.indexBuffer);
    DescribeVertexLayout();
    // The program's 16-bit depth compares like GL's: less, cleared to 1.
    return true;
}

void DescribeVertexLayout() {
    Gles& gl = renderer.gl;
    struct Attribute {
        GLuint location;
        GLint size;
        GLenum type;
        GLboolean normalized;
        size_t offset;
    };
    const Attribute attributes[] = {{0, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, position)},
                                    {1, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, normal)},
                                    {2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, color)},
                                    {3, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, texCoord)},
                                    {5, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, other)},
                                    {6, 2, GL_BYTE, GL_FALSE, offsetof(Vertex, corner)}};
    for (const Attribute& a : attributes) {
        gl.EnableVertexAttribArray(a.location);
        gl.VertexAttribPointer(a.location, a.size, a.type, a.normalized, sizeof(Vertex),
                               (const void*)a.offset);
    }
}

void ReleaseProgram() {
    Gles& gl = renderer.gl;
    gl.DeleteBuffers(1, &renderer.vertexBuffer);
    gl.DeleteBuffers(1, &renderer.indexBuffer);
    gl.DeleteVertexArrays(1, &renderer.vertexArray);
    gl.DeleteProgram(renderer.program);
    renderer.program = renderer.vertexArray = renderer.vertexBuffer = renderer.indexBuffer = 0;
    renderer.vertexBufferSize = renderer.indexBufferSize = 0;
}

void ApplyFrameUniforms() {
    Gles& gl = renderer.gl;
    gl.UseProgram(renderer.program);
    gl.UniformMatrix4fv(renderer.uniforms[kProjectionMatrix], 1, GL_FALSE, Top(kProjection).m);
    gl.Uniform2f(renderer.uniforms[kViewportSize], (float)renderer.viewport[2],
                 (float)renderer.viewport[3]);
}

static void SetCapability(GLenum cap, bool on) {
    if (on) {
        renderer.gl.Enable(cap);
    } else {
        renderer.gl.Disable(cap);
    }
}

void ApplyDrawState(const DrawState& s, const DrawState* previous) {
    Gles& gl = renderer.gl;
    const GLint* u = renderer.uniforms;
    const bool all = previous == nullptr;
    const DrawState& p = all ? s : *previous;
    if (all || std::memcmp(&s.modelview, &p.modelview, sizeof s.modelview) != 0) {
        gl.UniformMatrix4fv(u[kModelviewMatrix], 1, GL_FALSE, s.modelview.m);
    }
    if (s.lighting && (all || !p.lighting ||
                       std::memcmp(&s.normalMatrix, &p.normalMatrix, sizeof s.normalMatrix) != 0)) {
        gl.UniformMatrix4fv(u[kNormalMatrix], 1, GL_FALSE, s.normalMatrix.m);
    }
    if (s.texture &&
        (all || !p.texture ||
         std::memcmp(&s.textureMatrix, &p.textureMatrix, sizeof s.textureMatrix) != 0)) {
        gl.UniformMatrix4fv(u[kTextureMatrix], 1, GL_FALSE, s.textureMatrix.m);
    }
    if (all || s.lighting != p.lighting)
        gl.Uniform1i(u[kLighting], s.lighting);
    if (all || s.colorMaterial != p.colorMaterial)
        gl.Uniform1i(u[kColorMaterial], s.colorMaterial);
    // A light that is off shines from no direction: no diffuse, no specular
    // (its ambient is black).
    if (all || s.light0 != p.light0 || s.lightDirection[0] != p.lightDirection[0] ||
        s.lightDirection[1] != p.lightDirection[1] || s.lightDirection[2] != p.lightDirection[2]) {
        const float* d = s.lightDirection;
        float on = s.light0 ? 1.0f : 0.0f;
        gl.Uniform3f(u[kLightDirection], d[0] * on, d[1] * on, d[2] * on);
    }
    if (all || !s.colorMaterial) {
        const float* a = s.ambient;
        gl.Uniform3f(u[kAmbient], a[0], a[1], a[2]);
    }
    if (all || s.lineWidth != p.lineWidth) {
        gl.Uniform1f(u[kVertexLineWidth], s.lineWidth);
        gl.Uniform1f(u[kFragmentLineWidth], s.lineWidth);
    }
    if (all || s.flat != p.flat)
        gl.Uniform1i(u[kFlat], s.flat);
    if (all || s.texture != p.texture)
        gl.Uniform1i(u[kTextureOn], s.texture);
    if (s.texture && (all || !p.texture || s.textureName != p.textureName)) {
        gl.BindTexture(GL_TEXTURE_2D, s.textureName);
    }
    if (all || s.fog != p.fog)
        gl.Uniform1i(u[kFog], s.fog);
    if (all || s.fogStart != p.fogStart)
        gl.Uniform1f(u[kFogStart], s.fogStart);
    if (all || s.fogEnd != p.fogEnd)
        gl.Uniform1f(u[kFogEnd], s.fogEnd);
    if (all || s.lineSmooth != p.lineSmooth)
        gl.Uniform1i(u[kLineSmooth], s.lineSmooth);
    if (all || s.blend != p.blend)
        SetCapability(GL_BLEND, s.blend);
    if (all || s.blendSource != p.blendSource || s.blendDestination != p.blendDestination) {
        gl.BlendFunc(s.blendSource, s.blendDestination);
    }
    if (all || s.depthTest != p.depthTest)
        SetCapability(GL_DEPTH_TEST, s.depthTest);
}
