#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>
#include <Alembic/AbcGeom/All.h>

#include "TestFiles.h"

namespace UserPropertiesRoundTripTest
{

using namespace Alembic::AbcGeom;
using namespace AlembicTest;

namespace
{
// The value of sample s of a property, built from an integer; samples 0-1 and 3-4 repeat (start and end repeats),
// sample 2 differs.
int Seed(std::size_t s)
{
    static const int seeds[5] = {1, 1, 7, 9, 9};
    return seeds[s];
}

template <class T>
T MakeValue(int seed);
template <>
int32_t MakeValue<int32_t>(int seed)
{
    return -1000 * seed;
}
template <>
uint32_t MakeValue<uint32_t>(int seed)
{
    return 4000000000u - uint32_t(seed);
}
template <>
float MakeValue<float>(int seed)
{
    return 0.5f * float(seed);
}
template <>
double MakeValue<double>(int seed)
{
    return 1e-3 * seed;
}
template <>
V2f MakeValue<V2f>(int seed)
{
    return V2f(float(seed), -float(seed));
}
template <>
V3f MakeValue<V3f>(int seed)
{
    return V3f(float(seed), 2.0f * float(seed), 3.0f);
}
template <>
Box3d MakeValue<Box3d>(int seed)
{
    return Box3d(V3d(-seed, -1, -2), V3d(seed, 1, 2));
}
template <>
std::string MakeValue<std::string>(int seed)
{
    return "value " + std::to_string(seed) + (seed == 7 ? "" : " \xc3\xa9");
}

// seed-many values; the array of sample 2 ... (seed 7) is empty to cover empty arrays.
template <class T>
std::vector<T> MakeArray(int seed)
{
    std::vector<T> values;
    if (seed == 7)
    {
        return values;
    }
    for (int i = 0; i < seed; ++i)
    {
        values.push_back(MakeValue<T>(seed + i));
    }
    return values;
}

template <class TRAITS>
struct Kind
{
    typedef typename TRAITS::value_type T;
    typedef OTypedScalarProperty<TRAITS> OScalar;
    typedef ITypedScalarProperty<TRAITS> IScalar;
    typedef OTypedArrayProperty<TRAITS> OArray;
    typedef ITypedArrayProperty<TRAITS> IArray;
    typedef OTypedGeomParam<TRAITS> OParam;
    typedef ITypedGeomParam<TRAITS> IParam;

    static void write(OCompoundProperty user, OCompoundProperty arb, const std::string& name, uint32_t ts,
                      std::size_t numSamples)
    {
        OScalar scalar(user, name, ts);
        OArray array(user, name + "[]", ts);
        OParam plain(arb, name, false, kVertexScope, 1, ts);
        OParam indexed(arb, name + "#", true, kUniformScope, 1, ts);
        for (std::size_t s = 0; s < numSamples; ++s)
        {
            scalar.set(MakeValue<T>(Seed(s)));
            const std::vector<T> values = MakeArray<T>(Seed(s));
            array.set(values);
            plain.set(typename OParam::Sample(values, kVertexScope));
            if (values.empty())
            {
                indexed.set(typename OParam::Sample(values, kUniformScope));
            }
            else
            {
                // Indices pick the values in reverse order.
                std::vector<uint32_t> indices;
                for (std::size_t i = values.size(); i-- > 0;)
                {
                    indices.push_back(uint32_t(i));
                }
                indexed.set(typename OParam::Sample(values, indices, kUniformScope));
            }
        }
    }

    static void check(ICompoundProperty user, ICompoundProperty arb, const std::string& name, std::size_t numSamples)
    {
        SCOPED_TRACE(name);
        IScalar scalar(user, name);
        IArray array(user, name + "[]");
        IParam plain(arb, name);
        IParam indexed(arb, name + "#");
        ASSERT_TRUE(scalar.valid() && array.valid() && plain.valid() && indexed.valid());
        EXPECT_EQ(scalar.getNumSamples(), numSamples);
        EXPECT_EQ(array.getNumSamples(), numSamples);
        EXPECT_FALSE(plain.isIndexed());
        EXPECT_TRUE(indexed.isIndexed());
        EXPECT_EQ(plain.getScope(), kVertexScope);
        EXPECT_EQ(indexed.getScope(), kUniformScope);
        EXPECT_EQ(scalar.getHeader().getMetaData().get("interpretation"), TRAITS::interpretation());
        EXPECT_EQ(plain.getHeader().getMetaData().get("isGeomParam"), "true");
        EXPECT_EQ(plain.getHeader().getMetaData().get("podName"), Alembic::Util::PODName(TRAITS::dataType().getPod()));
        for (std::size_t s = 0; s < numSamples; ++s)
        {
            SCOPED_TRACE(s);
            const ISampleSelector sel{index_t(s)};
            EXPECT_TRUE(scalar.getValue(sel) == MakeValue<T>(Seed(s)));
            const std::vector<T> expected = MakeArray<T>(Seed(s));
            auto values = array.getValue(sel);
            ASSERT_TRUE(values);
            ASSERT_EQ(values->size(), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i)
            {
                EXPECT_TRUE((*values)[i] == expected[i]) << i;
            }
            typename IParam::Sample p = plain.getExpandedValue(sel);
            ASSERT_TRUE(p.valid());
            ASSERT_EQ(p.getVals()->size(), expected.size());
            typename IParam::Sample x = indexed.getExpandedValue(sel);
            ASSERT_TRUE(x.valid());
            ASSERT_EQ(x.getVals()->size(), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i)
            {
                EXPECT_TRUE((*p.getVals())[i] == expected[i]);
                EXPECT_TRUE((*x.getVals())[i] == expected[expected.size() - 1 - i]);
            }
        }
        // Changes at samples 2 and 3 only: neither constant.
        EXPECT_FALSE(scalar.isConstant());
        EXPECT_FALSE(array.isConstant());
    }
};

typedef std::tuple<Kind<Int32TPTraits>, Kind<Uint32TPTraits>, Kind<Float32TPTraits>, Kind<Float64TPTraits>,
                   Kind<V2fTPTraits>, Kind<V3fTPTraits>, Kind<Box3dTPTraits>, Kind<StringTPTraits>>
    AllKinds;
const char* const kKindNames[] = {"int32", "uint32", "float32", "float64", "v2f", "v3f", "box3d", "string"};

template <std::size_t... I>
void WriteAll(OCompoundProperty user, OCompoundProperty arb, uint32_t ts, std::size_t n, std::index_sequence<I...>)
{
    (std::tuple_element_t<I, AllKinds>::write(user, arb, kKindNames[I], ts, n), ...);
}

template <std::size_t... I>
void CheckAll(ICompoundProperty user, ICompoundProperty arb, std::size_t n, std::index_sequence<I...>)
{
    (std::tuple_element_t<I, AllKinds>::check(user, arb, kKindNames[I], n), ...);
}
} // namespace

TEST(AlembicUserProperties, EveryPlainTypeAsScalarArrayAndGeomParamForEachTimeSampling)
{
    const std::vector<std::pair<const char*, TimeSampling>> samplings = {
        {"identity", TimeSampling()},
        {"uniform", TimeSampling(0.5, 10.0)},
        {"cyclic", TimeSampling(TimeSamplingType(3, 1.0), {0.0, 0.1, 0.2})},
        {"acyclic", TimeSampling(TimeSamplingType(TimeSamplingType::kAcyclic), {1, 2, 4, 8, 16})},
    };
    const std::size_t numSamples = 5;
    constexpr std::size_t numKinds = std::tuple_size<AllKinds>::value;
    for (const auto& sampling : samplings)
    {
        SCOPED_TRACE(sampling.first);
        ScratchFolder folder;
        const std::string path = folder.File("user.abc");
        uint32_t ts = 0;
        {
            OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
            ts = archive.addTimeSampling(sampling.second);
            OCurves curves(archive.getTop(), "hair", ts);
            const std::vector<V3f> points = {{0, 0, 0}, {0, 1, 0}};
            const std::vector<int32_t> counts = {2};
            curves.getSchema().set(OCurvesSchema::Sample(points, counts));
            WriteAll(curves.getSchema().getUserProperties(), curves.getSchema().getArbGeomParams(), ts, numSamples,
                     std::make_index_sequence<numKinds>());
        }
        IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
        EXPECT_EQ(ts, std::string(sampling.first) == "identity" ? 0u : 1u);
        EXPECT_EQ(archive.getMaxNumSamplesForTimeSamplingIndex(ts), index_t(numSamples));
        ICurves curves(archive.getTop(), "hair");
        ICompoundProperty user = curves.getSchema().getUserProperties();
        ICompoundProperty arb = curves.getSchema().getArbGeomParams();
        ASSERT_TRUE(user.valid() && arb.valid());
        EXPECT_EQ(user.getNumProperties(), 2 * numKinds);
        EXPECT_EQ(arb.getNumProperties(), 2 * numKinds);
        EXPECT_EQ(user.getPropertyHeader("float64")->getTimeSampling()->getTimeSamplingType(),
                  sampling.second.getTimeSamplingType());
        CheckAll(user, arb, numSamples, std::make_index_sequence<numKinds>());
    }
}

TEST(AlembicUserProperties, TopObjectScalarsAndTypeMismatches)
{
    ScratchFolder folder;
    const std::string path = folder.File("top.abc");
    {
        OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
        OCompoundProperty props = archive.getTop().getProperties();
        OUInt32Property(props, "0.samples").set(12u);
        OUInt32Property(props, "1.samples").set(3u);
        OStringArrayProperty names(props, "names");
        names.set(std::vector<std::string>());
    }
    IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
    ICompoundProperty props = archive.getTop().getProperties();
    ASSERT_EQ(props.getNumProperties(), 3u);
    EXPECT_EQ(props.getPropertyHeader(0).getName(), "0.samples");
    EXPECT_EQ(IUInt32Property(props, "0.samples").getValue(), 12u);
    EXPECT_EQ(IUInt32Property(props, "1.samples").getValue(), 3u);
    EXPECT_EQ(IStringArrayProperty(props, "names").getValue()->size(), 0u);
    EXPECT_TRUE(IUInt32Property::matches(*props.getPropertyHeader("0.samples")));
    EXPECT_FALSE(IInt32Property::matches(*props.getPropertyHeader("0.samples")));

    // Another type, a missing property: invalid under the quiet policy, an exception under the throw policy.
    IInt32Property wrongType(props, "0.samples", ErrorHandler::kQuietNoopPolicy);
    EXPECT_FALSE(wrongType.valid());
    IInt32ArrayProperty missing(props, "absent", ErrorHandler::kQuietNoopPolicy);
    EXPECT_FALSE(missing.valid());
    EXPECT_NE(missing.getErrorHandler().getErrorLog().find("absent"), std::string::npos);
    EXPECT_THROW(IUInt32Property(props, "absent"), Alembic::Util::Exception);
    // A bad sample index is an error, not a crash.
    IUInt32Property quiet(props, "0.samples", ErrorHandler::kQuietNoopPolicy);
    EXPECT_EQ(quiet.getValue(ISampleSelector(index_t(5))), 0u);
    EXPECT_FALSE(quiet.valid());
}

TEST(AlembicUserProperties, MetaDataRejectsReservedCharactersAndNamesAreChecked)
{
    MetaData md;
    EXPECT_THROW(md.set("a;b", "x"), Alembic::Util::Exception);
    EXPECT_THROW(md.set("a", "x=y"), Alembic::Util::Exception);
    md.deserialize("b=2;a=1=1;a=3;c=;broken;d=4");
    EXPECT_EQ(md.get("a"), "1=1");
    EXPECT_EQ(md.get("b"), "2");
    EXPECT_FALSE(md.hasKey("d"));
    EXPECT_EQ(md.serialize(), "a=1=1;b=2");

    ScratchFolder folder;
    OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), folder.File("names.abc"));
    OObject top = archive.getTop();
    OObject a(top, "a");
    EXPECT_THROW(OObject(top, "a"), Alembic::Util::Exception);
    EXPECT_THROW(OObject(top, "x/y"), Alembic::Util::Exception);
    EXPECT_THROW(OObject(top, ""), Alembic::Util::Exception);
    OCompoundProperty props = a.getProperties();
    OInt32Property p(props, "p");
    EXPECT_THROW(OFloatProperty(props, "p"), Alembic::Util::Exception);
    EXPECT_THROW(OFloatProperty(props, "q", uint32_t(7)), Alembic::Util::Exception);
    OStringProperty s(props, "s");
    EXPECT_THROW(s.set(std::string("nul\0inside", 10)), Alembic::Util::Exception);
}

} // namespace UserPropertiesRoundTripTest
