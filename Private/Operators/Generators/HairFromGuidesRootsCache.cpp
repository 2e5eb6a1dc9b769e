// The hair-roots cache of HairFromGuidesGenerator: roots and their guide entries written to and read from an
// Alembic archive, or restored from arrays kept by the host.
#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "NativeTools/Random.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"
#include "Platform/AtomicSave/AtomicFileWriter.h"
#include "Private/AlembicIO/HairRootsSchema.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/Operators/Generators/HairFromGuidesGenerator.h"

#include <Alembic/AbcCoreFactory/All.h>
#include <Alembic/AbcCoreOgawa/All.h>

#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

namespace Abc = Alembic::Abc;

// The six arrays of a cache.
struct CachedRoots
{
    std::vector<int> faces;
    std::vector<int> strandIds;
    std::vector<Vector3> coordinates;
    std::vector<int> guideIndices;
    std::vector<int> guideOffsets;
    std::vector<float> guideWeights;
};

// Whether one array of the cache was read.
struct LoadedArray
{
    bool loaded;
    bool valid() const { return loaded; }
};

template <class Property, class Value>
bool ReadArray(const Abc::ICompoundProperty& schema, const char* name, std::vector<Value>& out)
{
    Property property(schema, name, Abc::ErrorHandler::kQuietNoopPolicy, Abc::kNoMatching);
    if (!property.valid() || property.getNumSamples() == 0)
    {
        return false;
    }
    const auto sample = property.getValue(Abc::ISampleSelector(Abc::index_t(0)));
    if (!sample)
    {
        return false;
    }
    out.resize(sample->size());
    for (std::size_t i = 0; i < sample->size(); ++i)
    {
        if constexpr (std::is_same_v<Value, Vector3>)
        {
            const auto& v = (*sample)[i];
            out[i] = Vector3(v.x, v.y, v.z);
        }
        else
        {
            out[i] = Value((*sample)[i]);
        }
    }
    return true;
}

} // namespace

bool HairFromGuidesGenerator::WriteHairRootsCacheFile(const IHair& roots, const std::wstring& path)
{
    CachedRoots cache;
    const int count = std::max(roots.GetStrandCount(), 0);
    std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(count));
    int total = 0;
    std::vector<int> offsets(static_cast<std::size_t>(count), 0);
    std::vector<GuideDependency2> entries;
    if (count > 0)
    {
        if (!roots.GetSurfaceDependencies(0, count, positions.data()) ||
            !roots.GetStrandData(IHair::StrandDataKind_GuideEntryCount, 0, count, &total) || total < 0)
        {
            ZANTIV_LOG_ERROR("Cannot write the hair roots cache: the roots cannot be read");
            return false;
        }
        entries.resize(std::size_t(total));
        GuideDependencyEntriesOutput record{offsets.data(), unsigned(total), entries.data()};
        if (!roots.GetStrandData(IHair::StrandDataKind_GuideEntries, 0, count, &record))
        {
            ZANTIV_LOG_ERROR("Cannot write the hair roots cache: the roots cannot be read");
            return false;
        }
    }
    std::vector<unsigned> ids(static_cast<std::size_t>(count));
    const bool useIds = roots.HasStrandIds() && count > 0 && roots.GetStrandIds(0, count, ids.data());
    for (int i = 0; i < count; ++i)
    {
        cache.faces.push_back(positions[std::size_t(i)].faceIndex);
        cache.coordinates.push_back(positions[std::size_t(i)].barycentricCoordinate);
        cache.guideOffsets.push_back(int(cache.guideIndices.size()));
        const int begin = std::min(std::max(offsets[std::size_t(i)], 0), total);
        const int end = i + 1 < count ? std::min(std::max(offsets[std::size_t(i) + 1], begin), total) : total;
        for (int e = begin; e < end; ++e)
        {
            cache.guideIndices.push_back(entries[std::size_t(e)].guideIndex);
            cache.guideWeights.push_back(entries[std::size_t(e)].weight);
        }
        cache.strandIds.push_back(useIds ? int(ids[std::size_t(i)]) : i);
    }

    const std::string target = ToNarrowString(path);
    // The archive goes to a temporary name that is moved into place afterwards. The Alembic writer renames its
    // finished file onto that name, so the empty file that reserves it is removed: an archive that could not be
    // finished then leaves nothing to move, and the save fails.
    AtomicFileWriter save(target);
    if (!save.Open())
    {
        ZANTIV_LOG_ERROR("Cannot write the hair roots cache {}: {}", target, save.ErrorText());
        return false;
    }
    const std::string temporary = save.TemporaryPath();
    std::remove(temporary.c_str());
    try
    {
        Abc::OArchive archive = Abc::CreateArchiveWithInfo(Alembic::AbcCoreOgawa::WriteArchive(), temporary,
                                                           "Hirsuvel Alembic Hair Root Exporter", "");
        if (!archive.valid())
        {
            throw std::runtime_error("the archive cannot be created");
        }
        OHairRootsSchemaObject object(Abc::OObject(archive, Abc::kTop), "HirsuvelHairRoots");
        OHairRootsSchema& schema = object.getSchema();
        std::vector<Alembic::Util::int32_t> faces(cache.faces.begin(), cache.faces.end());
        Abc::OInt32ArrayProperty(schema, ".StrandFaces").set(Abc::Int32ArraySample(faces));
        std::vector<Alembic::Util::int32_t> strandIds(cache.strandIds.begin(), cache.strandIds.end());
        Abc::OInt32ArrayProperty(schema, ".StrandIds").set(Abc::Int32ArraySample(strandIds));
        std::vector<Abc::V3f> coordinates;
        coordinates.reserve(cache.coordinates.size());
        for (const Vector3& c : cache.coordinates)
        {
            coordinates.emplace_back(c[0], c[1], c[2]);
        }
        Abc::OV3fArrayProperty(schema, ".StrandCoordinates").set(Abc::V3fArraySample(coordinates));
        std::vector<Alembic::Util::int32_t> guideIndices(cache.guideIndices.begin(), cache.guideIndices.end());
        Abc::OInt32ArrayProperty(schema, ".GuideIndices").set(Abc::Int32ArraySample(guideIndices));
        std::vector<Alembic::Util::int32_t> guideOffsets(cache.guideOffsets.begin(), cache.guideOffsets.end());
        Abc::OInt32ArrayProperty(schema, ".GuideOffsets").set(Abc::Int32ArraySample(guideOffsets));
        Abc::OFloatArrayProperty(schema, ".GuideWeights").set(Abc::FloatArraySample(cache.guideWeights));
    }
    catch (const std::exception& exception)
    {
        save.Abandon();
        ZANTIV_LOG_ERROR("Cannot write the hair roots cache {}: {}", target, exception.what());
        return false;
    }
    if (!save.Commit())
    {
        ZANTIV_LOG_ERROR("Cannot write the hair roots cache {}: {}", target, save.ErrorText());
        return false;
    }
    return true;
}

bool HairFromGuidesGenerator::GetHairDataFromCacheFile(const std::wstring& path, IHair* guides, float fraction)
{
    const std::string file = ToNarrowString(path);
    if (!FileExists(path))
    {
        return false;
    }
    CachedRoots cache;
    try
    {
        Alembic::AbcCoreFactory::IFactory factory;
        factory.setPolicy(Abc::ErrorHandler::kQuietNoopPolicy);
        Alembic::AbcCoreFactory::IFactory::CoreType core = Alembic::AbcCoreFactory::IFactory::kUnknown;
        Abc::IArchive archive = factory.getArchive(file, core);
        if (!archive.valid() || core != Alembic::AbcCoreFactory::IFactory::kOgawa)
        {
            return false;
        }
        Abc::IObject top(archive, Abc::kTop);
        if (top.getNumChildren() != 1 || !IHairRootsSchemaObject::matches(top.getChildHeader(0)))
        {
            return false;
        }
        IHairRootsSchemaObject object(top, top.getChildHeader(0).getName(), Abc::ErrorHandler::kQuietNoopPolicy);
        if (!object.valid())
        {
            return false;
        }
        const IHairRootsSchema& schema = object.getSchema();
        const LoadedArray strandFacesProperty{ReadArray<Abc::IInt32ArrayProperty>(schema, ".StrandFaces", cache.faces)};
        const LoadedArray strandIdsProperty{ReadArray<Abc::IInt32ArrayProperty>(schema, ".StrandIds", cache.strandIds)};
        const LoadedArray barycentricCoordinatesProperty{
            ReadArray<Abc::IV3fArrayProperty>(schema, ".StrandCoordinates", cache.coordinates)};
        const LoadedArray guideIndicesProperty{
            ReadArray<Abc::IInt32ArrayProperty>(schema, ".GuideIndices", cache.guideIndices)};
        const LoadedArray guideOffsetsProperty{
            ReadArray<Abc::IInt32ArrayProperty>(schema, ".GuideOffsets", cache.guideOffsets)};
        const LoadedArray guideWeightsProperty{
            ReadArray<Abc::IFloatArrayProperty>(schema, ".GuideWeights", cache.guideWeights)};
        // A cache without one of its arrays is refused whole: the roots hair keeps what it had.
        bool complete = ZANTIV_CHECK(strandFacesProperty.valid());
        complete = ZANTIV_CHECK(strandIdsProperty.valid()) && complete;
        complete = ZANTIV_CHECK(barycentricCoordinatesProperty.valid()) && complete;
        complete = ZANTIV_CHECK(guideIndicesProperty.valid()) && complete;
        complete = ZANTIV_CHECK(guideOffsetsProperty.valid()) && complete;
        complete = ZANTIV_CHECK(guideWeightsProperty.valid()) && complete;
        if (!complete)
        {
            ZANTIV_LOG_ERROR("Hair From Guides: the hair roots cache {} lacks data and was not used.", file);
            return false;
        }
    }
    catch (const std::exception& exception)
    {
        ZANTIV_LOG_ERROR("Hair From Guides: the hair roots cache {} cannot be read: {}", file, exception.what());
        return false;
    }
    const double wanted = double(cache.faces.size()) * double(fraction);
    const int wantedCount = wanted >= 2147483647.0 ? 2147483647 : int(wanted);
    return GetHairDataFromCache(cache.faces, cache.coordinates, cache.guideOffsets, cache.guideIndices,
                                cache.guideWeights, cache.strandIds, guides, wantedCount);
}

namespace
{

// The arrays of a hair-roots cache as GetHairDataFromCache receives them: per cached root a face, weights and an
// optional id, and its guide entries (from its offset, or three each without offsets).
struct CachedRootArrays
{
    const std::vector<int>& faces;
    const std::vector<Vector3>& coordinates;
    const std::vector<int>& guideOffsets;
    const std::vector<int>& guideIndices;
    const std::vector<float>& guideWeights;
    const std::vector<int>& strandIds;

    // Coordinates, ids and offsets of the roots' count, indices and weights of one count, offsets rising within
    // the entries, at least three entries per root without offsets.
    bool FitTogether() const
    {
        const std::size_t cached = faces.size();
        const std::size_t entryCount = guideIndices.size();
        bool consistent = coordinates.size() == cached && guideWeights.size() == entryCount &&
                          (strandIds.empty() || strandIds.size() == cached) &&
                          (guideOffsets.empty() || guideOffsets.size() == cached) && cached <= 0x7FFFFFFFu &&
                          entryCount <= 0x7FFFFFFFu;
        if (consistent && guideOffsets.empty())
        {
            consistent = entryCount >= 3u * cached;
        }
        for (std::size_t i = 0; consistent && i < guideOffsets.size(); ++i)
        {
            consistent = guideOffsets[i] >= 0 && std::size_t(guideOffsets[i]) <= entryCount &&
                         (i == 0 || guideOffsets[i] >= guideOffsets[i - 1]);
        }
        return consistent;
    }

    // The first and one-past-last entry of cached root i.
    std::pair<std::size_t, std::size_t> EntryRange(int i) const
    {
        if (guideOffsets.empty())
        {
            return {3u * std::size_t(i), 3u * std::size_t(i) + 3u};
        }
        const std::size_t end =
            i + 1 < int(faces.size()) ? std::size_t(guideOffsets[std::size_t(i) + 1]) : guideIndices.size();
        return {std::size_t(guideOffsets[std::size_t(i)]), end};
    }
};

// The roots taken from a cache, in cache order, as the roots hair stores them.
struct TakenCachedRoots
{
    std::vector<MeshSurfacePosition> positions;
    std::vector<unsigned> offsets;
    std::vector<GuideDependency2> entries;
    std::vector<unsigned> ids;
    bool fixedFaces = false; // a face beyond the mesh was replaced by face 0
};

// The guides' ids by index when the cache's entries name guides by index and the guides use ids; else empty (the
// entries are kept as they are).
std::vector<unsigned> CachedEntryGuideIds(const IHair* guides, const std::vector<int>& strandIds)
{
    std::vector<unsigned> guideIds;
    const bool guidesUseIds = guides != nullptr && guides->HasStrandIds();
    const int guideCount = guides != nullptr ? guides->GetStrandCount() : 0;
    if (guidesUseIds && strandIds.empty() && guideCount > 0)
    {
        guideIds.resize(std::size_t(guideCount));
        if (!guides->GetStrandIds(0, guideCount, guideIds.data()))
        {
            guideIds.clear();
        }
    }
    return guideIds;
}

// Every cached root when wanted is -1, else each with the chance wanted / count drawn from a fixed sequence.
TakenCachedRoots TakeCachedRoots(const CachedRootArrays& cache, int wanted, const IPolygonMeshSA* mesh,
                                 const std::vector<unsigned>& guideIds)
{
    static const RandomEngine prototype(RandomSeed(3, 8, 2050, 1));
    RandomEngine engine = prototype;
    const int count = int(cache.faces.size());
    const float share = float(wanted) / float(count);
    const int triangleCount = mesh != nullptr ? mesh->GetTriangleCount() : 0;
    TakenCachedRoots taken;
    for (int i = 0; i < count; ++i)
    {
        if (wanted != -1 && !engine.Chance(share))
        {
            continue;
        }
        int face = cache.faces[std::size_t(i)];
        if (mesh != nullptr && face >= triangleCount)
        {
            face = 0;
            taken.fixedFaces = true;
        }
        taken.positions.push_back(MeshSurfacePosition{face, cache.coordinates[std::size_t(i)]});
        taken.offsets.push_back(unsigned(taken.entries.size()));
        const std::pair<std::size_t, std::size_t> range = cache.EntryRange(i);
        for (std::size_t j = range.first; j < range.second; ++j)
        {
            int reference = cache.guideIndices[j];
            if (!guideIds.empty() && reference >= 0 && reference < int(guideIds.size()))
            {
                reference = int(guideIds[std::size_t(reference)]);
            }
            taken.entries.push_back(GuideDependency2{reference, cache.guideWeights[j]});
        }
        taken.ids.push_back(cache.strandIds.empty() ? unsigned(i) : unsigned(cache.strandIds[std::size_t(i)]));
    }
    return taken;
}

void WriteTakenCachedRoots(const TakenCachedRoots& taken, IHair& roots)
{
    const int count = int(taken.positions.size());
    roots.SetStrandCount(count);
    if (count > 0)
    {
        roots.SetSurfaceDependencies(0, count, taken.positions.data());
        const GuideDependencyEntriesInput input{taken.offsets.data(), int(taken.entries.size()), taken.entries.data()};
        roots.SetStrandData(IHair::StrandDataKind_SetGuideEntries, 0, count, &input);
        roots.SetStrandIds(0, count, taken.ids.data());
    }
}

} // namespace

bool HairFromGuidesGenerator::GetHairDataFromCache(const std::vector<int>& faces,
                                                   const std::vector<Vector3>& coordinates,
                                                   const std::vector<int>& guideOffsets,
                                                   const std::vector<int>& guideIndices,
                                                   const std::vector<float>& guideWeights,
                                                   const std::vector<int>& strandIds, IHair* guides, int wanted)
{
    if (!ZANTIV_CHECK(roots_ != nullptr))
    {
        return false;
    }
    const CachedRootArrays cache{faces, coordinates, guideOffsets, guideIndices, guideWeights, strandIds};
    if (!cache.FitTogether())
    {
        ZANTIV_LOG_ERROR("Hair From Guides: cached hair roots do not fit together and were not used.");
        return false;
    }

    IHair& roots = *roots_;
    const int count = int(faces.size());
    const int taking = wanted == -1 ? -1 : (wanted < 0 ? 0 : std::min(count, wanted));
    roots.SetHasSurfaceDependency(true);
    roots.SetHasGuideDependency(true);
    roots.SetUsesStrandIds(true);
    if (taking == 0 || count == 0)
    {
        roots.SetStrandCount(0);
        return true;
    }

    const TakenCachedRoots taken =
        TakeCachedRoots(cache, taking, distributionMesh_, CachedEntryGuideIds(guides, strandIds));
    WriteTakenCachedRoots(taken, roots);
    HairBaseSA* base = dynamic_cast<HairBaseSA*>(&roots);
    if (base == nullptr || distributionMesh_ == nullptr ||
        !base->GenerateTextureCoordinatesFromMesh(*distributionMesh_))
    {
        ZANTIV_LOG_ERROR("Cannot set texture coordinates from mesh");
    }
    if (taken.fixedFaces)
    {
        ZANTIV_LOG_WARNING("Hair From Guides: Cached hair contains invalid faces indices for current distribution "
                           "mesh. They were fixed.");
    }
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
