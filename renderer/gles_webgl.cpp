// gles_webgl.cpp -- the browser backend: the OpenGL ES 3 calls as WebGL 2
// offers them to a program built with emscripten (its emscripten_gl*
// functions, which act on the current WebGL context). Every entry of the
// table is there; WebGL 2 lacks nothing the renderer uses. Without a
// current context the table is not filled, so the renderer's calls made
// before one exists have no effect.

#include <type_traits>

#include <emscripten/html5.h>

#include "renderer/gles.h"

// emscripten_glName, declared with the type of the table's entry.
#define DECLARE(name) std::remove_pointer_t<decltype(Gles::name)> emscripten_gl##name;

extern "C" {
DECLARE(ActiveTexture)
DECLARE(AttachShader)
DECLARE(BindAttribLocation)
DECLARE(BindBuffer)
DECLARE(BindTexture)
DECLARE(BindVertexArray)
DECLARE(BlendFunc)
DECLARE(BufferData)
DECLARE(BufferSubData)
DECLARE(Clear)
DECLARE(CompileShader)
DECLARE(CreateProgram)
DECLARE(CreateShader)
DECLARE(DeleteBuffers)
DECLARE(DeleteProgram)
DECLARE(DeleteShader)
DECLARE(DeleteVertexArrays)
DECLARE(Disable)
DECLARE(DrawElements)
DECLARE(Enable)
DECLARE(EnableVertexAttribArray)
DECLARE(Finish)
DECLARE(GenBuffers)
DECLARE(GenTextures)
DECLARE(GenVertexArrays)
DECLARE(GetError)
DECLARE(GetIntegerv)
DECLARE(GetProgramInfoLog)
DECLARE(GetProgramiv)
DECLARE(GetShaderInfoLog)
DECLARE(GetShaderiv)
DECLARE(GetString)
DECLARE(GetUniformLocation)
DECLARE(LinkProgram)
DECLARE(PixelStorei)
DECLARE(ReadPixels)
DECLARE(ShaderSource)
DECLARE(TexImage2D)
DECLARE(TexParameteri)
DECLARE(Uniform1f)
DECLARE(Uniform1i)
DECLARE(Uniform2f)
DECLARE(Uniform3f)
DECLARE(UniformMatrix4fv)
DECLARE(UseProgram)
DECLARE(VertexAttribPointer)
DECLARE(Viewport)
}
#undef DECLARE

// Every entry of the table is filled below: a new entry must be added here.
static const int kFilled = 47;
static_assert(sizeof(Gles) == kFilled * sizeof(void (*)()), "gles_webgl.cpp fills every entry");

bool LoadGles(Gles* gles, const char** missing) {
    *missing = nullptr;
    if (emscripten_webgl_get_current_context() == 0) {
        return false; // no context yet: nothing is missing
    }
#define FILL(name) gles->name = emscripten_gl##name
    FILL(ActiveTexture);
    FILL(AttachShader);
    FILL(BindAttribLocation);
    FILL(BindBuffer);
    FILL(BindTexture);
    FILL(BindVertexArray);
    FILL(BlendFunc);
    FILL(BufferData);
    FILL(BufferSubData);
    FILL(Clear);
    FILL(CompileShader);
    FILL(CreateProgram);
    FILL(CreateShader);
    FILL(DeleteBuffers);
    FILL(DeleteProgram);
    FILL(DeleteShader);
    FILL(DeleteVertexArrays);
    FILL(Disable);
    FILL(DrawElements);
    FILL(Enable);
    FILL(EnableVertexAttribArray);
    FILL(Finish);
    FILL(GenBuffers);
    FILL(GenTextures);
    FILL(GenVertexArrays);
    FILL(GetError);
    FILL(GetIntegerv);
    FILL(GetProgramInfoLog);
    FILL(GetProgramiv);
    FILL(GetShaderInfoLog);
    FILL(GetShaderiv);
    FILL(GetString);
    FILL(GetUniformLocation);
    FILL(LinkProgram);
    FILL(PixelStorei);
    FILL(ReadPixels);
    FILL(ShaderSource);
    FILL(TexImage2D);
    FILL(TexParameteri);
    FILL(Uniform1f);
    FILL(Uniform1i);
    FILL(Uniform2f);
    FILL(Uniform3f);
    FILL(UniformMatrix4fv);
    FILL(UseProgram);
    FILL(VertexAttribPointer);
    FILL(Viewport);
#undef FILL
    return true;
}
