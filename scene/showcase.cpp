// showcase.cpp -- the quadric showcase: the same kinds of shape drawn filled,
// as blended wire-frame and flat-shaded, each group in its own fixed colours.

#include <cmath>

#include "scene/scene.h"

float pulseScale = 1.0f;
float pulseStep = 0.001f;

// Radians per degree, doubled: two bobs per turn of the scene angle.
static const float kBobRate = 0.0349065587f;

// Random shininess, then a random colour: four draws.
static void UseRandomMaterial() {
    glMateriali(GL_FRONT_AND_BACK, GL_SHININESS, RandomShininess());
    Color color = RandomColor();
    glColor3f(color.red, color.green, color.blue);
}

// Filled, smooth-shaded shapes; the ring spins and the sphere bobs.
void DrawPlainGroup(float angle) {
    SeedRandom(200);
    glPushAttrib(GL_CURRENT_BIT);

    glPushMatrix(); // upright cylinder
    UseRandomMaterial();
    glTranslatef(-25.0f, 0.0f, -4.0f);
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    gluCylinder(plainQuadric, 1.0, 1.0, 3.0, 32, 4);
    glPopMatrix();

    glPushMatrix(); // upright truncated cone
    UseRandomMaterial();
    glTranslatef(5.0f, 0.0f, 3.0f);
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    gluCylinder(plainQuadric, 2.0, 0.5, 2.0, 32, 4);
    glPopMatrix();

    glPushMatrix(); // spinning ring
    UseRandomMaterial();
    glTranslatef(50.0f, 1.5f, -20.0f);
    glRotatef(10.0f * angle, 0.0f, 1.0f, 0.0f);
    gluDisk(plainQuadric, 0.7, 1.0, 32, 4);
    glPopMatrix();

    glPushMatrix(); // upright cone
    UseRandomMaterial();
    glTranslatef(-150.0f, 0.5f, 0.0f);
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    gluCylinder(plainQuadric, 1.0, 0.0, 2.0, 32, 2);
    glPopMatrix();

    glPushMatrix(); // bobbing sphere
    UseRandomMaterial();
    glTranslatef(5.0f, (float)(3.0 + std::sin((double)angle * (double)kBobRate)), 50.0f);
    gluSphere(plainQuadric, 2.0, 32, 20);
    glPopMatrix();

    glPopAttrib();
}

// Wire-frame shapes, blended so the smoothed lines blend with what is behind.
void DrawWireGroup(float angle) {
    SeedRandom(300);
    glPushAttrib(GL_CURRENT_BIT);
    glEnable(GL_BLEND);

    float tumble = 2.0f * angle;
    glPushMatrix(); // small sphere, tumbling one way
    UseRandomMaterial();
    glTranslatef(-20.0f, 2.0f, -20.0f);
    glRotatef(tumble, 1.0f, 0.0f, 0.0f);
    glRotatef(tumble, 0.0f, 1.0f, 0.0f);
    glRotatef(tumble, 0.0f, 0.0f, 1.0f);
    glTranslatef(-0.4f, 0.0f, 0.0f);
    gluSphere(wireQuadric, (double)0.3f, 16, 10);
    glPopMatrix();

    tumble = -2.0f * angle;
    glPushMatrix(); // small sphere, tumbling the other way
    UseRandomMaterial();
    glTranslatef(-20.0f, 2.0f, -20.0f);
    glRotatef(tumble, 1.0f, 0.0f, 0.0f);
    glRotatef(tumble, 0.0f, 1.0f, 0.0f);
    glRotatef(tumble, 0.0f, 0.0f, 1.0f);
    glTranslatef(0.4f, 0.0f, 0.0f);
    gluSphere(wireQuadric, (double)0.3f, 16, 10);
    glPopMatrix();

    glPushMatrix(); // inverted cone, through the plain group's cone
    UseRandomMaterial();
    glTranslatef(-150.0f, 0.5f, 0.0f);
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    gluCylinder(wireQuadric, 0.0, 0.5, 3.0, 32, 4);
    glPopMatrix();

    glPushMatrix(); // tilted disk
    UseRandomMaterial();
    glTranslatef(-40.0f, 0.5f, 20.0f);
    glRotatef(45.0f, 1.0f, 0.0f, 0.0f);
    gluDisk(wireQuadric, 0.0, 0.5, 32, 4);
    glPopMatrix();

    glDisable(GL_BLEND);
    glPopAttrib();
}

// Flat-shaded shapes; the hourglass pulses one step per call, so twice a
// frame. The step's sign flips at 1.5 and 1.0; the scale is never clamped.
void DrawFlatGroup() {
    glShadeModel(GL_FLAT);
    pulseScale += pulseStep;
    if (pulseScale >= 1.5f || pulseScale <= 1.0f) {
        pulseStep = -pulseStep;
    }
    SeedRandom(400);
    glPushAttrib(GL_CURRENT_BIT);
    float s = pulseScale;

    glPushMatrix(); // lower half of the hourglass
    UseRandomMaterial();
    glTranslatef(83.0f, 0.0f, -10.0f);
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    glScalef(s, s, s);
    gluCylinder(flatQuadric, 2.0, 1.0, 3.0, 8, 2);
    glPopMatrix();

    glPushMatrix(); // upper half: the lower half's material, no draws
    glTranslatef(83.0f, 3.0f * s, -10.0f);
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    glScalef(s, s, s);
    gluCylinder(flatQuadric, 1.0, 2.0, 3.0, 8, 2);
    glPopMatrix();

    glPushMatrix(); // sphere
    UseRandomMaterial();
    glTranslatef(50.0f, 3.0f, 30.0f);
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    gluSphere(flatQuadric, 2.0, 8, 8);
    glPopMatrix();

    glPopAttrib();
    glShadeModel(GL_SMOOTH);
}
