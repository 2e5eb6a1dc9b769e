// Value types of the Maya host: vectors, points, matrices, transformations, rotations, units, strings, arrays.
#include <cmath>

#include <gtest/gtest.h>

#include <maya/MAngle.h>
#include <maya/MArgList.h>
#include <maya/MDoubleArray.h>
#include <maya/MEulerRotation.h>
#include <maya/MMatrix.h>
#include <maya/MPoint.h>
#include <maya/MQuaternion.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <maya/MTime.h>
#include <maya/MTransformationMatrix.h>
#include <maya/MVector.h>

namespace ValueTypesTests
{

TEST(MayaValueTypes, VectorArithmetic)
{
    MVector a(1.0, 2.0, 3.0), b(4.0, 5.0, 6.0);
    EXPECT_DOUBLE_EQ(a * b, 32.0);
    MVector c = a ^ b;
    EXPECT_DOUBLE_EQ(c.x, -3.0);
    EXPECT_DOUBLE_EQ(c.y, 6.0);
    EXPECT_DOUBLE_EQ(c.z, -3.0);
    EXPECT_NEAR(MVector(3.0, 4.0, 0.0).length(), 5.0, 1e-12);
    EXPECT_NEAR(MVector(0.0, 0.0, 2.0).normal().z, 1.0, 1e-12);
    EXPECT_TRUE((a + b).isEquivalent(MVector(5.0, 7.0, 9.0)));
}

TEST(MayaValueTypes, PointsTransformByRowVectorConvention)
{
    MMatrix m;
    m[3][0] = 10.0; // translation in the last row
    MPoint p = MPoint(1.0, 2.0, 3.0) * m;
    EXPECT_DOUBLE_EQ(p.x, 11.0);
    EXPECT_DOUBLE_EQ(p.y, 2.0);
    MVector v = MVector(1.0, 2.0, 3.0) * m;
    EXPECT_DOUBLE_EQ(v.x, 1.0);
}

TEST(MayaValueTypes, MatrixInverseAndProduct)
{
    MTransformationMatrix t;
    t.setTranslation(MVector(1.0, 2.0, 3.0), MSpace::kTransform);
    double scale[3] = {2.0, 2.0, 2.0};
    t.setScale(scale, MSpace::kTransform);
    MMatrix m = t.asMatrix();
    MMatrix identity = m * m.inverse();
    EXPECT_TRUE(identity.isEquivalent(MMatrix(), 1e-9));
    MPoint p = MPoint(1.0, 0.0, 0.0) * m;
    EXPECT_NEAR(p.x, 3.0, 1e-12);
    EXPECT_NEAR(p.y, 2.0, 1e-12);
}

TEST(MayaValueTypes, RotationsAgree)
{
    MEulerRotation euler(0.0, M_PI / 2.0, 0.0);
    MQuaternion q = euler.asQuaternion();
    MVector x = MVector(1.0, 0.0, 0.0).rotateBy(q);
    EXPECT_NEAR(x.x, 0.0, 1e-12);
    EXPECT_NEAR(x.z, -1.0, 1e-12);
    MVector y = MVector(1.0, 0.0, 0.0) * euler.asMatrix();
    EXPECT_TRUE(x.isEquivalent(y, 1e-12));
}

TEST(MayaValueTypes, UnitsConvert)
{
    EXPECT_NEAR(MAngle(180.0, MAngle::kDegrees).asRadians(), M_PI, 1e-12);
    MTime t(48.0, MTime::kFilm);
    EXPECT_NEAR(t.as(MTime::kSeconds), 2.0, 1e-12);
}

TEST(MayaValueTypes, StringsAndArrays)
{
    MString s("alpha,beta,gamma");
    MStringArray parts;
    s.split(',', parts);
    ASSERT_EQ(parts.length(), 3u);
    EXPECT_EQ(parts[1], MString("beta"));
    EXPECT_EQ((MString("a") + "b").asChar(), std::string("ab"));
    EXPECT_EQ(MString("3.5").asDouble(), 3.5);
    MDoubleArray values(3, 1.5);
    values.append(2.0);
    EXPECT_EQ(values.length(), 4u);
    values.remove(0);
    EXPECT_EQ(values[2], 2.0);
}

TEST(MayaValueTypes, DoubleArraysKeepTheirValuesWhenGrownAndWidenFloats)
{
    const float floats[] = {0.5f, -2.0f, 1e-7f};
    MDoubleArray widened(floats, 3);
    EXPECT_EQ(std::vector<double>(widened.begin(), widened.end()), (std::vector<double>{0.5, -2.0, double(1e-7f)}));
    // Growing keeps the values there; the elements it adds are the caller's to write, as in Maya.
    widened.setLength(1000);
    EXPECT_EQ(widened[1], -2.0);
    widened.setLength(2);
    EXPECT_EQ(widened.length(), 2u);
    EXPECT_EQ(widened[1], -2.0);
    // Sizes given with or without a value, and inserts, fill with that value.
    MDoubleArray zeros(4);
    EXPECT_EQ(std::vector<double>(zeros.begin(), zeros.end()), std::vector<double>(4, 0.0));
    zeros.insert(7.0, 4);
    EXPECT_EQ(zeros[4], 7.0);
}

TEST(MayaValueTypes, StringArgumentsMovedOrCopiedReadTheSame)
{
    // A string handed over by moving reads back as the copied one does, also where a zero byte cuts the text.
    for (const std::string& text : {std::string(100000, 'q'), std::string("ab\0cd", 5), std::string()})
    {
        MArgList list;
        const MString copied(text);
        list.addArg(copied);
        MString moved(std::string{text});
        EXPECT_EQ(moved.length(), text.size());
        list.addArg(std::move(moved));
        ASSERT_EQ(list.length(), 2u);
        EXPECT_EQ(list.asString(1).str(), list.asString(0).str());
        EXPECT_EQ(list.asString(0).str(), std::string(text.c_str()));
        EXPECT_TRUE(moved.isEmpty());
        EXPECT_EQ(copied.str(), text) << "the copying form leaves its argument alone";
    }
}

} // namespace ValueTypesTests
