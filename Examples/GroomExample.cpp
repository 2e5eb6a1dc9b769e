// The groom example, the system's main job run headless: grows guides evenly on a sphere, interpolates dense hair
// from them, curls the hair and bends it under gravity, writes the groom to an Alembic archive and reads the archive
// back to check it. It prints the groom's digest (Private/HairPointDigest.h), the same from any build that makes the
// same groom, so that CI can compare its builds point for point.
//
//     GroomExample [output.abc] [--strands N] [--guides N]
//
// Exit status: 0 on success, 1 when a step fails, 2 for a bad command line.
#include "Examples/SphereMesh.h"

#include "Private/AlembicIO/AlembicExport.h"
#include "Private/AlembicIO/AlembicLoader.h"
#include "Private/Hair/CommonHairSA.h"
#include "Private/HairPointDigest.h"
#include "Private/IFunction.h"
#include "Private/Operators/Generators/GuidesFromMeshGenerator.h"
#include "Private/Operators/Generators/HairFromGuidesGenerator.h"
#include "Private/Operators/Strands/Curler.h"
#include "Private/Operators/Strands/Gravity.h"

#include "NativeTools/StringTools.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace
{

using namespace Zantiv::Hirsuvel;

// The hair objects of the example: the core's common storage, as a host's hair container would use it.
class GroomHair final : public CommonHairSA
{
public:
    HairBaseSA* CreateNew() const override { return new GroomHair(); }
};

// An amount curve of one value along the whole strand.
class ConstantCurve final : public IFunction<float, float>
{
public:
    explicit ConstantCurve(float value)
        : value_(value)
    {
    }
    float Evaluate(float) const override { return value_; }

private:
    float value_;
};

struct Settings
{
    std::string outputPath = "groom.abc";
    unsigned strandCount = 50000;
    unsigned guideCount = 400;
};

// Reads a count argument; false when it is not a whole number from 1 to limit.
bool ParseCount(const char* text, unsigned limit, unsigned& count)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || text[0] == '-' || value < 1 || value > limit)
    {
        return false;
    }
    count = unsigned(value);
    return true;
}

bool ParseArguments(int argc, char** argv, Settings& settings)
{
    bool pathSeen = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--strands" || argument == "--guides")
        {
            const bool strands = argument == "--strands";
            if (i + 1 >= argc || !ParseCount(argv[++i], strands ? 10000000u : 100000u,
                                             strands ? settings.strandCount : settings.guideCount))
            {
                std::fprintf(stderr, "GroomExample: %s needs a count from 1 to %u\n", argument.c_str(),
                             strands ? 10000000u : 100000u);
                return false;
            }
        }
        else if (!argument.empty() && argument[0] != '-' && !pathSeen)
        {
            settings.outputPath = argument;
            pathSeen = true;
        }
        else
        {
            std::fprintf(stderr,
                         "GroomExample: unknown argument \"%s\"\nusage: GroomExample [output.abc] "
                         "[--strands N] [--guides N]\n",
                         argument.c_str());
            return false;
        }
    }
    return true;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int Run(const Settings& settings)
{
    const auto start = std::chrono::steady_clock::now();
    std::shared_ptr<InMemoryPolygonMeshSA> sphere = Examples::MakeSphereMesh(10.0f, 24, 32);

    // Guides: evenly spaced on the sphere, straight along the surface normal.
    GroomHair guides;
    {
        GuidesFromMeshGenerator generator(&guides);
        generator.SetDistributionMesh(sphere.get());
        generator.SetGenerationMethod(RootGenerator::Even);
        generator.SetRootCount(settings.guideCount);
        generator.SetInt(GuidesFromMeshGenerator::Parameter_PointCount, 12);
        generator.SetFloat(GuidesFromMeshGenerator::Parameter_Length, 4.0f);
        generator.SetFloat(GuidesFromMeshGenerator::Parameter_LengthRandomness, 0.2f);
        generator.SetRandomSeed(7);
        if (!generator.GenRoots() || !generator.UpdateState())
        {
            std::fprintf(stderr, "GroomExample: the guides could not be generated\n");
            return 1;
        }
    }
    std::printf("guides: %d strands, %d points\n", guides.GetStrandCount(), guides.GetVertexCount());

    // Dense hair interpolated from the three guides around each root.
    GroomHair hair;
    GroomHair roots;
    hair.SetHasStrandToObjectTransforms(true);
    hair.SetHasSurfaceDependency(true);
    hair.SetUsesStrandTopology(true);
    {
        HairFromGuidesGenerator generator;
        generator.SetDistributionMesh(sphere.get());
        generator.SetHairObjects(&guides, &hair, &roots);
        generator.SetGenerationMethod(RootGenerator::RandomArea);
        generator.SetRootCount(settings.strandCount);
        generator.SetRandomSeed(11);
        if (!generator.GenRoots(false))
        {
            std::fprintf(stderr, "GroomExample: the hair roots could not be generated\n");
            return 1;
        }
        generator.UpdateState();
    }
    if (hair.GetStrandCount() == 0)
    {
        std::fprintf(stderr, "GroomExample: no hair was interpolated\n");
        return 1;
    }
    std::printf("hair: %d strands, %d points\n", hair.GetStrandCount(), hair.GetVertexCount());

    // Shape it: a loose helix with a little noise, then a gentle pull downwards (the amount curve holds most of
    // each segment's own direction).
    Curler curl;
    curl.SetDistributionMesh(sphere);
    curl.SetInt(Curler::Parameter_Waveform, int(Curler::WaveformType::Helix));
    curl.SetFloat(Curler::Parameter_Magnitude, 0.2f);
    curl.SetFloat(Curler::Parameter_Phase, 3.0f);
    curl.SetFloat(Curler::Parameter_NoiseAmount, 0.05f);
    curl.Apply(hair);
    const ConstantCurve gravityAmount(0.85f);
    Gravity gravity(hair, &gravityAmount);
    gravity.SetFloat(Gravity::Parameter_Force, 1.0f);
    gravity.SetDirection(Vector3(0.0f, -1.0f, 0.0f));
    gravity.Apply(sphere.get());
    const auto bounds = hair.GetBoundingBox();
    std::printf("shaped in %.2f s: bounds (%.2f %.2f %.2f) to (%.2f %.2f %.2f)\n", SecondsSince(start), bounds.min()[0],
                bounds.min()[1], bounds.min()[2], bounds.max()[0], bounds.max()[1], bounds.max()[2]);

    // Write the groom and read it back.
    const std::wstring path = Zantiv::FromUtf8(settings.outputPath);
    AlembicExporter exporter;
    AlembicExporter::Options options;
    options.filePath = path;
    options.version = "1.0";
    options.description = "groom example: hair on a sphere";
    options.exportStrandIds = true;
    options.nodeCallback = [&hair](void*, double, float, bool&)
    {
        AlembicNodeState state;
        state.hair = &hair;
        return state;
    };
    AlembicExporter::NodeEntry node;
    node.name = L"groom";
    if (!exporter.Export(options, {node}, {0.0}))
    {
        std::fprintf(stderr, "GroomExample: %s could not be written\n", settings.outputPath.c_str());
        return 1;
    }
    // Read back: the same strands and, bit for bit, the same points.
    AlembicLoader loader;
    const std::optional<std::uint64_t> digest = HairPointDigest(hair, CoordinateSpace_Object);
    if (!loader.AppendFromFile(path, AlembicLoader::LoadOptions(), true, nullptr) ||
        int(loader.strandPointCounts_.size()) != hair.GetStrandCount() ||
        loader.GetVertexCount() != hair.GetVertexCount() || int(loader.positions_.size()) != hair.GetVertexCount() ||
        !digest || PointDigest(loader.positions_.data(), loader.positions_.size()) != *digest)
    {
        std::fprintf(stderr, "GroomExample: %s does not read back as written\n", settings.outputPath.c_str());
        return 1;
    }
    std::printf("wrote %s: %zu curves, %d points (read back and checked) in %.2f s\n", settings.outputPath.c_str(),
                loader.strandPointCounts_.size(), loader.GetVertexCount(), SecondsSince(start));
    std::printf("groom digest: %016" PRIx64 "\n", *digest);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Settings settings;
    if (!ParseArguments(argc, argv, settings))
    {
        return 2;
    }
    try
    {
        return Run(settings);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "GroomExample: %s\n", error.what());
        return 1;
    }
}
