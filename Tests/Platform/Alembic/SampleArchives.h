// Archives the Alembic tests write and rewrite: a small scene using every stored feature, and a copy of any Ogawa
// file laid out parents-first without shared blocks.
#pragma once

#include <functional>

#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>
#include <Alembic/AbcGeom/All.h>
#include <Alembic/Ogawa/All.h>

#include "TestFiles.h"

namespace AlembicTest
{

// A transform with animated curves under it (widths, indexed uvs, velocities, user properties of strings, ints
// and floats), a constant curves object beside it, and top-level counters; two time samplings.
inline void WriteRichArchive(const std::string& path)
{
    using namespace Alembic::AbcGeom;
    OArchive archive = CreateArchiveWithInfo(Alembic::AbcCoreOgawa::WriteArchive(), path, "rich writer", "rich");
    const uint32_t ts = archive.addTimeSampling(TimeSampling(1.0 / 24.0, 0.0));
    const uint32_t acyclic =
        archive.addTimeSampling(TimeSampling(TimeSamplingType(TimeSamplingType::kAcyclic), {0.0, 0.5, 2.0}));
    OXform xform(archive.getTop(), "groom", ts);
    OCurves curves(xform, "hair", ts);
    OCompoundProperty user = curves.getSchema().getUserProperties();
    OStringArrayProperty names(user, "VertexChannelNames");
    names.set(std::vector<std::string>{"alpha", "", "gamma"});
    OUInt32ArrayProperty ids(user, "StrandIds");
    ids.set(std::vector<uint32_t>{7, 9});
    OFloatArrayProperty data(user, "VertexData", acyclic);
    for (int s = 0; s < 3; ++s)
    {
        XformSample x;
        x.setTranslation(V3d(s, 0, 0));
        x.setRotation(V3d(0, 1, 0), 10.0 * s);
        xform.getSchema().set(x);
        std::vector<V3f> p;
        for (int i = 0; i < 5; ++i)
        {
            p.emplace_back(float(i), float(s), 0.0f);
        }
        const std::vector<int32_t> counts = {2, 3};
        const std::vector<float> widths = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
        const std::vector<V2f> uvs = {{0, 0}, {1, 1}};
        const std::vector<uint32_t> uvIndices = {1, 0};
        OCurvesSchema::Sample sample(p, counts, kLinear, kNonPeriodic, OFloatGeomParam::Sample(widths, kVertexScope),
                                     OV2fGeomParam::Sample(uvs, uvIndices, kUniformScope));
        sample.setBasis(kBsplineBasis);
        const std::vector<V3f> velocities(5, V3f(0, 24, 0));
        sample.setVelocities(velocities);
        curves.getSchema().set(sample);
        data.set(std::vector<float>(size_t(5 * s), 0.25f * s));
    }
    OCurves still(archive.getTop(), "still");
    still.getSchema().set(OCurvesSchema::Sample(std::vector<V3f>{{0, 0, 0}, {0, 0, 1}}, std::vector<int32_t>{2}));
    OUInt32Property(archive.getTop().getProperties(), "0.samples").set(3u);
    OStringProperty(archive.getTop().getProperties(), "note").set(std::string("x=1"));
}

// Rewrites an Ogawa file with every group before its children (the root right after the header) and every
// reference to its own copy of the block.
inline void RelayoutParentsFirst(const std::string& from, const std::string& to)
{
    struct Node
    {
        bool isGroup = false;
        bool empty = false;
        std::vector<std::uint8_t> bytes;
        std::vector<Node> children;
        std::uint64_t offset = 0;
    };
    std::function<Node(const Alembic::Ogawa::IGroupPtr&)> load = [&](const Alembic::Ogawa::IGroupPtr& g)
    {
        Node n;
        n.isGroup = true;
        for (std::size_t i = 0; i < g->getNumChildren(); ++i)
        {
            Node c;
            if (g->isEmptyChildGroup(i))
            {
                c.isGroup = true;
                c.empty = true;
            }
            else if (g->isEmptyChildData(i))
            {
                c.empty = true;
            }
            else if (g->isChildGroup(i))
            {
                c = load(g->getGroup(i));
            }
            else
            {
                auto d = g->getData(i);
                c.bytes.resize(d->getSize());
                d->read(c.bytes.size(), c.bytes.data(), 0);
            }
            n.children.push_back(std::move(c));
        }
        return n;
    };
    Alembic::Ogawa::IArchive in(from);
    Node root = load(in.getGroup());

    std::uint64_t next = 16;
    std::function<void(Node&)> place = [&](Node& n)
    {
        if (n.empty)
        {
            return;
        }
        n.offset = next;
        next += n.isGroup ? 8 + 8 * n.children.size() : 8 + n.bytes.size();
        for (Node& c : n.children)
        {
            place(c);
        }
    };
    place(root);

    std::vector<std::uint8_t> out = {'O', 'g', 'a', 'w', 'a', 0xff, 0x00, 0x01};
    auto put64 = [&](std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i)
        {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    put64(root.offset);
    std::function<void(const Node&)> emit = [&](const Node& n)
    {
        if (n.empty)
        {
            return;
        }
        if (n.isGroup)
        {
            put64(n.children.size());
            for (const Node& c : n.children)
            {
                put64(c.isGroup ? c.offset : (c.offset | 0x8000000000000000ULL));
            }
        }
        else
        {
            put64(n.bytes.size());
            out.insert(out.end(), n.bytes.begin(), n.bytes.end());
        }
        for (const Node& c : n.children)
        {
            emit(c);
        }
    };
    emit(root);
    WriteBytes(to, out);
}

} // namespace AlembicTest
