// frame.cpp -- one frame: camera and view, the upright pass, the mirrored
// pass below the floor, and the environment (star box and floor grid).

#include "scene/scene.h"

float sceneAngle = 0.0f;

// Light 0 is directional, shining from (5, 5, 5).
static const GLfloat kLightPosition[4] = {5.0f, 5.0f, 5.0f, 0.0f};

// The four object groups, in the order both passes draw them.
static void DrawGroups() {
    DrawPlainGroup(sceneAngle);
    DrawWireGroup(sceneAngle);
    DrawRocketGroup(sceneAngle);
    DrawFlatGroup();
    // Mesa's glPopAttrib restores the current colour but leaves the colour
    // material at the groups' last glColor3f; re-enabling colour material
    // takes the current colour back in for the star box and the grid.
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_COLOR_MATERIAL);
}

// Called once per loop pass while the window is active; the shell swaps.
// Only depth is cleared: the star box and its mirror enclose the eye.
int RenderFrame() {
    UpdateCamera();
    glLoadIdentity();
    gluLookAt(cameraX, cameraY, cameraZ, lookAtX, lookAtY, lookAtZ, 0.0, 1.0, 0.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glLightfv(GL_LIGHT0, GL_POSITION, kLightPosition);

    sceneAngle += 1.0f;
    if (sceneAngle > 360.0f) {
        sceneAngle = 0.0f;
    }

    DrawGroups();
    DrawStarBox();

    // The mirror: everything again, reflected in y = 0; the groups fogged.
    glPushMatrix();
    glEnable(GL_FOG);
    glScalef(1.0f, -1.0f, 1.0f);
    glLightfv(GL_LIGHT0, GL_POSITION, kLightPosition); // under the reflection
    DrawGroups();
    glDisable(GL_FOG);
    DrawStarBox();
    glPopMatrix();

    DrawFloorGrid();
    return 1;
}

// Blended lines on y = 0, 6 apart. Leaves its colour current: the next
// frame's star boxes are drawn with it.
void DrawFloorGrid() {
    glEnable(GL_BLEND);
    glColor3f(0.5f, 0.7f, 1.0f);
    glBegin(GL_LINES);
    for (int x = -250; x < 250; x += 6) {
        glVertex3i(x, 0, -250);
        glVertex3i(x, 0, 250);
    }
    for (int z = -250; z < 250; z += 6) {
        glVertex3i(-250, 0, z);
        glVertex3i(250, 0, z);
    }
    glEnd();
    glDisable(GL_BLEND);
}

// One star-textured face: four corners with their texture coordinates.
struct Face {
    GLint vertex[4][3];
    GLint texCoord[4][2];
};

// Four walls on y = 0, 250 high, and the ceiling; no bottom face.
static const Face kStarBox[5] = {
    {{{-250, 0, -250}, {250, 0, -250}, {250, 250, -250}, {-250, 250, -250}},
     {{0, 0}, {0, 2}, {1, 2}, {1, 0}}},
    {{{250, 0, -250}, {250, 0, 250}, {250, 250, 250}, {250, 250, -250}},
     {{0, 0}, {0, 2}, {1, 2}, {1, 0}}},
    {{{250, 0, 250}, {-250, 0, 250}, {-250, 250, 250}, {250, 250, 250}},
     {{0, 0}, {0, 2}, {1, 2}, {1, 0}}},
    {{{-250, 0, 250}, {-250, 0, -250}, {-250, 250, -250}, {-250, 250, 250}},
     {{0, 0}, {0, 2}, {1, 2}, {1, 0}}},
    {{{-250, 250, -250}, {250, 250, -250}, {250, 250, 250}, {-250, 250, 250}},
     {{0, 0}, {0, 2}, {2, 2}, {2, 0}}},
};

// Sets no colour or normal: the texture is modulated by whatever is current.
void DrawStarBox() {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, starsTexture);
    glBegin(GL_QUADS);
    for (const Face& face : kStarBox) {
        for (int corner = 0; corner < 4; ++corner) {
            glTexCoord2i(face.texCoord[corner][0], face.texCoord[corner][1]);
            glVertex3i(face.vertex[corner][0], face.vertex[corner][1], face.vertex[corner][2]);
        }
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
}
