// CurvesFromStrandsNode: turns the strands of the hair or guides on its input into Maya NURBS curves, one linear
// curve through each strand's points, on an output array that curve shapes can connect to. It sits beside a stack
// and produces no hair of its own.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeTable.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/IHairOperator.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackNodeDeletedCallback.h"

#include <maya/MPxNode.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class CurvesFromStrandsNode : public MPxNode, public IHairOperator
{
public:
    static constexpr unsigned TypeNumber = 22;
    static constexpr const char* TypeName = "CurvesFromStrandsNode";

    static MObject InputStrandsAttribute;
    static MObject InputStackAttribute;
    static MObject OutputStackAttribute;
    static MObject OutputCurvesAttribute;

    static const AttributeTable Attributes;
    static void* Create();
    /// Adds inputStrands, the stack links and the outputCurves array. The first failed step is reported with its
    /// expression and Maya's error and its status returned.
    static MStatus Initialize();

    void postConstructor() override;
    /// outputCurves or any of its elements: the whole array (ComputeOutputHair); kUnknownParameter otherwise.
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    /// Rebuilds outputCurves: element i holds the degree-1 curve through the object-space points of strand i (an
    /// element whose strand has fewer than two points holds no curve). The input hair is only read. Fails with
    /// kFailure when inputStrands holds no hair or guides data, and with Maya's status (reported) when the array
    /// cannot be set or marked clean; succeeds without touching the output when the data holds no hair.
    MStatus ComputeOutputHair(MDataBlock& block);

    std::string GetOperatorName() const override;

private:
    StackNodeDeletedCallback callback_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
