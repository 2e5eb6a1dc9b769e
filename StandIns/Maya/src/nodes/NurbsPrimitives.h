// What the NURBS primitive nodes (makeNurbCircle, makeNurbSphere) share: the circle of their sections, the plane
// it lies in, the sections a tolerance asks for, and their three-number attributes.
#pragma once

#include <maya/MDataBlock.h>
#include <maya/MObject.h>
#include <maya/MPoint.h>
#include <maya/MVector.h>

#include "StandIns/Maya/src/nodes/CurveGeometry.h"

namespace MayaHost
{

/// Two unit vectors spanning the plane the normal faces: the first along Y x normal (X for a normal along Y).
void NurbsPlaneAxes(const MVector& normal, MVector& u, MVector& v);
/// A circle or arc (sweep below a whole turn) about the centre in the plane the normal faces, of the sections and
/// degree (1 or 3): a whole turn is a periodic curve through the circle at its knots (0, 1, ... sections), an arc an
/// open curve through the points of its sections.
CurveGeometry NurbsCircleCurve(const MPoint& centre, const MVector& normal, double radius, int sections, int degree,
                               double sweep);
/// The fewest sections whose circle stays within the tolerance of the true one, sampled between the knots.
int NurbsSectionsForTolerance(double radius, int degree, double sweep, double tolerance);
/// The value of a compound of three doubles.
MVector InputDouble3(MDataBlock& block, const MObject& attribute);
/// Adds a compound of three doubles (distances or plain numbers) named name + X, Y, Z during a built-in initializer.
MObject AddDouble3(const char* name, const char* brief, double x, double y, double z, bool distance);

} // namespace MayaHost
