// Map attributes and ramps.
#include "Plugins/Autodesk/Maya/MayaAttributes.h"

#include "NativeTools/Assert.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MFloatArray.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MIntArray.h>
#include <maya/MPxNode.h>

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
    const int pairs = points.size() / 2;
    if (!ZANTIV_CHECK(points.size() >= 2))
    {
        return false;
    }
    MIntArray indices, interpolations;
    MFloatArray positions, values;
    ramp.getEntries(indices, positions, values, interpolations);
    MIntArray doomed;
    for (unsigned i = 1; i < indices.length(); ++i)
    {
        doomed.append(indices[i]);
    }
    if (doomed.length() > 0)
    {
        ramp.deleteEntries(doomed);
    }
    // One entry is kept (none when the ramp had none); the rest are added.
    const unsigned toAdd = static_cast<unsigned>(pairs) - (indices.length() > 0 ? 1u : 0u);
    if (toAdd > 0)
    {
        MFloatArray newPositions(toAdd, 0.0f), newValues(toAdd, 0.0f);
        MIntArray newInterpolations(toAdd, SmoothInterpolation);
        ramp.addEntries(newPositions, newValues, newInterpolations);
    }
    // The entries, in logical order, are the kept one and the added ones: set them by their own indices.
    ramp.getEntries(indices, positions, values, interpolations);
    for (int j = 0; j < pairs && j < static_cast<int>(indices.length()); ++j)
    {
        const unsigned index = static_cast<unsigned>(indices[static_cast<unsigned>(j)]);
        ramp.setPositionAtIndex(points.data()[2 * j], index);
        ramp.setValueAtIndex(points.data()[2 * j + 1], index);
    }
    return true;
}

} // namespace Zantiv::Plugins::Autodesk::Maya
