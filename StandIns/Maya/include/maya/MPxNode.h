// Base class of plug-in nodes: compute, dirty notification, connection hooks, internal values, and the static
// attribute registration used by a node type's initializer.
#pragma once

#include <maya/MDGContext.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>
#include <maya/MTypes.h>

class MDataBlock;
class MDataHandle;
class MPlugArray;
class MEvaluationNode;
class MStringArray;

namespace MayaHost
{
class Node;
}

typedef MStatus (*MInitializeFunction)();

class OPENMAYA_EXPORT MPxNode
{
public:
    enum Type
    {
        kDependNode,
        kLocatorNode,
        kDeformerNode,
        kManipContainer,
        kSurfaceShape,
        kFieldNode,
        kEmitterNode,
        kSpringNode,
        kIkSolverNode,
        kHardwareShader,
        kHwShaderNode,
        kTransformNode,
        kObjectSet,
        kFluidEmitterNode,
        kImagePlaneNode,
        kParticleAttributeMapperNode,
        kCameraSetNode,
        kConstraintNode,
        kManipulatorNode,
        kMotionPathNode,
        kClientDeviceNode,
        kThreadedDeviceNode,
        kAssembly,
        kSkinCluster,
        kGeometryFilter,
        kBlendShape,
        kLast
    };

    enum SchedulingType
    {
        kParallel,
        kSerial,
        kGloballySerial,
        kUntrusted,
        kDefaultSchedulingType = kParallel
    };

    MPxNode();
    virtual ~MPxNode();

    virtual void postConstructor();
    /// Computes the requested plug. Returns kUnknownParameter for plugs it does not compute.
    virtual MStatus compute(const MPlug& plug, MDataBlock& dataBlock);
    /// Called for each input plug being dirtied; may add further plugs to dirty.
    virtual MStatus setDependentsDirty(const MPlug& plug, MPlugArray& plugArray);
    /// Called before the first compute after dirty propagation when the evaluation manager is on.
    virtual MStatus preEvaluation(const MDGContext& context, const MEvaluationNode& evaluationNode);
    virtual MStatus postEvaluation(const MDGContext& context, const MEvaluationNode& evaluationNode, int evalType);
    virtual SchedulingType schedulingType() const { return kDefaultSchedulingType; }

    virtual bool getInternalValue(const MPlug& plug, MDataHandle& handle);
    virtual bool setInternalValue(const MPlug& plug, const MDataHandle& handle);
    virtual int internalArrayCount(const MPlug& plug) const;
    virtual void copyInternalData(MPxNode* source);

    virtual MStatus legalConnection(const MPlug& plug, const MPlug& otherPlug, bool asSrc, bool& isLegal) const;
    virtual MStatus legalDisconnection(const MPlug& plug, const MPlug& otherPlug, bool asSrc, bool& isLegal) const;
    virtual MStatus connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSrc);
    virtual MStatus connectionBroken(const MPlug& plug, const MPlug& otherPlug, bool asSrc);
    virtual bool isPassiveOutput(const MPlug& plug) const;
    virtual MStatus shouldSave(const MPlug& plug, bool& isSaving);
    virtual bool isAbstractClass() const { return false; }
    virtual MStringArray getFilesToArchive(bool shortName = false, bool unresolvedName = false,
                                           bool markCouldBeImageSequence = false) const;

    virtual Type type() const { return kDependNode; }
    MTypeId typeId() const;
    MString typeName() const;
    MString name() const;
    MObject thisMObject() const;
    /// A data block of the node's current values, usable outside compute.
    MDataBlock forceCache(const MDGContext& context = MDGContext::fsNormal);
    MStatus setExistWithoutInConnections(bool flag);
    bool existWithoutInConnections(MStatus* status = nullptr) const;
    MStatus setExistWithoutOutConnections(bool flag);
    bool existWithoutOutConnections(MStatus* status = nullptr) const;
    void setDoNotWrite(bool flag);
    bool doNotWrite(MStatus* status = nullptr) const;

    /// Adds an attribute to the node type being initialised. Fails with kFailure outside an initializer or when
    /// the name is taken.
    static MStatus addAttribute(const MObject& attribute);
    /// Declares that a change of whenChanges dirties isAffected on nodes of the type being initialised.
    static MStatus attributeAffects(const MObject& whenChanges, const MObject& isAffected);
    /// Copies the attributes of a registered type into the type being initialised.
    static MStatus inheritAttributesFrom(const MString& parentClassName);

    static MObject message;
    static MObject isHistoricallyInteresting;
    static MObject caching;
    static MObject state;
    static MObject frozen;

    // Host side.
    MayaHost::Node* hostNode() const { return hostNode_; }
    void setHostNode(MayaHost::Node* node) { hostNode_ = node; }

private:
    MayaHost::Node* hostNode_ = nullptr;
};
