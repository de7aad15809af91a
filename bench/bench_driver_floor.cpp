// What the graphics driver costs any program, before the engine does anything:
// SDL's video, a 1024x768 window with an OpenGL context, and frames of one
// textured, alpha-blended quad drawn with the fixed-function pipeline as the
// engine draws, presented. Prints the time from the start of main to the first
// frame presented and the peak resident memory after FRAMES frames (default
// 300), in the form of bench_game_startup, so that tools/bench-game.sh can put
// the game's figures beside the driver's floor.
#include <sys/resource.h>

#include <SDL.h>
#include <SDL_opengl.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void DrawFrame(GLuint texture) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBegin(GL_QUADS);
  glColor4f(1, 1, 1, 0.8f);
  glTexCoord2f(0, 0), glVertex2f(-0.5f, 0.5f);
  glTexCoord2f(1, 0), glVertex2f(0.5f, 0.5f);
  glTexCoord2f(1, 1), glVertex2f(0.5f, -0.5f);
  glTexCoord2f(0, 1), glVertex2f(-0.5f, -0.5f);
  glEnd();
}

}  // namespace

int main() {
  const Clock::time_point start = Clock::now();
  const char* frameText = std::getenv("FRAMES");
  const int frameLimit = frameText && std::atoi(frameText) > 0 ? std::atoi(frameText) : 300;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no video: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "no OpenGL context: %s\n", SDL_GetError());
    return 1;
  }
  SDL_ShowWindow(window);

  std::vector<uint32_t> texels(64 * 64, 0x80FFC080u);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());

  double startupMs = 0;
  for (int frame = 1; frame <= frameLimit; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    DrawFrame(texture);
    SDL_GL_SwapWindow(window);
    if (frame == 1) {
      glFinish();
      startupMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
  }
  glDeleteTextures(1, &texture);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("startup_ms %.1f peak_rss_mib %.1f frames %d\n", startupMs, usage.ru_maxrss / 1024.0, frameLimit);
  return 0;
}
