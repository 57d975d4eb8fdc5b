// scene.h -- the scene's shared state and functions: the quadric set, the
// textures, the scene angle, the camera, the colour sequence and the groups.
#pragma once

#include <cstdint>

#include <GL/gl.h>
#include <GL/glu.h>

// ---- quadric set and textures (setup.cpp) ----

extern GLUquadric* plainQuadric;    // filled, smooth normals
extern GLUquadric* wireQuadric;     // line draw style
extern GLUquadric* texturedQuadric; // texture coordinates generated
extern GLUquadric* flatQuadric;     // flat normals

extern GLuint rocketTexture;
extern GLuint fireTexture;
extern GLuint starsTexture;

// Fixed OpenGL state, the quadric set and the textures. 1, or 0 when GLU
// could not create a quadric object.
int SetupScene();
// Deletes the quadric objects that exist. Always 1.
int ReleaseQuadrics();

// ---- camera (camera.cpp) ----

extern double cameraX, cameraY, cameraZ;
extern double lookAtX, lookAtY, lookAtZ;
extern float cameraHeading; // degrees; view direction (X, Z) = (cos, sin)
extern float cameraPitch;   // degrees; positive looks up

// Polls the keys, turns, tilts and moves the eye, and sets the target.
void UpdateCamera();

// ---- frame (frame.cpp) ----

// Degrees; advanced by RenderFrame: 1, 2, ... 360, 0, 1, ...
extern float sceneAngle;

// Draws one frame into the back buffer. Always 1.
int RenderFrame();
void DrawStarBox();
void DrawFloorGrid();

// ---- repeatable colour sequence (random.cpp) ----

extern std::uint32_t randomState;

struct Color {
    float red, green, blue;
};

void SeedRandom(std::uint32_t seed);
int NextRandom();
int RandomShininess();
Color RandomColor();

// ---- object groups (showcase.cpp, rocket.cpp) ----

extern float pulseScale;
extern float pulseStep;
extern float rocketX, rocketZ;
extern float flameScroll;

void DrawPlainGroup(float angle);
void DrawWireGroup(float angle);
void DrawFlatGroup();
void DrawRocketGroup(float angle);
