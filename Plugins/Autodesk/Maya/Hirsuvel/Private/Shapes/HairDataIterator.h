// Geometry iterators over a Hair, for Maya's component operations on the hair shapes: HairDataVertexIterator has
// one element per vertex and moves vertices; HairDataStrandIterator has one element per strand (its root) and is
// read-only. Points are given and taken in object space.
//
// Operations on an iterator without a hair report "GetHair() != nullptr" and give no elements, the origin, and no
// change. A vertex that no strand covers reads as the origin and is never written.
#pragma once

#include <maya/MObject.h>
#include <maya/MObjectArray.h>
#include <maya/MPoint.h>
#include <maya/MPxGeometryIterator.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class Hair;

/// The object-space position of one vertex of the hair: the stored vertex when the hair has no strand transforms,
/// else the point transformed by its strand's transform (found through the hair's vertex-to-strand table). A
/// vertex outside the hair or covered by no strand gives the origin.
MPoint GetObjectSpaceVertex(const Hair& hair, int vertexIndex);

class HairDataIterator : public MPxGeometryIterator
{
public:
    HairDataIterator(Hair* hair, MObjectArray& components);
    HairDataIterator(Hair* hair, MObject& component);

    /// Starts over at the first element; the element count becomes iteratorCount().
    void reset() override;
    bool hasPoints() const override { return true; }

    Hair* GetHair() const;

protected:
    /// The hair, or null after reporting its absence.
    Hair* CheckedHair() const;
};

class HairDataVertexIterator : public HairDataIterator
{
public:
    HairDataVertexIterator(Hair* hair, MObjectArray& components);
    HairDataVertexIterator(Hair* hair, MObject& component);

    int iteratorCount() const override;
    MPoint point() const override;
    /// Moves the current vertex to the object-space point (stored in its strand's space).
    void setPoint(const MPoint& point) const override;
};

class HairDataStrandIterator : public HairDataIterator
{
public:
    HairDataStrandIterator(Hair* hair, MObjectArray& components);
    HairDataStrandIterator(Hair* hair, MObject& component);

    int iteratorCount() const override;
    /// The current strand's root in object space.
    MPoint point() const override;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
