#pragma once
// SDL and OpenGL for the .cpp files of port/gfx only; no header outside
// port/gfx includes this.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <SDL_opengl.h>
