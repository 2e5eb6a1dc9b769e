// GuidesFromCurvesGenerator: turns a list of scene curves into guides, one guide per curve, each resampled to the
// same number of points at equal steps of the curve parameter and stored in strand space relative to a frame at
// the curve's start point.
#pragma once

#include "Core/OperatorDefinition.h"
#include "Private/Hair/HairRecords.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{
class ICurves;
class IHair;
} // namespace Hirsuvel

namespace Plugins
{
namespace Hirsuvel
{

// Operator id of "GuidesFromCurves".
inline constexpr Core::OperatorType OperatorType_GuidesFromCurves = 7;

// A plain object the host makes for each evaluation: it is given the guides and the point count, then the curves
// and the curves-to-object transform, and runs UpdateState.
class GuidesFromCurvesGenerator
{
public:
    // A scene curve object as the host hands it over: a curve set whose curve 0 is the NURBS curve; null, or a set
    // without curves, stands for an object that cannot be read as a NURBS curve.
    using CurveObject = const Zantiv::Hirsuvel::ICurves*;

    // The guides are not owned. Null guides are reported ("guides_ != nullptr") and throw std::invalid_argument
    // "guides".
    GuidesFromCurvesGenerator(Zantiv::Hirsuvel::IHair* guides, int pointCount);

    // The definition "GuidesFromCurves" (id 7) with its one parameter "pointCount" (Int, 10, Count).
    static const Core::OperatorDefinition& GetDefinition();

    // The curve list is not owned and must outlive UpdateState.
    void SetCurves(const std::vector<CurveObject>* curves) { curves_ = curves; }
    // Applied to every curve point first; the host passes the inverse world transform of the guides' object.
    void SetCurvesToObjectTransform(const Zantiv::Hirsuvel::StrandTransform& transform) { curvesToObject_ = transform; }

    // Rebuilds the guides from the curves: one guide per readable curve, in list order, ids 0, 1, ..., each of
    // pointCount points at curve parameters start + (end - start) i / (pointCount - 1), in strand space of a frame
    // that translates to the curve's start point. Switches on the strand topology, surface dependency (every
    // position face 0 at (0, 0, 0)), strand transforms and strand ids of the guides; sets per-strand channel 0 to
    // 0 when the guides have per-strand channels. Returns false, leaving the guides unchanged, when the guides or
    // the curve list are missing (reported as failed checks) or when the point count is below 2 (logged as an
    // error).
    bool UpdateState();

private:
    Zantiv::Hirsuvel::StrandTransform curvesToObject_;
    Zantiv::Hirsuvel::IHair* guides_;
    int pointCount_;
    const std::vector<CurveObject>* curves_ = nullptr;
};

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
