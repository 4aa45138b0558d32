// The OpenGL 1.1 and GLU calls the game makes, doing nothing: the program that checks
// replays by their rules draws no frame, and links no GL library, so that it runs where
// none is installed. The few calls that hand something back answer as a driver that
// draws nowhere would: texture names are handed out, mipmaps are built, a read gives
// black.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>

namespace {
GLuint g_nextTexture = 1;
GLint g_packAlignment = 4;
}  // namespace

extern "C" {

void GLAPIENTRY glBegin(GLenum) {}
void GLAPIENTRY glEnd(void) {}
void GLAPIENTRY glVertex2f(GLfloat, GLfloat) {}
void GLAPIENTRY glVertex3f(GLfloat, GLfloat, GLfloat) {}
void GLAPIENTRY glNormal3f(GLfloat, GLfloat, GLfloat) {}
void GLAPIENTRY glColor3f(GLfloat, GLfloat, GLfloat) {}
void GLAPIENTRY glColor4f(GLfloat, GLfloat, GLfloat, GLfloat) {}
void GLAPIENTRY glTexCoord2f(GLfloat, GLfloat) {}
void GLAPIENTRY glRasterPos2f(GLfloat, GLfloat) {}

void GLAPIENTRY glEnable(GLenum) {}
void GLAPIENTRY glDisable(GLenum) {}
void GLAPIENTRY glHint(GLenum, GLenum) {}
void GLAPIENTRY glBlendFunc(GLenum, GLenum) {}
void GLAPIENTRY glCullFace(GLenum) {}
void GLAPIENTRY glDepthFunc(GLenum) {}
void GLAPIENTRY glPolygonMode(GLenum, GLenum) {}
void GLAPIENTRY glShadeModel(GLenum) {}
void GLAPIENTRY glLineWidth(GLfloat) {}
void GLAPIENTRY glFogf(GLenum, GLfloat) {}
void GLAPIENTRY glFogfv(GLenum, const GLfloat*) {}
void GLAPIENTRY glFogi(GLenum, GLint) {}
void GLAPIENTRY glLightfv(GLenum, GLenum, const GLfloat*) {}
void GLAPIENTRY glPushAttrib(GLbitfield) {}
void GLAPIENTRY glPopAttrib(void) {}

void GLAPIENTRY glClear(GLbitfield) {}
void GLAPIENTRY glClearColor(GLclampf, GLclampf, GLclampf, GLclampf) {}

void GLAPIENTRY glViewport(GLint, GLint, GLsizei, GLsizei) {}
void GLAPIENTRY glMatrixMode(GLenum) {}
void GLAPIENTRY glLoadIdentity(void) {}
void GLAPIENTRY glLoadMatrixf(const GLfloat*) {}
void GLAPIENTRY glTranslatef(GLfloat, GLfloat, GLfloat) {}
void GLAPIENTRY glPushMatrix(void) {}
void GLAPIENTRY glPopMatrix(void) {}
void GLAPIENTRY gluPerspective(GLdouble, GLdouble, GLdouble, GLdouble) {}
void GLAPIENTRY gluLookAt(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble,
                          GLdouble, GLdouble) {}

void GLAPIENTRY glGenTextures(GLsizei n, GLuint* textures) {
    for (GLsizei i = 0; i < n && textures != nullptr; ++i) textures[i] = g_nextTexture++;
}
void GLAPIENTRY glDeleteTextures(GLsizei, const GLuint*) {}
void GLAPIENTRY glBindTexture(GLenum, GLuint) {}
void GLAPIENTRY glTexEnvi(GLenum, GLenum, GLint) {}
void GLAPIENTRY glTexParameteri(GLenum, GLenum, GLint) {}
GLint GLAPIENTRY gluBuild2DMipmaps(GLenum, GLint, GLsizei, GLsizei, GLenum, GLenum,
                                   const void*) {
    return 0;
}

void GLAPIENTRY glPixelStorei(GLenum name, GLint value) {
    if (name == GL_PACK_ALIGNMENT && (value == 1 || value == 2 || value == 4 || value == 8))
        g_packAlignment = value;
}
void GLAPIENTRY glDrawPixels(GLsizei, GLsizei, GLenum, GLenum, const GLvoid*) {}
// The one read the game makes: four bytes a pixel, rows padded to the pack alignment.
void GLAPIENTRY glReadPixels(GLint, GLint, GLsizei width, GLsizei height, GLenum format,
                             GLenum type, GLvoid* pixels) {
    if (pixels == nullptr || width <= 0 || height <= 0 || format != GL_RGBA ||
        type != GL_UNSIGNED_BYTE)
        return;
    const size_t row = ((size_t)width * 4 + (size_t)g_packAlignment - 1) /
                       (size_t)g_packAlignment * (size_t)g_packAlignment;
    std::memset(pixels, 0, row * (size_t)height);
}

}  // extern "C"
