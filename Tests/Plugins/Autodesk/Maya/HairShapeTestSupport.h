// Sources for the shape tests: a node that makes grid hair or guides of a given strand count, and one that makes
// render settings with a given radius; the plug-in loaded with both registered.
#pragma once

#include "MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/RenderSettingsData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShape.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/SharedData.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MDataBlock.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MPxNode.h>

#include <algorithm>
#include <string>
#include <vector>

namespace HairShapeTestSupport
{
using namespace Zantiv::Plugins::Autodesk::Maya;
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;

/// outputHair and outputGuides: count straight strands of 4 points (strand i at x = i).
class HairSource : public MPxNode
{
public:
    static void* Create() { return new HairSource(); }
    static MStatus Initialize()
    {
        MFnNumericAttribute numeric;
        MFnTypedAttribute typed;
        count = numeric.create("count", "c", MFnNumericData::kInt, 5.0);
        outputHair = typed.create("outputHair", "outh", HairDataTypeId());
        typed.setWritable(false);
        typed.setStorable(false);
        outputGuides = typed.create("outputGuides", "outg", GuidesDataTypeId());
        typed.setWritable(false);
        typed.setStorable(false);
        for (const MObject* a : {&count, &outputHair, &outputGuides})
        {
            addAttribute(*a);
        }
        attributeAffects(count, outputHair);
        return attributeAffects(count, outputGuides);
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        const bool guides = plug == outputGuides;
        if (!guides && plug != outputHair)
        {
            return MS::kUnknownParameter;
        }
        const int strands = block.inputValue(count).asInt();
        if (guides)
        {
            SharedData<GuidesData> data = SharedData<GuidesData>::CreateNew(GuidesDataTypeId());
            HairTestSupport::FillHair(*data->GetHairPointer(), Strands(strands));
            block.outputValue(outputGuides).set(data.get());
        }
        else
        {
            SharedData<HairData> data = SharedData<HairData>::CreateNew(HairDataTypeId());
            HairTestSupport::FillHair(*data->GetHairPointer(), Strands(strands));
            block.outputValue(outputHair).set(data.get());
        }
        block.setClean(plug);
        return MS::kSuccess;
    }
    static MObject count, outputHair, outputGuides;

private:
    /// count strands of 4 points along +Y, strand i at x = i.
    static std::vector<std::vector<HairTestSupport::Vector3>> Strands(int count)
    {
        std::vector<std::vector<HairTestSupport::Vector3>> strands(static_cast<std::size_t>(std::max(count, 0)));
        for (int s = 0; s < count; ++s)
        {
            for (int p = 0; p < 4; ++p)
            {
                strands[std::size_t(s)].emplace_back(float(s), float(p), 0.0f);
            }
        }
        return strands;
    }
};
inline MObject HairSource::count;
inline MObject HairSource::outputHair;
inline MObject HairSource::outputGuides;

/// outputRenderSettings: one record for every strand with the radius given.
class RenderSettingsSource : public MPxNode
{
public:
    static void* Create() { return new RenderSettingsSource(); }
    static MStatus Initialize()
    {
        MFnNumericAttribute numeric;
        MFnTypedAttribute typed;
        radius = numeric.create("radius", "r", MFnNumericData::kFloat, 2.0);
        output = typed.create("outputRenderSettings", "ors", RenderSettingsDataTypeId());
        typed.setWritable(false);
        typed.setStorable(false);
        addAttribute(radius);
        addAttribute(output);
        return attributeAffects(radius, output);
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug != output)
        {
            return MS::kUnknownParameter;
        }
        SharedData<RenderSettingsData> data = SharedData<RenderSettingsData>::CreateNew(RenderSettingsDataTypeId());
        data->GetProperties().GetOrAddProperties("").SetRadius(block.inputValue(radius).asFloat());
        block.outputValue(output).set(data.get());
        block.setClean(plug);
        return MS::kSuccess;
    }
    static MObject radius, output;
};
inline MObject RenderSettingsSource::radius;
inline MObject RenderSettingsSource::output;

class ShapeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        WriteSettings(Settings());
        ASSERT_TRUE(Load());
        using Zantiv::Testing::RegisterTestNode;
        ASSERT_TRUE(RegisterTestNode<HairSource>("ShapeTestNodes", "hairSource", MTypeId(0x7f00, 60)));
        ASSERT_TRUE(
            RegisterTestNode<RenderSettingsSource>("ShapeTestNodes", "renderSettingsSource", MTypeId(0x7f00, 61)));
    }

    /// The lines of the settings file the plug-in reads when it loads.
    virtual std::vector<std::string> Settings() const { return {}; }

    static bool Mel(const std::string& text) { return static_cast<bool>(Zantiv::Testing::Mel(text)); }
    static MObject Node(const std::string& name) { return GetDepNodeByName(name.c_str()); }
    template <class T = HairShape>
    static T* Shape(const std::string& name)
    {
        const MObject node = Node(name);
        return node.isNull() ? nullptr : dynamic_cast<T*>(MFnDependencyNode(node).userNode());
    }
    /// A hair shape named name fed by a source named source with count strands.
    HairShape* MakeStack(const std::string& name, const std::string& source, int count)
    {
        const bool made = Mel("createNode hairSource -n " + source) &&
                          Mel("setAttr " + source + ".count " + std::to_string(count)) &&
                          Mel("createNode HairShape -n " + name) &&
                          Mel("connectAttr " + source + ".outputHair " + name + ".inputHair");
        return made ? Shape(name) : nullptr;
    }
    static int StrandCount(const Hair* hair) { return hair != nullptr ? hair->GetStrandCount() : -1; }
};

} // namespace HairShapeTestSupport
