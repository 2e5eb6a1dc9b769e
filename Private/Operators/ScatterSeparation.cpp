// The scatter shape method "Input": reference hairs split into tufts (a root strand with every strand that grows
// from it through parent links); the tuft's root strand takes the input strand's shape, the strands hanging on it
// keep their own shape in strand space, scaled to the input strand.
#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/HairBaseSA.h"
#include "Private/IHair.h"
#include "Private/LinearInterpolation.h"
#include "Private/Operators/OperatorUtilities.h"
#include "Private/Operators/Scatter.h"
#include "Private/Operators/ScatterData.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

// What the method reads of one reference hair.
struct ReferenceRecord
{
    int strandCount = 0;
    std::vector<MeshSurfacePosition> dependencies;
    bool hasDependencies = false;
    float extent = 0.0f;
    float rootLength = 0.0f;
};

// One root strand of a reference hair with the strands that grow from it.
struct Tuft
{
    int referenceIndex = 0;
    int vertexTotal = 0;
    int strandCount = 0;
    std::vector<int> strands;
    unsigned key = 0;
};

} // namespace

bool Scatter::ApplyWithSeparation(ScatterData& data, const IHair& input, const std::vector<const IHair*>& references,
                                  IHair& output, const IPolygonMeshSA* mesh)
{
    std::int32_t targetWidthMethod = Proportional;
    GetInt(TargetWidthMethodParameter, targetWidthMethod);
    const ScatterData::Settings& settings = data.GetSettings();
    data.widthsUsed_ = false;
    data.rotationAnglesUsed_ = input.IsUsingPerStrandRotationAngles();
    data.strandGroupsUsed_ = input.HasStrandGroups();

    const int referenceCount = int(references.size());
    std::vector<ReferenceRecord> records(static_cast<std::size_t>(referenceCount));
    for (int r = 0; r < referenceCount; ++r)
    {
        const IHair* reference = references[std::size_t(r)];
        if (!data.NoteReference(reference))
        {
            return false;
        }
        ReferenceRecord& record = records[std::size_t(r)];
        record.strandCount = reference->GetStrandCount();
        record.dependencies.assign(std::size_t(std::max(record.strandCount, 0)),
                                   MeshSurfacePosition{-1, Vector3(0.0f, 0.0f, 0.0f)});
        record.hasDependencies = record.strandCount > 0 &&
                                 reference->GetSurfaceDependencies(0, record.strandCount, record.dependencies.data());
        if (settings.atlas || targetWidthMethod == InputWidth)
        {
            const Geometry::Box<3, float> box = reference->GetBoundingBox();
            record.extent = std::max(box.max()[2] - box.min()[2], box.max()[0] - box.min()[0]);
        }
        if (settings.atlas || targetWidthMethod == Proportional)
        {
            const HairBaseSA* base = AsHairBase(*reference);
            record.rootLength = base != nullptr ? base->GetStrandLength(0, nullptr) : 0.0f;
        }
    }
    const int inputCount = input.GetStrandCount();
    if (inputCount == 0)
    {
        ZANTIV_LOG_WARNING("Empty reference object");
        return false;
    }

    // The tufts of every reference, by ascending key within a reference.
    std::vector<Tuft> tufts;
    for (int r = 0; r < referenceCount; ++r)
    {
        const IHair& reference = *references[std::size_t(r)];
        const ReferenceRecord& record = records[std::size_t(r)];
        const int j = record.strandCount;
        std::vector<Tuft> own;
        std::unordered_map<int, std::size_t> rootTable;
        for (int n = 0; n < j; ++n)
        {
            int h = n;
            if (record.hasDependencies)
            {
                // A chain of parents longer than the hair has strands loops: the hair is malformed.
                int steps = 0;
                for (;;)
                {
                    const MeshSurfacePosition& dependency = record.dependencies[std::size_t(h)];
                    if (!IsPropagatedSurfacePosition(dependency))
                    {
                        break;
                    }
                    h = dependency.faceIndex;
                    if (h < 0 || h >= j || ++steps > j)
                    {
                        ZANTIV_LOG_ERROR("Internal error: Cannot find valid propagated root strand");
                        return false;
                    }
                }
            }
            auto found = rootTable.find(h);
            if (found == rootTable.end())
            {
                Tuft tuft;
                tuft.referenceIndex = r;
                tuft.key = GetStrandIdOrIndex(reference, n);
                own.push_back(tuft);
                found = rootTable.emplace(h, own.size() - 1).first;
            }
            Tuft& tuft = own[found->second];
            int count = 0;
            reference.GetStrandPointCounts(n, 1, &count);
            tuft.vertexTotal += count;
            tuft.strandCount += 1;
            tuft.strands.push_back(n);
        }
        std::stable_sort(own.begin(), own.end(), [](const Tuft& a, const Tuft& b) { return a.key < b.key; });
        tufts.insert(tufts.end(), own.begin(), own.end());
    }
    if (tufts.empty())
    {
        ZANTIV_LOG_WARNING("Cannot get reference strands");
        return false;
    }

    std::vector<int> table;
    GetDistribution(input, table, int(tufts.size()), mesh);
    std::vector<int> inputCounts(std::size_t(inputCount), 0);
    input.GetStrandPointCounts(0, inputCount, inputCounts.data());
    std::vector<int> tuftStrandCounts(tufts.size(), 0);
    std::vector<int> tuftVertexCounts(tufts.size(), 0);
    for (std::size_t t = 0; t < tufts.size(); ++t)
    {
        tuftStrandCounts[t] = tufts[t].strandCount;
        tuftVertexCounts[t] = tufts[t].vertexTotal;
    }
    data.CountAndPrepare(table, inputCounts, tuftStrandCounts, tuftVertexCounts);
    const bool scaledAtlas = settings.atlas && settings.textureAtlasScalingMethod != NoScaling;

    const HairBaseSA* inputBase = AsHairBase(input);
    std::vector<Vector3> inputPoints;
    std::vector<float> inputWidths;
    std::vector<int> parentOut;
    for (int k = 0; k < inputCount; ++k)
    {
        const int e = table[std::size_t(k)];
        if (e < 0)
        {
            const bool result = data.CopyInputStrand(input, k, inputCount, CoordinateSpace_Strand);
            ZANTIV_REQUIRE(result, std::logic_error);
            continue;
        }
        const Tuft& tuft = tufts[std::size_t(e)];
        const IHair& reference = *references[std::size_t(tuft.referenceIndex)];
        const ReferenceRecord& record = records[std::size_t(tuft.referenceIndex)];

        // The input strand.
        const int p = inputCounts[std::size_t(k)];
        inputPoints.resize(std::size_t(std::max(p, 0)));
        if (p > 0)
        {
            input.GetStrandPoints(k, 0, p, inputPoints.data(), CoordinateSpace_Strand);
        }
        const bool needLength =
            targetWidthMethod == Proportional || (settings.atlas && settings.textureAtlasScalingMethod == ScaleByInput);
        const float u = needLength && inputBase != nullptr ? inputBase->GetStrandLength(k, nullptr) : 0.0f;
        if (targetWidthMethod == InputWidth)
        {
            int first = 0;
            input.GetStrandFirstVertexIndices(k, 1, &first);
            inputWidths.assign(std::size_t(std::max(p, 0)), 1.0f);
            if (p > 0)
            {
                input.GetWidths(first, p, inputWidths.data());
            }
        }
        const float inputAngle = ReadRotationAngle(input, k);
        const MeshSurfacePosition inputPosition = ReadSurfacePosition(input, k);
        Geometry::Vector2 scale(1.0f, 1.0f);
        if (scaledAtlas)
        {
            if (settings.textureAtlasScalingMethod == ScaleByReference)
            {
                scale = Geometry::Vector2(record.extent, record.rootLength);
            }
            else if (settings.textureAtlasScalingMethod == ScaleByInput)
            {
                scale = Geometry::Vector2(u * record.extent / record.rootLength, u);
            }
        }

        data.inputToOutput_[std::size_t(k)] = data.outputStrandIndex_;
        parentOut.assign(std::size_t(std::max(record.strandCount, 0)), -1);
        for (int s : tuft.strands)
        {
            int count = 0;
            int first = 0;
            reference.GetStrandPointCounts(s, 1, &count);
            reference.GetStrandFirstVertexIndices(s, 1, &first);
            const int out = data.outputStrandIndex_;
            const int offset = data.outputVertexOffset_;
            parentOut[std::size_t(s)] = out;
            if (data.widthsUsed_ && count > 0)
            {
                const bool result = reference.GetWidths(first, count, data.widths_.data() + offset);
                ZANTIV_REQUIRE(result, std::logic_error);
            }
            data.CopyStrandGroup(input, k, reference, s);
            const MeshSurfacePosition& dependency = record.dependencies[std::size_t(s)];
            const bool isTuftRoot = record.hasDependencies && !IsPropagatedSurfacePosition(dependency);
            Vector3* target = data.vertices_.data() + offset;
            if (isTuftRoot)
            {
                for (int j = 0; j < count; ++j)
                {
                    // A one-point root sits at the input strand's root.
                    const float position = count > 1 ? float(j) / float(count - 1) : 0.0f;
                    target[j] = p > 0 ? Geometry::GetLinearlyInterpolatedValue(inputPoints.data(), p, position)
                                      : Vector3(0.0f, 0.0f, 0.0f);
                }
                if (data.rotationAnglesUsed_)
                {
                    data.rotationAngles_[std::size_t(out)] =
                        ReadRotationAngle(reference, tuft.strands.front()) + inputAngle;
                }
            }
            else
            {
                if (count > 0 && reference.GetStrandPoints(s, 0, count, target, CoordinateSpace_Strand))
                {
                    float factor = 1.0f;
                    if (targetWidthMethod == InputWidth)
                    {
                        // Without a surface position to place it, a strand takes the width at the input's root.
                        const float position = record.hasDependencies && IsSurfacePositionSet(dependency)
                                                   ? dependency.barycentricCoordinate[0]
                                                   : 0.0f;
                        const float width =
                            p > 0 ? Geometry::GetLinearlyInterpolatedValue(inputWidths.data(), p, position) : 1.0f;
                        factor = width / record.extent;
                    }
                    else if (targetWidthMethod == Proportional)
                    {
                        factor = u / record.rootLength;
                    }
                    if (!(factor == 1.0f))
                    {
                        for (int j = 0; j < count; ++j)
                        {
                            target[j] = target[j] * factor;
                        }
                    }
                }
                if (data.rotationAnglesUsed_)
                {
                    data.rotationAngles_[std::size_t(out)] = ReadRotationAngle(reference, s);
                }
            }

            MeshSurfacePosition position{-1, Vector3(0.0f, 0.0f, 0.0f)};
            if (record.hasDependencies)
            {
                position = dependency;
            }
            if (IsPropagatedSurfacePosition(position))
            {
                const int parent = position.faceIndex;
                if (parent < 0 || parent >= record.strandCount || parentOut[std::size_t(parent)] == -1)
                {
                    ZANTIV_LOG_ERROR("Internal error: Cannot find new parent strand");
                    return false;
                }
                position.faceIndex = parentOut[std::size_t(parent)];
            }
            else
            {
                position = inputPosition;
                if (IsPropagatedSurfacePosition(position))
                {
                    const int parent = position.faceIndex;
                    if (parent < 0 || parent >= inputCount || data.inputToOutput_[std::size_t(parent)] == -1)
                    {
                        ZANTIV_LOG_ERROR("Internal error: Cannot find old parent strand");
                        return false;
                    }
                    position.faceIndex = data.inputToOutput_[std::size_t(parent)];
                }
            }
            RecordAtlasIsland(data, input, k, tuft.referenceIndex, scale, mesh, true);
            data.AddScatteredStrand(input, reference, k, s, first, count, position);
        }
    }
    data.CopyOutput(output, CoordinateSpace_Strand, true, mesh);
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
