#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/GpuRibbonProgram.h"

#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/VertexBufferSlot.h"

#include <GL/glew.h>

#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{

const char* const ComputeSource = R"(#version 430
layout(local_size_x = 128, local_size_y = 1, local_size_z = 1) in;
uniform int strandPointCount;
uniform int cameraFacing;
uniform int cameraFacingNormals;
uniform vec3 viewPoint;
layout(std430, binding = 0) writeonly buffer OutPos { float vertexPositions[]; };
layout(std430, binding = 1) writeonly buffer OutNorm { float vertexNormals[]; };
layout(std430, binding = 2) writeonly buffer OutBinorm { float vertexBinormals[]; };
layout(std430, binding = 3) writeonly buffer OutTangent { float vertexTangents[]; };
layout(std430, binding = 4) readonly buffer InPoints { vec4 strandPoints[]; };
layout(std430, binding = 5) readonly buffer InDirections { vec4 strandSegmentDirection[]; };
layout(std430, binding = 6) readonly buffer InOrientations { vec4 strandOrientations[]; };

void Store3(int which, int vertex, vec3 v)
{
    int f = 3 * vertex;
    if (which == 0) { vertexPositions[f] = v.x; vertexPositions[f + 1] = v.y; vertexPositions[f + 2] = v.z; }
    else if (which == 1) { vertexNormals[f] = v.x; vertexNormals[f + 1] = v.y; vertexNormals[f + 2] = v.z; }
    else if (which == 2) { vertexBinormals[f] = v.x; vertexBinormals[f + 1] = v.y; vertexBinormals[f + 2] = v.z; }
    else { vertexTangents[f] = v.x; vertexTangents[f + 1] = v.y; vertexTangents[f + 2] = v.z; }
}

void main()
{
    int i = int(gl_GlobalInvocationID.x);
    if (i >= strandPointCount)
        return;
    vec4 p = strandPoints[i];
    vec4 s = strandSegmentDirection[i];
    vec3 D = s.xyz;
    int k = int(s.w);
    vec3 look1 = cameraFacing == 1 ? p.xyz - viewPoint : strandOrientations[k].xyz;
    vec3 look2 = cameraFacingNormals == 1 ? p.xyz - viewPoint : strandOrientations[k].xyz;
    vec3 c1 = cross(D, look1);
    vec3 c2 = cross(D, look2);
    vec3 normal = normalize(cross(D, c2));
    c1 = normalize(c1);
    c2 = normalize(c2);
    vec3 d = normalize(D);
    vec3 offset = c1 * p.w;
    int left = i;
    int right = strandPointCount + i;
    Store3(0, left, p.xyz - offset);
    Store3(0, right, p.xyz + offset);
    Store3(1, left, normal);
    Store3(1, right, normal);
    Store3(2, left, d);
    Store3(2, right, d);
    Store3(3, left, c2);
    Store3(3, right, c2);
}
)";

constexpr GLuint64 FenceTimeoutNanoseconds = 1000000000;

GLuint NameOf(const VertexBufferSlot* slot)
{
    if (slot == nullptr || slot->GetPrimaryBuffer() == nullptr)
    {
        return 0;
    }
    const void* handle = slot->GetPrimaryBuffer()->resourceHandle();
    return handle != nullptr ? *static_cast<const GLuint*>(handle) : 0;
}

template <class GetLength, class GetLog>
std::string InfoLog(GLuint object, GetLength getLength, GetLog getLog)
{
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(std::size_t(std::min(std::max(length, 1), 10240)), '\0');
    getLog(object, GLsizei(text.size() - 1), nullptr, text.data());
    return text.data();
}

} // namespace

GpuRibbonProgram::~GpuRibbonProgram()
{
    if (program_ != 0 && glDeleteProgram != nullptr)
    {
        glDeleteProgram(program_);
    }
    if (shader_ != 0 && glDeleteShader != nullptr)
    {
        glDeleteShader(shader_);
    }
}

bool GpuRibbonProgram::CreateComputeShader()
{
    if (glCreateShader == nullptr || glDispatchCompute == nullptr)
    {
        ZANTIV_LOG_ERROR("Error compiling compute shader: \n");
        ZANTIV_LOG_ERROR("OpenGL 4.3 compute programs are not available");
        return false;
    }
    program_ = glCreateProgram();
    shader_ = glCreateShader(GL_COMPUTE_SHADER);
    glShaderSource(shader_, 1, &ComputeSource, nullptr);
    glCompileShader(shader_);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader_, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE)
    {
        ZANTIV_LOG_ERROR("Error compiling compute shader: \n");
        ZANTIV_LOG_ERROR("{}", InfoLog(shader_, glGetShaderiv, glGetShaderInfoLog));
        return false;
    }
    glAttachShader(program_, shader_);
    glLinkProgram(program_);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        ZANTIV_LOG_ERROR("Error linking compute shader program:\n");
        ZANTIV_LOG_ERROR("{}", InfoLog(program_, glGetProgramiv, glGetProgramInfoLog));
        return false;
    }
    strandPointCountLocation_ = glGetUniformLocation(program_, "strandPointCount");
    viewPointLocation_ = glGetUniformLocation(program_, "viewPoint");
    cameraFacingLocation_ = glGetUniformLocation(program_, "cameraFacing");
    cameraFacingNormalsLocation_ = glGetUniformLocation(program_, "cameraFacingNormals");
    ready_ = true;
    return true;
}

int GpuRibbonProgram::DispatchComputeShader(int pointCount, const float viewPoint[3], bool cameraFacing,
                                            bool cameraFacingNormals, const Buffers& buffers)
{
    if (pointCount <= 0 || !ready_)
    {
        return 0;
    }
    const GLuint names[7] = {NameOf(buffers.positions),    NameOf(buffers.normals),
                             NameOf(buffers.bitangents),   NameOf(buffers.tangents),
                             NameOf(buffers.strandPoints), NameOf(buffers.segmentDirections),
                             NameOf(buffers.orientations)};
    for (int binding = 0; binding < 6; ++binding)
    {
        if (names[binding] == 0)
        {
            return 0;
        }
    }
    glUseProgram(program_);
    glUniform1i(strandPointCountLocation_, pointCount);
    glUniform1i(cameraFacingLocation_, cameraFacing ? 1 : 0);
    glUniform1i(cameraFacingNormalsLocation_, cameraFacingNormals ? 1 : 0);
    glUniform3f(viewPointLocation_, viewPoint[0], viewPoint[1], viewPoint[2]);
    for (GLuint binding = 0; binding < 6; ++binding)
    {
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, binding, names[binding]);
    }
    // Orientations are read whenever a direction is not built against the view point.
    if ((names[6] != 0 && !cameraFacingNormals) || !cameraFacing)
    {
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 6, names[6]);
    }
    const int groups = pointCount / WorkGroupSize + 1;
    glDispatchCompute(GLuint(groups), 1, 1);
    glMemoryBarrier(GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT | GL_SHADER_STORAGE_BARRIER_BIT);
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    const GLenum waited = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, FenceTimeoutNanoseconds);
    glMemoryBarrier(GL_ALL_BARRIER_BITS);
    glDeleteSync(fence);
    for (GLuint binding = 0; binding < 7; ++binding)
    {
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, binding, 0);
    }
    glUseProgram(0);
    if (waited == GL_TIMEOUT_EXPIRED || waited == GL_WAIT_FAILED)
    {
        ZANTIV_LOG_ERROR("The GPU hair ribbons did not complete within a second");
        return -1;
    }
    return groups;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
