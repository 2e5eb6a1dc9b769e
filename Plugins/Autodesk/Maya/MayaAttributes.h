// Creating the plug-in's texture-map attributes and reading and writing ramp attributes as lists of points.
#pragma once

#include "NativeTools/Span.h"

#include <maya/MObject.h>
#include <maya/MRampAttribute.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

#include <vector>

class MFnNumericAttribute;

namespace Zantiv::Plugins::Autodesk::Maya
{

/// Creates a keyable, readable, writable three-float colour attribute (each child defaulting to defaultValue) on
/// the node class being initialised and stores it in attribute. The first failing step is reported and returned.
MStatus InitializeMapAttribute(MFnNumericAttribute& numericAttribute, MObject& attribute, const MString& longName,
                               const MString& shortName, float defaultValue);
/// Appends each entry's position and value, in the order the ramp gives them (points is not cleared).
void GetRampPoints(MRampAttribute& ramp, std::vector<float>& points);
/// Makes the ramp hold exactly the (position, value) pairs of points; a trailing odd value is ignored. The entries
/// kept from before (the first ones, as many as there are pairs) keep their interpolations, new ones are smooth. A
/// list without a pair reports "points.size() >= 2", leaves the ramp as it was and returns false.
bool SetRampPoints(MRampAttribute& ramp, Span<const float> points);

} // namespace Zantiv::Plugins::Autodesk::Maya
