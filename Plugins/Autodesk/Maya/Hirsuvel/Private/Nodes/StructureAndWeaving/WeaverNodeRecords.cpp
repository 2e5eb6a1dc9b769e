// The weaver node's per-face and per-edge records and the eight stored arrays that mirror them.
#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/WeaverNode.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MFloatArray.h>
#include <maya/MFnFloatArrayData.h>

#include <algorithm>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::Weaver;

namespace
{
/// The stored arrays as read from a scene.
struct StoredWeaverRecords
{
    std::vector<int> faces, rotations, offsets, indices;
    std::vector<int> edgeVertices, methods, counts;
    std::vector<float> lengths;
};

std::vector<float> ReadStoredFloats(MDataBlock& block, const MObject& attribute)
{
    std::vector<float> values;
    const MObject data = GetDataBlockInputHandle(block, attribute).data();
    MStatus status;
    MFnFloatArrayData function(data, &status);
    if (data.isNull() || !status)
    {
        return values;
    }
    const MFloatArray array = function.array();
    values.assign(array.begin(), array.end());
    return values;
}

/// Keeps the face records that can be records: the three per-record arrays of equal length, keys from -1 up and
/// pattern lists inside the stored indices. Returns the records left out.
std::size_t CleanFaceRecords(StoredWeaverRecords& stored)
{
    const std::size_t count = std::min({stored.faces.size(), stored.rotations.size(), stored.offsets.size()});
    std::size_t dropped = std::max({stored.faces.size(), stored.rotations.size(), stored.offsets.size()}) - count;
    std::vector<int> faces, rotations, offsets, indices;
    for (std::size_t k = 0; k < count; ++k)
    {
        const long long begin = stored.offsets[k];
        const long long end = k + 1 < count ? stored.offsets[k + 1] : static_cast<long long>(stored.indices.size());
        const bool listFits = begin >= 0 && begin <= end && end <= static_cast<long long>(stored.indices.size());
        if (stored.faces[k] < -1 || !listFits)
        {
            ++dropped;
            continue;
        }
        faces.push_back(stored.faces[k]);
        rotations.push_back(stored.rotations[k]);
        offsets.push_back(static_cast<int>(indices.size()));
        indices.insert(indices.end(), stored.indices.begin() + begin, stored.indices.begin() + end);
    }
    stored.faces.swap(faces);
    stored.rotations.swap(rotations);
    stored.offsets.swap(offsets);
    stored.indices.swap(indices);
    return dropped;
}

/// Keeps the edge records that can be records: two vertex indices each, both -1 (the default) or both valid, a
/// known division method and a count of at least one. Returns the records left out.
std::size_t CleanEdgeRecords(StoredWeaverRecords& stored)
{
    const std::size_t count =
        std::min({stored.edgeVertices.size() / 2, stored.methods.size(), stored.counts.size(), stored.lengths.size()});
    std::size_t dropped = std::max({stored.edgeVertices.size() / 2 + stored.edgeVertices.size() % 2,
                                    stored.methods.size(), stored.counts.size(), stored.lengths.size()}) -
                          count;
    std::vector<int> vertices, methods, counts;
    std::vector<float> lengths;
    for (std::size_t k = 0; k < count; ++k)
    {
        const int a = stored.edgeVertices[2 * k];
        const int b = stored.edgeVertices[2 * k + 1];
        const bool key = (a == -1 && b == -1) || (a >= 0 && b >= 0);
        const int method = stored.methods[k];
        if (!key || method < Weaver::Inherit || method > Weaver::Length || stored.counts[k] < 1)
        {
            ++dropped;
            continue;
        }
        vertices.insert(vertices.end(), {a, b});
        methods.push_back(method);
        counts.push_back(stored.counts[k]);
        lengths.push_back(stored.lengths[k]);
    }
    stored.edgeVertices.swap(vertices);
    stored.methods.swap(methods);
    stored.counts.swap(counts);
    stored.lengths.swap(lengths);
    return dropped;
}
} // namespace

MStatus WeaverNode::ReadDataFromAttributes(MDataBlock& block)
{
    StoredWeaverRecords stored;
    stored.methods = GetDataHandleIntArray(block, EdgePatternDivisionMethodDataAttribute);
    stored.counts = GetDataHandleIntArray(block, FacePatternCountDataAttribute);
    stored.lengths = ReadStoredFloats(block, FacePatternDivisionLengthDataAttribute);
    stored.indices = GetDataHandleIntArray(block, FacePatternIndicesDataAttribute);
    stored.offsets = GetDataHandleIntArray(block, FacePatternIndicesOffsetDataAttribute);
    stored.rotations = GetDataHandleIntArray(block, FacePatternRotationDataAttribute);
    stored.edgeVertices = GetDataHandleIntArray(block, EdgeIndicesDataAttribute);
    stored.faces = GetDataHandleIntArray(block, FaceIndicesDataAttribute);
    const std::size_t faceDropped = CleanFaceRecords(stored);
    const std::size_t edgeDropped = CleanEdgeRecords(stored);
    if (faceDropped + edgeDropped > 0)
    {
        ZANTIV_LOG_WARNING("{}: {} stored face and {} stored edge records are damaged and were skipped",
                           GetObjectName(thisMObject(), false).asChar(), faceDropped, edgeDropped);
    }
    operator_.SetIntArray(Weaver::Parameter_PerEdgeDataDivisionMethods, MakeSpan(stored.methods));
    operator_.SetIntArray(Weaver::Parameter_PerEdgeDataDivisionCounts, MakeSpan(stored.counts));
    operator_.SetFloatArray(Weaver::Parameter_PerEdgeDataDivisionLengths, MakeSpan(stored.lengths));
    operator_.SetIntArray(Weaver::Parameter_PerFaceDataPatternIndices, MakeSpan(stored.indices));
    operator_.SetIntArray(Weaver::Parameter_PerFaceDataPatternIndicesOffsets, MakeSpan(stored.offsets));
    operator_.SetIntArray(Weaver::Parameter_PerFaceDataBoundaryRotations, MakeSpan(stored.rotations));
    operator_.SetIntArray(Weaver::Parameter_PerEdgeDataVertexIndices, MakeSpan(stored.edgeVertices));
    operator_.SetIntArray(Weaver::Parameter_PerFaceDataFaceIndices, MakeSpan(stored.faces));
    operator_.GetPerFaceDataFromParameters();
    return MS::kSuccess;
}

MStatus WeaverNode::WriteDataToAttributes()
{
    operator_.SetPerFaceAndEdgeDataToParameters();
    const MObject node = thisMObject();
    const auto writeInts = [&](const MObject& attribute, int parameter)
    {
        std::vector<std::int32_t> values;
        operator_.GetIntArray(parameter, values);
        SetPlugArrayValue(MPlug(node, attribute), MakeSpan(values));
    };
    writeInts(EdgePatternDivisionMethodDataAttribute, Weaver::Parameter_PerEdgeDataDivisionMethods);
    writeInts(FacePatternCountDataAttribute, Weaver::Parameter_PerEdgeDataDivisionCounts);
    std::vector<float> lengths;
    operator_.GetFloatArray(Weaver::Parameter_PerEdgeDataDivisionLengths, lengths);
    SetPlugArrayValue(MPlug(node, FacePatternDivisionLengthDataAttribute), MakeSpan(lengths));
    writeInts(FacePatternIndicesDataAttribute, Weaver::Parameter_PerFaceDataPatternIndices);
    writeInts(FacePatternIndicesOffsetDataAttribute, Weaver::Parameter_PerFaceDataPatternIndicesOffsets);
    writeInts(FacePatternRotationDataAttribute, Weaver::Parameter_PerFaceDataBoundaryRotations);
    writeInts(EdgeIndicesDataAttribute, Weaver::Parameter_PerEdgeDataVertexIndices);
    writeInts(FaceIndicesDataAttribute, Weaver::Parameter_PerFaceDataFaceIndices);
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
