#include "Tests/Private/HairTestSupport.h"

#include "Plugins/Hirsuvel/Private/FloatArrayValueReader.h"
#include "Plugins/Hirsuvel/Private/FloatArrayValueWriter.h"
#include "Private/GuideEditing/GuidesDelta.h"

#include <gtest/gtest.h>

namespace GuideDeltaFloatArrayTests
{

using namespace Zantiv::Hirsuvel;
using Zantiv::Plugins::Hirsuvel::FloatArrayValueReader;
using Zantiv::Plugins::Hirsuvel::FloatArrayValueWriter;

TEST(GuideDeltaFloatArray, ShapeChangesTravelWithAndWithoutRootPositions)
{
    for (bool withRoots : {false, true})
    {
        GuidesDelta delta;
        if (withRoots)
        {
            const int face = 3;
            const Vector3 barycentric(0.5f, 0.25f, 0.25f);
            delta.AddRootModification(7, &face, &barycentric, 0.0f);
        }
        const Vector3 offsets[3] = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 2, 0)};
        delta.AddShapeChange(7, offsets, 3, nullptr);
        std::vector<float> values;
        FloatArrayValueWriter writer(&values);
        delta.Save(writer, GuidesDelta::Part_All);
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(values.front() == -2.0f, withRoots);

        FloatArrayValueReader reader(Zantiv::MakeSpan(values));
        GuidesDelta loaded;
        ASSERT_TRUE(loaded.Load(reader)) << withRoots;
        ASSERT_EQ(loaded.GetShapeChanges().size(), 1u);
        EXPECT_EQ(loaded.GetShapeChanges()[0].offsets[2], Vector3(0, 2, 0));
        EXPECT_EQ(loaded.GetShapeChanges()[0].rootPosition.faceIndex, withRoots ? 3 : -1);
    }
    // An array of the earlier form (count first) still loads as shape changes.
    const std::vector<float> earlier{1, 9, 2, 0, 0, 0, 0, 1, 0};
    FloatArrayValueReader reader(Zantiv::MakeSpan(earlier));
    GuidesDelta loaded;
    ASSERT_TRUE(loaded.Load(reader));
    ASSERT_EQ(loaded.GetShapeChanges().size(), 1u);
    EXPECT_EQ(loaded.GetShapeChanges()[0].strandId, 9);
    // An empty array is refused, the delta left as it was.
    HairTestSupport::ReportCapture capture;
    FloatArrayValueReader empty{Zantiv::Span<const float>()};
    EXPECT_FALSE(loaded.Load(empty));
    EXPECT_EQ(loaded.GetShapeChanges().size(), 1u);
}

} // namespace GuideDeltaFloatArrayTests
