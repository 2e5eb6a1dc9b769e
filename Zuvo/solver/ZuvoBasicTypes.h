/* The solver's plain records, enumerations and handles, shared by the library, its C clients and the OpenCL
 * kernels that read descriptions. The library keeps this very text as a string and puts it ahead of kernel
 * sources, which are built with ZUVO_CL_KERNEL defined; the records therefore have one byte layout everywhere
 * (little-endian, natural alignment). */
#ifndef ZUVO_BASIC_TYPES_H
#define ZUVO_BASIC_TYPES_H

#if defined(ZUVO_CL_KERNEL)

typedef float Zuvo_Real;
typedef uint Zuvo_UInt32;
typedef uint Zuvo_GlobalId;
typedef uint Zuvo_CollisionGroup;
typedef ulong Zuvo_PolygonMeshHandle;

#else

#include <stdint.h>

typedef float Zuvo_Real;
typedef uint32_t Zuvo_UInt32;
typedef uint32_t Zuvo_GlobalId;
typedef uint32_t Zuvo_CollisionGroup;

/* Opaque handles: the library alone knows what stands behind them. */
typedef struct Zuvo_SolverManager Zuvo_SolverManager;
typedef struct Zuvo_ParticleSet Zuvo_ParticleSet;
typedef struct Zuvo_ConstraintSet Zuvo_ConstraintSet;
typedef struct Zuvo_PolygonMesh Zuvo_PolygonMesh;
typedef struct Zuvo_StateCapture Zuvo_StateCapture;
typedef struct Zuvo_OpenCLKernel Zuvo_OpenCLKernel;
typedef struct Zuvo_Visualizer Zuvo_Visualizer;

typedef Zuvo_PolygonMesh* Zuvo_PolygonMeshHandle;

#endif

#if defined(__cplusplus)

/* C++ clients get small aggregates of the same size and element order as the C arrays. */
struct Zuvo_Vector3
{
    Zuvo_Real data[3];
    Zuvo_Real& operator[](int i) { return data[i]; }
    const Zuvo_Real& operator[](int i) const { return data[i]; }
};

/* Imaginary x, y, z first, real w last. */
struct Zuvo_Quaternion
{
    Zuvo_Real data[4];
    Zuvo_Real& operator[](int i) { return data[i]; }
    const Zuvo_Real& operator[](int i) const { return data[i]; }
};

struct Zuvo_IdArray
{
    Zuvo_GlobalId data[4];
    Zuvo_GlobalId& operator[](int i) { return data[i]; }
    const Zuvo_GlobalId& operator[](int i) const { return data[i]; }
};

#else

typedef Zuvo_Real Zuvo_Vector3[3];
/* Imaginary x, y, z first, real w last. */
typedef Zuvo_Real Zuvo_Quaternion[4];
typedef Zuvo_GlobalId Zuvo_IdArray[4];

#endif

/* In C++ each enumeration has its 32-bit storage type, so that every value a client or a file puts into a record
 * field or a mask is a value of the enumeration: the library reads them as the integers they are and checks them
 * before use. C and kernel sources see plain enumerations of the same size. */
#if defined(__cplusplus)
#define ZUVO_SIGNED_STORAGE : int32_t
#define ZUVO_UNSIGNED_STORAGE : uint32_t
#else
#define ZUVO_SIGNED_STORAGE
#define ZUVO_UNSIGNED_STORAGE
#endif

/* A global id holds the engine id in bits 30-31 and the engine's local id in bits 0-29. */
#define ZUVO_LOCAL_ID_MASK 0x3FFFFFFFu
#define ZUVO_ENGINE_ID_SHIFT 30

typedef enum Zuvo_ParticleType ZUVO_SIGNED_STORAGE
{
    ParticleType_PBD_Particle = 0,
    ParticleType_Default = 0,
    ParticleType_CollisionSphere = 1,
    ParticleType_CollisionMesh = 2,
    ParticleType_CollisionPlane = 3,
    ParticleType_PBD_Elaston = 4,
    ParticleType_PBD_ElastonEllipsoid = 5
} Zuvo_ParticleType;

/* Which description fields an operation reads or writes. */
typedef enum Zuvo_ParticleInformation ZUVO_UNSIGNED_STORAGE
{
    ParticleInformation_None = 0,
    ParticleInformation_Id = 0x1,
    ParticleInformation_Position = 0x2,
    ParticleInformation_Velocity = 0x4,
    ParticleInformation_Mass = 0x8,
    ParticleInformation_Type = 0x10,
    ParticleInformation_CollisionGroup = 0x20,
    ParticleInformation_Radius = 0x40,
    ParticleInformation_FrictionCoefficient = 0x80,
    ParticleInformation_RestitutionCoefficient = 0x100,
    ParticleInformation_PolygonMesh = 0x200,
    ParticleInformation_Rotation = 0x400,
    ParticleInformation_AngularVelocity = 0x800,
    ParticleInformation_InertiaMoment = 0x1000,
    ParticleInformation_All = 0x7FFFFFFF
} Zuvo_ParticleInformation;

/* 112 bytes. */
typedef struct Zuvo_ParticleDescription
{
    Zuvo_GlobalId id;
    Zuvo_Vector3 x;
    Zuvo_Vector3 v;
    /* 0 stands for an immovable particle. */
    Zuvo_Real mass;
    Zuvo_ParticleType type;
    Zuvo_CollisionGroup collisionGroup;
    Zuvo_Vector3 radius;
    Zuvo_Real frictionCoefficient;
    Zuvo_Real restitutionCoefficient;
    Zuvo_Quaternion rotation;
    Zuvo_Vector3 angularVelocity;
    Zuvo_Vector3 inertiaMoment;
    /* Aligns polygonMesh to 8 bytes. */
    Zuvo_UInt32 reserved;
    Zuvo_PolygonMeshHandle polygonMesh;
} Zuvo_ParticleDescription;

typedef enum Zuvo_ConstraintType ZUVO_SIGNED_STORAGE
{
    ConstraintType_PBD_Distance = 0,
    ConstraintType_Default = 0,
    ConstraintType_PBD_Bending = 1,
    ConstraintType_ColliderCapsule = 2,
    ConstraintType_PBD_StretchShear = 3,
    ConstraintType_PBD_BendTwist = 4,
    ConstraintType_XPBD_Distance = 5,
    ConstraintType_XPBD_Bending = 6,
    ConstraintType_XPBD_StretchShear = 7,
    ConstraintType_XPBD_BendTwist = 8,
    ConstraintType_XPBD_DistanceX = 9,
    ConstraintType_PBD_ElastonStretchShear = 10,
    ConstraintType_PBD_ElastonBendTwist = 11,
    ConstraintType_XPBD_ElastonStretchShear = 12,
    ConstraintType_XPBD_ElastonBendTwist = 13,
    ConstraintType_PBD_ElastonCosserat = 14,
    ConstraintType_PBD_ShapeMatching = 15,
    ConstraintType_PBD_ElastonShapeMatching = 16,
    ConstraintType_PBD_ElastonStretchShear2 = 17
} Zuvo_ConstraintType;

/* Bit 0 is not used: bits of the same name differ between the particle and the constraint masks. */
typedef enum Zuvo_ConstraintInformation ZUVO_UNSIGNED_STORAGE
{
    ConstraintInformation_None = 0,
    ConstraintInformation_Id = 0x2,
    ConstraintInformation_Type = 0x4,
    ConstraintInformation_ParticleIds = 0x8,
    ConstraintInformation_Stiffness = 0x10,
    ConstraintInformation_Radius = 0x20,
    ConstraintInformation_CollisionGroup = 0x40,
    ConstraintInformation_FrictionCoefficient = 0x80,
    ConstraintInformation_RestitutionCoefficient = 0x100,
    ConstraintInformation_All = 0x7FFFFFFF
} Zuvo_ConstraintInformation;

/* 52 bytes. */
typedef struct Zuvo_ConstraintDescription
{
    Zuvo_GlobalId id;
    Zuvo_ConstraintType type;
    /* The first 2, 3 or 4 are used, by type. */
    Zuvo_IdArray particleIds;
    Zuvo_Vector3 stiffness;
    /* Collider constraints only. */
    Zuvo_CollisionGroup collisionGroup;
    Zuvo_Real radius;
    Zuvo_Real frictionCoefficient;
    Zuvo_Real restitutionCoefficient;
} Zuvo_ConstraintDescription;

typedef enum Zuvo_VisualizerMode ZUVO_UNSIGNED_STORAGE
{
    VisualizerMode_None = 0,
    VisualizerMode_ShowPBDParticles = 0x1,
    VisualizerMode_ShowPBDConstraints = 0x4,
    VisualizerMode_ShowPBD = 0x5,
    VisualizerMode_ShowColliderParticles = 0x8,
    VisualizerMode_ShowColliderMeshes = 0x10,
    VisualizerMode_ShowColliderConstraints = 0x20,
    VisualizerMode_ShowVelocity = 0x40,
    VisualizerMode_ShowMeshVertexVelocity = 0x80,
    VisualizerMode_ShowContacts = 0x100,
    VisualizerMode_ShowAll = 0xFFFF,
    VisualizerMode_ColorConstraints = 0x10000,
    VisualizerMode_Default = 0x1FFFF
} Zuvo_VisualizerMode;

/* 104 bytes; colours are RGB with components between 0 and 1. */
typedef struct Zuvo_VisualizerSettings
{
    Zuvo_Vector3 particleColor;
    Zuvo_Vector3 particleColorVelocity;
    Zuvo_Vector3 particleColorMesh;
    Zuvo_Vector3 constraintColor;
    Zuvo_Vector3 constraintColorStrained;
    Zuvo_Vector3 constraintColorCollider;
    Zuvo_Vector3 contactColor;
    Zuvo_Real particleSize;
    Zuvo_Real velocityScale;
    Zuvo_Real constraintMaxForce;
    Zuvo_Real contactScale;
    Zuvo_VisualizerMode mode;
} Zuvo_VisualizerSettings;

#endif /* ZUVO_BASIC_TYPES_H */
