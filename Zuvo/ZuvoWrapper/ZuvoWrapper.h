// The solver library's client layer in one header: the function table and its binding, the value types, and the
// shared-ownership classes over the library's solvers, sets, meshes, captures and kernels.
#pragma once

#include "Zuvo/ZuvoWrapper/CaptureHandle.h"
#include "Zuvo/ZuvoWrapper/GenericSet.h"
#include "Zuvo/ZuvoWrapper/KernelHandle.h"
#include "Zuvo/ZuvoWrapper/Library.h"
#include "Zuvo/ZuvoWrapper/LibraryErrors.h"
#include "Zuvo/ZuvoWrapper/PolygonMeshHandle.h"
#include "Zuvo/ZuvoWrapper/Solver.h"
#include "Zuvo/ZuvoWrapper/ValueTypes.h"
