// The contact renderer over OpenGL 4.5 through EGL.
#include "Plugins/Prisk/Private/ContactRenderer.h"

#include "Plugins/Prisk/Private/ContactShader.h"
#include "Plugins/Prisk/Private/EglContext.h"
#include "Plugins/Prisk/Public/IMaterial.h"
#include "Plugins/Prisk/Public/IWorldGeometry.h"

#include "Geometry/Native/PolygonMesh.h"
#include "Geometry/Native/SurfaceBitmap.h"
#include "NativeTools/Assert.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace Zantiv::Plugins::Prisk
{

using namespace Geometry;

namespace
{

/// What one render needs of one geometry.
struct ContactSide
{
    SurfaceBitmap<float>* penetration = nullptr;
    SurfaceBitmap<float>* sliding = nullptr;
    PolygonMesh* mesh = nullptr;
    Transform transform;
};

/// GL state of one pair of geometries: the texture coordinates of the previous render and the result textures,
/// all 2D arrays of two layers of the first geometry's map size.
struct PairState
{
    float lastDistance = 0.0f;
    GLsizei width = 0;
    GLsizei height = 0;
    GLuint uvTextures[2] = {0, 0};
    int uvIndex = 0;
    GLuint slidingTexture = 0;
    GLuint penetrationTexture = 0;
    std::vector<float> readBack;

    void Release()
    {
        const GLuint textures[4] = {uvTextures[0], uvTextures[1], slidingTexture, penetrationTexture};
        if (textures[0] != 0)
        {
            glDeleteTextures(4, textures);
        }
        uvTextures[0] = uvTextures[1] = slidingTexture = penetrationTexture = 0;
    }
};

bool CheckGl(const Log::Location& location, const char* condition)
{
    const GLenum error = glGetError();
    return error == GL_NO_ERROR || ReportCheckFailure(location, condition, fmt::format("GL error 0x{:x}", error));
}

#define PRISK_CHECK_GL(condition) CheckGl(ZANTIV_LOCATION, condition)

GLuint CreateLayeredTexture(GLenum internalFormat, GLsizei width, GLsizei height)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture);
    glTexStorage3D(GL_TEXTURE_2D_ARRAY, 1, internalFormat, width, height, 2);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    return texture;
}

/// The float bitmap of the map type with componentCount components, or null.
SurfaceBitmap<float>* GetBitmap(IWorldGeometry& geometry, std::int32_t mapType, std::int32_t componentCount)
{
    IMaterial* material = geometry.GetMaterial();
    auto* bitmap = material != nullptr ? dynamic_cast<SurfaceBitmap<float>*>(material->GetMap(mapType)) : nullptr;
    return bitmap != nullptr && bitmap->GetComponentCount() == componentCount ? bitmap : nullptr;
}

bool ReadSide(IWorldGeometry* geometry, ContactSide& side)
{
    if (!ZANTIV_CHECK(geometry != nullptr))
    {
        return false;
    }
    side.penetration = GetBitmap(*geometry, 2, 4);
    side.sliding = GetBitmap(*geometry, 3, 2);
    side.mesh = dynamic_cast<PolygonMesh*>(geometry->GetGeometry());
    side.transform = geometry->GetObjectToWorldTransform(0.0);
    return ZANTIV_CHECK_MSG(side.penetration != nullptr && side.sliding != nullptr,
                            "maps 2 and 3 must be float bitmaps of 4 and 2 components") &&
           ZANTIV_CHECK_MSG(side.mesh != nullptr && side.mesh->HasTextureMapping(),
                            "the geometry must be a polygon mesh with texture coordinates");
}

bool SameSize(const SurfaceBitmap<float>& bitmap, GLsizei width, GLsizei height)
{
    return bitmap.GetWidth() == width && bitmap.GetHeight() == height;
}

/// The 4 × 4 column-major form of an affine frame.
void ToGlMatrix(const Transform& transform, GLfloat out[16])
{
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
        {
            out[column * 4 + row] = transform(row, column);
        }
        out[column * 4 + 3] = column == 3 ? 1.0f : 0.0f;
    }
}

/// The x and y range of a geometry's local box seen through view × transform; false when the box is empty.
bool ViewExtent(const IGeometry& geometry, const Transform& viewTimesTransform, float range[4])
{
    const Box<3, float> box = geometry.GetBoundingBox();
    if (box.isEmpty())
    {
        return false;
    }
    range[0] = range[2] = std::numeric_limits<float>::max();
    range[1] = range[3] = -std::numeric_limits<float>::max();
    for (int corner = 0; corner < Box<3, float>::cornerCount(); ++corner)
    {
        const Vector3 point = viewTimesTransform.transformPoint(box.corner(corner));
        range[0] = std::min(range[0], point.x());
        range[1] = std::max(range[1], point.x());
        range[2] = std::min(range[2], point.y());
        range[3] = std::max(range[3], point.y());
    }
    return true;
}

float Area(const float range[4])
{
    return std::max(0.0f, range[1] - range[0]) * std::max(0.0f, range[3] - range[2]);
}

/// One polygon per face, coloured by the corners' texture coordinates.
void DrawMesh(const PolygonMesh& mesh, const Transform& transform)
{
    GLfloat matrix[16];
    ToGlMatrix(transform, matrix);
    glPushMatrix();
    glMultMatrixf(matrix);
    auto& vertices = const_cast<PolygonMesh&>(mesh);
    for (unsigned face = 0; face < mesh.GetFaceCount(); ++face)
    {
        glBegin(GL_POLYGON);
        for (int corner = 0; corner < mesh.GetFaceVertexCount(face); ++corner)
        {
            const Vector3& uv = mesh.GetFaceTextureCoordinate(face, static_cast<unsigned>(corner));
            glColor3f(uv.x(), uv.y(), 0.0f);
            const Vector3& position = vertices.GetVertex(static_cast<unsigned>(mesh.GetFaceVertexIndex(face, corner)));
            glVertex3f(position.x(), position.y(), position.z());
        }
        glEnd();
    }
    glPopMatrix();
}

} // namespace

struct ContactRenderer::Impl
{
    GLsizei width;
    GLsizei height;
    EglContext context;
    bool contextFailed = false;
    GLuint framebuffer = 0;
    GLuint contactPlaneTexture = 0;
    GLuint contactDepthTexture = 0;
    GLuint program = 0;
    std::map<std::pair<const IWorldGeometry*, const IWorldGeometry*>, PairState> pairs;

    ~Impl();
    bool EnsureContext();
    bool EnsureRenderTargets();
    bool ValidateContactShader();
    bool PreparePairTextures(PairState& state, GLsizei mapWidth, GLsizei mapHeight);
    bool RenderLayer(int layer, const Transform& view, const float extent[4], const ContactSide& side);
    bool RunShader(PairState& state, const ContactSide& first, const ContactSide& second);
    bool ReadBack(PairState& state, GLuint texture, GLenum format, int components, SurfaceBitmap<float>& first,
                  SurfaceBitmap<float>& second);
};

ContactRenderer::Impl::~Impl()
{
    if (!context.IsCreated() || !context.MakeCurrent())
    {
        return;
    }
    for (auto& entry : pairs)
    {
        entry.second.Release();
    }
    const GLuint textures[2] = {contactPlaneTexture, contactDepthTexture};
    glDeleteTextures(2, textures);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteProgram(program);
}

bool ContactRenderer::Impl::EnsureContext()
{
    if (context.IsCreated())
    {
        return ZANTIV_CHECK_MSG(context.MakeCurrent(), "eglMakeCurrent( display_, EGL_NO_SURFACE, EGL_NO_SURFACE, "
                                                       "context_ )");
    }
    if (contextFailed)
    {
        return false;
    }
    std::string error;
    if (!context.Create(error))
    {
        contextFailed = true;
        return ZANTIV_FAIL("the contact renderer has no OpenGL context: " + error);
    }
    return ZANTIV_CHECK(context.MakeCurrent());
}

bool ContactRenderer::Impl::EnsureRenderTargets()
{
    if (framebuffer == 0)
    {
        glGenFramebuffers(1, &framebuffer);
        contactPlaneTexture = CreateLayeredTexture(GL_RG32F, width, height);
        contactDepthTexture = CreateLayeredTexture(GL_DEPTH_COMPONENT32F, width, height);
    }
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    return PRISK_CHECK_GL("glGetError() == 0");
}

bool ContactRenderer::Impl::ValidateContactShader()
{
    if (program != 0)
    {
        return true;
    }
    if (!PRISK_CHECK_GL("::glGetError() == 0"))
    {
        return false;
    }
    // The program name is kept even when the build fails, so a broken build is not retried.
    program = glCreateProgram();
    const GLuint shader = glCreateShader(GL_COMPUTE_SHADER);
    glShaderSource(shader, 1, &ContactShaderSource, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    char log[4096] = {};
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE)
    {
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        return ZANTIV_FAIL(log);
    }
    glAttachShader(program, shader);
    glLinkProgram(program);
    glDeleteShader(shader);
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE)
    {
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        return ZANTIV_FAIL(log);
    }
    glUseProgram(program);
    const std::pair<const char*, GLint> units[] = {{"contactPlane", 0},  {"contactPlaneDepth", 1},
                                                   {"previousUvMap", 2}, {"penetrationMap", 3},
                                                   {"uvMap", 4},         {"uvSlidingMap", 5}};
    for (const auto& [name, unit] : units)
    {
        glUniform1i(glGetUniformLocation(program, name), unit);
    }
    glUniform2f(glGetUniformLocation(program, "contactPlaneSize"), static_cast<float>(width),
                static_cast<float>(height));
    glUseProgram(0);
    return PRISK_CHECK_GL("::glGetError() == 0");
}

bool ContactRenderer::Impl::PreparePairTextures(PairState& state, GLsizei mapWidth, GLsizei mapHeight)
{
    if (state.uvTextures[0] != 0 && state.width == mapWidth && state.height == mapHeight)
    {
        return true;
    }
    state.Release();
    state.width = mapWidth;
    state.height = mapHeight;
    state.uvTextures[0] = CreateLayeredTexture(GL_RG32F, mapWidth, mapHeight);
    state.uvTextures[1] = CreateLayeredTexture(GL_RG32F, mapWidth, mapHeight);
    state.slidingTexture = CreateLayeredTexture(GL_RG32F, mapWidth, mapHeight);
    state.penetrationTexture = CreateLayeredTexture(GL_RGBA32F, mapWidth, mapHeight);
    const float zero[4] = {0, 0, 0, 0};
    for (const GLuint texture : state.uvTextures)
    {
        glClearTexImage(texture, 0, GL_RG, GL_FLOAT, zero);
    }
    return PRISK_CHECK_GL("glGetError() == 0");
}

bool ContactRenderer::Impl::RenderLayer(int layer, const Transform& view, const float extent[4],
                                        const ContactSide& side)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, contactPlaneTexture, 0, layer);
    glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, contactDepthTexture, 0, layer);
    const GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &drawBuffer);
    if (!ZANTIV_CHECK_MSG(glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE,
                          "__glewCheckFramebufferStatus( 0x8D40 ) == 0x8CD5"))
    {
        return false;
    }
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The matrix glOrtho builds for the extent, near -1 and far 1.
    const float l = extent[0], r = extent[1], b = extent[2], t = extent[3];
    const GLfloat projection[16] = {2 / (r - l),        0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -1, 0, -(r + l) / (r - l),
                                    -(t + b) / (t - b), 0, 1};
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection);
    glMatrixMode(GL_MODELVIEW);
    GLfloat modelView[16];
    ToGlMatrix(view, modelView);
    glLoadMatrixf(modelView);
    if (!PRISK_CHECK_GL("glGetError() == 0"))
    {
        return false;
    }
    DrawMesh(*side.mesh, side.transform);
    return PRISK_CHECK_GL("glGetError() == 0");
}

bool ContactRenderer::Impl::RunShader(PairState& state, const ContactSide& first, const ContactSide& second)
{
    if (!ValidateContactShader())
    {
        return false;
    }
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "map1Size"), static_cast<float>(first.penetration->GetWidth()),
                static_cast<float>(first.penetration->GetHeight()));
    glUniform2f(glGetUniformLocation(program, "map2Size"), static_cast<float>(second.penetration->GetWidth()),
                static_cast<float>(second.penetration->GetHeight()));
    glUniform1f(glGetUniformLocation(program, "zNear"), -1.0f);
    glUniform1f(glGetUniformLocation(program, "zFar"), 1.0f);
    if (!PRISK_CHECK_GL("::glGetError() == 0"))
    {
        return false;
    }
    state.uvIndex = 1 - state.uvIndex;
    const GLuint written = state.uvTextures[state.uvIndex];
    const GLuint previous = state.uvTextures[1 - state.uvIndex];
    const float zero[4] = {0, 0, 0, 0};
    glClearTexImage(state.penetrationTexture, 0, GL_RGBA, GL_FLOAT, zero);
    glClearTexImage(state.slidingTexture, 0, GL_RG, GL_FLOAT, zero);
    glClearTexImage(written, 0, GL_RG, GL_FLOAT, zero);

    const GLuint samplers[3] = {contactPlaneTexture, contactDepthTexture, previous};
    for (GLuint unit = 0; unit < 3; ++unit)
    {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D_ARRAY, samplers[unit]);
        if (!PRISK_CHECK_GL("glGetError() == 0"))
        {
            return false;
        }
    }
    glActiveTexture(GL_TEXTURE0);
    glBindImageTexture(3, state.penetrationTexture, 0, GL_TRUE, 0, GL_WRITE_ONLY, GL_RGBA32F);
    glBindImageTexture(4, written, 0, GL_TRUE, 0, GL_WRITE_ONLY, GL_RG32F);
    glBindImageTexture(5, state.slidingTexture, 0, GL_TRUE, 0, GL_WRITE_ONLY, GL_RG32F);
    if (!PRISK_CHECK_GL("glGetError() == 0"))
    {
        return false;
    }
    glDispatchCompute(static_cast<GLuint>(width), static_cast<GLuint>(height), 1);
    const bool dispatched = PRISK_CHECK_GL("glGetError() == 0");
    glUseProgram(0);
    glMemoryBarrier(GL_TEXTURE_FETCH_BARRIER_BIT | GL_TEXTURE_UPDATE_BARRIER_BIT);
    return dispatched;
}

bool ContactRenderer::Impl::ReadBack(PairState& state, GLuint texture, GLenum format, int components,
                                     SurfaceBitmap<float>& first, SurfaceBitmap<float>& second)
{
    const std::size_t layerSize = static_cast<std::size_t>(state.width) * state.height * components;
    state.readBack.resize(layerSize * 2);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture);
    glGetTextureImage(texture, 0, format, GL_FLOAT, static_cast<GLsizei>(state.readBack.size() * sizeof(float)),
                      state.readBack.data());
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    if (!PRISK_CHECK_GL("glGetError() == 0") ||
        !ZANTIV_CHECK_MSG(first.GetValues().size() == layerSize && second.GetValues().size() == layerSize,
                          "the read-back does not match the size of the contact maps"))
    {
        return false;
    }
    std::copy(state.readBack.begin(), state.readBack.begin() + static_cast<std::ptrdiff_t>(layerSize),
              first.GetValues().begin());
    std::copy(state.readBack.begin() + static_cast<std::ptrdiff_t>(layerSize), state.readBack.end(),
              second.GetValues().begin());
    return true;
}

ContactRenderer::ContactRenderer(std::uint32_t width, std::uint32_t height)
    : impl_(std::make_unique<Impl>())
{
    impl_->width = static_cast<GLsizei>(std::max(1u, width));
    impl_->height = static_cast<GLsizei>(std::max(1u, height));
}

ContactRenderer::~ContactRenderer() = default;

void ContactRenderer::ForgetGeometry(const IWorldGeometry* geometry)
{
    for (auto it = impl_->pairs.begin(); it != impl_->pairs.end();)
    {
        if (it->first.first == geometry || it->first.second == geometry)
        {
            if (impl_->context.IsCreated() && impl_->context.MakeCurrent())
            {
                it->second.Release();
            }
            it = impl_->pairs.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

bool ContactRenderer::IsAvailable(std::string* reason)
{
    static std::string why;
    static const bool available = [] { return EglContext().Create(why); }();
    if (reason != nullptr)
    {
        *reason = why;
    }
    return available;
}

double ContactRenderer::RenderContact(IWorldGeometry* a, IWorldGeometry* b, const Vector3& point,
                                      const Vector3& direction)
{
    ContactSide first, second;
    if (!ReadSide(a, first) || !ReadSide(b, second))
    {
        return 0.0;
    }
    const GLsizei mapWidth = first.penetration->GetWidth();
    const GLsizei mapHeight = first.penetration->GetHeight();
    if (!ZANTIV_CHECK_MSG(mapWidth > 0 && mapHeight > 0 && SameSize(*first.sliding, mapWidth, mapHeight) &&
                              SameSize(*second.penetration, mapWidth, mapHeight) &&
                              SameSize(*second.sliding, mapWidth, mapHeight),
                          "the contact maps of both geometries must have the size of the first one's map 2"))
    {
        return 0.0;
    }
    PairState& state = impl_->pairs[{a, b}];
    const float distance = (second.transform.column(3) - first.transform.column(3)).length();
    if (std::abs(distance - state.lastDistance) < 0.02f)
    {
        return 0.0;
    }
    state.lastDistance = distance;
    if (!impl_->EnsureContext() || !impl_->EnsureRenderTargets() ||
        !impl_->PreparePairTextures(state, mapWidth, mapHeight))
    {
        return 0.0;
    }

    const Transform camera = Transform::LookAt(point, direction, Vector3(0.0f, 1.0f, 0.0f));
    Transform mirrored = camera;
    mirrored.setColumn(2, -camera.column(2));
    Transform view, mirroredView;
    InvertTransform(view, camera, true);
    InvertTransform(mirroredView, mirrored, true);

    float extentA[4], extentB[4];
    const bool hasA = ViewExtent(*first.mesh, view * first.transform, extentA);
    const bool hasB = ViewExtent(*second.mesh, view * second.transform, extentB);
    const float* extent = hasB && (!hasA || Area(extentB) < Area(extentA)) ? extentB : extentA;
    if (!ZANTIV_CHECK_MSG((hasA || hasB) && Area(extent) > 0.0f, "the geometries have no extent to render"))
    {
        return 0.0;
    }
    if (!impl_->RenderLayer(0, view, extent, second) || !impl_->RenderLayer(1, mirroredView, extent, first))
    {
        return 0.0;
    }
    glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, 0, 0, 0);
    glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, 0, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!PRISK_CHECK_GL("glGetError() == 0") || !impl_->RunShader(state, first, second))
    {
        return 0.0;
    }
    const bool read =
        impl_->ReadBack(state, state.slidingTexture, GL_RG, 2, *first.sliding, *second.sliding) &&
        impl_->ReadBack(state, state.penetrationTexture, GL_RGBA, 4, *first.penetration, *second.penetration);
    return read ? 1.0 : 0.0;
}

} // namespace Zantiv::Plugins::Prisk
