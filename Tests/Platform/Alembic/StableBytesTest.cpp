#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>
#include <Alembic/AbcGeom/All.h>

#include "TestFiles.h"

namespace StableBytesTest
{

using namespace Alembic::AbcGeom;
using namespace AlembicTest;

namespace
{
// Three samples of a typed scalar property: the first repeated, then a change.
template <class PROP>
void SetScalarSamples(const OCompoundProperty& parent, const std::string& name, uint32_t ts,
                      const typename PROP::value_type& a, const typename PROP::value_type& b)
{
    PROP prop(parent, name, ts);
    prop.set(a);
    prop.setFromPrevious();
    prop.set(b);
}

// Four samples of a typed array property: values, an empty array, a repeat of it, other values.
template <class PROP>
void SetArraySamples(const OCompoundProperty& parent, const std::string& name, uint32_t ts,
                     const std::vector<typename PROP::value_type>& a, const std::vector<typename PROP::value_type>& b)
{
    PROP prop(parent, name, ts);
    prop.set(a);
    prop.set(std::vector<typename PROP::value_type>());
    prop.setFromPrevious();
    prop.set(b);
}

// Every typed scalar property, three samples each, in the three time samplings and the default one.
void WriteTypedScalars(const OCompoundProperty& props, uint32_t uniform, uint32_t cyclic, uint32_t acyclic)
{
    SetScalarSamples<OBoolProperty>(props, "bool", uniform, true, false);
    SetScalarSamples<OUcharProperty>(props, "uchar", uniform, 1, 250);
    SetScalarSamples<OCharProperty>(props, "char", uniform, -1, 100);
    SetScalarSamples<OUInt16Property>(props, "uint16", cyclic, 2, 60000);
    SetScalarSamples<OInt16Property>(props, "int16", cyclic, -2, 30000);
    SetScalarSamples<OUInt32Property>(props, "uint32", cyclic, 3, 4000000000u);
    SetScalarSamples<OInt32Property>(props, "int32", acyclic, -3, 2000000000);
    SetScalarSamples<OUInt64Property>(props, "uint64", acyclic, 4, 1ull << 60);
    SetScalarSamples<OInt64Property>(props, "int64", acyclic, -4, -(1ll << 60));
    SetScalarSamples<OHalfProperty>(props, "half", 0, half(0.5f), half(-2.0f));
    SetScalarSamples<OFloatProperty>(props, "float", 0, 0.25f, -8.5f);
    SetScalarSamples<ODoubleProperty>(props, "double", 0, 1e-9, 1e9);
    SetScalarSamples<OStringProperty>(props, "string", uniform, std::string("first"), std::string(""));
    SetScalarSamples<OWstringProperty>(props, "wstring", uniform, std::wstring(L"w\u00e9"), std::wstring(L"z"));
    SetScalarSamples<OV2fProperty>(props, "v2f", uniform, V2f(1, 2), V2f(3, 4));
    SetScalarSamples<OV2dProperty>(props, "v2d", uniform, V2d(1, 2), V2d(3, 4));
    SetScalarSamples<OV3fProperty>(props, "v3f", uniform, V3f(1, 2, 3), V3f(4, 5, 6));
    SetScalarSamples<OV3dProperty>(props, "v3d", uniform, V3d(1, 2, 3), V3d(4, 5, 6));
    SetScalarSamples<OP3fProperty>(props, "p3f", uniform, V3f(1, 2, 3), V3f(4, 5, 6));
    SetScalarSamples<OP3dProperty>(props, "p3d", uniform, V3d(1, 2, 3), V3d(4, 5, 6));
    SetScalarSamples<ON3fProperty>(props, "n3f", uniform, V3f(0, 0, 1), V3f(0, 1, 0));
    SetScalarSamples<OBox3fProperty>(props, "box3f", uniform, Box3f(V3f(0), V3f(1)), Box3f(V3f(-1), V3f(2)));
    SetScalarSamples<OBox3dProperty>(props, "box3d", uniform, Box3d(V3d(0), V3d(1)), Box3d(V3d(-1), V3d(2)));
    SetScalarSamples<OM44fProperty>(props, "m44f", uniform, M44f(), M44f().setTranslation(V3f(1, 2, 3)));
    SetScalarSamples<OM44dProperty>(props, "m44d", uniform, M44d(), M44d().setScale(V3d(2, 2, 2)));
    SetScalarSamples<OC3fProperty>(props, "c3f", uniform, C3f(1, 0, 0), C3f(0, 1, 0));
    SetScalarSamples<OC4fProperty>(props, "c4f", uniform, C4f(1, 0, 0, 1), C4f(0, 1, 0, 0.5f));
}

// Every typed array property, four samples each, and a property whose one sample shares its blocks with others.
void WriteTypedArrays(const OCompoundProperty& arrays, uint32_t uniform, uint32_t cyclic, uint32_t acyclic)
{
    SetArraySamples<OBoolArrayProperty>(arrays, "bool", uniform, {true, false}, {false});
    SetArraySamples<OUcharArrayProperty>(arrays, "uchar", uniform, {1, 2, 3}, {4});
    SetArraySamples<OInt16ArrayProperty>(arrays, "int16", cyclic, {-1, 2}, {3});
    SetArraySamples<OUInt32ArrayProperty>(arrays, "uint32", acyclic, {1, 2, 3}, {4, 5});
    SetArraySamples<OInt32ArrayProperty>(arrays, "int32", acyclic, {1, 2, 3}, {-4, 5});
    SetArraySamples<OInt64ArrayProperty>(arrays, "int64", acyclic, {1ll << 40}, {-(1ll << 40)});
    SetArraySamples<OHalfArrayProperty>(arrays, "half", 0, {half(1.0f)}, {half(0.25f), half(4.0f)});
    SetArraySamples<OFloatArrayProperty>(arrays, "float", 0, {0.5f, 1.5f}, {2.5f});
    SetArraySamples<ODoubleArrayProperty>(arrays, "double", 0, {0.5, 1.5}, {2.5});
    SetArraySamples<OStringArrayProperty>(arrays, "string", uniform, {"a", "", "ccc"}, {"d"});
    SetArraySamples<OWstringArrayProperty>(arrays, "wstring", uniform, {L"a", L""}, {L"\u00e9t\u00e9"});
    SetArraySamples<OV2fArrayProperty>(arrays, "v2f", uniform, {V2f(1, 2)}, {V2f(3, 4), V2f(5, 6)});
    SetArraySamples<OV3fArrayProperty>(arrays, "v3f", uniform, {V3f(1, 2, 3)}, {V3f(4, 5, 6)});
    SetArraySamples<OP3fArrayProperty>(arrays, "p3f", uniform, {V3f(1, 2, 3)}, {V3f(4, 5, 6)});
    SetArraySamples<ON3fArrayProperty>(arrays, "n3f", uniform, {V3f(0, 0, 1)}, {V3f(0, 1, 0)});
    SetArraySamples<OBox3dArrayProperty>(arrays, "box3d", uniform, {Box3d(V3d(0), V3d(1))}, {Box3d(V3d(-1), V3d(2))});
    SetArraySamples<OM44dArrayProperty>(arrays, "m44d", uniform, {M44d()}, {M44d().setScale(V3d(3, 3, 3))});
    SetArraySamples<OC4fArrayProperty>(arrays, "c4f", uniform, {C4f(1, 0, 0, 1)}, {C4f(0, 1, 0, 0.5f)});
    // The same values as "uint32" and "int32" sample 0: the blocks are shared.
    OUInt32ArrayProperty(arrays, "shared", uniform).set(std::vector<uint32_t>{1, 2, 3});
}

// An archive touching every part of the layout the library writes: three kinds of time sampling, every typed
// scalar and array property, strings of several extents, a rank-2 array, nested compounds, a metadata table that
// overflows into inline metadata, 16- and 32-bit size hints, samples shared between properties, transforms with a
// scalar and an array value layout, and curves whose optional members start late.
void WriteEveryFeature(const std::string& path)
{
    MetaData archiveMd;
    archiveMd.set("_ai_AlembicVersion", "Alembic 1.8.8 (built Jan  1 2024 00:00:00)");
    archiveMd.set(kApplicationNameKey, "stable bytes writer");
    archiveMd.set(kDateWrittenKey, "Mon Jan  1 00:00:00 2024");
    OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path, archiveMd);
    const uint32_t uniform = archive.addTimeSampling(TimeSampling(1.0 / 24.0, 1.0));
    const uint32_t cyclic = archive.addTimeSampling(TimeSampling(TimeSamplingType(2, 1.0), {0.0, 0.25}));
    const uint32_t acyclic =
        archive.addTimeSampling(TimeSampling(TimeSamplingType(TimeSamplingType::kAcyclic), {0.0, 0.5, 2.0, 3.0}));

    OObject group(archive.getTop(), "group");
    OCompoundProperty props(group.getProperties(), "props");

    WriteTypedScalars(props, uniform, cyclic, acyclic);

    OCompoundProperty arrays(props, "arrays", MetaData());
    WriteTypedArrays(arrays, uniform, cyclic, acyclic);

    // Untyped properties: strings of extent 2, a rank-2 array, one scalar-like array of a single element.
    OScalarProperty pair(props, "stringPair", DataType(kStringPOD, 2));
    const std::string pairValues[2] = {"left", "right"};
    pair.set(pairValues);
    OArrayProperty grid(props, "grid", DataType(kFloat32POD, 1), uniform);
    const std::vector<float> gridValues = {1, 2, 3, 4, 5, 6};
    Dimensions gridDims;
    gridDims.setRank(2);
    gridDims[0] = 2;
    gridDims[1] = 3;
    grid.set(ArraySample(gridValues.data(), DataType(kFloat32POD, 1), gridDims));
    grid.set(ArraySample(gridValues.data(), DataType(kFloat32POD, 1), gridDims));
    OArrayProperty single(props, "single", DataType(kInt32POD, 1));
    const int32_t one = 1;
    single.set(ArraySample(&one, DataType(kInt32POD, 1), Dimensions(1)));

    // Metadata of more kinds than the indexed table holds, a name and a sample count past 8 bits.
    OCompoundProperty many(props, "many");
    for (int i = 0; i < 260; ++i)
    {
        MetaData md;
        md.set("k", std::to_string(i));
        OInt32Property(many, "p" + std::to_string(i), md).set(i);
    }
    MetaData longMd;
    longMd.set("long", std::string(300, 'm'));
    OInt32Property(many, std::string(300, 'n'), longMd).set(1);
    OFloatProperty counter(many, "counter", uniform);
    for (int i = 0; i < 70000; ++i)
    {
        counter.set(float(i % 3));
    }

    // Transforms: a scalar value layout with animated channels and repeats, and a layout of 256 channels.
    OXform xform(group, "xform", uniform);
    for (int s = 0; s < 3; ++s)
    {
        XformSample x;
        x.setTranslation(V3d(s, 0, 0));
        x.setRotation(V3d(0, 1, 0), 10.0);
        x.setScale(V3d(1, 1 + s, 1));
        x.setInheritsXforms(s != 1);
        xform.getSchema().set(x);
    }
    xform.getSchema().setFromPrevious();
    OXform matrices(xform, "matrices", uniform);
    for (int s = 0; s < 2; ++s)
    {
        XformSample x;
        for (int i = 0; i < 16; ++i)
        {
            x.addOp(XformOp(kMatrixOperation, kMatrixHint), M44d().setTranslation(V3d(i, s, 0)));
        }
        matrices.getSchema().set(x);
    }
    OXform identity(group, "identity");
    identity.getSchema().set(XformSample());

    // Curves: velocities, normals and indexed uvs start at sample 1; self bounds given once; a repeat at the end.
    OCurves curves(xform, "curves", acyclic);
    const std::vector<V3f> points = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 0, 0}, {1, 1, 0}};
    const std::vector<int32_t> counts = {3, 2};
    const std::vector<float> widths = {0.1f, 0.2f};
    OCurvesSchema::Sample first(points, counts, kCubic, kPeriodic, OFloatGeomParam::Sample(widths, kUniformScope));
    first.setBasis(kCatmullromBasis);
    curves.getSchema().set(first);
    const std::vector<V3f> moved = {{0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {1, 0, 1}, {1, 1, 1}};
    const std::vector<V2f> uvs = {{0, 0}, {1, 1}};
    const std::vector<uint32_t> uvIndices = {1, 0};
    const std::vector<V3f> normals(5, V3f(0, 0, 1));
    const std::vector<V3f> velocities(5, V3f(0, 0, 2));
    OCurvesSchema::Sample second(moved, counts, kLinear, kNonPeriodic, OFloatGeomParam::Sample(),
                                 OV2fGeomParam::Sample(uvs, uvIndices, kUniformScope),
                                 ON3fGeomParam::Sample(normals, kVertexScope));
    second.setVelocities(velocities);
    second.setSelfBounds(Box3d(V3d(-5), V3d(5)));
    curves.getSchema().set(second);
    OCurvesSchema::Sample third;
    third.setPositions(points);
    curves.getSchema().set(third);
    curves.getSchema().setFromPrevious();
    OCompoundProperty arb = curves.getSchema().getArbGeomParams();
    OC3fGeomParam color(arb, "color", true, kUniformScope, 1, acyclic);
    const std::vector<C3f> colors = {C3f(1, 0, 0), C3f(0, 1, 0)};
    color.set(OC3fGeomParam::Sample(colors, kUniformScope));
    OInt32ArrayProperty(curves.getSchema().getUserProperties(), "ids").set(std::vector<int32_t>{7, 9});
}
} // namespace

// Pins the bytes of an archive using every stored feature, so that a change to how anything is written shows.
TEST(AlembicStableBytes, EveryStoredFeatureWritesTheSameBytes)
{
    ScratchFolder folder;
    const std::string path = folder.File("every_feature.abc");
    WriteEveryFeature(path);
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    EXPECT_EQ(bytes.size(), 593258u);
    EXPECT_EQ(Alembic::Util::MurmurHash3_x64_128(bytes.data(), bytes.size()).str(), "b28081515ca67b63e08f1d92ea781b8c");

    // The archive reads back.
    IArchive reader(Alembic::AbcCoreOgawa::ReadArchive(), path);
    ASSERT_TRUE(reader.valid());
    ICurves curves(IObject(reader.getTop().getChild("group"), "xform"), "curves");
    ASSERT_TRUE(curves.valid());
    EXPECT_EQ(curves.getSchema().getNumSamples(), 4u);
}

} // namespace StableBytesTest
