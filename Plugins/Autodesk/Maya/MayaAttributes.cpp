// Map attributes and ramps.
#include "Plugins/Autodesk/Maya/MayaAttributes.h"

#include "NativeTools/Assert.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MFloatArray.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MIntArray.h>
#include <maya/MPxNode.h>

#include <algorithm>

namespace Zantiv::Plugins::Autodesk::Maya
{
namespace
{
/// The interpolation Maya calls smooth.
constexpr int SmoothInterpolation = 2;
} // namespace

MStatus InitializeMapAttribute(MFnNumericAttribute& numericAttribute, MObject& attribute, const MString& longName,
                               const MString& shortName, float defaultValue)
{
    MStatus status;
    attribute = numericAttribute.create(longName, shortName, MFnNumericData::k3Float, defaultValue, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    status = ZANTIV_CHECK_MSTATUS_TEXT(numericAttribute.setKeyable(true), "numericAttribute.setKeyable( true )");
    if (!status)
    {
        return status;
    }
    numericAttribute.setUsedAsColor(true);
    status = ZANTIV_CHECK_MSTATUS_TEXT(numericAttribute.setReadable(true), "numericAttribute.setReadable( true )");
    if (!status)
    {
        return status;
    }
    status = ZANTIV_CHECK_MSTATUS_TEXT(numericAttribute.setWritable(true), "numericAttribute.setWritable( true )");
    if (!status)
    {
        return status;
    }
    return ZANTIV_CHECK_MSTATUS_TEXT(MPxNode::addAttribute(attribute), "MPxNode::addAttribute( attribute )");
}

void GetRampPoints(MRampAttribute& ramp, std::vector<float>& points)
{
    MIntArray indices, interpolations;
    MFloatArray positions, values;
    ramp.getEntries(indices, positions, values, interpolations);
    for (unsigned i = 0; i < positions.length() && i < values.length(); ++i)
    {
        points.push_back(positions[i]);
        points.push_back(values[i]);
    }
}

bool SetRampPoints(MRampAttribute& ramp, Span<const float> points)
{
    const unsigned pairs = static_cast<unsigned>(points.size() / 2);
    if (!ZANTIV_CHECK(points.size() >= 2))
    {
        return false;
    }
    MIntArray indices, interpolations;
    MFloatArray positions, values;
    ramp.getEntries(indices, positions, values, interpolations);
    // The first entries are kept with their interpolations (a node's ramp starts with its own): a ramp given the
    // points it had is the ramp it was.
    MIntArray doomed;
    for (unsigned i = pairs; i < indices.length(); ++i)
    {
        doomed.append(indices[i]);
    }
    if (doomed.length() > 0)
    {
        ramp.deleteEntries(doomed);
    }
    const unsigned kept = std::min(pairs, indices.length());
    if (pairs > kept)
    {
        MFloatArray newPositions(pairs - kept, 0.0f), newValues(pairs - kept, 0.0f);
        MIntArray newInterpolations(pairs - kept, SmoothInterpolation);
        ramp.addEntries(newPositions, newValues, newInterpolations);
    }
    // The entries, in logical order, are the kept ones and the added ones: set them by their own indices.
    ramp.getEntries(indices, positions, values, interpolations);
    for (unsigned j = 0; j < pairs && j < indices.length(); ++j)
    {
        const unsigned index = static_cast<unsigned>(indices[j]);
        ramp.setPositionAtIndex(points.data()[2 * j], index);
        ramp.setValueAtIndex(points.data()[2 * j + 1], index);
    }
    return true;
}

} // namespace Zantiv::Plugins::Autodesk::Maya
