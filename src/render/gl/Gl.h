#pragma once
// OpenGL 3.3 core through libepoxy: every front-end file that calls GL includes this.
#include <epoxy/gl.h>
