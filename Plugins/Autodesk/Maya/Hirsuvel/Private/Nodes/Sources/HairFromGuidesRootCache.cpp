// The remembered roots of the hair-from-guides node: filled once at the render count when remembering is switched
// on, kept in the node's cached-root attributes or in a hair-roots cache file, and read back whenever the roots
// are rebuilt. Only a cache file this node wrote in this session is ever deleted; a path from a scene resolves in
// the scene's folder and may not leave it.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromGuidesNode.h"

#include "Plugins/Autodesk/Maya/MayaArrayDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/MelText.h"

#include "NativeTools/AssertManager.h"
#include "NativeTools/Log.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"

#include <maya/MFileIO.h>
#include <maya/MGlobal.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

using ::Zantiv::Hirsuvel::Vector3;

const MObject* const CachedArrayAttributes[] = {
    &HairFromGuidesNode::CachedRootFacesAttribute,      &HairFromGuidesNode::CachedRootCoordinatesAttribute,
    &HairFromGuidesNode::CachedGuideOffsetsAttribute,   &HairFromGuidesNode::CachedGuideIndicesAttribute,
    &HairFromGuidesNode::CachedGuideDistancesAttribute, &HairFromGuidesNode::CachedStrandIdsAttribute,
};

MObject EmptyArrayOf(const MObject& attribute)
{
    if (attribute == HairFromGuidesNode::CachedRootCoordinatesAttribute)
    {
        return CreateVector3ArrayData({});
    }
    if (attribute == HairFromGuidesNode::CachedGuideDistancesAttribute)
    {
        return CreateFloatArrayData({});
    }
    return CreateIntArrayData({});
}

void ClearOutput(MDataBlock& data, const MObject& attribute)
{
    if (attribute == HairFromGuidesNode::CachedRootCoordinatesAttribute)
    {
        SetOutputVector3Array(data, attribute, {});
    }
    else if (attribute == HairFromGuidesNode::CachedGuideDistancesAttribute)
    {
        SetOutputFloatArray(data, attribute, {});
    }
    else
    {
        SetOutputIntArray(data, attribute, {});
    }
}

/// Whether the file starts as the archives the generator writes do.
bool IsHairRootsCacheFile(const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    char magic[5] = {};
    return in.read(magic, sizeof(magic)) && std::string(magic, sizeof(magic)) == "Ogawa";
}

void ShowError(const std::string& text)
{
    MGlobal::displayError(MString(text.c_str()));
}

void ThrowOnFailure(const MStatus& status, const char* text)
{
    if (!CheckStatus(status, ZANTIV_LOCATION, text))
    {
        throw std::logic_error("Bad MStatus");
    }
}

} // namespace

std::wstring HairFromGuidesNode::ResolveCacheFilePath(const MString& path) const
{
    namespace fs = std::filesystem;
    const fs::path given(path.asChar());
    if (given.empty() || given.is_absolute())
    {
        return given.lexically_normal().wstring();
    }
    const fs::path relative = given.lexically_normal();
    const fs::path scene(MFileIO::currentFile().asChar());
    const bool climbs = !relative.empty() && *relative.begin() == "..";
    if (climbs || !scene.has_parent_path())
    {
        AssertManager::OnAssertFailed(*AssertManager::Instance(), ZANTIV_LOCATION,
                                      climbs ? "relative cache path stays in the scene folder"
                                             : "relative cache path needs a saved scene",
                                      path.asChar());
        return {};
    }
    return (scene.parent_path() / relative).lexically_normal().wstring();
}

void HairFromGuidesNode::DeleteOwnCacheFile()
{
    if (!writtenCacheFile_.empty() && FileExists(writtenCacheFile_) && IsHairRootsCacheFile(writtenCacheFile_))
    {
        DeleteFile(writtenCacheFile_);
    }
    writtenCacheFile_.clear();
}

MStatus HairFromGuidesNode::CacheRoots(MDataBlock& data, std::vector<int>& faces, std::vector<Vector3>& coordinates,
                                       std::vector<int>& offsets, std::vector<int>& indices,
                                       std::vector<float>& weights)
{
    const int n = cachedHair_.GetStrandCount();
    MDataHandle guideCount = GetDataBlockOutputHandle(data, CachedGuideCountAttribute);
    guideCount.setInt(GetDataBlockInputHandle(data, InterpolationGuideCountAttribute).asInt());
    guideCount.setClean();

    std::vector<::Zantiv::Hirsuvel::MeshSurfacePosition> surface(std::size_t(std::max(0, n)));
    cachedHair_.GetSurfaceDependencies(0, n, surface.data());
    int total = 0;
    cachedHair_.GetStrandData(::Zantiv::Hirsuvel::IHair::StrandDataKind_GuideEntryCount, 0, n, &total);
    std::vector<int> entryOffsets(std::size_t(std::max(0, n)), 0);
    std::vector<::Zantiv::Hirsuvel::GuideDependency2> pairs(std::size_t(std::max(0, total)));
    ::Zantiv::Hirsuvel::GuideDependencyEntriesOutput entries{entryOffsets.data(), unsigned(pairs.size()), pairs.data()};
    if (n > 0 && total > 0)
    {
        cachedHair_.GetStrandData(::Zantiv::Hirsuvel::IHair::StrandDataKind_GuideEntries, 0, n, &entries);
    }
    std::vector<unsigned> ids(std::size_t(std::max(0, n)));
    const bool hasIds = cachedHair_.HasStrandIds() && cachedHair_.GetStrandIds(0, n, ids.data());

    faces.resize(std::size_t(n));
    coordinates.resize(std::size_t(n));
    offsets.assign(entryOffsets.begin(), entryOffsets.end());
    indices.clear();
    weights.clear();
    indices.reserve(pairs.size());
    weights.reserve(pairs.size());
    std::vector<int> strandIds(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r)
    {
        faces[std::size_t(r)] = surface[std::size_t(r)].faceIndex;
        coordinates[std::size_t(r)] = surface[std::size_t(r)].barycentricCoordinate;
        strandIds[std::size_t(r)] = hasIds ? int(ids[std::size_t(r)]) : r;
    }
    for (const auto& pair : pairs)
    {
        indices.push_back(pair.guideIndex);
        weights.push_back(pair.weight);
    }
    ZANTIV_LOG_VERBOSE("Generated hair render cache: faces builder {} coords {}", faces.size(), coordinates.size());
    SetOutputIntArray(data, CachedRootFacesAttribute, faces);
    SetOutputVector3Array(data, CachedRootCoordinatesAttribute, coordinates);
    SetOutputIntArray(data, CachedGuideOffsetsAttribute, offsets);
    SetOutputIntArray(data, CachedGuideIndicesAttribute, indices);
    SetOutputFloatArray(data, CachedGuideDistancesAttribute, weights);
    SetOutputIntArray(data, CachedStrandIdsAttribute, strandIds);
    return MS::kSuccess;
}

MStatus HairFromGuidesNode::ClearCachedRootsAttributes(MDataBlock& data, bool deleteFile)
{
    for (const MObject* attribute : CachedArrayAttributes)
    {
        ClearOutput(data, *attribute);
    }
    if (deleteFile)
    {
        DeleteOwnCacheFile();
    }
    ZANTIV_LOG_VERBOSE("Cleared render hair cache");
    return MS::kSuccess;
}

MStatus HairFromGuidesNode::ClearCachedRootsAttributes(bool deleteFile)
{
    for (const MObject* attribute : CachedArrayAttributes)
    {
        SetPlugArrayValue(MPlug(thisMObject(), *attribute), EmptyArrayOf(*attribute));
    }
    if (deleteFile)
    {
        DeleteOwnCacheFile();
    }
    ZANTIV_LOG_VERBOSE("Cleared render hair cache");
    return MS::kSuccess;
}

MStatus HairFromGuidesNode::LoadRootsFromFile(MDataBlock& data, bool useRender, float fraction, Hair& guides,
                                              bool& made)
{
    MStatus status = ClearCachedRootsAttributes(data, false);
    if (!CheckStatus(status, ZANTIV_LOCATION, "ClearCachedRootsAttributes( data, false )"))
    {
        return status;
    }
    const MString given = GetDataBlockInputHandle(data, CacheFilePathAttribute).asString();
    const std::wstring path = ResolveCacheFilePath(given);
    if (isCapturingRootCache_ && !path.empty() && !FileExists(path))
    {
        if (!GenerateRoots(data, true))
        {
            made = false; // a failed capture stores nothing
            return MS::kSuccess;
        }
        if (Generator::WriteHairRootsCacheFile(cachedHair_, path))
        {
            writtenCacheFile_ = path;
        }
        else
        {
            ShowError(std::string("Unable to write the hair roots cache file to '") + given.asChar() + "'!");
        }
    }
    if (!guideDependenciesValid_)
    {
        status = SetGuideDependencyGenerationParameters(data);
        if (!status)
        {
            return status;
        }
    }
    made = true;
    if (path.empty() || !generator_.GetHairDataFromCacheFile(path, &guides, useRender ? 1.0f : fraction))
    {
        ShowError(std::string("Unable to load the hair roots cache from '") + given.asChar() +
                  "'! Click 'Remember Root Positions' to regenerate the cache.");
        SetPlugValue<bool>(thisMObject(), RememberRootPositionsAttribute, false);
        made = bool(GenerateRoots(data, useRender));
    }
    MGlobal::executeCommand(
        MString(("updateAE " + ToMelStringLiteral(GetObjectName(thisMObject(), false).asChar())).c_str()));
    return MS::kSuccess;
}

MStatus HairFromGuidesNode::LoadRootsFromAttributes(MDataBlock& data, bool useRender, float fraction, Hair& guides,
                                                    bool& made)
{
    std::vector<int> faces = GetOutputIntArray(data, CachedRootFacesAttribute);
    std::vector<Vector3> coordinates = GetOutputVector3Array(data, CachedRootCoordinatesAttribute);
    std::vector<int> offsets = GetOutputIntArray(data, CachedGuideOffsetsAttribute);
    std::vector<int> indices = GetOutputIntArray(data, CachedGuideIndicesAttribute);
    std::vector<float> weights = GetOutputFloatArray(data, CachedGuideDistancesAttribute);
    const auto regenerate = [&]() -> MStatus
    {
        if (!GenerateRoots(data, true))
        {
            made = false; // a failed capture stores nothing
            return MS::kSuccess;
        }
        const MStatus status = CacheRoots(data, faces, coordinates, offsets, indices, weights);
        return CheckStatus(status, ZANTIV_LOCATION,
                           "CacheRoots( data, cachedFaces, cachedBarycentricCoordinates, cachedGuideOffsets, "
                           "cachedGuideIndices, cachedGuideWeights )");
    };
    made = true;
    if (faces.empty() && coordinates.empty())
    {
        const MStatus status = regenerate();
        if (!status || !made)
        {
            return status;
        }
    }
    if (!guideDependenciesValid_)
    {
        const MStatus status = SetGuideDependencyGenerationParameters(data);
        if (!status)
        {
            return status;
        }
    }
    const auto load = [&]
    {
        const int count = useRender ? -1 : int(float(faces.size()) * fraction);
        return generator_.GetHairDataFromCache(faces, coordinates, offsets, indices, weights,
                                               GetOutputIntArray(data, CachedStrandIdsAttribute), &guides, count);
    };
    if (!load())
    {
        // Arrays that do not fit together (a damaged scene) are replaced by new roots.
        ShowError(std::string("Unable to load the hair roots cache from '") +
                  GetObjectName(thisMObject(), false).asChar() +
                  "'! Click 'Remember Root Positions' to regenerate the cache.");
        const MStatus status = regenerate();
        if (!status || !made)
        {
            return status;
        }
        made = load();
    }
    return MS::kSuccess;
}

void HairFromGuidesNode::OnRememberRootPositionsDirty()
{
    const bool now = MPlug(thisMObject(), RememberRootPositionsAttribute).asBool();
    const bool switchingOn = now && !rememberingRoots_;
    const bool switchingOff = !now && rememberingRoots_;
    rememberingRoots_ = now;
    if (!switchingOn && !switchingOff)
    {
        return;
    }
    rootsValid_ = guideDependenciesValid_ = false;
    if (IsReadingFile())
    {
        return; // roots read with a scene are used as stored
    }
    ThrowOnFailure(ClearCachedRootsAttributes(switchingOff), "ClearCachedRootsAttributes( !isRememberingRoots )");
    if (switchingOn)
    {
        CaptureRootCache();
    }
}

void HairFromGuidesNode::CaptureRootCache()
{
    // The node's own render-count switch: no other node is dirtied by the capture.
    struct CaptureScope
    {
        explicit CaptureScope(bool& flag)
            : flag_(flag)
        {
            flag_ = true;
        }
        ~CaptureScope() { flag_ = false; }
        bool& flag_;
    } scope(isCapturingRootCache_);
    MDataBlock data = forceCache();
    compute(MPlug(thisMObject(), OutputHairAttribute), data);
}

void HairFromGuidesNode::OnCacheFilePathDirty()
{
    if (!IsReadingFile())
    {
        ThrowOnFailure(ClearCachedRootsAttributes(true), "ClearCachedRootsAttributes( true )");
    }
    rootsValid_ = guideDependenciesValid_ = false;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
