// Test support: curves objects written straight through the Alembic API, as other programs (or damaged writers)
// would write them, with any counts, parameters and user properties a test sets.
#pragma once

#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>
#include <Alembic/AbcGeom/All.h>

#include <numeric>
#include <string>
#include <vector>

namespace AlembicHairTest
{

class CurvesWriter
{
public:
    CurvesWriter(const Alembic::Abc::OObject& parent, const std::string& name, std::uint32_t timeSampling)
        : curves(parent, name, timeSampling)
    {
    }

    // Writes the samples: point v of sample k is (v, k, 0). pointsPerSample overrides the point count of a sample
    // (else the sum of the counts); the parameters and properties go with the first sample.
    void Write(int samples)
    {
        Alembic::AbcGeom::OCurvesSchema& schema = curves.getSchema();
        Alembic::Abc::OCompoundProperty user = schema.getUserProperties();
        Alembic::Abc::OFloatArrayProperty dataProperty;
        if (!ids.empty())
        {
            Alembic::Abc::OUInt32ArrayProperty(user, "StrandIds").set(Alembic::Abc::UInt32ArraySample(ids));
        }
        if (!int32Ids.empty())
        {
            Alembic::Abc::OInt32ArrayProperty(user, "StrandIds").set(Alembic::Abc::Int32ArraySample(int32Ids));
        }
        if (!groups.empty())
        {
            Alembic::Abc::OInt32ArrayProperty(user, "StrandGroups").set(Alembic::Abc::Int32ArraySample(groups));
        }
        if (!vertexNames.empty())
        {
            Alembic::Abc::OStringArrayProperty(user, "VertexChannelNames")
                .set(Alembic::Abc::StringArraySample(vertexNames));
            Alembic::Abc::OInt32ArrayProperty(user, "VertexChannelIndices")
                .set(Alembic::Abc::Int32ArraySample(vertexIndices));
        }
        if (!vertexData.empty())
        {
            dataProperty = Alembic::Abc::OFloatArrayProperty(user, "VertexData");
        }
        const int defaultPoints = int(std::accumulate(counts.begin(), counts.end(), std::int64_t(0)));
        for (int k = 0; k < samples; ++k)
        {
            const int pointCount =
                std::size_t(k) < pointsPerSample.size() ? pointsPerSample[std::size_t(k)] : defaultPoints;
            std::vector<Imath::V3f> points(static_cast<std::size_t>(std::max(pointCount, 0)));
            for (std::size_t v = 0; v < points.size(); ++v)
            {
                points[v] = Imath::V3f(float(v), float(k), 0.0f);
            }
            Alembic::AbcGeom::OCurvesSchema::Sample sample;
            sample.setType(Alembic::AbcGeom::kLinear);
            sample.setBasis(Alembic::AbcGeom::kBsplineBasis);
            sample.setPositions(Alembic::Abc::P3fArraySample(points));
            if (k == 0 || animateCounts)
            {
                sample.setCurvesNumVertices(Alembic::Abc::Int32ArraySample(counts));
            }
            if (k == 0 && (!widths.empty() || emptyWidths))
            {
                sample.setWidths(
                    Alembic::AbcGeom::OFloatGeomParam::Sample(Alembic::Abc::FloatArraySample(widths), widthScope));
            }
            if (k == 0 && !uvs.empty())
            {
                sample.setUVs(Alembic::AbcGeom::OV2fGeomParam::Sample(Alembic::Abc::V2fArraySample(uvs), uvScope));
            }
            if (dataProperty.valid())
            {
                dataProperty.set(Alembic::Abc::FloatArraySample(vertexData));
            }
            schema.set(sample);
        }
    }

    Alembic::AbcGeom::OCurves curves;
    std::vector<std::int32_t> counts;
    std::vector<int> pointsPerSample;
    bool animateCounts = false;
    std::vector<float> widths;
    // Writes a widths parameter without values.
    bool emptyWidths = false;
    Alembic::AbcGeom::GeometryScope widthScope = Alembic::AbcGeom::kVertexScope;
    std::vector<Imath::V2f> uvs;
    Alembic::AbcGeom::GeometryScope uvScope = Alembic::AbcGeom::kVertexScope;
    std::vector<std::uint32_t> ids;
    std::vector<std::int32_t> int32Ids;
    std::vector<std::int32_t> groups;
    std::vector<std::string> vertexNames;
    std::vector<std::int32_t> vertexIndices;
    std::vector<float> vertexData;
};

} // namespace AlembicHairTest
