// renderer.h -- Veltmoor's own OpenGL 1.1 + GLU subset on OpenGL ES 3
// (WebGL 2): the fixed-function calls the scene, the texture upload and the
// projection make, defined with their own names and C linkage, drawn with
// shaders through the backend table of gles.h.
//
// Supported, and only as far as the program uses it:
//   matrices   glMatrixMode (modelview, projection, texture), glLoadIdentity,
//              glPushMatrix/glPopMatrix (32 / 4 / 4 deep), glTranslatef,
//              glRotatef, glScalef, gluPerspective, gluLookAt
//   vertices   glBegin/glEnd with GL_QUADS, GL_QUAD_STRIP, GL_TRIANGLE_FAN,
//              GL_LINES, GL_LINE_STRIP; glVertex3i/3f, glNormal3f,
//              glTexCoord2i/2f, glColor3f with current-value semantics
//   attributes glPushAttrib/glPopAttrib of GL_CURRENT_BIT (colour, normal,
//              texture coordinate), 16 deep
//   lighting   GL_LIGHTING, GL_LIGHT0 (on or off) as a directional light (position w 0,
//              through the modelview matrix at the call) with GL's initial
//              colours; GL_COLOR_MATERIAL (ambient and diffuse follow the
//              current colour); glMateriali GL_SHININESS; normals are not
//              renormalised; one-sided, infinite viewer
//   fog        GL_FOG, linear (glFogi GL_FOG_MODE, glFogf start / end),
//              black, on the eye-space depth
//   texturing  GL_TEXTURE_2D, glGenTextures, glBindTexture, glTexParameteri
//              (wrap, filters), glTexImage2D (internal format 3 or GL_RGB,
//              GL_RGB / GL_UNSIGNED_BYTE), environment modulate
//   raster     GL_DEPTH_TEST (less), GL_BLEND with glBlendFunc,
//              glShadeModel flat (GL's provoking vertices) and smooth,
//              GL_LINE_SMOOTH with glLineWidth (lines clipped to the view,
//              then widened into window-space quads with coverage in alpha,
//              as Mesa draws them), glViewport, glClear, glGetError,
//              glGetIntegerv GL_MAX_TEXTURE_SIZE, glGetString (vendor,
//              renderer, version: the backend's); the depth buffer is the
//              context's (the program asks for 16 bits)
//   GLU        gluNewQuadric, gluDeleteQuadric, gluQuadricDrawStyle
//              (GLU_FILL, GLU_LINE), gluQuadricNormals (GLU_SMOOTH,
//              GLU_FLAT), gluQuadricTexture, gluCylinder, gluDisk, gluSphere
//              (quadric.cpp), emitting the desktop GLU's primitives
//
// Not supported (GL_INVALID_ENUM or GL_INVALID_VALUE where GL would accept
// them): other primitives, capabilities and queries; positional or more
// lights, light and material colours; other fog modes and colours; other
// attribute groups; other texture formats, levels and environments;
// polygon modes, culling, stencil, points, display lists, glOrtho, glFrustum,
// glMultMatrix, glLoadMatrix, glClearColor, glFinish, glReadPixels (the
// calls below stand in); GLU_POINT, GLU_SILHOUETTE, GLU_NONE, GLU_INSIDE.
// Lines without GL_LINE_SMOOTH are the same quads without the fade, not
// GL's aliased rule.
//
// Drawing is deferred: vertices are collected for the whole frame as the
// program gives them, and transformed, lit and fogged in the shaders with
// the matrices of their glBegin; each run of unchanged state and matrices
// becomes one draw, issued at RendererFlush (which glClear, glViewport,
// texture changes and the calls below make first). Only the vertices and
// indices that differ from the last frame's at the same place are sent.
#pragma once

// Loads the backend and builds the shaders for the current context; called
// by the first call that needs them. 1 on success, 0 (with a message on
// standard error) when the backend lacks something.
int RendererStart();
// Issues the draws collected so far. Call before swapping or reading back.
void RendererFlush();
// Flushes and waits for the drawing to end (glFinish of the backend).
void RendererFinish();
// Flushes and reads the colour buffer as tightly packed RGB rows.
void RendererReadPixels(int x, int y, int width, int height, unsigned char* rgb);
// Releases the shaders and buffers; the next call starts again.
void RendererStop();
