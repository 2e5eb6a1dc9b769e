// Basic types, the export macro and the coordinate-space enumeration shared by every header of the headless
// Maya host.
#pragma once

#include <cstdint>

#define OPENMAYA_EXPORT __attribute__((visibility("default")))
#define OPENMAYA_MAJOR_NAMESPACE OpenMaya
#define MAYA_API_VERSION 20190000

#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

typedef std::uintptr_t MCallbackId;
typedef std::int64_t MInt64;
typedef std::uint64_t MUint64;

typedef double double2[2];
typedef double double3[3];
typedef double double4[4];
typedef float float2[2];
typedef float float3[3];
typedef float float4[4];
typedef int int2[2];
typedef int int3[3];
typedef int int4[4];
typedef short short2[2];
typedef short short3[3];
typedef short short4[4];

/// Coordinate spaces of transforms and geometry.
class MSpace
{
public:
    enum Space
    {
        kInvalid = 0,
        kTransform = 1,
        kPreTransform = 2,
        kPostTransform = 3,
        kWorld = 4,
        kObject = kPreTransform,
        kLast = 5
    };
};

/// Creator functions handed to registrations: they return a new object of the registered class.
typedef void* (*MCreatorFunction)();
