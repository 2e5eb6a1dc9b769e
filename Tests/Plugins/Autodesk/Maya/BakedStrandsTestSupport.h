// Test support for baked strands: Alembic hair files of straight strands, and the root positions of a hair.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Support/ScratchFolder.h"

#include <Alembic/AbcCoreOgawa/All.h>
#include <Alembic/AbcGeom/All.h>

#include <string>
#include <vector>

namespace BakedStrandsTestSupport
{

/// Writes count strands of 3 points into the folder's file name; strand s lies at x = first + s. Returns the path.
inline std::wstring WriteStrands(const Zantiv::Testing::ScratchFolder& folder, const std::string& name, int first,
                                 int count)
{
    const std::string path = folder.File(name);
    Alembic::AbcGeom::OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
    Alembic::AbcGeom::OCurves object(archive.getTop(), "hair");
    std::vector<Imath::V3f> points;
    std::vector<std::int32_t> counts(std::size_t(count), 3);
    for (int s = 0; s < count; ++s)
    {
        for (int p = 0; p < 3; ++p)
        {
            points.emplace_back(float(first + s), float(p), 0.0f);
        }
    }
    object.getSchema().set(Alembic::AbcGeom::OCurvesSchema::Sample(points, counts, Alembic::AbcGeom::kLinear,
                                                                   Alembic::AbcGeom::kNonPeriodic));
    return std::wstring(path.begin(), path.end());
}

/// The x of every strand's root in object space.
inline std::vector<float> RootXs(const Zantiv::Hirsuvel::IHair& hair)
{
    std::vector<float> xs;
    for (int s = 0; s < hair.GetStrandCount(); ++s)
    {
        xs.push_back(HairTestSupport::ReadStrand(hair, s, Zantiv::Hirsuvel::CoordinateSpace_Object)[0][0]);
    }
    return xs;
}

} // namespace BakedStrandsTestSupport
