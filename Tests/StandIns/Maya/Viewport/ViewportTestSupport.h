// The fixture of the viewport tests: a new scene with the test shape registered, a fresh viewport and the host's
// messages collected; helpers to make shapes and find what the viewport holds.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <maya/MFileIO.h>
#include <maya/MGlobal.h>
#include <maya/MHostMel.h>
#include <maya/MHostRenderer.h>
#include <maya/MHostViewport.h>

#include "ViewportTestShape.h"

namespace ViewportTestSupport
{

inline MStatus Mel(const std::string& text)
{
    return MGlobal::executeCommand(MString(text.c_str()));
}

class MayaViewportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ViewportTestShape::Register();
        ASSERT_TRUE(MFileIO::newFile(true));
        MHostResetViewport();
        MHostSetRenderer(true);
        ViewportTestShape::ResetLog();
        MHostSetMessageCallback([this](int level, const MString& text) { messages.emplace_back(level, text.asChar()); },
                                false);
    }
    void TearDown() override
    {
        MHostSetMessageCallback(nullptr);
        MHostSetRenderer(true);
        MHostResetViewport();
    }

    /// A test shape under a transform named name + "Parent", with the given half-size; returns the shape's name.
    static std::string MakeShape(const std::string& name, double size = 5.0)
    {
        EXPECT_TRUE(Mel("createNode viewportTestShape -n " + name));
        EXPECT_TRUE(Mel("rename `listRelatives -p " + name + "` " + name + "Parent"));
        EXPECT_TRUE(Mel("setAttr " + name + ".size " + std::to_string(size)));
        return name;
    }

    static const MHostViewportShape* Shape(const std::vector<MHostViewportShape>& shapes, const std::string& name)
    {
        for (const auto& s : shapes)
            if (s.path.size() >= name.size() && s.path.compare(s.path.size() - name.size(), name.size(), name) == 0)
                return &s;
        return nullptr;
    }
    static const MHostViewportItem* Item(const MHostViewportShape& shape, const std::string& name)
    {
        for (const auto& i : shape.items)
            if (i.name == name)
                return &i;
        return nullptr;
    }
    static const MHostViewportStream* Stream(const MHostViewportShape& shape, MHWRender::MGeometry::Semantic semantic)
    {
        for (const auto& s : shape.streams)
            if (s.semantic == semantic)
                return &s;
        return nullptr;
    }

    bool hasError(const std::string& part) const
    {
        for (const auto& m : messages)
            if (m.first == 2 && m.second.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::pair<int, std::string>> messages;
};

} // namespace ViewportTestSupport
