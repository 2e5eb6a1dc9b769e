// The scatter shape method "Input": reference hairs split into tufts (a root strand with every strand that grows
// from it through parent links); the tuft's root strand takes the input strand's shape, the strands hanging on it
// keep their own shape in strand space, scaled to the input strand.
#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/Frames/LinearInterpolation.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Operators/Strands/OperatorUtilities.h"
#include "Private/Operators/Strands/Scatter.h"
#include "Private/Operators/Strands/ScatterData.h"

#include <algorithm>
#include <memory>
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
    std::unique_ptr<StrandPoints> points; // strand space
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

// One run of the method: the references read and split into tufts, then each input strand that the distribution
// gives a tuft replaced by it (input strands it leaves out are copied).
struct Scatter::SeparationPass
{
    SeparationPass(Scatter& op_, ScatterData& data_, const IHair& input_, const std::vector<const IHair*>& references_,
                   const IPolygonMeshSA* mesh_)
        : op(op_)
        , data(data_)
        , input(input_)
        , references(references_)
        , mesh(mesh_)
        , settings(data_.GetSettings())
        , inputBase(AsHairBase(input_))
    {
    }

    // Dependencies, extents and root strand lengths (where the widths or the atlas need them) and points of every
    // reference. False for a null reference (reported).
    bool ReadReferences()
    {
        records.resize(references.size());
        for (std::size_t r = 0; r < references.size(); ++r)
        {
            const IHair* reference = references[r];
            if (!data.NoteReference(reference))
            {
                return false;
            }
            ReferenceRecord& record = records[r];
            record.strandCount = reference->GetStrandCount();
            record.dependencies.assign(std::size_t(std::max(record.strandCount, 0)),
                                       MeshSurfacePosition{-1, Vector3(0.0f, 0.0f, 0.0f)});
            record.hasDependencies = record.strandCount > 0 && reference->GetSurfaceDependencies(
                                                                   0, record.strandCount, record.dependencies.data());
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
            record.points = std::make_unique<StrandPoints>(*reference, CoordinateSpace_Strand);
        }
        return true;
    }

    // The tufts of every reference, by ascending key within a reference. False when a chain of parents is broken
    // (logged).
    bool CollectTufts()
    {
        for (std::size_t r = 0; r < references.size(); ++r)
        {
            const IHair& reference = *references[r];
            const ReferenceRecord& record = records[r];
            std::vector<Tuft> own;
            std::unordered_map<int, std::size_t> rootTable;
            for (int n = 0; n < record.strandCount; ++n)
            {
                int h = n;
                if (!FindTuftRoot(record, h))
                {
                    ZANTIV_LOG_ERROR("Internal error: Cannot find valid propagated root strand");
                    return false;
                }
                auto found = rootTable.find(h);
                if (found == rootTable.end())
                {
                    Tuft tuft;
                    tuft.referenceIndex = int(r);
                    tuft.key = GetStrandIdOrIndex(reference, n);
                    own.push_back(tuft);
                    found = rootTable.emplace(h, own.size() - 1).first;
                }
                Tuft& tuft = own[found->second];
                tuft.vertexTotal += record.points->GetPointCount(n);
                tuft.strandCount += 1;
                tuft.strands.push_back(n);
            }
            std::stable_sort(own.begin(), own.end(), [](const Tuft& a, const Tuft& b) { return a.key < b.key; });
            tufts.insert(tufts.end(), own.begin(), own.end());
        }
        return true;
    }

    // Follows strand h's parents up to the strand that grows from the surface. A chain of parents longer than the
    // hair has strands loops: the hair is malformed (false).
    static bool FindTuftRoot(const ReferenceRecord& record, int& h)
    {
        if (!record.hasDependencies)
        {
            return true;
        }
        const int j = record.strandCount;
        int steps = 0;
        for (;;)
        {
            const MeshSurfacePosition& dependency = record.dependencies[std::size_t(h)];
            if (!IsPropagatedSurfacePosition(dependency))
            {
                return true;
            }
            h = dependency.faceIndex;
            if (h < 0 || h >= j || ++steps > j)
            {
                return false;
            }
        }
    }

    // Input strand k becomes tuft table[k], or stays itself (-1).
    void CountOutput(const std::vector<int>& table)
    {
        std::vector<int> inputCounts(std::size_t(input.GetStrandCount()), 0);
        input.GetStrandPointCounts(0, input.GetStrandCount(), inputCounts.data());
        std::vector<int> tuftStrandCounts(tufts.size(), 0);
        std::vector<int> tuftVertexCounts(tufts.size(), 0);
        for (std::size_t t = 0; t < tufts.size(); ++t)
        {
            tuftStrandCounts[t] = tufts[t].strandCount;
            tuftVertexCounts[t] = tufts[t].vertexTotal;
        }
        data.CountAndPrepare(table, inputCounts, tuftStrandCounts, tuftVertexCounts);
        inputStrands = std::make_unique<StrandPoints>(input, CoordinateSpace_Strand);
    }

    void CopyInputStrand(int k)
    {
        const bool result = data.CopyInputStrand(input, *inputStrands, k, input.GetStrandCount());
        ZANTIV_REQUIRE(result, std::logic_error);
    }

    // Input strand k replaced by tuft e: the input's length, widths, rotation angle, surface position and atlas
    // scale read once, then the tuft's strands in order. False when a strand's parent cannot be found (logged).
    bool PlaceTuft(int k, int e)
    {
        const Tuft& tuft = tufts[std::size_t(e)];
        const ReferenceRecord& record = records[std::size_t(tuft.referenceIndex)];
        const bool needLength =
            targetWidthMethod == Proportional || (settings.atlas && settings.textureAtlasScalingMethod == ScaleByInput);
        inputLength = needLength && inputBase != nullptr ? inputBase->GetStrandLength(k, nullptr) : 0.0f;
        if (targetWidthMethod == InputWidth)
        {
            ReadInputWidths(k);
        }
        inputAngle = ReadRotationAngle(input, k);
        inputPosition = ReadSurfacePosition(input, k);
        scale = AtlasScale(record);
        data.inputToOutput_[std::size_t(k)] = data.outputStrandIndex_;
        parentOut.assign(std::size_t(std::max(record.strandCount, 0)), -1);
        for (int s : tuft.strands)
        {
            if (!PlaceTuftStrand(k, tuft, s))
            {
                return false;
            }
        }
        return true;
    }

    void ReadInputWidths(int k)
    {
        const int p = inputStrands->GetPointCount(k);
        inputWidths.assign(std::size_t(std::max(p, 0)), 1.0f);
        if (p > 0)
        {
            input.GetWidths(inputStrands->GetOffsets().GetFirstVertex(k), p, inputWidths.data());
        }
    }

    Geometry::Vector2 AtlasScale(const ReferenceRecord& record) const
    {
        if (!settings.atlas || settings.textureAtlasScalingMethod == NoScaling)
        {
            return Geometry::Vector2(1.0f, 1.0f);
        }
        if (settings.textureAtlasScalingMethod == ScaleByReference)
        {
            return Geometry::Vector2(record.extent, record.rootLength);
        }
        if (settings.textureAtlasScalingMethod == ScaleByInput)
        {
            return Geometry::Vector2(inputLength * record.extent / record.rootLength, inputLength);
        }
        return Geometry::Vector2(1.0f, 1.0f);
    }

    // Reference strand s of the tuft at the output cursor, in place of input strand k.
    bool PlaceTuftStrand(int k, const Tuft& tuft, int s)
    {
        const IHair& reference = *references[std::size_t(tuft.referenceIndex)];
        const ReferenceRecord& record = records[std::size_t(tuft.referenceIndex)];
        const int first = record.points->GetOffsets().GetFirstVertex(s);
        const int count = record.points->GetPointCount(s);
        const int out = data.outputStrandIndex_;
        parentOut[std::size_t(s)] = out;
        if (data.widthsUsed_ && count > 0)
        {
            const bool result = reference.GetWidths(first, count, data.widths_.data() + data.outputVertexOffset_);
            ZANTIV_REQUIRE(result, std::logic_error);
        }
        data.CopyStrandGroup(input, k, reference, s);
        const MeshSurfacePosition& dependency = record.dependencies[std::size_t(s)];
        if (record.hasDependencies && !IsPropagatedSurfacePosition(dependency))
        {
            PlaceTuftRoot(k, count);
            if (data.rotationAnglesUsed_)
            {
                data.rotationAngles_[std::size_t(out)] =
                    ReadRotationAngle(reference, tuft.strands.front()) + inputAngle;
            }
        }
        else
        {
            PlaceHangingStrand(record, s, count, dependency);
            if (data.rotationAnglesUsed_)
            {
                data.rotationAngles_[std::size_t(out)] = ReadRotationAngle(reference, s);
            }
        }
        MeshSurfacePosition position{-1, Vector3(0.0f, 0.0f, 0.0f)};
        if (!TuftStrandPosition(record, dependency, position))
        {
            return false;
        }
        op.RecordAtlasIsland(data, input, k, tuft.referenceIndex, scale, mesh, true);
        data.AddScatteredStrand(input, reference, k, s, first, count, position);
        return true;
    }

    // The tuft's root strand takes the input strand's shape, resampled to its own count (a one-point root sits at
    // the input strand's root).
    void PlaceTuftRoot(int k, int count)
    {
        const StrandSlice<const Vector3> inputPoints = (*inputStrands)[k];
        const int p = inputPoints.size();
        Vector3* target = data.vertices_.data() + data.outputVertexOffset_;
        for (int j = 0; j < count; ++j)
        {
            const float position = count > 1 ? float(j) / float(count - 1) : 0.0f;
            target[j] = p > 0 ? Geometry::GetLinearlyInterpolatedValue(inputPoints.data(), p, position)
                              : Vector3(0.0f, 0.0f, 0.0f);
        }
    }

    // A strand hanging in the tuft keeps its own strand-space shape, scaled by the input's width at its place
    // over the reference's extent, or by the input's length over the reference's root strand length.
    void PlaceHangingStrand(const ReferenceRecord& record, int s, int count, const MeshSurfacePosition& dependency)
    {
        const StrandSlice<const Vector3> points = (*record.points)[s];
        if (count <= 0 || points.size() != count)
        {
            return;
        }
        Vector3* target = data.vertices_.data() + data.outputVertexOffset_;
        std::copy(points.begin(), points.end(), target);
        float factor = 1.0f;
        if (targetWidthMethod == InputWidth)
        {
            // Without a surface position to place it, a strand takes the width at the input's root.
            const float position =
                record.hasDependencies && IsSurfacePositionSet(dependency) ? dependency.barycentricCoordinate[0] : 0.0f;
            const int p = int(inputWidths.size());
            const float width = p > 0 ? Geometry::GetLinearlyInterpolatedValue(inputWidths.data(), p, position) : 1.0f;
            factor = width / record.extent;
        }
        else if (targetWidthMethod == Proportional)
        {
            factor = inputLength / record.rootLength;
        }
        if (!(factor == 1.0f))
        {
            for (int j = 0; j < count; ++j)
            {
                target[j] = target[j] * factor;
            }
        }
    }

    // A strand hanging on another strand of the reference hangs on that strand's copy; any other takes the input
    // strand's position, which hangs on the output of the input strand it hung on. False when that was not output
    // before (logged).
    bool TuftStrandPosition(const ReferenceRecord& record, const MeshSurfacePosition& dependency,
                            MeshSurfacePosition& position) const
    {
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
            return true;
        }
        position = inputPosition;
        if (IsPropagatedSurfacePosition(position))
        {
            const int parent = position.faceIndex;
            if (parent < 0 || parent >= input.GetStrandCount() || data.inputToOutput_[std::size_t(parent)] == -1)
            {
                ZANTIV_LOG_ERROR("Internal error: Cannot find old parent strand");
                return false;
            }
            position.faceIndex = data.inputToOutput_[std::size_t(parent)];
        }
        return true;
    }

    Scatter& op;
    ScatterData& data;
    const IHair& input;
    const std::vector<const IHair*>& references;
    const IPolygonMeshSA* mesh;
    const ScatterData::Settings& settings;
    const HairBaseSA* inputBase;
    std::int32_t targetWidthMethod = Proportional;
    std::vector<ReferenceRecord> records;
    std::vector<Tuft> tufts;
    std::unique_ptr<StrandPoints> inputStrands; // strand space
    // The current input strand.
    float inputLength = 0.0f;
    std::vector<float> inputWidths;
    float inputAngle = 0.0f;
    MeshSurfacePosition inputPosition{-1, Vector3(0.0f, 0.0f, 0.0f)};
    Geometry::Vector2 scale{1.0f, 1.0f};
    std::vector<int> parentOut;
};

bool Scatter::ApplyWithSeparation(ScatterData& data, const IHair& input, const std::vector<const IHair*>& references,
                                  IHair& output, const IPolygonMeshSA* mesh)
{
    SeparationPass pass(*this, data, input, references, mesh);
    pass.targetWidthMethod = GetIntValue(TargetWidthMethodParameter);
    data.widthsUsed_ = false;
    data.rotationAnglesUsed_ = input.IsUsingPerStrandRotationAngles();
    data.strandGroupsUsed_ = input.HasStrandGroups();
    if (!pass.ReadReferences())
    {
        return false;
    }
    const int inputCount = input.GetStrandCount();
    if (inputCount == 0)
    {
        ZANTIV_LOG_WARNING("Empty reference object");
        return false;
    }
    if (!pass.CollectTufts())
    {
        return false;
    }
    if (pass.tufts.empty())
    {
        ZANTIV_LOG_WARNING("Cannot get reference strands");
        return false;
    }
    std::vector<int> table;
    GetDistribution(input, table, int(pass.tufts.size()), mesh);
    pass.CountOutput(table);
    for (int k = 0; k < inputCount; ++k)
    {
        const int e = table[std::size_t(k)];
        if (e < 0)
        {
            pass.CopyInputStrand(k);
        }
        else if (!pass.PlaceTuft(k, e))
        {
            return false;
        }
    }
    data.CopyOutput(output, CoordinateSpace_Strand, true, mesh);
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
