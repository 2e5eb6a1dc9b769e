// The OpenGL scalar types the API names in its drawing and picking calls (handle names of manipulators).
#pragma once

typedef unsigned int MGLuint;
typedef unsigned int MGLenum;
