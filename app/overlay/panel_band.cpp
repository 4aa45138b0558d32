/*
 * Fills the rectangle with one translucent colour using alpha blending, and leaves blending on and
 * texturing off afterwards.
 */
#include "app/overlay/panel_band.h"

#include <windows.h>

#include <GL/gl.h>

void DrawPanelBand(float x0, float y0, float x1, float y1, float r, float g, float b, float alpha) {
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(r, g, b, alpha);
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}
