#include "Plugins/Autodesk/Maya/Hirsuvel/Private/RfMShapeCache.h"

#include "NativeTools/ParallelFor.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShape.h"
#include "Private/Hair/HairRecords.h"

#include <maya/MFnDagNode.h>
#include <maya/MGlobal.h>
#include <maya/MPoint.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

std::string KeyOf(const MDagPath& shape)
{
    return shape.partialPathName().asChar();
}

const HairShape* HairShapeAt(const MDagPath& shape)
{
    MStatus status;
    const MFnDagNode node(shape, &status);
    return status ? dynamic_cast<const HairShape*>(node.userNode()) : nullptr;
}

/// Numbers as the classic stream writes them: six significant digits, %g style.
void AppendNumber(std::string& text, double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    text.append(buffer, result.ptr);
}

void AppendNumber(std::string& text, float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    text.append(buffer, result.ptr);
}

void AppendNumber(std::string& text, int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}

/// Values a block of a long list holds; lists are cut into blocks of this size whatever the number of threads, so
/// the text never depends on it.
constexpr std::size_t ListBlockSize = 65536;

template <typename T>
void AppendValues(std::string& text, const T* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        if (i > 0)
        {
            text += ' ';
        }
        AppendNumber(text, values[i]);
    }
}

/// The values with single spaces between them. Long lists are written block by block in parallel.
template <typename T>
void AppendList(std::string& text, const std::vector<T>& values)
{
    const std::size_t blockCount = (values.size() + ListBlockSize - 1) / ListBlockSize;
    if (blockCount <= 1)
    {
        AppendValues(text, values.data(), values.size());
        return;
    }
    std::vector<std::string> blocks(blockCount);
    const bool written = ParallelFor(0, int(blockCount),
                                     [&](int first, int last)
                                     {
                                         for (int block = first; block < last; ++block)
                                         {
                                             const std::size_t begin = std::size_t(block) * ListBlockSize;
                                             const std::size_t count = std::min(ListBlockSize, values.size() - begin);
                                             blocks[std::size_t(block)].reserve(count * 12);
                                             AppendValues(blocks[std::size_t(block)], values.data() + begin, count);
                                         }
                                     });
    if (!written)
    {
        throw std::runtime_error("The RIB text of a list could not be written");
    }
    for (std::size_t block = 0; block < blockCount; ++block)
    {
        if (block > 0)
        {
            text += ' ';
        }
        text += blocks[block];
    }
}

/// Whether a strand of n points can be a cubic curve: at least 4 points, 3 more for each further segment.
bool FitsCubic(int n)
{
    return n >= 4 && (n - 4) % 3 == 0;
}

/// The widths of one strand at its m varying positions: 0.5 each without vertex widths.
void AppendStrandWidths(const std::vector<float>& vertexWidths, int n, int m, std::vector<float>& widths)
{
    for (int j = 0; j < m; ++j)
    {
        if (vertexWidths.empty())
        {
            widths.push_back(0.5f);
            continue;
        }
        const float position = m == 1 ? 0.0f : float(n - 1) * (float(j) / float(m - 1));
        const int vertex = std::min(int(position), n - 1);
        widths.push_back(vertexWidths[std::size_t(vertex)]);
    }
}

} // namespace

RfMShapeCache* RfMShapeCache::GetCache()
{
    static const std::unique_ptr<RfMShapeCache> cache = std::make_unique<RfMShapeCache>();
    return cache.get();
}

MStatus RfMShapeCache::AddShape(const MDagPath& shape, int samples)
{
    const std::string key = KeyOf(shape);
    if (shapes_.count(key) > 0 || HairShapeAt(shape) == nullptr)
    {
        return MS::kFailure;
    }
    shapes_[key] = std::vector<Sample>(std::size_t(std::max(samples, 0)));
    return MS::kSuccess;
}

MStatus RfMShapeCache::Cache(const MDagPath& shape, double sampleTime)
{
    const auto entry = shapes_.find(KeyOf(shape));
    const HairShape* hairShape = entry == shapes_.end() ? nullptr : HairShapeAt(shape);
    const Hair* hair = hairShape != nullptr ? hairShape->GetOutputHair() : nullptr;
    if (hair == nullptr)
    {
        return MS::kFailure;
    }
    for (Sample& sample : entry->second)
    {
        if (sample.time == sampleTime)
        {
            return MS::kFailure;
        }
        if (sample.time == UnfilledTime)
        {
            FillSample(*hair, sampleTime, sample);
            break;
        }
    }
    return MS::kSuccess;
}

void RfMShapeCache::FillSample(const Hair& hair, double time, Sample& sample)
{
    sample.time = time;
    const int strandCount = hair.GetStrandCount();
    std::vector<int> counts(std::size_t(std::max(strandCount, 0)));
    std::vector<int> firstVertices(counts.size());
    if (strandCount > 0)
    {
        hair.GetStrandPointCounts(0, strandCount, counts.data());
        hair.GetStrandFirstVertexIndices(0, strandCount, firstVertices.data());
    }
    std::vector<::Zantiv::Hirsuvel::Vector3> points;
    for (int i = 0; i < strandCount; ++i)
    {
        const int n = counts[std::size_t(i)];
        sample.nvertices.push_back(n);
        if (sample.type == "cubic" && !FitsCubic(n))
        {
            MGlobal::displayWarning("Invalid hair point count for cubic curves, falling back to linear!");
            sample.type = "linear";
        }
        points.resize(std::size_t(std::max(n, 0)));
        if (n > 0)
        {
            hair.GetStrandPoints(i, 0, n, points.data(), ::Zantiv::Hirsuvel::CoordinateSpace_Object);
        }
        for (const auto& point : points)
        {
            sample.P.insert(sample.P.end(), {float(point[0]), float(point[1]), float(point[2])});
        }
        const MPoint uv = hair.GetTextureCoordinate(i, 0, 0);
        sample.scalpS.push_back(float(uv.x));
        sample.scalpT.push_back(float(uv.y));
        sample.index.push_back(i);
    }
    const bool cubic = sample.type == "cubic";
    std::vector<float> vertexWidths;
    for (int i = 0; i < strandCount; ++i)
    {
        const int n = counts[std::size_t(i)];
        vertexWidths.clear();
        if (hair.HasWidths() && n > 0)
        {
            vertexWidths.resize(std::size_t(n));
            hair.GetWidths(firstVertices[std::size_t(i)], n, vertexWidths.data());
        }
        const int m = cubic ? (n - 4) / 3 + 2 : n;
        AppendStrandWidths(vertexWidths, n, m, sample.width);
    }
}

std::string RfMShapeCache::SampleText(const Sample& sample)
{
    std::string text;
    text.reserve(sample.P.size() * 10 + sample.width.size() * 8 + sample.index.size() * 24 + 128);
    text += "Curves \"";
    text += sample.type.asChar();
    text += "\" [";
    AppendList(text, sample.nvertices);
    text += "] \"nonperiodic\" \"P\" [";
    AppendList(text, sample.P);
    if (!sample.width.empty())
    {
        text += "] \"width\" [";
        AppendList(text, sample.width);
    }
    else
    {
        text += "] \"constantwidth\" [0.5";
    }
    if (!sample.scalpS.empty())
    {
        text += "] \"uniform float scalpS\" [";
        AppendList(text, sample.scalpS);
    }
    if (!sample.scalpT.empty())
    {
        text += "] \"uniform float scalpT\" [";
        AppendList(text, sample.scalpT);
    }
    if (!sample.index.empty())
    {
        text += "] \"uniform int index\" [";
        AppendList(text, sample.index);
    }
    text += "]\n";
    return text;
}

MStatus RfMShapeCache::EmitSample(const MDagPath& shape, double sampleTime, MString& ribData) const
{
    const auto entry = shapes_.find(KeyOf(shape));
    if (entry == shapes_.end())
    {
        return MS::kFailure;
    }
    const Sample* found = nullptr;
    for (const Sample& sample : entry->second)
    {
        found = sample.time == sampleTime ? &sample : found;
    }
    if (found == nullptr)
    {
        return MS::kFailure;
    }
    ribData = MString(SampleText(*found).c_str());
    return MS::kSuccess;
}

MStatus RfMShapeCache::Emit(const MDagPath& shape, MString& ribData) const
{
    const auto entry = shapes_.find(KeyOf(shape));
    if (entry == shapes_.end() || entry->second.empty())
    {
        return MS::kFailure;
    }
    const std::vector<Sample>& samples = entry->second;
    std::string text;
    if (samples.size() > 1)
    {
        text += "MotionBegin [";
        for (std::size_t i = 0; i < samples.size(); ++i)
        {
            if (i > 0)
            {
                text += ' ';
            }
            AppendNumber(text, samples[i].time);
        }
        text += "]\n";
    }
    for (const Sample& sample : samples)
    {
        MString one;
        if (EmitSample(shape, sample.time, one))
        {
            text += one.asChar();
        }
    }
    if (samples.size() > 1)
    {
        text += "MotionEnd\n";
    }
    ribData = MString(text.c_str());
    return MS::kSuccess;
}

bool RfMShapeCache::Contains(const MDagPath& shape) const
{
    return shapes_.count(KeyOf(shape)) > 0;
}

void RfMShapeCache::Remove(const MDagPath& shape)
{
    shapes_.erase(KeyOf(shape));
}

void RfMShapeCache::Flush()
{
    shapes_.clear();
}

MStringArray RfMShapeCache::List() const
{
    MStringArray keys;
    for (const auto& entry : shapes_)
    {
        keys.append(MString(entry.first.c_str()));
    }
    return keys;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
