// Base class of plug-in nodes that change geometry: each element of `input` (its inputGeometry and groupId) gives
// the geometry of the same element of `outputGeom`, which deform() changes point by point; `envelope` scales the
// change (the deformer reads it).
#pragma once

#include <maya/MDataBlock.h>
#include <maya/MItGeometry.h>
#include <maya/MMatrix.h>
#include <maya/MPxNode.h>

class OPENMAYA_EXPORT MPxGeometryFilter : public MPxNode
{
public:
    MPxGeometryFilter();
    ~MPxGeometryFilter() override;
    MPxNode::Type type() const override { return MPxNode::kDeformerNode; }

    /// Computes an element of outputGeom: a copy of the input geometry of that element, given to deform() with an
    /// iterator over the points of its group and the matrix of the geometry's world space. A deform() that fails
    /// leaves the output as the input.
    MStatus compute(const MPlug& plug, MDataBlock& dataBlock) override;
    /// Changes the points of one geometry; the base changes nothing.
    virtual MStatus deform(MDataBlock& block, MItGeometry& iter, const MMatrix& matrix, unsigned int multiIndex);

    static MObject input;
    static MObject inputGeom;
    static MObject groupId;
    static MObject outputGeom;
    static MObject envelope;
};
