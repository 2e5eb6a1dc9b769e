// DynamicsNodeBase: the base of the stack nodes that carry a simulator from one evaluation to the next. It gives
// them the attributes every dynamics node shares (base mesh, force fields, collision meshes), schedules them one
// at a time, and fills their simulator's base mesh, collision meshes and force fields from the node's connections.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"

#include "Geometry/Native/Matrix.h"
#include "NativeTools/Assert.h"
#include "Private/AnimatedPolygonMesh.h"
#include "Private/IForceField.h"

#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MIntArray.h>
#include <maya/MObjectHandle.h>
#include <maya/MPlugArray.h>
#include <maya/MTypeId.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace Zantiv::Hirsuvel
{
class HairSimulatorBase;
}

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::MeshAnimationType;

class DynamicsNodeBase : public StrandsOperatorNode
{
public:
    using MeshPointer = std::shared_ptr<::Zantiv::Hirsuvel::AnimatedPolygonMesh>;
    using FieldPointer = std::shared_ptr<const ::Zantiv::Hirsuvel::IForceField>;

    /// The attributes one dynamics node class shares with the others.
    struct CommonAttributes
    {
        MObject PhysicsEngineCountAttribute;
        MObject DistributionMeshAttribute;
        MObject BaseMeshAnimTypeAttribute;
        MObject ForceFieldsAttribute;
        MObject CollisionMeshesAttribute;
        MObject CollisionMeshesArrayAttribute;
        MObject HasRecordedDataAttribute;

        /// Sources HvMeshUtils.mel and AEDynamics.mel from the plug-in's scripts folder (a script that cannot be
        /// sourced is reported as a Warning), then creates the stack ports (no guides input), the shared
        /// attributes and the class's own table (StrandsPorts::InitializeWithTable), and fills parameters. The
        /// first failure is reported and returned.
        static MStatus InitializeWithTable(CommonAttributes& attributes, StrandsPorts& ports, AttributeTable table,
                                           std::map<std::int32_t, MObject>& parameters);
    };

    /// The type number of the hair dynamics node, whose collision meshes always move by their transform.
    static constexpr unsigned HairDynamicsTypeNumber = 32;

    /// The node's simulator, or null while it has none.
    virtual ::Zantiv::Hirsuvel::HairSimulatorBase* GetSimulator() = 0;
    /// Recording of the simulation, for the nodes that record: the base does nothing.
    virtual void RecordSimulation() {}
    virtual void AbortRecording() {}
    virtual void ClearRecording() {}
    /// The class's shared attributes.
    virtual const CommonAttributes& GetCommonAttributes() const = 0;

    /// Dynamics nodes evaluate one at a time.
    SchedulingType schedulingType() const override { return kGloballySerial; }
    /// "physicsEngineCount" answers the node's count; other plugs are Maya's.
    bool getInternalValue(const MPlug& plug, MDataHandle& handle) override;
    /// A dirtied collision mesh or force field element marks that set for a rebuild, then the base behaviour.
    void PreEvaluationDirtyPlug(const MPlug& plug) override;

    /// Nothing without a simulator. Otherwise gives the simulator a new base mesh from "distributionMesh" with the
    /// world transform and the animation type of the stack's base shape ("baseMeshAnimType" when the stack has
    /// none), then rebuilds its force fields and collision meshes. Throws std::logic_error "Bad MStatus" (after
    /// reporting it) when a MEL procedure fails, and as the data-block getters and the gathering do.
    virtual void ResetSimulatorMeshesAndFields(MDataBlock& data);
    /// The world matrix of the transform above the stack's shape (the identity without one).
    virtual Geometry::Matrix<3, 4, float> GetWorldTransform() const;

    /// When the collision meshes were dirtied or the mesh set changed, and the node has a simulator: replaces the
    /// simulator's collision meshes by the connected ones (all of type Animated for the hair dynamics node), raises
    /// the mesh-set flag when their number or their source nodes differ from the previous set's, clears the dirty
    /// flag and marks the array clean. Throws as GetConnectedCollisionMeshes, the dirty flag then kept.
    void SetMeshesClean(MDataBlock& data);
    /// Marks the "collisionMeshArray" handle clean and nothing else; throws "Bad MStatus" when Maya refuses.
    void SetMeshesClean(MArrayDataHandle& meshArrayHandle);
    /// The same for the force fields: the simulator gets a field for every connected field node.
    void SetForceFieldsClean(MDataBlock& data);
    void SetForceFieldsClean(MArrayDataHandle& forceFieldsHandle);

    /// One mesh per connected "collisionMeshArray" element, in connection order: object-space vertices and
    /// triangles, the element's geometry transform and the type HvMeshIsAnimated and HvMeshIsDeformed give.
    /// Throws std::logic_error "callback( srcNode, index )" when an element cannot be read (reported as
    /// "localStatus: " and Maya's text), and as TraverseConnectedArrayAttributeObjects does.
    std::vector<MeshPointer> GetConnectedCollisionMeshes(MDataBlock& data);
    /// One force field per field node connected to "forceFields", in connection order; other nodes are skipped.
    std::vector<FieldPointer> GetConnectedForceFields();

    /// The animation type of the named mesh: Deformed when HvMeshIsDeformed says so, else Animated when
    /// HvMeshIsAnimated does, else Static. Throws std::logic_error "Bad MStatus" (after reporting it) when a
    /// procedure fails.
    static MeshAnimationType GetMeshAnimationType(const MString& meshName);

    /// Per evaluation: the base mesh takes the world transform unless it is Static, and a Deformed one its
    /// geometry again; every collision mesh takes its element's transform and geometry again. Nothing without a
    /// simulator. Throws std::logic_error "position < meshCount", "index < collisionMeshes.size()" or
    /// "index == collisionMeshes.size()" when the connections no longer match the simulator's meshes, and
    /// "callback( srcNode, index )" when an element cannot be read.
    void UpdateTransforms(MDataBlock& data);
    /// Reads "distributionMesh" into the simulator's base mesh (a new Static one with the identity transform when
    /// it has none), keeping its transform and type. Nothing without a simulator.
    void UpdateBaseMesh(MDataBlock& data);

    /// The "baseMeshAnimType" value; SetBaseMeshAnimationType sets it through the plug.
    int GetBaseMeshAnimationType();
    void SetBaseMeshAnimationType(int type);

    /// Raised when a rebuild found another set of collision meshes or another number of force fields; only the
    /// derived nodes clear it, once they reset their simulator's meshes.
    bool IsMeshSetChanged() const { return meshSetChanged_; }
    void SetMeshSetChanged(bool changed) { meshSetChanged_ = changed; }
    bool AreMeshesDirty() const { return meshesDirty_; }
    bool AreForceFieldsDirty() const { return forceFieldsDirty_; }

    /// Visits the source node of every connected element of the node's array attribute, in the order Maya lists
    /// the elements: callback(sourceNode, position, logicalIndex) -> bool, position counting the listed elements
    /// from 0 (unconnected ones are skipped, their position not passed on) and logicalIndex the element's own,
    /// which data-block handles are moved to. Throws std::invalid_argument "status == MS::kSuccess" when the
    /// element indices cannot be read, and std::logic_error "srcPlugs.length() == 1" for an element with several
    /// sources and "callback( srcNode, index )" when the callback answers false; each is reported first.
    template <typename Callback>
    void TraverseConnectedArrayAttributeObjects(const MObject& attribute, Callback&& callback);

protected:
    bool meshSetChanged_ = true;
    int physicsEngineCount_ = 0;
    bool meshesDirty_ = true;
    bool forceFieldsDirty_ = true;

private:
    /// The base mesh the simulator is given: the distribution mesh with the transform and type.
    MeshPointer ReadBaseMesh(MDataBlock& data, const Geometry::Matrix<3, 4, float>& transform, MeshAnimationType type);
    /// GetConnectedCollisionMeshes, with the source node of each mesh.
    std::vector<MeshPointer> GatherCollisionMeshes(MDataBlock& data, std::vector<MObjectHandle>& sources);
    /// Whether the connected collision meshes came from other nodes than last time.
    bool CollisionSourcesChanged(const std::vector<MObjectHandle>& sources) const;

    // The nodes the collision meshes came from at the last gathering, in connection order.
    std::vector<MObjectHandle> collisionMeshSources_;
};

template <typename Callback>
void DynamicsNodeBase::TraverseConnectedArrayAttributeObjects(const MObject& attribute, Callback&& callback)
{
    MPlug arrayPlug(thisMObject(), attribute);
    MIntArray indices;
    MStatus status;
    arrayPlug.getExistingArrayAttributeIndices(indices, &status);
    if (status != MS::kSuccess)
    {
        RaiseAssertFailure<std::invalid_argument>("status == MS::kSuccess", "", ZANTIV_LOCATION);
    }
    for (unsigned position = 0; position < indices.length(); ++position)
    {
        const unsigned logicalIndex = static_cast<unsigned>(indices[position]);
        MPlugArray srcPlugs;
        arrayPlug.elementByLogicalIndex(logicalIndex).connectedTo(srcPlugs, true, false);
        if (srcPlugs.length() == 0)
        {
            continue;
        }
        if (srcPlugs.length() != 1)
        {
            RaiseAssertFailure<std::logic_error>("srcPlugs.length() == 1", "", ZANTIV_LOCATION);
        }
        const MObject srcNode = srcPlugs[0].node();
        if (!callback(srcNode, position, logicalIndex))
        {
            RaiseAssertFailure<std::logic_error>("callback( srcNode, index )", "", ZANTIV_LOCATION);
        }
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
