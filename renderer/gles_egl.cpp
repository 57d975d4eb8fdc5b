// gles_egl.cpp -- the desktop backend: the OpenGL ES 3 functions of the
// current EGL context, looked up through eglGetProcAddress (Mesa returns
// core functions as well), so no ES or desktop GL library is linked.

#include "renderer/gles.h"

#include <EGL/egl.h>

template <typename Function>
static bool Find(Function* slot, const char* name, const char** missing) {
    *slot = reinterpret_cast<Function>(eglGetProcAddress(name));
    if (!*slot && !*missing) {
        *missing = name;
    }
    return *slot != nullptr;
}

bool LoadGles(Gles* gles, const char** missing) {
    *missing = nullptr;
#define FIND(name) Find(&gles->name, "gl" #name, missing)
    FIND(ActiveTexture);
    FIND(AttachShader);
    FIND(BindAttribLocation);
    FIND(BindBuffer);
    FIND(BindTexture);
    FIND(BindVertexArray);
    FIND(BlendFunc);
    FIND(BufferData);
    FIND(BufferSubData);
    FIND(Clear);
    FIND(CompileShader);
    FIND(CreateProgram);
    FIND(CreateShader);
    FIND(DeleteBuffers);
    FIND(DeleteProgram);
    FIND(DeleteShader);
    FIND(DeleteVertexArrays);
    FIND(Disable);
    FIND(DrawElements);
    FIND(Enable);
    FIND(EnableVertexAttribArray);
    FIND(Finish);
    FIND(GenBuffers);
    FIND(GenTextures);
    FIND(GenVertexArrays);
    FIND(GetError);
    FIND(GetIntegerv);
    FIND(GetProgramInfoLog);
    FIND(GetProgramiv);
    FIND(GetShaderInfoLog);
    FIND(GetShaderiv);
    FIND(GetString);
    FIND(GetUniformLocation);
    FIND(LinkProgram);
    FIND(PixelStorei);
    FIND(ReadPixels);
    FIND(ShaderSource);
    FIND(TexImage2D);
    FIND(TexParameteri);
    FIND(Uniform1f);
    FIND(Uniform1i);
    FIND(Uniform2f);
    FIND(Uniform3f);
    FIND(UniformMatrix4fv);
    FIND(UseProgram);
    FIND(VertexAttribPointer);
    FIND(Viewport);
#undef FIND
    return *missing == nullptr;
}
