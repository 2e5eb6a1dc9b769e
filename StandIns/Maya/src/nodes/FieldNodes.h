// The dynamics fields the host computes: gravityField and uniformField, over the abstract field type.
#pragma once

#include <maya/MDoubleArray.h>
#include <maya/MObject.h>
#include <maya/MPoint.h>
#include <maya/MPointArray.h>
#include <maya/MVector.h>
#include <maya/MVectorArray.h>

namespace MayaHost
{

/// What a field's force at a point depends on, read from its node.
struct FieldSettings
{
    double magnitude = 1.0;
    double attenuation = 0.0;
    double maxDistance = -1.0;
    bool useMaxDistance = false;
    /// Unit length, or zero when the node's direction is zero.
    MVector direction;
    /// The field's place: the translation of its world matrix.
    MPoint position;
    /// Gravity pulls every mass alike: its force grows with the mass.
    bool scalesWithMass = false;
};

/// Reads a field node's settings (its attributes evaluated); false for a node the host computes no force of.
bool ReadFieldSettings(const MObject& field, FieldSettings& settings);
/// Adds the field's force at each point to force[i] (force and, when not empty, mass hold one entry per point):
/// magnitude (1 + d)^-attenuation along the direction, d the point's distance from the field, times the point's
/// mass for gravity; nothing beyond maxDistance when useMaxDistance is on.
void AddFieldForces(const FieldSettings& settings, const MPointArray& points, const MDoubleArray& mass,
                    MVectorArray& force);

} // namespace MayaHost
