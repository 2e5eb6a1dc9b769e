// Test support for the hair core: a concrete hair object, hairs built from point lists, and capture of the
// assertion reports and log records that the code under test produces.
#pragma once

#include "NativeTools/AssertManager.h"
#include "NativeTools/GlobalLogger.h"
#include "NativeTools/ILogger.h"
#include "NativeTools/StringTools.h"
#include "Private/Hair/CommonHairSA.h"
#include "Private/Maps/ITextureMapSA.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace HairTestSupport
{

using Zantiv::Hirsuvel::StrandTransform;
using Zantiv::Hirsuvel::Vector3;

// The concrete hair of the tests.
class TestHair final : public Zantiv::Hirsuvel::CommonHairSA
{
public:
    TestHair() = default;
    HairBaseSA* CreateNew() const override { return new TestHair(); }

    // Test access to the storage.
    const Zantiv::Core::Shared<Zantiv::Hirsuvel::UnsetVector<Vector3>>& VertexHolder() const { return vertices_; }
    const Zantiv::Core::Shared<Zantiv::Hirsuvel::UnsetVector<float>>& WidthHolder() const { return vertexWidths_; }
    const Zantiv::Core::Shared<Zantiv::Hirsuvel::UnsetVector<StrandTransform>>& TransformHolder() const
    {
        return strandToObjectTransforms_;
    }
    bool IsBoundingBoxValid() const { return boundingBoxValid_.load(); }
    // Writes the ids as the host layer's readers do, past SetStrandIds and its checks.
    Zantiv::Core::Shared<Zantiv::Hirsuvel::UnsetVector<unsigned>>& IdHolder() { return strandIds_; }
};

// A hair with one strand per point list, using strand topology, in the given stored space.
inline void FillHair(Zantiv::Hirsuvel::IHair& hair, const std::vector<std::vector<Vector3>>& strands,
                     int space = Zantiv::Hirsuvel::CoordinateSpace_Strand)
{
    hair.SetUsesStrandTopology(true);
    hair.SetStrandCount(int(strands.size()));
    int vertexCount = 0;
    for (const auto& strand : strands)
    {
        vertexCount += int(strand.size());
    }
    hair.SetVertexCount(vertexCount);
    static_cast<Zantiv::Hirsuvel::HairBaseSA&>(hair).SetCoordinateSpaceValue(space);
    int first = 0;
    for (int s = 0; s < int(strands.size()); ++s)
    {
        const Zantiv::Hirsuvel::StrandTopology topology{first, int(strands[std::size_t(s)].size())};
        hair.SetStrandTopologies(s, 1, &topology);
        hair.SetVertices(first, topology.pointCount, strands[std::size_t(s)].data(), space);
        first += topology.pointCount;
    }
}

// count straight strands of pointCount points along +Y, strand i at x = i, its points step apart.
inline std::vector<std::vector<Vector3>> StraightStrands(int count, int pointCount, float step = 1.0f)
{
    std::vector<std::vector<Vector3>> strands(static_cast<std::size_t>(count));
    for (int s = 0; s < count; ++s)
    {
        for (int p = 0; p < pointCount; ++p)
        {
            strands[std::size_t(s)].emplace_back(float(s), step * float(p), 0.0f);
        }
    }
    return strands;
}

// A hair of count straight strands of pointCount points along +Y, strand i at x = i, without topology (one
// global point count).
inline void FillGridHair(Zantiv::Hirsuvel::IHair& hair, int count, int pointCount)
{
    hair.SetUsesStrandTopology(false);
    hair.SetGlobalStrandPointCount(pointCount);
    hair.SetVertexCount(count * pointCount);
    std::vector<Vector3> points(static_cast<std::size_t>(count * pointCount));
    for (int s = 0; s < count; ++s)
    {
        for (int p = 0; p < pointCount; ++p)
        {
            points[std::size_t(s * pointCount + p)] = Vector3(float(s), float(p), 0.0f);
        }
    }
    hair.SetVertices(0, int(points.size()), points.data(), hair.GetCoordinateSpace());
}

inline std::vector<Vector3> ReadStrand(const Zantiv::Hirsuvel::IHair& hair, int strand, int space)
{
    int count = 0;
    hair.GetStrandPointCounts(strand, 1, &count);
    std::vector<Vector3> points(static_cast<std::size_t>(count));
    EXPECT_TRUE(hair.GetStrandPoints(strand, 0, count, points.data(), space));
    return points;
}

// Keeps every record it is given (message and level).
class CaptureLogger final : public Zantiv::Log::ILogger
{
public:
    CaptureLogger()
        : ILogger(Zantiv::Log::Level::Debug)
    {
    }
    void Write(Zantiv::Log::Record& record) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        messages.push_back(record.message);
        levels.push_back(record.level);
    }
    int Count(const std::wstring& message) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        int count = 0;
        for (const auto& text : messages)
        {
            count += text == message ? 1 : 0;
        }
        return count;
    }

    std::vector<std::wstring> messages;
    std::vector<Zantiv::Log::Level> levels;

private:
    mutable std::mutex mutex_;
};

// For the life of the object: a private assertion manager (reports counted, nothing printed) and a capturing
// logger installed as the current logger.
class ReportCapture
{
public:
    ReportCapture()
        : manager_(&silent_, nullptr)
        , previousManager_(*Zantiv::AssertManager::Instance())
        , previousLogger_(Zantiv::Log::GetLogger())
    {
        manager_.stackDepth = 0;
        silent_.threshold = Zantiv::Log::Level::None;
        *Zantiv::AssertManager::Instance() = &manager_;
        Zantiv::Log::SetLogger(&log);
    }
    ~ReportCapture()
    {
        Zantiv::Log::SetLogger(previousLogger_ == &log ? nullptr : previousLogger_);
        *Zantiv::AssertManager::Instance() = previousManager_;
    }
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    std::uint32_t Failures() const { return manager_.GetFailureCount(); }
    std::string LastCondition() const
    {
        const Zantiv::AssertFailure* failure = manager_.GetLastFailure();
        return failure != nullptr && failure->condition ? std::string(failure->condition.get()) : std::string();
    }
    std::string LastMessage() const
    {
        const Zantiv::AssertFailure* failure = manager_.GetLastFailure();
        return failure != nullptr && failure->message ? std::string(failure->message.get()) : std::string();
    }
    void Clear() { manager_.Clear(); }

    CaptureLogger log;

private:
    CaptureLogger silent_;
    Zantiv::AssertManager manager_;
    Zantiv::AssertManager* previousManager_;
    Zantiv::Log::ILogger* previousLogger_;
};

// Whether a record of the level starts with the text.
inline bool Logged(const ReportCapture& capture, Zantiv::Log::Level level, const std::string& start)
{
    for (std::size_t i = 0; i < capture.log.messages.size(); ++i)
    {
        const std::string text = Zantiv::ToNarrowString(capture.log.messages[i]);
        if (capture.log.levels[i] == level && text.rfind(start, 0) == 0)
        {
            return true;
        }
    }
    return false;
}

// A texture map whose colour at (u, v, w) is (u, u, u) scaled by a factor plus an offset, counting its batches.
class RampMap final : public Zantiv::Hirsuvel::ITextureMapSA
{
public:
    RampMap(float factor, float offset)
        : factor_(factor)
        , offset_(offset)
    {
    }
    float GetValue(const Zantiv::Hirsuvel::TextureMapContext&, const Vector3& point) const override
    {
        return Value(point);
    }
    void Prepare(Zantiv::Hirsuvel::TextureMapContext& context) const override
    {
        context.data = std::make_shared<int>(1);
    }
    float GetSurfaceValue(const Vector3& point, const Zantiv::Hirsuvel::MeshSurfacePosition*) const override
    {
        return Value(point);
    }
    void GetColor(Vector3& out, const Zantiv::Hirsuvel::TextureMapContext&, const Vector3& point) const override
    {
        out = Vector3(Value(point), Value(point), Value(point));
    }
    void GetSurfaceColor(Vector3& out, const Vector3& point,
                         const Zantiv::Hirsuvel::MeshSurfacePosition*) const override
    {
        out = Vector3(Value(point), Value(point), Value(point));
    }
    void GetColors(const Vector3* points, int count, Vector3* outColors,
                   const Zantiv::Hirsuvel::TextureMapContext&) const override
    {
        ++batches;
        for (int i = 0; i < count; ++i)
        {
            const float value = Value(points[i]);
            outColors[i] = Vector3(value, value, value);
        }
    }
    bool EvaluatesSurfacePositions() const override { return false; }
    bool IsAnimated() const override { return false; }

    mutable int batches = 0;

private:
    float Value(const Vector3& point) const { return point[0] * factor_ + offset_; }

    float factor_;
    float offset_;
};

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual[0], expected[0], tolerance);
    EXPECT_NEAR(actual[1], expected[1], tolerance);
    EXPECT_NEAR(actual[2], expected[2], tolerance);
}

inline void ExpectNear(const StrandTransform& actual, const StrandTransform& expected, float tolerance = 1e-5f)
{
    for (int k = 0; k < 12; ++k)
    {
        EXPECT_NEAR(actual[k], expected[k], tolerance) << "element " << k;
    }
}

} // namespace HairTestSupport
