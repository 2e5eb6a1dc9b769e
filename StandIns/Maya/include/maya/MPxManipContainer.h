// Base class of manipulator containers: a tool's manipulator made of base manipulators (rotate and others) that
// it adds in createChildren and ties to a node's plugs in connectToDependNode, directly or through conversion
// callbacks. A manipulator-to-plug callback turns the children's values into a plug's value each time a child is
// dragged; a plug-to-manipulator callback turns plug values into a child's value when the container is connected
// and after each drag. The container is a manipulator node a context keeps (MPxContext::addManipulator); its
// children are transforms under it, deleted with it.
#pragma once

#include <maya/MDagPath.h>
#include <maya/MEulerRotation.h>
#include <maya/MManipData.h>
#include <maya/MPlug.h>
#include <maya/MPoint.h>
#include <maya/MPxManipulatorNode.h>
#include <maya/MString.h>
#include <maya/MVector.h>

#include <memory>

namespace MayaHost
{
struct ManipContainerState;
}

class OPENMAYA_EXPORT MPxManipContainer : public MPxManipulatorNode
{
public:
    typedef MManipData (MPxManipContainer::*plugToManipConversionCallback)(unsigned int manipIndex);
    typedef MManipData (MPxManipContainer::*manipToPlugConversionCallback)(unsigned int plugIndex);

    MPxManipContainer();
    ~MPxManipContainer() override;

    Type type() const override { return kManipContainer; }

    /// Makes a container of a registered container type and runs its createChildren; its object goes to
    /// manipObject. Null, with kInvalidParameter, for a type that is unknown or no container.
    static MPxManipContainer* newManipulator(const MString& manipName, MObject& manipObject, MStatus* status = nullptr);
    /// The initialize function containers register with; adds no attribute.
    static MStatus initialize();

    /// Adds the children. The base adds none.
    virtual MStatus createChildren();
    /// Ties the children to the node's plugs. The base records the node and succeeds.
    virtual MStatus connectToDependNode(const MObject& node);

    /// Adds a child of a registered manipulator node type (kManipulatorNode) under the name and gives its object in
    /// proxyManip (null on failure); fails with kInvalidParameter for a type that is unknown or no such type. The
    /// child is drawn and picked with the container and deleted with it.
    MStatus addMPxManipulatorNode(const MString& manipTypeName, const MString& manipName,
                                  MPxManipulatorNode*& proxyManip);
    /// Adds a child and answers its path; an empty path on failure. A rotate manipulator (MFnRotateManip) offers a
    /// rotation and its centre; a free-point triad (MFnFreePointTriadManip) a point; a direction manipulator
    /// (MFnDirectionManip) a start point, an end point and the direction; a state manipulator (MFnStateManip) a
    /// position and its state.
    MDagPath addRotateManip(const MString& manipName, const MString& rotationName);
    MDagPath addFreePointTriadManip(const MString& manipName, const MString& pointName);
    MDagPath addDirectionManip(const MString& manipName, const MString& directionName);
    MDagPath addStateManip(const MString& manipName, const MString& stateName);
    /// A gesture on one of the children (after the child's own handler): the button went down, moved, came up; for
    /// a base child, doDrag follows each step's manipulator-to-plug conversions. The bases do nothing and return
    /// kUnknownParameter.
    virtual MStatus doPress();
    virtual MStatus doDrag();
    virtual MStatus doRelease();
    using MPxManipulatorNode::doDrag;
    using MPxManipulatorNode::doPress;
    using MPxManipulatorNode::doRelease;

    /// Ends the additions of connectToDependNode: the plug-to-manipulator conversions run once.
    MStatus finishAddingManips();

    /// Registers a manipulator-to-plug conversion for the plug; answers the plug index its calls get.
    unsigned int addManipToPlugConversionCallback(MPlug& plug, manipToPlugConversionCallback callback);
    /// Registers a plug-to-manipulator conversion for the child value of the index.
    MStatus addPlugToManipConversionCallback(unsigned int manipIndex, plugToManipConversionCallback callback);

    /// A child's value by its manipulator-value index, for the conversions; fails for an index of no value of
    /// that kind.
    MStatus getConverterManipValue(unsigned int manipIndex, MEulerRotation& value);
    MStatus getConverterManipValue(unsigned int manipIndex, MPoint& value);
    MStatus getConverterManipValue(unsigned int manipIndex, MVector& value);
    MStatus getConverterManipValue(unsigned int manipIndex, unsigned int& value);
    MStatus getConverterManipValue(unsigned int manipIndex, double& value);
    /// A registered plug's value by its plug index, for the conversions; fails for an index of no plug or a plug
    /// of another shape.
    MStatus getConverterPlugValue(unsigned int plugIndex, double& value);
    MStatus getConverterPlugValue(unsigned int plugIndex, MPoint& value);
    MStatus getConverterPlugValue(unsigned int plugIndex, MVector& value);
    MStatus getConverterPlugValue(unsigned int plugIndex, MEulerRotation& value);

    /// The host's side of the container (its children, values and conversions).
    MayaHost::ManipContainerState& hostState() { return *state_; }

private:
    MDagPath addBaseManip(int kind, const MString& manipName);

    std::unique_ptr<MayaHost::ManipContainerState> state_;
};
