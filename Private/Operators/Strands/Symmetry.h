// The symmetry operator: appends to a hair a mirrored copy of every strand it selects, mirrored across a plane,
// carrying the source strand's topology, points, texture coordinates, channels, groups, widths and dependencies
// under a new strand id. Strands can be left out by a strand-group pattern and by their roots' distance to the
// plane.
#pragma once

#include "Core/OperatorDefinition.h"
#include "Private/Hair/HairRecords.h"
#include "Private/StrandGroupApplicationTester.h"

#include <string>

namespace Zantiv
{
namespace Hirsuvel
{

class IHair;
class IPolygonMeshSA;

/// A plain settings record: the symmetry node fills the members, then calls Apply. One caller at a time.
class Symmetry
{
public:
    static constexpr Core::OperatorType OperatorId = 18;

    /// "Symmetry", id 18: "useIgnoreDistance" (bool, false), "ignoreDistance" (float, 1, length),
    /// "strandGroupPattern" (string, empty). Built on first use (thread-safe).
    static const Core::OperatorDefinition& GetDefinition();

    /// Euler angles (radians, about X, Y and Z) that turn the plane's normal onto the world axis 0 (X), 1 (Y) or
    /// 2 (Z). Another axis is reported (no condition text) and raised as std::logic_error "Assert failed".
    static Vector3 GetSymmetryPlaneRotation(int axis);

    /// Mirrors into the output, which the caller starts as a copy of the input: the input strands stay strands
    /// 0 .. n - 1 and the copy of the k-th selected input strand becomes strand n + k, its vertices following the
    /// input's. Both hairs are switched to strand space. With skipWhenNothingMirrored, a selection of no strand
    /// leaves the output's strands as they were. With groundMirroredStrands the copies' surface positions are
    /// recomputed from their roots on the mesh (nothing without a mesh or surface dependency). Reports nothing
    /// itself; an invalid pattern is reported by the tester.
    void Apply(IHair& input, IHair& output, const IPolygonMeshSA* mesh, bool skipWhenNothingMirrored);

    bool useIgnoreDistance = false;
    /// Strands whose root lies this near the plane or nearer are not mirrored (with useIgnoreDistance and a
    /// positive distance).
    float ignoreDistance = 1.0f;
    /// The plane is the local XY plane of this frame: its Z axis is the normal, its translation a point on it.
    StrandTransform symmetryDirection;
    bool groundMirroredStrands = false;
    /// Strand groups the operator applies to; empty means all.
    std::string strandGroupPattern;
    StrandGroupApplicationTester strandGroupTester;
};

} // namespace Hirsuvel
} // namespace Zantiv
