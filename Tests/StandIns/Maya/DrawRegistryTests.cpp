// The Viewport 2.0 stand-ins: the renderer reports what a test sets, and the draw registry refuses what Maya
// refuses.
#include <gtest/gtest.h>

#include <maya/MDrawRegistry.h>
#include <maya/MHostRenderer.h>
#include <maya/MObject.h>
#include <maya/MQtUtil.h>
#include <maya/MViewport2Renderer.h>

namespace DrawRegistryTests
{
using namespace MHWRender;

MPxGeometryOverride* NoGeometryOverride(const MObject&)
{
    return nullptr;
}
MPxDrawOverride* NoDrawOverride(const MObject&)
{
    return nullptr;
}
MPxComponentConverter* NoConverter()
{
    return nullptr;
}

TEST(MayaRenderer, ReportsTheApiAndVersionATestSets)
{
    ASSERT_NE(MRenderer::theRenderer(), nullptr);
    EXPECT_EQ(MRenderer::theRenderer()->drawAPI(), kOpenGLCoreProfile);
    EXPECT_EQ(MRenderer::theRenderer()->drawAPIVersion(), 4u);
    MHostSetRenderer(true, kDirectX11, 11);
    EXPECT_EQ(MRenderer::theRenderer()->drawAPI(), kDirectX11);
    EXPECT_FALSE(MRenderer::theRenderer()->drawAPIIsOpenGL());
    MHostSetRenderer(false);
    EXPECT_EQ(MRenderer::theRenderer(), nullptr);
    MHostSetRenderer(true);
    EXPECT_EQ(MRenderer::theRenderer()->drawAPIVersion(), 4u);
    EXPECT_EQ(MQtUtil::mainWindow(), nullptr) << "batch mode has no main window";
}

TEST(MayaDrawRegistry, RefusesDuplicatesAndUnknownRemovals)
{
    const MString classification("drawdb/geometry/registryTest"), id("registryTestOverride");
    ASSERT_TRUE(MDrawRegistry::registerGeometryOverrideCreator(classification, id, NoGeometryOverride));
    EXPECT_FALSE(MDrawRegistry::registerGeometryOverrideCreator(classification, id, NoGeometryOverride));
    EXPECT_TRUE(MDrawRegistry::registerDrawOverrideCreator(classification, id, NoDrawOverride))
        << "another kind of override may share the pair";
    EXPECT_FALSE(MDrawRegistry::registerGeometryOverrideCreator(classification, id, nullptr));
    EXPECT_FALSE(MDrawRegistry::deregisterSubSceneOverrideCreator(classification, id));
    ASSERT_TRUE(MDrawRegistry::registerComponentConverter("registryTestItem", NoConverter));
    EXPECT_FALSE(MDrawRegistry::registerComponentConverter("registryTestItem", NoConverter));
    bool listed = false;
    for (const auto& r : MHostDrawRegistrations())
        listed |= r.kind == "componentConverter" && r.classification == "registryTestItem";
    EXPECT_TRUE(listed);
    EXPECT_TRUE(MDrawRegistry::deregisterComponentConverter("registryTestItem"));
    EXPECT_FALSE(MDrawRegistry::deregisterComponentConverter("registryTestItem"));
    EXPECT_TRUE(MDrawRegistry::deregisterGeometryOverrideCreator(classification, id));
    EXPECT_TRUE(MDrawRegistry::deregisterDrawOverrideCreator(classification, id));
    EXPECT_FALSE(MDrawRegistry::deregisterGeometryOverrideCreator(classification, id));
}
} // namespace DrawRegistryTests
