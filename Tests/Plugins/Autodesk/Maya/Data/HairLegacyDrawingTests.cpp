// Legacy drawing of the Maya layer's hair, recorded with OpenGL's feedback mode in an off-screen context: which
// points and segments are drawn, where strand transforms put them, and the state left behind.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/LegacyControlPointDrawing.h"
#include "Private/GuideEditing/GuideControlPointsData.h"
#include "Tests/Private/GuidesEditorTestSupport.h"
#include "Tests/Private/HairTestSupport.h"

#define GL_GLEXT_PROTOTYPES
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

namespace HairLegacyDrawingTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Hirsuvel::StrandTransform;
using Zantiv::Hirsuvel::Vector3;

/// Window x and y of one drawn vertex.
struct Drawn
{
    float x;
    float y;
    /// Within the rounding of the window transform.
    bool operator==(const Drawn& other) const
    {
        return std::fabs(x - other.x) < 1e-3f && std::fabs(y - other.y) < 1e-3f;
    }
};

std::ostream& operator<<(std::ostream& out, const Drawn& drawn)
{
    return out << "(" << drawn.x << ", " << drawn.y << ")";
}

/// An OpenGL compatibility context without a window, a 200 x 200 framebuffer object and a projection that maps
/// object x and y in [0, 200] to the same window coordinates. Skips the test when the machine has no EGL display.
class HairLegacyDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        display_ = getPlatformDisplay != nullptr
                       ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                       : eglGetDisplay(EGL_DEFAULT_DISPLAY);
        EGLint major = 0;
        EGLint minor = 0;
        if (display_ == EGL_NO_DISPLAY || eglInitialize(display_, &major, &minor) != EGL_TRUE ||
            eglBindAPI(EGL_OPENGL_API) != EGL_TRUE)
        {
            GTEST_SKIP() << "no EGL display with OpenGL";
        }
        const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                     EGL_NONE};
        context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (context_ == EGL_NO_CONTEXT ||
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) != EGL_TRUE)
        {
            GTEST_SKIP() << "no OpenGL compatibility context";
        }
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 200, 200);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        glViewport(0, 0, 200, 200);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 200, 0, 200, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override
    {
        if (context_ != EGL_NO_CONTEXT)
        {
            glDeleteFramebuffers(1, &framebuffer_);
            glDeleteRenderbuffers(1, &colour_);
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display_, context_);
        }
    }

    /// The points and the segment ends that draw produced, in drawing order.
    static void Record(const std::function<void()>& draw, std::vector<Drawn>& points, std::vector<Drawn>& segments)
    {
        std::vector<GLfloat> buffer(4096);
        glFeedbackBuffer(GLsizei(buffer.size()), GL_2D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        const GLint count = glRenderMode(GL_RENDER);
        ASSERT_GE(count, 0) << "the feedback buffer overflowed";
        for (GLint i = 0; i < count;)
        {
            const GLint token = GLint(buffer[std::size_t(i++)]);
            if (token == GL_POINT_TOKEN)
            {
                points.push_back({buffer[std::size_t(i)], buffer[std::size_t(i + 1)]});
                i += 2;
            }
            else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
            {
                segments.push_back({buffer[std::size_t(i)], buffer[std::size_t(i + 1)]});
                segments.push_back({buffer[std::size_t(i + 2)], buffer[std::size_t(i + 3)]});
                i += 4;
            }
            else
            {
                ADD_FAILURE() << "unexpected feedback token " << token;
                return;
            }
        }
    }

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
};

/// Two strands in strand space; strand 1 is moved by (5, 0, 0) when the hair has strand transforms.
void FillTwoStrands(Hair& hair, bool transforms)
{
    HairTestSupport::FillHair(
        hair, {{Vector3(10, 10, 0), Vector3(10, 20, 0)}, {Vector3(30, 10, 0), Vector3(30, 20, 0), Vector3(30, 30, 0)}});
    hair.SetHasStrandToObjectTransforms(transforms);
    if (transforms)
    {
        StrandTransform moved[2] = {StrandTransform::Identity(), StrandTransform::Identity()};
        moved[1](0, 3) = 5.0f;
        ASSERT_TRUE(hair.SetStrandToObjectTransforms(0, 2, moved));
    }
}

TEST_F(HairLegacyDrawing, StrandsAsLinesAndPointsUnderTheirTransforms)
{
    Hair hair;
    FillTwoStrands(hair, true);
    std::vector<Drawn> points;
    std::vector<Drawn> segments;
    Record([&] { hair.DrawAllStrands(); }, points, segments);
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(segments, std::vector<Drawn>({{10, 10}, {10, 20}, {35, 10}, {35, 20}, {35, 20}, {35, 30}}));

    segments.clear();
    Record([&] { hair.DrawAllStrandPoints(); }, points, segments);
    EXPECT_TRUE(segments.empty());
    EXPECT_EQ(points, std::vector<Drawn>({{10, 10}, {10, 20}, {35, 10}, {35, 20}, {35, 30}}));

    points.clear();
    Record([&] { hair.DrawStrands(1, 5, true); }, points, segments);
    EXPECT_EQ(points, std::vector<Drawn>({{35, 10}, {35, 20}, {35, 30}})) << "strands past the last are skipped";

    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(HairLegacyDrawing, FlaggedVerticesInObjectSpace)
{
    for (const bool transforms : {false, true})
    {
        Hair hair;
        FillTwoStrands(hair, transforms);
        std::vector<Drawn> points;
        std::vector<Drawn> segments;
        Record([&] { hair.DrawSelectedVertices({false, true, false, true}); }, points, segments);
        const float x = transforms ? 35.0f : 30.0f;
        EXPECT_EQ(points, std::vector<Drawn>({{10, 20}, {x, 20}})) << "transforms " << transforms;
        points.clear();
        Record([&] { hair.DrawSelectedVertices({}); }, points, segments);
        EXPECT_TRUE(points.empty());
    }
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(HairLegacyDrawing, ControlPointsAndTheSpanEndsOfWeightedGuides)
{
    // Two guides of three points with their control points half way up; only guide 1's control point is
    // selected, so only guide 1 has weighted vertices and a span.
    HairTestSupport::TestGuidesEditor editor;
    HairTestSupport::FillHair(editor.editable, {{Vector3(10, 10, 0), Vector3(10, 20, 0), Vector3(10, 30, 0)},
                                                {Vector3(30, 10, 0), Vector3(30, 20, 0), Vector3(30, 30, 0)}});
    Zantiv::Hirsuvel::GuideControlPointsData data;
    data.SetControlPointPosition(0.5f);
    data.Initialize(editor.editable, editor);
    data.SetControlPointSelected(0, false);
    data.Update(editor.editable, editor);

    std::vector<Drawn> points;
    std::vector<Drawn> segments;
    Record([&] { DrawAllControlPoints(data); }, points, segments);
    EXPECT_EQ(points, std::vector<Drawn>({{10, 20}, {30, 20}}));
    points.clear();
    Record([&] { DrawSelectedControlPoints(data, {false, true, true}); }, points, segments);
    EXPECT_EQ(points, std::vector<Drawn>({{30, 20}})) << "flags past the control points are ignored";
    points.clear();
    Record([&] { DrawAllEndControlPoints(data, editor.editable, editor); }, points, segments);
    EXPECT_EQ(points, std::vector<Drawn>({{30, 10}, {30, 30}})) << "a guide without weights has no span ends";
    EXPECT_TRUE(segments.empty());
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace HairLegacyDrawingTests
