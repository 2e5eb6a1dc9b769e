// Stand-ins for the hair, guides and edit-guides shapes, registered in-process with the hair display's geometry
// override and converters: each holds a hair set by the test and answers the display's readers from plain fields.
// Every shape has "forceDisplay" on, so it is drawn whatever is selected.
#pragma once

#include "NativeTools/ProfileTarget.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShapeReaders.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/GuidesShapeGeometryOverride.h"
#include "Private/GuideEditing/GuideControlPointsData.h"

#include <maya/MFileIO.h>
#include <maya/MGlobal.h>
#include <maya/MHostMel.h>
#include <maya/MHostRenderer.h>
#include <maya/MHostViewport.h>
#include <maya/MPxData.h>
#include <maya/MPxSurfaceShape.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace HairDisplayTestShapes
{

using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Hirsuvel::Vector3;

/// The hair and guides shape stand-in.
class TestHairShape : public MPxSurfaceShape, public IHairShapeReaders
{
public:
    Hair* GetOutputHair() override { return hair.get(); }
    MPxData* GetInputHairData() override { return input.get(); }
    bool IsBeingRendered() const override { return rendering; }
    const Zantiv::Hirsuvel::IHairRenderingPropertiesContainer* GetOutputRenderingProperties() override
    {
        return nullptr;
    }
    Zantiv::Profile::ProfileTarget& GetProfileTarget() override { return profile; }
    bool IgnoresBackfacingStrands() const override { return ignoreBackfacing; }

    /// Shows the hair as the shape's output, with hair data (or guides data) on its input.
    void SetHair(std::shared_ptr<Hair> value, bool asHairData);

    std::shared_ptr<Hair> hair;
    std::unique_ptr<MPxData> input;
    bool rendering = false;
    bool ignoreBackfacing = false;
    Zantiv::Profile::ProfileTarget profile;
};

/// The edit-guides shape stand-in.
class TestEditGuidesShape : public TestHairShape, public IEditGuidesReaders
{
public:
    bool GetHideGuides() override { return hideGuides; }
    bool GetShowVertexTicks() override { return showVertexTicks; }
    bool GetShowColorGuides() override { return showColorGuides; }
    float GetGuidesWidth() override { return guidesWidth; }
    GuidesEditMode GetEditMode() override { return editMode; }
    int GetBrush() override { return brush; }
    int GetCurrentChannelType() override { return channelType; }
    int GetCurrentChannelIndex() override { return channelIndex; }
    bool GetSelectByGroup() override { return selectByGroup; }
    bool GetUseSoftSelection() override { return useSoftSelection; }
    Zantiv::Hirsuvel::GuideControlPointsData& GetControlPointsData() override { return controlPoints; }

    bool hideGuides = false;
    bool showVertexTicks = false;
    bool showColorGuides = false;
    float guidesWidth = 1.0f;
    GuidesEditMode editMode = GuidesEditMode::None;
    int brush = 0;
    int channelType = -1;
    int channelIndex = 0;
    bool selectByGroup = false;
    bool useSoftSelection = false;
    Zantiv::Hirsuvel::GuideControlPointsData controlPoints;
};

/// Registers the stand-ins ("testHairShape" with the hair shape's type id, "testGuidesShape" and
/// "testEditGuidesShape" likewise), the override and the converters once per process.
void Register();

/// Straight guides along +Y: strand i at x = 2 i, pointCounts[i] points one unit apart.
std::shared_ptr<Hair> MakeGuides(const std::vector<int>& pointCounts);

/// A new stand-in of the node type under a transform, nothing selected; returns the shape's name.
std::string MakeShape(const std::string& type, const std::string& name);
/// The stand-in behind a node name.
TestHairShape& ShapeOf(const std::string& name);
TestEditGuidesShape& EditShapeOf(const std::string& name);
MObject NodeOf(const std::string& name);
MDagPath PathOf(const std::string& name);

inline MStatus Mel(const std::string& text)
{
    return MGlobal::executeCommand(MString(text.c_str()));
}

/// A new scene with the stand-ins registered, a fresh viewport and the host's messages collected.
class HairDisplayTest : public ::testing::Test
{
public:
    static const MHostViewportShape* Find(const std::vector<MHostViewportShape>& shapes, const std::string& name);
    static const MHostViewportItem* Item(const MHostViewportShape& shape, const std::string& name);
    static const MHostViewportStream* Stream(const MHostViewportShape& shape, MHWRender::MGeometry::Semantic semantic);
    /// The colour stream's RGBA of vertex v.
    static std::vector<float> ColorOf(const MHostViewportShape& shape, int vertex);

protected:
    void SetUp() override;
    void TearDown() override;

    bool Logged(int level, const std::string& part) const;

    std::vector<std::pair<int, std::string>> messages;
};

} // namespace HairDisplayTestShapes
