// The edit-guides shape in a small stack for its tests: a guides source feeding the shape, reads of its recorded
// delta and a delta that moves one guide's tip.
#pragma once

#include "HairShapeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesDeltaData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Private/GuideEditing/GuidesDelta.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFnPluginData.h>
#include <maya/MGlobal.h>

#include <string>
#include <vector>

namespace EditGuidesShapeTestSupport
{
using namespace HairShapeTestSupport;
using Zantiv::Hirsuvel::GuidesChangeTypes;
using Zantiv::Hirsuvel::GuidesDelta;

inline std::string MelString(const std::string& command)
{
    MString result;
    MGlobal::executeCommand(MString(command.c_str()), result);
    return result.asChar();
}

inline double MelNumber(const std::string& command)
{
    double result = 0.0;
    MGlobal::executeCommand(MString(command.c_str()), result);
    return result;
}

class EditGuidesShapes : public ShapeTest
{
protected:
    /// source (count guides of 4 points, guide i at x = i) -> eg.
    EditGuidesShape* MakeShape(int count)
    {
        const bool made =
            Mel("createNode hairSource -n source") && Mel("setAttr source.count " + std::to_string(count)) &&
            Mel("createNode EditGuidesShape -n eg") && Mel("connectAttr source.outputGuides eg.inputStrands");
        return made ? Shape<EditGuidesShape>("eg") : nullptr;
    }

    static GuidesDeltaData* Delta(EditGuidesShape& shape)
    {
        MObject value;
        MPlug(shape.thisMObject(), EditGuidesShape::OutputGuidesDeltaAttribute).getValue(value);
        return value.isNull() ? nullptr : dynamic_cast<GuidesDeltaData*>(MFnPluginData(value).data());
    }

    /// A delta that moves the tip of guide 0 by offset along z on guides like the shape's output.
    static GuidesDelta TipMove(EditGuidesShape& shape, float offset)
    {
        Hair before;
        before.Assign(*shape.GetOutputHair());
        Hair after;
        after.Assign(before);
        std::vector<HairTestSupport::Vector3> points = HairTestSupport::ReadStrand(after, 0, 1);
        points.back().z() += offset;
        after.SetStrandPoints(0, 0, int(points.size()), points.data(), 1);
        GuidesChangeTypes kinds;
        kinds.shape = true;
        return GuidesDelta(before, after, kinds);
    }

    static float TipZ(const Hair* guides, int strand)
    {
        return HairTestSupport::ReadStrand(*guides, strand, 1).back().z();
    }
};

} // namespace EditGuidesShapeTestSupport
