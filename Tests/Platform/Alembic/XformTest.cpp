#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>
#include <Alembic/AbcGeom/All.h>

#include "TestFiles.h"

namespace XformTest
{

using namespace Alembic::AbcGeom;
using namespace AlembicTest;

namespace
{
// World matrix of an object: its local transforms composed with its parents' while they inherit.
M44d WorldMatrix(IObject object, const ISampleSelector& sel)
{
    M44d world;
    while (object.valid() && object.getParent().valid())
    {
        if (IXform::matches(object.getHeader()))
        {
            IXform xform(object, kWrapExisting);
            const XformSample sample = xform.getSchema().getValue(sel);
            world = world * sample.getMatrix();
            if (!sample.getInheritsXforms())
            {
                break;
            }
        }
        object = object.getParent();
    }
    return world;
}

void FindCurves(const IObject& object, std::vector<IObject>& out)
{
    for (std::size_t i = 0; i < object.getNumChildren(); ++i)
    {
        IObject child = object.getChild(i);
        if (ICurves::matches(child.getHeader()))
        {
            out.push_back(child);
        }
        FindCurves(child, out);
    }
}

bool Near(const V3d& a, const V3d& b)
{
    return (a - b).length() < 1e-9;
}
} // namespace

TEST(AlembicXform, CurvesUnderTransformsGetTheirWorldPlacement)
{
    ScratchFolder folder;
    const std::string path = folder.File("xforms.abc");
    {
        OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
        const uint32_t ts = archive.addTimeSampling(TimeSampling(1.0, 0.0));
        OXform outer(archive.getTop(), "outer", ts);
        for (int s = 0; s < 3; ++s)
        {
            XformSample sample;
            sample.setTranslation(V3d(1.0 + s, 2.0, 3.0));
            outer.getSchema().set(sample);
        }
        OXform inner(outer, "inner", ts);
        XformSample rotateScale;
        rotateScale.setRotation(V3d(0, 0, 1), 90.0);
        rotateScale.setScale(V3d(2, 2, 2));
        inner.getSchema().set(rotateScale);
        OXform detached(outer, "detached");
        XformSample alone;
        M44d m;
        m.setTranslation(V3d(0, 0, 10));
        alone.setMatrix(m);
        alone.setInheritsXforms(false);
        detached.getSchema().set(alone);

        const std::vector<V3f> point = {{1, 0, 0}, {1, 1, 0}};
        const std::vector<int32_t> count = {2};
        OCurves a(inner, "hairA");
        a.getSchema().set(OCurvesSchema::Sample(point, count, kLinear));
        OCurves b(detached, "hairB");
        b.getSchema().set(OCurvesSchema::Sample(point, count, kLinear));
        OObject plain(archive.getTop(), "plain");
        OCurves c(plain, "hairC");
        c.getSchema().set(OCurvesSchema::Sample(point, count, kLinear));
    }

    IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
    std::vector<IObject> curves;
    FindCurves(archive.getTop(), curves);
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(curves[0].getFullName(), "/outer/inner/hairA");
    EXPECT_EQ(curves[1].getFullName(), "/outer/detached/hairB");
    EXPECT_EQ(curves[2].getFullName(), "/plain/hairC");

    // hairA: scaled by 2, turned 90 degrees about Z, then moved by the outer translation of the sample.
    for (int s = 0; s < 3; ++s)
    {
        const M44d world = WorldMatrix(curves[0], ISampleSelector(index_t(s)));
        EXPECT_TRUE(Near(V3d(1, 0, 0) * world, V3d(1.0 + s, 4.0, 3.0))) << s;
    }
    // hairB does not inherit: only its own matrix applies. hairC has no transform.
    EXPECT_TRUE(Near(V3d(1, 0, 0) * WorldMatrix(curves[1], ISampleSelector()), V3d(1, 0, 10)));
    EXPECT_TRUE(Near(V3d(1, 0, 0) * WorldMatrix(curves[2], ISampleSelector()), V3d(1, 0, 0)));

    IXform outer(archive.getTop(), "outer");
    const IXformSchema& schema = outer.getSchema();
    EXPECT_EQ(schema.getNumSamples(), 3u);
    EXPECT_EQ(schema.getNumOps(), 1u);
    EXPECT_FALSE(schema.isConstant());
    EXPECT_FALSE(schema.isConstantIdentity());
    EXPECT_TRUE(Near(schema.getValue(ISampleSelector(2.0)).getTranslation(), V3d(3, 2, 3)));

    // The stored layout: ".ops" = [0x10] on sampling 0, ".vals" = the three channels, ".animChans" = [0].
    ICompoundProperty xform = schema;
    ASSERT_NE(xform.getPropertyHeader(".ops"), nullptr);
    IScalarProperty ops(xform, ".ops");
    EXPECT_EQ(ops.getDataType(), DataType(kUint8POD, 1));
    uint8_t encoding = 0;
    ops.get(&encoding);
    EXPECT_EQ(encoding, 0x10);
    EXPECT_EQ(xform.getPropertyHeader(".vals")->getDataType(), DataType(kFloat64POD, 3));
    IUInt32ArrayProperty animChans(xform, ".animChans");
    ASSERT_EQ(animChans.getValue()->size(), 1u);
    EXPECT_EQ((*animChans.getValue())[0], 0u);
    EXPECT_EQ(xform.getPropertyHeader("isNotConstantIdentity")->getTimeSampling()->getTimeSamplingType(),
              TimeSamplingType());
}

TEST(AlembicXform, IdentityAndUnsampledTransforms)
{
    ScratchFolder folder;
    const std::string path = folder.File("identity.abc");
    {
        OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
        OXform identity(archive.getTop(), "identity");
        identity.getSchema().set(XformSample());
        OXform never(archive.getTop(), "never");
        // Never given a sample either, though on a sampling of its own.
        OXform neverTimed(archive.getTop(), "neverTimed", archive.addTimeSampling(TimeSampling(0.5, 2.0)));
        OXform changing(archive.getTop(), "changing");
        XformSample t;
        t.setTranslation(V3d(1, 0, 0));
        changing.getSchema().set(t);
        XformSample s;
        s.setScale(V3d(2, 2, 2));
        EXPECT_THROW(changing.getSchema().set(s), Alembic::Util::Exception);
    }
    IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
    IXform identity(archive.getTop(), "identity");
    ICompoundProperty props = identity.getSchema();
    ASSERT_EQ(props.getNumProperties(), 1u);
    EXPECT_EQ(props.getPropertyHeader(0).getName(), ".inherits");
    EXPECT_TRUE(identity.getSchema().isConstantIdentity());
    EXPECT_EQ(identity.getSchema().getValue().getMatrix(), M44d());

    IXform never(archive.getTop(), "never");
    ASSERT_TRUE(never.valid());
    EXPECT_EQ(ICompoundProperty(never.getSchema()).getNumProperties(), 0u);
    EXPECT_EQ(never.getSchema().getNumSamples(), 0u);
    EXPECT_EQ(never.getSchema().getValue().getMatrix(), M44d());
    EXPECT_TRUE(never.getSchema().getValue().getInheritsXforms());
    // Without samples, the sampling is the archive's default one, whichever the transform was created with.
    for (const char* name : {"never", "neverTimed"})
    {
        SCOPED_TRACE(name);
        const TimeSamplingPtr sampling = IXform(archive.getTop(), name).getSchema().getTimeSampling();
        ASSERT_TRUE(sampling);
        EXPECT_EQ(*sampling, *archive.getTimeSampling(0));
    }
    EXPECT_EQ(*identity.getSchema().getTimeSampling(), *archive.getTimeSampling(0));
}

} // namespace XformTest
