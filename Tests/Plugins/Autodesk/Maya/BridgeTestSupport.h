// Sources for the renderer bridge tests: a node whose hair the test describes (strands, widths, root texture
// coordinates, strand frames, rotation angles, points moved by the current time), a render-settings source with a
// radius, a radius curve and a strand-group pattern, hair shapes fed by them, and reading back what the bridges,
// loaded by path from the build, recorded.
#pragma once

#include "MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/RenderSettingsData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/SharedData.h"
#include "Private/IFunction.h"
#include "Tests/Private/HairTestSupport.h"

#include <ai.h>
#include <ai/AiHost.h>

#include <maya/MDataBlock.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MPxNode.h>
#include <maya/MTime.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace BridgeTestSupport
{
using Zantiv::Hirsuvel::StrandTransform;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;

/// What the hair source makes. Empty lists leave the hair without that data.
struct HairRecipe
{
    std::vector<std::vector<Vector3>> strands;
    /// Per vertex, in strand order.
    std::vector<float> widths;
    /// Per strand: the root texture coordinate of channel 0.
    std::vector<Vector3> roots;
    std::vector<StrandTransform> frames;
    std::vector<float> angles;
    /// Called last with the hair and the source's time (in frames), to change anything else.
    std::function<void(Hair&, double)> edit;
};

inline HairRecipe& Recipe()
{
    static HairRecipe recipe;
    return recipe;
}

/// Fills the hair from the recipe, its points stored in object space.
inline void FillFromRecipe(Hair& hair, const HairRecipe& recipe, double time)
{
    HairTestSupport::FillHair(hair, recipe.strands, Zantiv::Hirsuvel::CoordinateSpace_Object);
    const int strands = int(recipe.strands.size());
    if (!recipe.widths.empty())
    {
        hair.SetHasWidths(true);
        hair.SetWidths(0, int(recipe.widths.size()), recipe.widths.data());
    }
    if (!recipe.roots.empty())
    {
        hair.SetTextureCoordinateChannelCount(1);
        hair.SetTextureCoordinates(0, 0, strands, recipe.roots.data(),
                                   Zantiv::Hirsuvel::IHair::StrandDataType::PerStrand);
    }
    if (!recipe.frames.empty())
    {
        hair.SetHasStrandToObjectTransforms(true);
        hair.SetStrandToObjectTransforms(0, strands, recipe.frames.data());
    }
    if (!recipe.angles.empty())
    {
        hair.SetUsingPerStrandRotationAngles(true);
        hair.SetPerStrandRotationAngles(0, strands, recipe.angles.data());
    }
    if (recipe.edit)
    {
        recipe.edit(hair, time);
    }
}

/// outputHair: the recipe's hair at the "time" input.
class RecipeHairSource : public MPxNode
{
public:
    static void* Create() { return new RecipeHairSource(); }
    static MStatus Initialize()
    {
        MFnUnitAttribute unit;
        MFnTypedAttribute typed;
        time = unit.create("time", "tm", MFnUnitAttribute::kTime, 0.0);
        outputHair = typed.create("outputHair", "outh", Zantiv::Plugins::Autodesk::Maya::Hirsuvel::HairDataTypeId());
        typed.setWritable(false);
        typed.setStorable(false);
        addAttribute(time);
        addAttribute(outputHair);
        return attributeAffects(time, outputHair);
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug != outputHair)
        {
            return MS::kUnknownParameter;
        }
        using Zantiv::Plugins::Autodesk::Maya::SharedData;
        using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::HairData;
        SharedData<HairData> data =
            SharedData<HairData>::CreateNew(Zantiv::Plugins::Autodesk::Maya::Hirsuvel::HairDataTypeId());
        FillFromRecipe(*data->GetHairPointer(), Recipe(), block.inputValue(time).asTime().as(MTime::uiUnit()));
        block.outputValue(outputHair).set(data.get());
        block.setClean(plug);
        return MS::kSuccess;
    }
    static MObject time, outputHair;
};
inline MObject RecipeHairSource::time;
inline MObject RecipeHairSource::outputHair;

/// A radius curve rising from 0 at the root to 1 at the tip.
class RisingCurve final : public Zantiv::Hirsuvel::IFunction<float, float>
{
public:
    float Evaluate(float position) const override { return position; }
};

/// What the render-settings source makes: one record with the radius for the pattern, with the rising curve when
/// asked; no record at all when records is false.
struct SettingsRecipe
{
    bool records = true;
    float radius = 2.0f;
    bool risingCurve = true;
    std::string pattern;
};

inline SettingsRecipe& Settings()
{
    static SettingsRecipe recipe;
    return recipe;
}

/// outputRenderSettings from the settings recipe (read on every compute: dirty it with "refresh").
class RecipeSettingsSource : public MPxNode
{
public:
    static void* Create() { return new RecipeSettingsSource(); }
    static MStatus Initialize()
    {
        MFnNumericAttribute numeric;
        MFnTypedAttribute typed;
        refresh = numeric.create("refresh", "rf", MFnNumericData::kInt, 0.0);
        output = typed.create("outputRenderSettings", "ors",
                              Zantiv::Plugins::Autodesk::Maya::Hirsuvel::RenderSettingsDataTypeId());
        typed.setWritable(false);
        typed.setStorable(false);
        addAttribute(refresh);
        addAttribute(output);
        return attributeAffects(refresh, output);
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        using Zantiv::Plugins::Autodesk::Maya::SharedData;
        using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::RenderSettingsData;
        if (plug != output)
        {
            return MS::kUnknownParameter;
        }
        SharedData<RenderSettingsData> data = SharedData<RenderSettingsData>::CreateNew(
            Zantiv::Plugins::Autodesk::Maya::Hirsuvel::RenderSettingsDataTypeId());
        const SettingsRecipe& recipe = Settings();
        if (recipe.records)
        {
            auto& record = data->GetProperties().GetOrAddProperties(recipe.pattern);
            record.SetRadius(recipe.radius);
            if (recipe.risingCurve)
            {
                record.SetSharedRadiusCurve(std::make_shared<RisingCurve>());
            }
        }
        block.outputValue(output).set(data.get());
        block.setClean(plug);
        return MS::kSuccess;
    }
    static MObject refresh, output;
};
inline MObject RecipeSettingsSource::refresh;
inline MObject RecipeSettingsSource::output;

inline std::string BridgeFile(const char* name)
{
    return std::string(HV_BRIDGES_DIR) + "/" + name;
}

/// The plug-in loaded, the sources registered, a new renderer scene and empty recipes.
class BridgeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        using Zantiv::Testing::RegisterTestNode;
        ASSERT_TRUE(RegisterTestNode<RecipeHairSource>("BridgeTestNodes", "recipeHairSource", MTypeId(0x7f00, 70)));
        ASSERT_TRUE(
            RegisterTestNode<RecipeSettingsSource>("BridgeTestNodes", "recipeSettingsSource", MTypeId(0x7f00, 71)));
        ArnoldHost::Reset();
        Recipe() = HairRecipe();
        Settings() = SettingsRecipe();
    }

    static bool Mel(const std::string& text) { return bool(Zantiv::Testing::Mel(text)); }

    /// A hair shape "<name>Shape" under a transform "<name>", fed by a recipe source that follows the time.
    static bool MakeShape(const std::string& name)
    {
        return Mel("createNode recipeHairSource -n " + name + "Source") && Mel("createNode transform -n " + name) &&
               Mel("createNode HairShape -n " + name + "Shape -p " + name) &&
               Mel("connectAttr time1.outTime " + name + "Source.time") &&
               Mel("connectAttr " + name + "Source.outputHair " + name + "Shape.inputHair");
    }
    /// Render settings from the settings recipe on the shape.
    static bool ConnectSettings(const std::string& shape)
    {
        return Mel("createNode recipeSettingsSource -n " + shape + "Settings") &&
               Mel("connectAttr " + shape + "Settings.outputRenderSettings " + shape + ".inputRenderSettings");
    }
    static std::vector<std::string> Errors() { return ArnoldHost::MessageTexts(ArnoldHost::Severity::Error); }
    static std::vector<std::string> Warnings() { return ArnoldHost::MessageTexts(ArnoldHost::Severity::Warning); }
    static int Count(const std::vector<std::string>& texts, const std::string& text)
    {
        return int(std::count(texts.begin(), texts.end(), text));
    }
};

inline std::vector<AtVector> Vectors(const AtArray* array)
{
    std::vector<AtVector> values;
    const std::uint32_t count = AiArrayGetNumElements(array) * AiArrayGetNumKeys(array);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        values.push_back(AiArrayGetVec(array, i));
    }
    return values;
}

inline std::vector<float> Floats(const AtArray* array)
{
    std::vector<float> values;
    for (std::uint32_t i = 0; i < AiArrayGetNumElements(array) * AiArrayGetNumKeys(array); ++i)
    {
        values.push_back(AiArrayGetFlt(array, i));
    }
    return values;
}

inline std::vector<std::uint32_t> UInts(const AtArray* array)
{
    std::vector<std::uint32_t> values;
    for (std::uint32_t i = 0; i < AiArrayGetNumElements(array) * AiArrayGetNumKeys(array); ++i)
    {
        values.push_back(AiArrayGetUInt(array, i));
    }
    return values;
}

inline void ExpectVector(const AtVector& actual, const Vector3& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected[0], 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected[1], 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected[2], 1e-5f) << what;
}

/// A straight strand of n points from the origin along +Y, moved to x.
inline std::vector<Vector3> Straight(int n, float x = 0.0f)
{
    std::vector<Vector3> points;
    for (int p = 0; p < n; ++p)
    {
        points.emplace_back(x, float(p), 0.0f);
    }
    return points;
}

} // namespace BridgeTestSupport
