// Compile-time checks of the byte layouts that clients, capture files and OpenCL kernels rely on.
#include "Zuvo/solver/Zuvo.h"

#include <cstddef>

static_assert(sizeof(Zuvo_Vector3) == 12 && sizeof(Zuvo_Quaternion) == 16 && sizeof(Zuvo_IdArray) == 16,
              "array types keep the size of the C arrays");

static_assert(sizeof(Zuvo_ParticleDescription) == 112, "Zuvo_ParticleDescription is 112 bytes");
static_assert(offsetof(Zuvo_ParticleDescription, id) == 0 && offsetof(Zuvo_ParticleDescription, x) == 4 &&
                  offsetof(Zuvo_ParticleDescription, v) == 16 && offsetof(Zuvo_ParticleDescription, mass) == 28 &&
                  offsetof(Zuvo_ParticleDescription, type) == 32 &&
                  offsetof(Zuvo_ParticleDescription, collisionGroup) == 36 &&
                  offsetof(Zuvo_ParticleDescription, radius) == 40 &&
                  offsetof(Zuvo_ParticleDescription, frictionCoefficient) == 52 &&
                  offsetof(Zuvo_ParticleDescription, restitutionCoefficient) == 56 &&
                  offsetof(Zuvo_ParticleDescription, rotation) == 60 &&
                  offsetof(Zuvo_ParticleDescription, angularVelocity) == 76 &&
                  offsetof(Zuvo_ParticleDescription, inertiaMoment) == 88 &&
                  offsetof(Zuvo_ParticleDescription, polygonMesh) == 104,
              "Zuvo_ParticleDescription field offsets");

static_assert(sizeof(Zuvo_ConstraintDescription) == 52, "Zuvo_ConstraintDescription is 52 bytes");
static_assert(offsetof(Zuvo_ConstraintDescription, id) == 0 && offsetof(Zuvo_ConstraintDescription, type) == 4 &&
                  offsetof(Zuvo_ConstraintDescription, particleIds) == 8 &&
                  offsetof(Zuvo_ConstraintDescription, stiffness) == 24 &&
                  offsetof(Zuvo_ConstraintDescription, collisionGroup) == 36 &&
                  offsetof(Zuvo_ConstraintDescription, radius) == 40 &&
                  offsetof(Zuvo_ConstraintDescription, frictionCoefficient) == 44 &&
                  offsetof(Zuvo_ConstraintDescription, restitutionCoefficient) == 48,
              "Zuvo_ConstraintDescription field offsets");

static_assert(sizeof(Zuvo_VisualizerSettings) == 104 && offsetof(Zuvo_VisualizerSettings, particleSize) == 84 &&
                  offsetof(Zuvo_VisualizerSettings, mode) == 100,
              "Zuvo_VisualizerSettings layout");

static_assert(sizeof(Zuvo_SolverParams) == 44 && offsetof(Zuvo_SolverParams, maxSpeed) == 12 &&
                  offsetof(Zuvo_SolverParams, hasOpenCL) == 32 &&
                  offsetof(Zuvo_SolverParams, pbdParticleFrictionCoefficient) == 36 &&
                  offsetof(Zuvo_SolverParams, pbdParticleRestitutionCoefficient) == 40,
              "Zuvo_SolverParams layout");

static_assert(sizeof(Zuvo_ParticleType) == 4 && sizeof(Zuvo_ConstraintType) == 4 && sizeof(Zuvo_VisualizerMode) == 4,
              "enumerations are 32-bit");
