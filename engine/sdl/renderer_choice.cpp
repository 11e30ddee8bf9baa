// The renderer choice. SDL on its own takes an OpenGL renderer whenever the
// display offers OpenGL; where that OpenGL is a software rasteriser
// (llvmpipe, softpipe) drawing the program's thousands of faint lines is
// several times slower than the CPU frame buffer. So the display's OpenGL
// is probed first and named in the description, and the accelerated path
// is taken only on real hardware, or when asked for.
#include "engine/sdl/renderer_choice.h"

#include <cstring>
#include <vector>

#include "engine/sdl/accelerated.h"
#include "engine/sdl/cpu_frame.h"
#include "engine/sdl/platform.h"
#include "util/text.h"

namespace {

// The GL renderer string of the current context, or empty.
std::string CurrentGlRenderer() {
  if (!SDL_GL_GetCurrentContext()) return "";
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  return text ? reinterpret_cast<const char*>(text) : "";
}

// The display's OpenGL does not change while the program runs: probe once
// per video driver (it costs a GL context, and the drivers keep some of it).
std::string ProbeOpenGl(std::string* why) {
  struct Probe {
    std::string driver, renderer, why;
  };
  static auto* probes = new std::vector<Probe>();
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string driver = current ? current : "";
  for (const Probe& p : *probes)
    if (p.driver == driver) {
      *why = p.why;
      return p.renderer;
    }
  Probe probe{driver, "", ""};
  probe.renderer = platform::GlRendererName(&probe.why);
  probes->push_back(probe);
  *why = probe.why;
  return probe.renderer;
}

bool IsSoftwareRasteriser(const std::string& glRenderer) {
  const std::string name = FoldName(glRenderer);
  for (const char* soft : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "swiftshader"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

// "opengl on llvmpipe (LLVM 15.0.6, 256 bits)", "direct3d", ...
std::string RendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "accelerated";
  const std::string name = info.name;
  if (name.rfind("opengl", 0) != 0) return name;
  const std::string gl = CurrentGlRenderer();
  return gl.empty() ? name : name + " on " + gl;
}

std::unique_ptr<DrawPath> CpuFrame(SDL_Window* window, const DrawSettings& settings,
                                   std::string* description, const std::string& why,
                                   std::string* error) {
  *description = "software (CPU frame buffer)" + why;
  return MakeCpuFramePath(window, settings, error);
}

// The accelerated path on the renderer SDL made, or the CPU frame buffer
// when that renderer cannot serve (`how` says how it came to be chosen).
std::unique_ptr<DrawPath> AcceleratedOrCpuFrame(SDL_Window* window, SDL_Renderer* made,
                                                const DrawSettings& settings,
                                                std::string* description, const std::string& how,
                                                std::string* error) {
  const std::string name = RendererName(made);
  std::string why;
  if (auto path = MakeAcceleratedPath(made, settings, &why)) {
    *description = name + how;
    return path;
  }
  return CpuFrame(window, settings, description,
                  ": the renderer " + name + " cannot be used (" + why + ")", error);
}

}  // namespace

std::string ProbeGlWithHiddenWindow(std::string* why) {
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!probe) {
    *why = SDL_GetError();
    return "";
  }
  std::string name;
  SDL_GLContext context = SDL_GL_CreateContext(probe);
  if (!context) {
    *why = SDL_GetError();
  } else {
    name = CurrentGlRenderer();  // a new context is current
    if (name.empty()) *why = "the OpenGL driver names no renderer";
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(probe);
  return name;
}

std::unique_ptr<DrawPath> ChooseDrawPath(SDL_Window* window, const DrawSettings& settings,
                                         std::string* description, std::string* error) {
  using backend::RendererChoice;
  if (settings.choice == RendererChoice::Software)
    return CpuFrame(window, settings, description, ", as asked", error);

  if (settings.choice == RendererChoice::Accelerated) {
    SDL_Renderer* made = CreateAcceleratedRenderer(window, SDL_RENDERER_ACCELERATED);
    if (!made) {
      *error = std::string("No accelerated renderer: ") + SDL_GetError();
      return nullptr;
    }
    *description = RendererName(made) + ", as asked";
    std::string why;
    auto path = MakeAcceleratedPath(made, settings, &why);
    if (!path) *error = "The accelerated renderer cannot be used: " + why;
    return path;
  }

  // Someone who names SDL's render driver gets it.
  const char* driverHint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (driverHint && *driverHint) {
    SDL_Renderer* made = CreateAcceleratedRenderer(window, 0);
    SDL_RendererInfo info{};
    if (made && SDL_GetRendererInfo(made, &info) == 0 && info.name &&
        std::strcmp(info.name, "software") != 0)
      return AcceleratedOrCpuFrame(window, made, settings, description,
                                   ", as SDL_RENDER_DRIVER asks", error);
    if (made) SDL_DestroyRenderer(made);
    return CpuFrame(window, settings, description, ", as SDL_RENDER_DRIVER asks", error);
  }

  std::string why;
  const std::string gl = ProbeOpenGl(&why);
  if (gl.empty())
    return CpuFrame(window, settings, description, ": no OpenGL (" + why + ")", error);
  if (IsSoftwareRasteriser(gl))
    return CpuFrame(window, settings, description,
                    ": the only OpenGL is " + gl +
                        ", a software rasteriser, slower than drawing on the CPU directly",
                    error);
  SDL_Renderer* made = CreateAcceleratedRenderer(window, SDL_RENDERER_ACCELERATED);
  if (!made)
    return CpuFrame(window, settings, description,
                    std::string(": the accelerated renderer failed (") + SDL_GetError() + ")",
                    error);
  return AcceleratedOrCpuFrame(window, made, settings, description, "", error);
}
