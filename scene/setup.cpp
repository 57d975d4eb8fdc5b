// setup.cpp -- the OpenGL state fixed for the whole run, the quadric set and
// the three textures; their teardown.

#include "scene/scene.h"
#include "texture/texture.h"

GLUquadric* plainQuadric;
GLUquadric* wireQuadric;
GLUquadric* texturedQuadric;
GLUquadric* flatQuadric;

GLuint rocketTexture;
GLuint fireTexture;
GLuint starsTexture;

// Runs once, with the rendering context current and the projection set.
int SetupScene() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, -100.0f);
    glFogf(GL_FOG_END, 100.0f);
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(1.5f);

    plainQuadric = gluNewQuadric();
    wireQuadric = gluNewQuadric();
    if (wireQuadric) {
        gluQuadricDrawStyle(wireQuadric, GLU_LINE);
    }
    texturedQuadric = gluNewQuadric();
    if (texturedQuadric) {
        gluQuadricTexture(texturedQuadric, GL_TRUE);
    }
    flatQuadric = gluNewQuadric();
    if (flatQuadric) {
        gluQuadricNormals(flatQuadric, GLU_FLAT);
    }

    CreateTextureFromFile("rocket.bmp", &rocketTexture);
    CreateTextureFromFile("fire.bmp", &fireTexture);
    CreateTextureFromFile("stars.bmp", &starsTexture);

    // Every group draws with these unchecked: without them start-up fails.
    return plainQuadric && wireQuadric && texturedQuadric && flatQuadric;
}

// Runs once at shut-down, before the window closes; skips what was never made.
int ReleaseQuadrics() {
    if (plainQuadric) {
        gluDeleteQuadric(plainQuadric);
    }
    if (wireQuadric) {
        gluDeleteQuadric(wireQuadric);
    }
    if (texturedQuadric) {
        gluDeleteQuadric(texturedQuadric);
    }
    if (flatQuadric) {
        gluDeleteQuadric(flatQuadric);
    }
    return 1;
}
