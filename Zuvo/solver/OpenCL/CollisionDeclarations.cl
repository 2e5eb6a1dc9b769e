// Declarations of the collision program: the device records of the GPU collision detection (each 16-byte
// aligned; a float3 takes 16 bytes) and the prototypes of its functions.
#ifndef CollisionDetection_cl_h
#define CollisionDetection_cl_h

typedef float Real;
typedef float3 Vector3r;

// 48 bytes: the two end points, the two particles and the radius.
typedef struct __attribute__((aligned(16)))
{
    Vector3r position[2];
    uint particleIds[2];
    Real radius;
    uint padding;
} CollisionObjectCapsuleStruct;

// 64 bytes: contact points on both surfaces, the normal from the second axis toward the first, and the surface
// distance (negative when overlapping).
typedef struct __attribute__((aligned(16)))
{
    Vector3r contactPoint1;
    Vector3r contactPoint2;
    Vector3r normal;
    Real distance;
} ContactDataStruct;

// 64 bytes: cells per axis, cell size, minimum corner, capsule slots per cell.
typedef struct __attribute__((aligned(16)))
{
    uint size[3];
    uint padding;
    Vector3r cellSize;
    Vector3r origin;
    uint maxCellCount;
} SpatialGrid;

// The closest points of two segments, their parameters and their distance.
typedef struct
{
    Vector3r closest[2];
    Real parameter[2];
    Real distance;
} DistanceQueryResult;

DistanceQueryResult SegmentSegmentDistance(Vector3r p0, Vector3r p1, Vector3r q0, Vector3r q1);
void CapsuleContact(__global const CollisionObjectCapsuleStruct* first, __global const CollisionObjectCapsuleStruct* second,
                    __local ContactDataStruct* contact);
bool CapsulesConnected(__global const CollisionObjectCapsuleStruct* first,
                       __global const CollisionObjectCapsuleStruct* second);
bool BoxesIntersect(Vector3r min0, Vector3r max0, Vector3r min1, Vector3r max1);
ulong TriangularRow(ulong index);
ulong TriangularRowWithDiagonal(ulong index);
ulong TriangularIndexWithDiagonal(ulong i, ulong j);
uint LocalScan(__global const uint* input, __global uint* output, ulong start, ulong count, __local uint* scratch,
               uint offset, bool flagsOnly);
uint3 GridCellIndices(__global const SpatialGrid* grid, Vector3r position);
uint GridCell(__global const SpatialGrid* grid, uint3 indices);

#endif
