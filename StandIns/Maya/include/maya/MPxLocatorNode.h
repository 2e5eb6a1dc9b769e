// Base class of plug-in locators: DAG shapes with a local position and scale, drawn by draw overrides.
#pragma once

#include <maya/MBoundingBox.h>
#include <maya/MPxNode.h>

class OPENMAYA_EXPORT MPxLocatorNode : public MPxNode
{
public:
    MPxLocatorNode();
    ~MPxLocatorNode() override;
    MPxNode::Type type() const override { return kLocatorNode; }

    virtual bool isBounded() const;
    virtual MBoundingBox boundingBox() const;
    virtual bool isTransparent() const { return false; }
    virtual bool drawLast() const { return false; }
    virtual bool excludeAsLocator() const { return false; }

    static MObject underWorldObject;
    static MObject localPosition;
    static MObject localPositionX;
    static MObject localPositionY;
    static MObject localPositionZ;
    static MObject worldPosition;
    static MObject worldPositionX;
    static MObject worldPositionY;
    static MObject worldPositionZ;
    static MObject localScale;
    static MObject localScaleX;
    static MObject localScaleY;
    static MObject localScaleZ;
    static MObject nodeBoundingBox;
    static MObject nodeBoundingBoxMin;
    static MObject nodeBoundingBoxMax;
    /// The DAG node's world matrix and its inverse (arrays, one element per instance).
    static MObject worldMatrix;
    static MObject worldInverseMatrix;

    // Host side: the attributes of the abstract locator type.
    static void InitializeBaseAttributes();
};
