// rocket.cpp -- the rocket flying along the world's diagonal with its
// streaming flame, and the turning fire planet.

#include "scene/scene.h"

float rocketX = 30.0f;
float rocketZ = 30.0f;
float flameScroll = 0.0f;

// Per call (twice a frame): flight, wrap and flame scroll.
static const float kStep = 0.05f;

// The rocket's origin at the rear of its body, +z along the flight.
static void EnterRocketFrame() {
    glTranslatef(rocketX, 3.0f, rocketZ);
    glRotatef(-135.0f, 0.0f, 1.0f, 0.0f);
}

// Advances the rocket and the flame, then draws them and the planet.
void DrawRocketGroup(float angle) {
    rocketX -= kStep;
    rocketZ -= kStep;
    if (rocketX < -250.0f) { // only X is tested; both wrap
        rocketX = 250.0f;
        rocketZ = 250.0f;
    }
    flameScroll += kStep;
    if (flameScroll > 1.0f) {
        flameScroll = 0.0f;
    }
    SeedRandom(700);
    glPushAttrib(GL_CURRENT_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, rocketTexture);

    glPushMatrix(); // body
    glMateriali(GL_FRONT_AND_BACK, GL_SHININESS, 128);
    glColor3f(1.0f, 1.0f, 1.0f);
    EnterRocketFrame();
    gluCylinder(texturedQuadric, 0.5, 0.5, 3.0, 32, 8);
    glPopMatrix();

    glBindTexture(GL_TEXTURE_2D, fireTexture);

    glPushMatrix(); // flame: spins with the angle, its texture streams to the point
    glMateriali(GL_FRONT_AND_BACK, GL_SHININESS, RandomShininess());
    glColor3f(1.0f, 1.0f, 1.0f);
    EnterRocketFrame();
    glTranslatef(0.0f, 0.0f, -1.0f);
    glRotatef(angle, 0.0f, 0.0f, 1.0f);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glTranslatef(0.0f, flameScroll, 0.0f);
    gluCylinder(texturedQuadric, 0.0, 0.5, 1.5, 64, 8);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();

    glPushMatrix(); // planet, with the fire texture still bound
    glMateriali(GL_FRONT_AND_BACK, GL_SHININESS, RandomShininess());
    Color color = RandomColor();
    glColor3f(color.red, color.green, color.blue);
    glTranslatef(100.0f, 4.0f, -100.0f);
    glRotatef(angle, 0.0f, 1.0f, 0.0f);
    gluSphere(texturedQuadric, 4.0, 32, 20);
    glPopMatrix();

    glDisable(GL_TEXTURE_2D);

    glPushMatrix(); // front section
    glMateriali(GL_FRONT_AND_BACK, GL_SHININESS, 128);
    glColor3f(1.0f, 1.0f, 1.0f);
    EnterRocketFrame();
    glTranslatef(0.0f, 0.0f, 3.0f);
    gluCylinder(plainQuadric, 0.5, 0.5, 2.0, 32, 8);
    glPopMatrix();

    glPushMatrix(); // nose cone
    glMateriali(GL_FRONT_AND_BACK, GL_SHININESS, 128);
    glColor3f(0.2f, 0.2f, 0.2f);
    EnterRocketFrame();
    glTranslatef(0.0f, 0.0f, 5.0f);
    gluCylinder(plainQuadric, 0.5, 0.0, 1.5, 32, 4);
    glPopMatrix();

    glPopAttrib();
}
