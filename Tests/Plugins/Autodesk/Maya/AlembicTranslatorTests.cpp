// The Alembic file translators and the Alembic export command in the headless host: option strings, sample times,
// default node names, exports through "file" and HvAlembicExport read back with the hair loader, and imports.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/AlembicTranslatorOptions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/ExportAlembic.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/BakedHairNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NamedNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/GuidesShape.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Private/AlembicIO/AlembicLoader.h"
#include "Tests/Private/AlembicHairTestSupport.h"

#include <Alembic/AbcCoreFactory/All.h>
#include <Alembic/AbcGeom/All.h>

#include <maya/MAnimControl.h>
#include <maya/MStringArray.h>
#include <maya/MTime.h>

#include <cmath>
#include <limits>

namespace AlembicTranslatorTests
{

using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Hirsuvel::AlembicLoader;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::NodeExists;
using Zantiv::Testing::Mel;

constexpr int StrandCount = 3;

std::string MelString(const std::string& text)
{
    return MGlobal::executeCommandStringResult(MString(text.c_str())).asChar();
}

TEST(AlembicTranslatorOptions, ItemsSplitAtSemicolonsAndTheLastRepeatWins)
{
    const auto items = ParseOptionString("a=1;b=x;;c;d=1=2;=3;e=;a=4;Key=5");
    const std::map<std::string, std::string> expected = {{"a", "4"}, {"b", "x"}, {"Key", "5"}};
    std::map<std::string, std::string> got;
    for (const auto& [key, value] : items)
    {
        got[key] = value.asChar();
    }
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(ParseOptionString("").empty());
}

TEST(AlembicTranslatorOptions, ExportKeysFillTheRequestOverTheDefaults)
{
    const AlembicExportRequest defaults = ReadAlembicExportOptions("");
    EXPECT_EQ(defaults.fromTime, 0.0);
    EXPECT_EQ(defaults.toTime, 0.0);
    EXPECT_EQ(defaults.step, 1.0f);
    EXPECT_TRUE(defaults.renderVersion);
    EXPECT_TRUE(defaults.options.useWorldCoordinates && defaults.options.exportTextureCoordinates &&
                defaults.options.exportWidths && defaults.options.exportStrandData &&
                defaults.options.exportStrandIds && defaults.options.exportStrandGroups);
    EXPECT_FALSE(defaults.options.exportVelocities);
    EXPECT_EQ(defaults.options.velocityIntervalLength, 0.5f);
    EXPECT_EQ(defaults.options.vertexChannels, nullptr);
    EXPECT_EQ(defaults.options.strandChannels, nullptr);

    const AlembicExportRequest read = ReadAlembicExportOptions(
        "fromTime=3.5;toTime=9;renderVersion=0;format=1;step=0.25;useWorldCoordinates=0;exportVelocities=2;"
        "exportTextureCoordinates=0;exportWidths=0;exportStrandData=0;exportStrandIds=0;exportStrandGroups=0;"
        "velocityIntervalCenter=-0.5;velocityIntervalLength=2;unknown=7;StEp=9");
    EXPECT_EQ(read.fromTime, 3.5);
    EXPECT_EQ(read.toTime, 9.0);
    EXPECT_FALSE(read.renderVersion);
    EXPECT_EQ(read.options.format, 1);
    EXPECT_EQ(read.step, 0.25f);
    EXPECT_FALSE(read.options.useWorldCoordinates || read.options.exportTextureCoordinates ||
                 read.options.exportWidths || read.options.exportStrandData || read.options.exportStrandIds ||
                 read.options.exportStrandGroups);
    EXPECT_TRUE(read.options.exportVelocities);
    EXPECT_EQ(read.options.velocityIntervalCenter, -0.5f);
    EXPECT_EQ(read.options.velocityIntervalLength, 2.0f);

    // A to time before the from time is raised to it; text that is no number reads as 0.
    const AlembicExportRequest raised = ReadAlembicExportOptions("fromTime=10;toTime=5;step=abc");
    EXPECT_EQ(raised.toTime, 10.0);
    EXPECT_EQ(raised.step, 0.0f);
}

TEST(AlembicTranslatorOptions, UpDirectionRotatesYOntoTheAxis)
{
    const struct
    {
        const char* options;
        Vector3 up;
    } cases[] = {{"", Vector3(0, 1, 0)},
                 {"upDirection=1", Vector3(0, 1, 0)},
                 {"upDirection=0", Vector3(1, 0, 0)},
                 {"upDirection=2", Vector3(0, 0, 1)},
                 {"upDirection=x", Vector3(1, 0, 0)}};
    for (const auto& c : cases)
    {
        const auto transform = ReadAlembicExportOptions(c.options).options.upTransform;
        HairTestSupport::ExpectNear(transform.transformPoint(Vector3(0, 1, 0)), c.up);
    }
    EXPECT_THROW(ReadAlembicExportOptions("upDirection=3"), std::logic_error);
}

TEST(AlembicTranslatorOptions, ImportAsChoosesGuidesForAnyOtherValueThan0)
{
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"importAs=0", 0}, {"importAs=1", 1}, {"importAs=2;x=1", 2}, {"importAs=guides", 0}};
    for (const auto& [options, importAs] : cases)
    {
        EXPECT_EQ(ReadAlembicImportAs(options), importAs) << options;
    }
}

TEST(AlembicSampleTimes, AreWholeStepsWithinTheRange)
{
    const double frame = 1.0 / 24.0;
    const struct
    {
        double from, to, step;
        std::vector<double> frames;
    } cases[] = {
        {0, 0, 1, {0}},
        {1, 5, 1, {1, 2, 3, 4, 5}},
        {1, 10, 2, {2, 4, 6, 8, 10}},
        {1, 3, 0.5, {1, 1.5, 2, 2.5, 3}},
        {10, 10, 1, {10}},
        {0.3, 1, double(0.1f), {0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}},
        {-3, -1.5, 1, {-3, -2}},
        {0.5, 0.75, 1, {}},
        {5, 1, 1, {}},
    };
    for (const auto& c : cases)
    {
        const std::vector<double> times = GetSampleTimes(c.from, c.to, c.step, frame);
        ASSERT_EQ(times.size(), c.frames.size()) << c.from << " to " << c.to << " every " << c.step;
        for (std::size_t k = 0; k < times.size(); ++k)
        {
            EXPECT_NEAR(times[k], c.frames[k] * frame, 1e-6) << c.from << " to " << c.to << " every " << c.step;
        }
    }
}

TEST(AlembicSampleTimes, RefuseStepsAndTimesThatGiveNoSamples)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double from, to, step;
    } cases[] = {{0, 10, 0}, {0, 10, -1}, {0, 10, nan}, {0, 10, inf}, {nan, 10, 1}, {0, inf, 1}, {0, 1e12, 1e-3}};
    for (const auto& c : cases)
    {
        EXPECT_THROW(GetSampleTimes(c.from, c.to, c.step, 1.0), std::invalid_argument)
            << c.from << " to " << c.to << " every " << c.step;
    }
}

TEST(NamedNode, DefaultNamesDropNodeAndShapeEndings)
{
    const std::pair<const char*, const char*> cases[] = {{"BakedHairNode", "BakedHair#"},
                                                         {"BakedGuidesNode", "BakedGuides#"},
                                                         {"HairShape", "Hair#"},
                                                         {"GuidesShape", "Guides#"},
                                                         {"Node", "Node#"},
                                                         {"Shape", "Shape#"},
                                                         {"XShapeNode", "X#"},
                                                         {"ShapeNode", "Shape#"},
                                                         {"transform", "transform#"}};
    for (const auto& [type, name] : cases)
    {
        EXPECT_EQ(GetDefaultNodeName(type), MString(name)) << type;
    }
    EXPECT_EQ(GetDefaultNodeName<BakedHairNode>(), MString("BakedHair#"));
}

/// The objects and the first curves object's sample times and velocities of an archive.
struct ArchiveSummary
{
    std::vector<std::string> objectNames;
    std::vector<double> times;
    bool velocities = false;
    // The velocities of every sample.
    std::vector<std::vector<Imath::V3f>> velocitySamples;
};

ArchiveSummary Summarize(const std::string& path)
{
    Alembic::AbcCoreFactory::IFactory factory;
    const Alembic::Abc::IArchive archive = factory.getArchive(path);
    ArchiveSummary summary;
    if (!archive.valid())
    {
        return summary;
    }
    const Alembic::Abc::IObject top = archive.getTop();
    for (std::size_t i = 0; i < top.getNumChildren(); ++i)
    {
        summary.objectNames.push_back(top.getChildHeader(i).getName());
    }
    if (top.getNumChildren() > 0)
    {
        const Alembic::AbcGeom::ICurves curves(top, top.getChildHeader(0).getName());
        const Alembic::AbcGeom::ICurvesSchema& schema = curves.getSchema();
        for (std::size_t k = 0; k < schema.getNumSamples(); ++k)
        {
            summary.times.push_back(schema.getTimeSampling()->getSampleTime(k));
        }
        summary.velocities = schema.getVelocitiesProperty().valid();
        for (std::size_t k = 0; summary.velocities && k < schema.getNumSamples(); ++k)
        {
            const Alembic::Abc::V3fArraySamplePtr values =
                schema.getVelocitiesProperty().getValue(Alembic::Abc::ISampleSelector(Alembic::Abc::index_t(k)));
            summary.velocitySamples.emplace_back(values->get(), values->get() + values->size());
        }
    }
    return summary;
}

/// The plug-in loaded in a new scene whose hair shape "hairShape" (under "hairXf", moved by time1's frames along x
/// and by 2 and 3 along y and z) shows three strands baked into an archive with widths, uvs, channels, ids and
/// groups.
class AlembicTranslator : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(MTime::setUIUnit(MTime::kFilm));
        source_ = scratch_.File("source.abc");
        AlembicHairTest::TestHair hair;
        AlembicHairTest::FillTestHair(hair, StrandCount, 0.0f);
        auto options = AlembicHairTest::AllOptions(std::wstring(source_.begin(), source_.end()));
        const std::vector<std::int32_t> channels = {0, 1};
        options.vertexChannels = &channels;
        options.strandChannels = &channels;
        ASSERT_TRUE(AlembicHairTest::ExportSamples(options, {&hair}, {0.0}));
        sourceHair_ = ReadArchive(source_);
        ASSERT_TRUE(Mel("createNode BakedHairNode -n baked; setAttr baked.displayFraction 1;"
                        "setAttr -type \"string\" baked.sourceFilePath \"" +
                        source_ +
                        "\"; createNode transform -n hairXf; createNode HairShape -n hairShape -p hairXf;"
                        "connectAttr baked.outputHair hairShape.inputHair; connectAttr time1.outTime hairXf.tx;"
                        "setAttr hairXf.ty 2; setAttr hairXf.tz 3; currentTime 7;"));
    }
    void TearDown() override
    {
        MTime::setUIUnit(MTime::kFilm);
        PluginTest::TearDown();
    }

    std::string Path(const std::string& name) const { return scratch_.File(name); }

    static AlembicLoader ReadArchive(const std::string& path)
    {
        AlembicLoader loader;
        EXPECT_TRUE(loader.LoadFramePattern(std::wstring(path.begin(), path.end()), {}, false)) << path;
        return loader;
    }

    /// Exports with the file command; the options go through as written.
    MStatus Export(const std::string& path, const std::string& options, bool selected = false)
    {
        return Mel(std::string("file -type \"Hirsuvel Alembic\" -options \"") + options + "\" " +
                   (selected ? "-exportSelected" : "-exportAll") + " \"" + path + "\"");
    }

    bool ShownError(const std::string& text) const { return Shown(2, text); }

    std::string source_;
    AlembicLoader sourceHair_;
};

TEST_F(AlembicTranslator, DefaultOptionsWriteOneWorldSpaceSampleAtFrame0WithoutChannelsOrVelocities)
{
    const std::string path = Path("default.abc");
    ASSERT_TRUE(Export(path, ""));
    const AlembicLoader read = ReadArchive(path);
    ASSERT_EQ(read.sampleCount_, 1);
    EXPECT_EQ(read.sampleTimes_, std::vector<float>{0.0f});
    ASSERT_EQ(read.vertexCount_, sourceHair_.vertexCount_);
    for (std::size_t v = 0; v < read.positions_.size(); ++v)
    {
        // At frame 0 the transform lies at (0, 2, 3).
        HairTestSupport::ExpectNear(read.positions_[v], sourceHair_.positions_[v] + Vector3(0, 2, 3));
    }
    EXPECT_EQ(read.widths_, sourceHair_.widths_);
    EXPECT_EQ(read.textureCoordinates_.size(), sourceHair_.textureCoordinates_.size());
    EXPECT_FALSE(read.textureCoordinates_.empty());
    EXPECT_EQ(read.strandIds_, sourceHair_.strandIds_);
    EXPECT_EQ(read.strandGroups_, sourceHair_.strandGroups_);
    EXPECT_FALSE(sourceHair_.vertexChannelNames_.empty());
    EXPECT_TRUE(read.vertexChannelNames_.empty());
    EXPECT_TRUE(read.strandChannelNames_.empty());
    const ArchiveSummary summary = Summarize(path);
    EXPECT_EQ(summary.objectNames, std::vector<std::string>{"|hairXf|hairShape"});
    EXPECT_FALSE(summary.velocities);
}

TEST_F(AlembicTranslator, RangesAndStepsGiveTheSamplesAtTheirFramesEvaluatedThere)
{
    const auto frames = [](double first, double last, double step)
    {
        std::vector<double> result;
        for (double f = first; f <= last + 1e-9; f += step)
        {
            result.push_back(f);
        }
        return result;
    };
    const struct
    {
        const char* options;
        std::vector<double> frames;
    } cases[] = {
        {"fromTime=1;toTime=24", frames(1, 24, 1)},
        {"fromTime=1;toTime=24;step=2", frames(2, 24, 2)},
        {"fromTime=1;toTime=10;step=0.5", frames(1, 10, 0.5)},
        {"fromTime=10;toTime=5", {10}},
    };
    for (const auto& c : cases)
    {
        const std::string path = Path("range.abc");
        ASSERT_TRUE(Export(path, c.options)) << c.options;
        const AlembicLoader read = ReadArchive(path);
        ASSERT_EQ(read.sampleTimes_.size(), c.frames.size()) << c.options;
        const std::size_t vertexCount = std::size_t(read.vertexCount_);
        for (std::size_t k = 0; k < c.frames.size(); ++k)
        {
            EXPECT_NEAR(read.sampleTimes_[k], c.frames[k] / 24.0, 1e-6) << c.options;
            // The transform follows the frame along x: the shape was evaluated at the sample's time.
            HairTestSupport::ExpectNear(read.positions_[k * vertexCount],
                                        sourceHair_.positions_[0] + Vector3(float(c.frames[k]), 2, 3));
        }
        EXPECT_NEAR(MAnimControl::currentTime().as(MTime::kFilm), 7.0, 1e-9) << c.options;
    }
}

TEST_F(AlembicTranslator, TimeIsInTheCurrentUnit)
{
    ASSERT_TRUE(MTime::setUIUnit(MTime::kNTSCFrame));
    const std::string path = Path("ntsc.abc");
    ASSERT_TRUE(Export(path, "fromTime=3;toTime=6;step=3"));
    const AlembicLoader read = ReadArchive(path);
    ASSERT_EQ(read.sampleTimes_.size(), 2u);
    EXPECT_NEAR(read.sampleTimes_[0], 3.0 / 30.0, 1e-6);
    EXPECT_NEAR(read.sampleTimes_[1], 6.0 / 30.0, 1e-6);
}

TEST_F(AlembicTranslator, FailedExportsWriteNothingAndBringTheTimeBack)
{
    ASSERT_TRUE(Mel("select -r hairXf"));
    const struct
    {
        std::string options;
        bool selected;
        const char* error;
    } cases[] = {
        {"", true, "No hair objects provided"},
        {"step=0", false, "The frame step must be a number above 0"},
        {"step=-1", false, "The frame step must be a number above 0"},
        {"step=none", false, "The frame step must be a number above 0"},
        {"step=nan", false, "The frame step must be a number above 0"},
        {"fromTime=inf", false, "The export times must be finite"},
        {"format=7", false, "Alembic export failed"},
        {"upDirection=5", false, "Assert failed"},
        {"exportVelocities=1;velocityIntervalLength=-1", false, "Alembic export failed"},
    };
    for (const auto& c : cases)
    {
        messages.clear();
        const std::string path = Path("failed.abc");
        EXPECT_FALSE(Export(path, c.options, c.selected)) << c.options;
        EXPECT_TRUE(ShownError(c.error)) << c.options;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.options;
        EXPECT_NEAR(MAnimControl::currentTime().as(MTime::kFilm), 7.0, 1e-9) << c.options;
    }
}

TEST_F(AlembicTranslator, SelectedShapesAreExportedUnderTheirSelectionNames)
{
    ASSERT_TRUE(Mel("select -r hairShape"));
    const std::string path = Path("selected.abc");
    ASSERT_TRUE(Export(path, "", true));
    EXPECT_EQ(Summarize(path).objectNames, std::vector<std::string>{"hairShape"});
}

TEST_F(AlembicTranslator, GuidesShapesAreExportedAndTheEditGuidesShapeIsNot)
{
    ASSERT_TRUE(Mel("createNode BakedGuidesNode -n bakedGuides; setAttr -type \"string\" bakedGuides.sourceFilePath "
                    "\"" +
                    source_ +
                    "\"; createNode transform -n guidesXf; createNode GuidesShape -n guidesShape -p guidesXf;"
                    "connectAttr bakedGuides.outputGuides guidesShape.inputGuides;"
                    "createNode transform -n editXf; createNode EditGuidesShape -n editShape -p editXf;"));
    const std::string path = Path("scene.abc");
    ASSERT_TRUE(Export(path, ""));
    EXPECT_EQ(Summarize(path).objectNames, (std::vector<std::string>{"|hairXf|hairShape", "|guidesXf|guidesShape"}));
    // Named, the edit-guides shape is left out too.
    ASSERT_TRUE(Mel("select -r editShape"));
    messages.clear();
    EXPECT_FALSE(Export(Path("edit.abc"), "", true));
    EXPECT_TRUE(ShownError("No hair objects provided"));
}

TEST_F(AlembicTranslator, ImportsMakeBakedNodesFeedingNewShapes)
{
    const std::string path = Path("imported.abc");
    ASSERT_TRUE(Export(path, ""));
    const std::string import = "file -type \"Hirsuvel Alembic Import\" -import \"" + path + "\"";
    ASSERT_TRUE(Mel("file -type \"Hirsuvel Alembic Import\" -options \"importAs=1\" -import \"" + path + "\""));
    EXPECT_EQ(MelString("ls -sl"), "BakedGuides1");
    EXPECT_EQ(MelString("getAttr BakedGuides1.sourceFilePath"), path);
    const std::string shape = MelString("listConnections -d 1 -s 0 BakedGuides1.outputGuides");
    EXPECT_EQ(MelString("nodeType " + shape), "GuidesShape");
    EXPECT_EQ(MelString("listConnections -p 1 BakedGuides1.outputGuides"), shape + ".inputGuides");
    EXPECT_EQ(MelString("nodeType `listRelatives -p " + shape + "`"), "transform");

    ASSERT_TRUE(Mel(import));
    ASSERT_TRUE(Mel(import));
    EXPECT_EQ(MelString("ls -sl"), "BakedHair2");
    EXPECT_TRUE(NodeExists("BakedHair1"));
    const std::string hairShape = MelString("listConnections -d 1 -s 0 BakedHair2.outputHair");
    EXPECT_EQ(MelString("nodeType " + hairShape), "HairShape");
    ASSERT_TRUE(Mel("setAttr BakedHair2.displayFraction 1"));
    EXPECT_EQ(std::stoi(MelString("HvGetStrandCount " + hairShape)), StrandCount);
}

TEST_F(AlembicTranslator, AFailedImportLeavesNoNewNodes)
{
    const std::string path = Path("imported.abc");
    ASSERT_TRUE(Export(path, ""));
    const std::string before = MelString("ls");
    // Without the guides shape type the import fails after the baked node and the transform were made.
    MFnPlugin plugin(plugin_);
    ASSERT_TRUE(plugin.deregisterNode(GetMTypeId<GuidesShape>()));
    messages.clear();
    EXPECT_FALSE(Mel("file -type \"Hirsuvel Alembic Import\" -options \"importAs=1\" -import \"" + path + "\""));
    EXPECT_EQ(MelString("ls"), before);
    EXPECT_FALSE(NodeExists("BakedGuides1"));
}

TEST_F(AlembicTranslator, UnloadingRemovesBothTranslators)
{
    ASSERT_TRUE(Mel("file -f -new"));
    ASSERT_TRUE(Unload());
    for (const char* type : {"Hirsuvel Alembic", "Hirsuvel Alembic Import"})
    {
        messages.clear();
        EXPECT_FALSE(Mel(std::string("file -type \"") + type + "\" -exportAll \"" + Path("after.abc") + "\""));
        EXPECT_TRUE(ShownError(std::string("Invalid file type specified: ") + type)) << type;
    }
    // Loaded again, the writer is there again (and finds no hair in the new scene).
    ASSERT_TRUE(Load());
    messages.clear();
    EXPECT_FALSE(Export(Path("reloaded.abc"), ""));
    EXPECT_TRUE(ShownError("No hair objects provided"));
}

TEST_F(AlembicTranslator, ExportCommandCoversTheAnimationRangeByDefault)
{
    ASSERT_TRUE(MAnimControl::setAnimationStartEndTime(MTime(2.0, MTime::kFilm), MTime(5.0, MTime::kFilm)));
    const std::string path = Path("command.abc");
    ASSERT_TRUE(Mel("HvAlembicExport \"" + path + "\""));
    const AlembicLoader read = ReadArchive(path);
    ASSERT_EQ(read.sampleTimes_.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(read.sampleTimes_[k], double(k + 2) / 24.0, 1e-6);
    }
    ASSERT_TRUE(Mel("HvAlembicExport -ft 1 -tt 3 -s 0.5 \"" + path + "\""));
    EXPECT_EQ(ReadArchive(path).sampleTimes_.size(), 5u);
    EXPECT_NEAR(MAnimControl::currentTime().as(MTime::kFilm), 7.0, 1e-9);
}

TEST_F(AlembicTranslator, ExportCommandFlagsFillTheOptions)
{
    const std::string path = Path("command.abc");
    // Z up: the rotation turns object space (y onto z, z onto -y) before the shape's transform moves it.
    ASSERT_TRUE(Mel("HvAlembicExport -ft 0 -tt 0 -up 2 \"" + path + "\" hairShape"));
    const Vector3 source = sourceHair_.positions_[1];
    HairTestSupport::ExpectNear(ReadArchive(path).positions_[1], Vector3(source[0], 2 - source[2], 3 + source[1]));
    EXPECT_EQ(Summarize(path).objectNames, std::vector<std::string>{"hairShape"});

    ASSERT_TRUE(Mel("HvAlembicExport -fromTime 0 -toTime 0 -useObjectCoordinates \"" + path + "\""));
    HairTestSupport::ExpectNear(ReadArchive(path).positions_[1], sourceHair_.positions_[1]);

    ASSERT_TRUE(Mel("HvAlembicExport -ft 0 -tt 1 -v -vil 1 \"" + path + "\""));
    EXPECT_TRUE(Summarize(path).velocities);
}

TEST_F(AlembicTranslator, ExportCommandVelocitiesWithoutAnIntervalComeFromTheNeighbouringFrames)
{
    // The shape moves one unit along x a frame: 24 units a second at every sample, from the neighbouring frames;
    // a single frame has none and stands still.
    const std::string path = Path("velocities.abc");
    const struct
    {
        const char* range;
        std::size_t samples;
        float speed;
    } cases[] = {{"-ft 1 -tt 4", 4, 24.0f}, {"-ft 1 -tt 3 -s 0.5", 5, 24.0f}, {"-ft 2 -tt 2", 1, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.range);
        ASSERT_TRUE(Mel(std::string("HvAlembicExport -v ") + c.range + " \"" + path + "\""));
        const ArchiveSummary summary = Summarize(path);
        ASSERT_EQ(summary.velocitySamples.size(), c.samples);
        for (const std::vector<Imath::V3f>& velocities : summary.velocitySamples)
        {
            ASSERT_EQ(velocities.size(), sourceHair_.positions_.size());
            for (const Imath::V3f& velocity : velocities)
            {
                EXPECT_NEAR(velocity.x, c.speed, 1e-3f);
                EXPECT_NEAR(velocity.y, 0.0f, 1e-4f);
                EXPECT_NEAR(velocity.z, 0.0f, 1e-4f);
            }
        }
    }
    EXPECT_NEAR(MAnimControl::currentTime().as(MTime::kFilm), 7.0, 1e-9);
}

TEST_F(AlembicTranslator, ExportCommandRefusesWhatItCannotExport)
{
    const struct
    {
        std::string command;
        const char* error;
    } cases[] = {
        {"HvAlembicExport \"\"", "Missing file name"},
        {"HvAlembicExport -up 3 \"$path\"", "Invalid up direction 3"},
        {"HvAlembicExport -up -1 \"$path\"", "Invalid up direction -1"},
        {"HvAlembicExport -s 0 \"$path\"", "The frame step must be a number above 0"},
        {"HvAlembicExport -s -2 \"$path\"", "The frame step must be a number above 0"},
        {"HvAlembicExport \"$path\" hairXf baked", "No hair objects provided"},
        {"HvAlembicExport \"$path\" noSuchNode", "No hair objects provided"},
        {"HvAlembicExport -f 2 \"$path\"", "Alembic export failed"},
        {"HvAlembicExport -v -vil -1 \"$path\"", "Alembic export failed"},
    };
    const std::string path = Path("refused.abc");
    for (const auto& c : cases)
    {
        std::string command = c.command;
        const std::size_t at = command.find("$path");
        if (at != std::string::npos)
        {
            command.replace(at, 5, path);
        }
        messages.clear();
        EXPECT_FALSE(Mel(command)) << command;
        EXPECT_TRUE(ShownError(c.error)) << command;
        EXPECT_FALSE(std::filesystem::exists(path)) << command;
    }
}

} // namespace AlembicTranslatorTests
