// DynamicsNodeBase: the base of the stack nodes that carry a simulator from one evaluation to the next. It gives
// them the attributes every dynamics node shares (base mesh, force fields, collision meshes), schedules them one
// at a time, and hands the simulator its base mesh and collision meshes when the node starts it over.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"

#include "Geometry/Native/Matrix.h"

#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>

namespace Zantiv::Hirsuvel
{
class HairSimulatorBase;
}

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// How a mesh moves over time: 0 still, 1 its transform is animated, 2 its shape is deformed.
enum class MeshAnimationType : int
{
    Static = 0,
    TransformAnimated = 1,
    Deformed = 2,
};

class DynamicsNodeBase : public StrandsOperatorNode
{
public:
    /// The attributes one dynamics node class shares with the others, then its stack ports (no guides input).
    struct CommonAttributes
    {
        MObject PhysicsEngineCountAttribute;
        MObject DistributionMeshAttribute;
        MObject BaseMeshAnimTypeAttribute;
        MObject ForceFieldsAttribute;
        MObject CollisionMeshesAttribute;
        MObject CollisionMeshesArrayAttribute;
        MObject HasRecordedDataAttribute;
        StrandsPorts Ports;

        /// Sources the dynamics MEL scripts from the plug-in's scripts folder (a script that cannot be sourced is
        /// reported as a Warning), then creates the ports and the shared attributes. A failed Maya call is reported
        /// with its text and thrown as std::logic_error "Bad MStatus".
        static void Initialize(CommonAttributes& attributes, MFnNumericAttribute& numericAttribute,
                               MFnGenericAttribute& genericAttribute, MFnMessageAttribute& messageAttribute,
                               MFnTypedAttribute& typedAttribute);
        /// Makes the attribute affect the output strands; a failure is reported and thrown as "Bad MStatus".
        static void SetAffectsOutput(const CommonAttributes& attributes, const MObject& inputAttribute);
    };

    /// The base mesh the simulator moves with: the distribution mesh's data, the node's world transform and how
    /// the mesh moves.
    struct BaseMesh
    {
        MObject mesh;
        Geometry::Matrix<3, 4, float> transform;
        MeshAnimationType animationType = MeshAnimationType::Static;
    };

    /// The node's simulator, or null while it has none.
    virtual ::Zantiv::Hirsuvel::HairSimulatorBase* GetSimulator() = 0;
    /// The class's shared attributes.
    virtual const CommonAttributes& GetCommonAttributes() const = 0;
    const StrandsPorts& GetStrandsPorts() const override { return GetCommonAttributes().Ports; }

    /// Dynamics nodes evaluate one at a time.
    SchedulingType schedulingType() const override { return kGloballySerial; }
    /// "physicsEngineCount" answers the node's count; other plugs are Maya's.
    bool getInternalValue(const MPlug& plug, MDataHandle& handle) override;
    /// A dirtied collision mesh or force field element marks that set for a rebuild, then the base behaviour.
    void PreEvaluationDirtyPlug(const MPlug& plug) override;

    /// Nothing without a simulator. Otherwise sets the base mesh from "distributionMesh" with the world transform
    /// and the animation type of the stack's base shape (the "baseMeshAnimType" value when the stack has none),
    /// and gives the simulator the connected collision meshes again. Throws std::logic_error "Bad MStatus" (after
    /// reporting it) when the base shape query fails, and as the data-block getters do.
    virtual void ResetSimulatorMeshesAndFields(MDataBlock& data);
    /// The world matrix of the transform above the stack's shape (the identity without one).
    virtual Geometry::Matrix<3, 4, float> GetWorldTransform() const;

    /// The animation type of the named mesh by the MEL procedures HvMeshIsDeformed (2) and HvMeshIsAnimated (1);
    /// 0 when neither says so. Throws std::logic_error "Bad MStatus" (after reporting it) when a procedure fails.
    static MeshAnimationType GetMeshAnimationType(const MString& meshName);

    const BaseMesh& GetBaseMesh() const { return baseMesh_; }
    bool AreMeshesDirty() const { return meshesDirty_; }
    bool AreForceFieldsDirty() const { return forceFieldsDirty_; }

protected:
    /// Replaces the simulator's collision meshes with the connected ones (read only); clears the dirty flag.
    void SetMeshesClean(MDataBlock& data);

    bool meshSetChanged_ = true;
    int physicsEngineCount_ = 0;
    bool meshesDirty_ = true;
    bool forceFieldsDirty_ = true;
    BaseMesh baseMesh_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
