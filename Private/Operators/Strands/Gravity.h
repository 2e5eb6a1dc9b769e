// Gravity: bends strands towards a gravity direction. Walking from root to tip, every segment keeps its length but
// turns part of the way towards the gravity vector, by the force, an amount curve along the strand, a texture map
// per strand and a strand channel per point. A plain configuration object; its definition "Gravity" serves the
// host node's parameter container and groom templates.
#pragma once

#include "Core/ParameterContainer.h"
#include "Private/Hair/IHair.h"
#include "Private/IFunction.h"
#include "Private/Maps/StrandChannelSelector.h"
#include "Private/Maps/StrandMapSampler.h"
#include "Private/Mesh/IPolygonMeshSA.h"

#include <string>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class Gravity : public Core::ParameterContainer
{
public:
    static constexpr Core::OperatorType OperatorId = 16;

    // Parameter indices of the definition "Gravity" (types and defaults are the definition's).
    enum Parameter
    {
        Parameter_StrandGroup = 0, // folded into the pattern by hosts
        Parameter_Force = 1,
        Parameter_Repel = 2,       // kept for the host; the bending does not read it
        Parameter_AmountCurve = 3, // the curve given at construction is evaluated
        Parameter_StrandGroupPattern = 4,
    };

    // The hair (not owned) and the amount curve (not owned, may be null) must outlive the object.
    Gravity(IHair& hair, const IFunction<float, float>* amountCurve);

    static const Core::OperatorDefinition& GetDefinition();

    // Inputs that are not parameters ---------------------------------------------------------------------------
    // In the hair's object space.
    void SetDirection(const Vector3& direction) { direction_ = direction; }
    const Vector3& GetDirection() const { return direction_; }
    // Kept for the host; the bending does not read it.
    void SetTransform(const StrandTransform& transform) { transform_ = transform; }
    void SetForceMultiplier(const StrandMapMultiplier& multiplier) { forceMultiplier_ = multiplier; }
    void SetForceChannel(const StrandChannelSelector& selector) { forceChannel_ = selector; }

    // The host's direction: (0, -1, 0) turned about X by the first angle, then about Z by the third, then about Y
    // by the second (radians).
    static Vector3 GetDirectionFromRotation(const Vector3& angles);

    // Bends the hair in place in strand space. A force below 0.00001 changes nothing at all. The hair must be a
    // hair base object (otherwise nothing happens, with a warning). A force channel the hair or mesh cannot give
    // is ignored with a warning. A strand whose transform cannot be read is bent in its stored coordinates with
    // the untransformed gravity vector. A zero-length segment stays zero-length (its end point follows the point
    // before it). False when a range of strands threw (reported; the other strands are bent), true otherwise.
    bool Apply(const IPolygonMeshSA* distributionMesh);

private:
    // Apply's first steps: the map's strand coordinates, and the force channel unless the hair cannot give it.
    void PrepareForceMap(const IHair& hair, std::vector<Vector3>& coordinates);
    StrandChannelSelector UsableForceChannel(const IHair& hair, const IPolygonMeshSA* distributionMesh);

    IHair* hair_;
    StrandTransform transform_;
    const IFunction<float, float>* amountCurve_;
    Vector3 direction_{0.0f, -1.0f, 0.0f};
    StrandMapMultiplier forceMultiplier_;
    StrandChannelSelector forceChannel_{StrandChannelSelector::Type_None, 0};
};

} // namespace Hirsuvel
} // namespace Zantiv
