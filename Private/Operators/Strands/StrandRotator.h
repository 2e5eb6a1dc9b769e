// StrandRotator: the operator "RotateStrands". It sets every admitted strand's rotation angle about its own axis:
// the current angle plus a global angle, scaled by a map and a channel, optionally turned so that the strand's
// frame faces the strand's own shape or a target point, plus a random "chaos" angle per strand; then the strand
// transforms are recomputed so the strands turn about their roots. GetStrandRotationAngle is shared with the
// strand-rotation tool.
#pragma once

#include "Core/ParameterContainer.h"
#include "Private/Hair/IHair.h"
#include "Private/Maps/StrandChannelSelector.h"
#include "Private/Maps/StrandMapSampler.h"
#include "Private/Mesh/IPolygonMeshSA.h"

namespace Zantiv
{
namespace Hirsuvel
{

class StrandRotator : public Core::ParameterContainer
{
public:
    static constexpr Core::OperatorType OperatorId = 15;

    // Parameter indices of the definition "RotateStrands".
    enum Parameter
    {
        Parameter_GlobalAngle = 0,                 // float 0 (radians)
        Parameter_GlobalChaos = 1,                 // float 0
        Parameter_FaceCoordinate = 2,              // bool false
        Parameter_RandomSeed = 3,                  // int 1
        Parameter_StrandGroup = 4,                 // int 0
        Parameter_OrientBasedOnStrandShape = 5,    // bool false
        Parameter_StrandGroupPattern = 6,          // wide string ""
        Parameter_UseLastPointForStrandVector = 7, // bool true
        Parameter_PointIndexForStrandVector = 8,   // int 3
    };

    StrandRotator();

    static const Core::OperatorDefinition& GetDefinition();

    void SetAngleMultiplier(const StrandMapSampler& sampler) { angleMultiplier_ = sampler; }
    void SetChaosMultiplier(const StrandMapSampler& sampler) { chaosMultiplier_ = sampler; }
    void SetAngleChannel(const StrandChannelSelector& selector) { angleChannel_ = selector; }
    void SetChaosChannel(const StrandChannelSelector& selector) { chaosChannel_ = selector; }
    void SetInvertAngleMultiplier(bool invert) { invertAngleMultiplier_ = invert; }
    void SetInvertChaosMultiplier(bool invert) { invertChaosMultiplier_ = invert; }
    // The object-space point that strands face with "faceCoordinate".
    void SetFaceCoordinateTarget(const Vector3& target)
    {
        faceCoordinateTarget_ = target;
        hasFaceCoordinateTarget_ = true;
    }
    bool HasFaceCoordinateTarget() const { return hasFaceCoordinateTarget_; }

    // Writes the rotation angles of the admitted strands (switching per-strand angles on) in object-space storage
    // and recomputes the strand transforms. The hair must be a hair base object (otherwise nothing happens, with a
    // warning). Never throws for bad input: "faceCoordinate" without a target point set is left out with a
    // warning; a channel the hair or mesh cannot give is ignored with a warning. False when a range of strands
    // threw (reported; the other strands are rotated), true otherwise.
    bool Apply(IHair& hair, const IPolygonMeshSA* distributionMesh);

private:
    struct Pass;

    StrandMapSampler angleMultiplier_;
    StrandMapSampler chaosMultiplier_;
    StrandChannelSelector angleChannel_{StrandChannelSelector::Type_None, 0};
    StrandChannelSelector chaosChannel_{StrandChannelSelector::Type_None, 0};
    bool invertAngleMultiplier_ = false;
    bool invertChaosMultiplier_ = false;
    Vector3 faceCoordinateTarget_{0.0f, 0.0f, 0.0f};
    bool hasFaceCoordinateTarget_ = false;
};

// The signed angle, in the plane across the strand, from the second axis of the strand's frame to v (the identity
// frame when the strand's transform cannot be read). Never fails; a v along the strand gives 0 or pi.
float GetStrandRotationAngle(const IHair& hair, int strand, const Vector3& v);

} // namespace Hirsuvel
} // namespace Zantiv
