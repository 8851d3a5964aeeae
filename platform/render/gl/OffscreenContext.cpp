/*
 * Brings up an OpenGL ES 3 context through EGL with no window. Create walks a fixed chain of
 * display, initialisation, API binding, config, context and, if needed, surface, undoing the
 * earlier steps when a later one fails. The finished handles move into the object, whose
 * destructor releases the surface and context. GL calls, Description's among them, need the
 * context current on the calling thread.
 */
#include "platform/render/gl/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstring>

namespace Engine {

namespace {
// eglGetError also resets the stored code, so this must run straight after the failing call,
// before any cleanup such as eglTerminate replaces it.
std::string EglError(const char* what) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04X)", what, static_cast<unsigned>(eglGetError()));
  return buf;
}

bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  size_t n = std::strlen(name);
  // Accepts whole space-separated words only: searching "EGL_KHR_image" in "EGL_KHR_image_base"
  // finds a match followed by '_', which is passed over.
  for (const char* p = list; (p = std::strstr(p, name)); p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}
}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string& error) {
  EGLDisplay dpy = EGL_NO_DISPLAY;
  bool surfaceless = false;
  const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  // Surfaceless needs neither a display server nor a window system.
  if (HasExtension(clientExt, "EGL_MESA_platform_surfaceless"))
    if (auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"))) {
      dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      surfaceless = dpy != EGL_NO_DISPLAY;
    }
  if (dpy == EGL_NO_DISPLAY) dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (dpy == EGL_NO_DISPLAY) {
    error = "no EGL display is available";
    return nullptr;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(dpy, &major, &minor)) {
    error = EglError("eglInitialize");
    return nullptr;
  }
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    error = EglError("eglBindAPI(OpenGL ES)");
    eglTerminate(dpy);
    return nullptr;
  }
  // A surface mask of 0 demands no surface type, so surfaceless displays are not rejected for
  // lacking pbuffer configs.
  EGLint configAttribs[] = {EGL_SURFACE_TYPE, surfaceless ? 0 : EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                            EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count == 0) {
    error = "no EGL configuration offers OpenGL ES 3";
    eglTerminate(dpy);
    return nullptr;
  }
  EGLint ctxAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, ctxAttribs);
  if (ctx == EGL_NO_CONTEXT) {
    error = EglError("eglCreateContext(OpenGL ES 3.0)");
    eglTerminate(dpy);
    return nullptr;
  }
  EGLSurface surface = EGL_NO_SURFACE;
  if (!surfaceless) {
    EGLint pbAttribs[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
    surface = eglCreatePbufferSurface(dpy, config, pbAttribs);
    if (surface == EGL_NO_SURFACE) {
      error = EglError("eglCreatePbufferSurface");
      eglDestroyContext(dpy, ctx);
      eglTerminate(dpy);
      return nullptr;
    }
  }
  // From here the object owns the context and surface, so a failing MakeCurrent releases both
  // through the destructor, after the error text has been built.
  std::unique_ptr<OffscreenContext> c(new OffscreenContext());
  c->display_ = dpy;
  c->context_ = ctx;
  c->surface_ = surface;
  if (!c->MakeCurrent()) {
    error = EglError("eglMakeCurrent");
    return nullptr;
  }
  return c;
}

OffscreenContext::~OffscreenContext() {
  if (!display_) return;
  // Unbinding comes first because EGL defers destroying a context or surface that is still
  // current.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_) eglDestroySurface(display_, surface_);
  if (context_) eglDestroyContext(display_, context_);
  // The display stays initialised: EGL displays are shared per process, and terminating
  // it would pull the rug from under any other context on it (a window's, say).
}

bool OffscreenContext::MakeCurrent() {
  // Without a surface the context has no default framebuffer to draw into, so rendering needs a
  // framebuffer object.
  EGLSurface s = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
  return eglMakeCurrent(display_, s, s, context_) == EGL_TRUE;
}

std::string OffscreenContext::Description() const {
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return std::string(v ? v : "?") + " / " + (r ? r : "?");
}

}  // namespace Engine
