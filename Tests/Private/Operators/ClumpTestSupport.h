// Test support for the clump operator: hairs grounded on a plane, and clumpers loaded with clumps and roots at
// object-space points.
#pragma once

#include "Tests/Private/Operators/OperatorTestSupport.h"

#include "Private/Mesh/InternalHairGrounder.h"
#include "Private/Operators/Strands/Clumper.h"
#include "Tests/Private/TestMeshes.h"

#include <vector>

namespace ClumpTestSupport
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::TestHair;

// Strands of pointCount points along +Y from the roots (on the plane y = 0), with surface positions and strand
// transforms from the mesh.
inline void FillGroundedHair(TestHair& hair, const IPolygonMeshSA& mesh, const std::vector<Vector3>& roots,
                             int pointCount, float step = 1.0f)
{
    std::vector<std::vector<Vector3>> strands;
    for (const Vector3& root : roots)
    {
        strands.push_back(OperatorTestSupport::StraightStrand(root, Vector3(0, 1, 0), pointCount, step));
    }
    hair.SetHasSurfaceDependency(true);
    hair.SetHasStrandToObjectTransforms(true);
    HairTestSupport::FillHair(hair, strands, CoordinateSpace_Object);
    InternalHairGrounder::Parameters parameters;
    parameters.moveRootsToSurface = true;
    InternalHairGrounder::UpdateSurfaceDependencies(hair, &mesh, parameters);
}

// Roots on a grid: count x count roots spaced by spacing, centred on (centerX, 0, centerZ).
inline std::vector<Vector3> GridRoots(int count, float spacing, float centerX = 0.0f, float centerZ = 0.0f)
{
    std::vector<Vector3> roots;
    const float start = -0.5f * spacing * float(count - 1);
    for (int i = 0; i < count; ++i)
    {
        for (int j = 0; j < count; ++j)
        {
            roots.push_back(Vector3(centerX + start + spacing * float(i), 0.0f, centerZ + start + spacing * float(j)));
        }
    }
    return roots;
}

// Loads clumps and roots at object-space points into the clumper's parameters and working data.
inline void LoadObjectSpaceClumps(Clumper& clumper, const std::vector<Vector3>& clumps,
                                  const std::vector<Vector3>& roots, const std::vector<int>& rootClumps)
{
    const std::vector<int> clumpFaces(clumps.size(), -2);
    const std::vector<int> rootFaces(roots.size(), -2);
    clumper.SetIntArray(Clumper::Parameter_ClumpFaceIndices, Zantiv::MakeSpan(clumpFaces));
    clumper.SetVector3Array(Clumper::Parameter_ClumpBarycentricCoordinates, Zantiv::MakeSpan(clumps));
    clumper.SetIntArray(Clumper::Parameter_RootFaceIndices, Zantiv::MakeSpan(rootFaces));
    clumper.SetVector3Array(Clumper::Parameter_RootBarycentricCoordinates, Zantiv::MakeSpan(roots));
    clumper.SetIntArray(Clumper::Parameter_RootClosestClumpIndices, Zantiv::MakeSpan(rootClumps));
    clumper.LoadClumpsFromParameters();
}

inline std::vector<int> IntArray(const Clumper& clumper, int parameter)
{
    std::vector<int> values;
    clumper.GetIntArray(parameter, values);
    return values;
}

inline std::vector<float> FloatArray(const Clumper& clumper, int parameter)
{
    std::vector<float> values;
    clumper.GetFloatArray(parameter, values);
    return values;
}

} // namespace ClumpTestSupport
