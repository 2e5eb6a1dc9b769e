// Test support for the Alembic hair I/O: a scratch folder per test, hairs carrying every kind of data, and a
// one-call export of a list of hairs as the samples of one node.
#pragma once

#include "HairTestSupport.h"
#include "Private/AlembicIO/AlembicExport.h"
#include "Tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace AlembicHairTest
{

using HairTestSupport::TestHair;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Hirsuvel::StrandChannelName;
using Zantiv::Hirsuvel::Vector3;

using Zantiv::Testing::ScratchFolder;

// What a test hair carries besides its strands.
struct HairContent
{
    bool widths = true;
    // 0 none, 1 per vertex, 2 per strand.
    int textureKind = 1;
    int vertexChannels = 2;
    int strandChannels = 2;
    bool ids = true;
    bool groups = true;
};

// The point count of strand s of a test hair: 3, 4, 5, 3, 4, 5, ...
inline int TestPointCount(int strand)
{
    return 3 + strand % 3;
}

// A hair of strandCount strands (point counts 3, 4, 5, ...) shifted by `shift` along x, with values that depend on
// strand, point and shift, so that samples and elements can be told apart.
inline void FillTestHair(TestHair& hair, int strandCount, float shift, const HairContent& content = HairContent())
{
    std::vector<std::vector<Vector3>> strands(static_cast<std::size_t>(strandCount));
    for (int s = 0; s < strandCount; ++s)
    {
        for (int p = 0; p < TestPointCount(s); ++p)
        {
            strands[std::size_t(s)].push_back(Vector3(float(s) + shift, float(p), 0.25f * float(s * p)));
        }
    }
    HairTestSupport::FillHair(hair, strands, Zantiv::Hirsuvel::CoordinateSpace_Object);
    const int vertexCount = hair.GetVertexCount();
    if (content.widths)
    {
        hair.SetHasWidths(true);
        std::vector<float> widths(static_cast<std::size_t>(vertexCount));
        for (int v = 0; v < vertexCount; ++v)
        {
            widths[std::size_t(v)] = 0.01f * float(v + 1);
        }
        hair.SetWidths(0, vertexCount, widths.data());
    }
    if (content.textureKind != 0)
    {
        const bool perVertex = content.textureKind == 1;
        const int count = perVertex ? vertexCount : strandCount;
        std::vector<Vector3> uvs(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            uvs[std::size_t(i)] = Vector3(0.5f * float(i), 1.0f - 0.125f * float(i), 0.0f);
        }
        hair.SetTextureCoordinateChannelCount(1);
        hair.SetTextureCoordinates(0, 0, count, uvs.data(),
                                   perVertex ? IHair::StrandDataType::PerVertex : IHair::StrandDataType::PerStrand);
    }
    for (const IHair::StrandDataType kind : {IHair::StrandDataType::PerVertex, IHair::StrandDataType::PerStrand})
    {
        const bool perVertex = kind == IHair::StrandDataType::PerVertex;
        const int channels = perVertex ? content.vertexChannels : content.strandChannels;
        const int elements = perVertex ? vertexCount : strandCount;
        hair.SetStrandChannelCount(kind, channels);
        for (int c = 0; c < channels; ++c)
        {
            const std::wstring name = (perVertex ? L"vtx" : L"str") + std::to_wstring(c);
            const StrandChannelName channelName = StrandChannelName::FromWide(name);
            hair.SetStrandChannelNames(kind, c, 1, &channelName);
            std::vector<float> values(static_cast<std::size_t>(elements));
            for (int e = 0; e < elements; ++e)
            {
                values[std::size_t(e)] = float(100 * (c + 1) + e) + shift;
            }
            hair.SetStrandChannelData(kind, c, 0, elements, values.data());
        }
    }
    if (content.ids)
    {
        hair.SetUsesStrandIds(true);
        std::vector<unsigned> ids(static_cast<std::size_t>(strandCount));
        for (int s = 0; s < strandCount; ++s)
        {
            ids[std::size_t(s)] = unsigned(1000 + 7 * s);
        }
        hair.SetStrandIds(0, strandCount, ids.data());
    }
    if (content.groups)
    {
        hair.SetHasStrandGroups(true);
        std::vector<int> groups(static_cast<std::size_t>(strandCount));
        for (int s = 0; s < strandCount; ++s)
        {
            groups[std::size_t(s)] = 1 + s % 2;
        }
        hair.SetStrandGroups(0, strandCount, groups.data());
    }
}

// Export options writing everything, for one node of the given hairs.
inline Zantiv::Hirsuvel::AlembicExporter::Options AllOptions(const std::wstring& path)
{
    Zantiv::Hirsuvel::AlembicExporter::Options options;
    options.filePath = path;
    options.version = "2.1";
    options.description = "test hair";
    options.exportTextureCoordinates = true;
    options.exportWidths = true;
    options.exportStrandData = true;
    options.exportStrandIds = true;
    options.exportStrandGroups = true;
    return options;
}

// Exports hairs[k] at times[k] as one node named name; the callback finds the hair by time.
inline bool ExportSamples(Zantiv::Hirsuvel::AlembicExporter::Options options, const std::vector<TestHair*>& hairs,
                          const std::vector<double>& times, const std::wstring& name = L"hair")
{
    options.nodeCallback = [&](void*, double time, float, bool&)
    {
        Zantiv::Hirsuvel::AlembicNodeState state;
        for (std::size_t k = 0; k < times.size(); ++k)
        {
            if (times[k] == time)
            {
                state.hair = hairs[k];
            }
        }
        return state;
    };
    Zantiv::Hirsuvel::AlembicExporter::NodeEntry node;
    node.name = name;
    Zantiv::Hirsuvel::AlembicExporter exporter;
    return exporter.Export(options, {node}, times);
}

} // namespace AlembicHairTest
