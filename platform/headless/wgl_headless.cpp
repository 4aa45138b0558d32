// Device contexts and GL contexts that draw nowhere. The checks WGL makes (a live window,
// a pixel format set before a context) are kept, so that the game's display starts here
// as it starts on a desktop; the GL calls themselves do nothing (gl_none.cpp).
#include "platform/headless/headless_internal.h"

using namespace orvheadless;

namespace {

struct Context {
    HeadlessWindow* window = nullptr;
};

Context* g_current = nullptr;

}  // namespace

extern "C" {

HDC GetDC(HWND window) {
    HeadlessWindow* w = FromHandle(window);
    if (!Live(w)) return nullptr;
    w->hasDc = true;
    return ToDc(w);
}

int ReleaseDC(HWND window, HDC dc) {
    HeadlessWindow* w = FromHandle(window);
    if (!Live(w) || FromDc(dc) != w || !w->hasDc) return 0;
    w->hasDc = false;
    return 1;
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* pfd) {
    if (!Live(FromDc(dc)) || pfd == nullptr) return 0;
    if (pfd->iPixelType != PFD_TYPE_RGBA || !(pfd->dwFlags & PFD_SUPPORT_OPENGL)) return 0;
    return 1;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
    HeadlessWindow* w = FromDc(dc);
    if (!Live(w) || format != 1) return FALSE;
    w->pixelFormatSet = true;
    return TRUE;
}

HGLRC wglCreateContext(HDC dc) {
    HeadlessWindow* w = FromDc(dc);
    if (!Live(w) || !w->pixelFormatSet) return nullptr;
    Context* c = new Context();
    c->window = w;
    return reinterpret_cast<HGLRC>(c);
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
    Context* c = reinterpret_cast<Context*>(context);
    if (c == nullptr) {
        g_current = nullptr;
        return TRUE;
    }
    if (FromDc(dc) != c->window || !Live(c->window)) return FALSE;
    g_current = c;
    return TRUE;
}

BOOL wglDeleteContext(HGLRC context) {
    Context* c = reinterpret_cast<Context*>(context);
    if (c == nullptr) return FALSE;
    if (g_current == c) g_current = nullptr;
    delete c;
    return TRUE;
}

BOOL SwapBuffers(HDC dc) {
    HeadlessWindow* w = FromDc(dc);
    return Live(w) && g_current != nullptr && g_current->window == w ? TRUE : FALSE;
}

}  // extern "C"
