// The per-vertex UV accessor.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureAccess.h"

#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MFnMesh.h>

#include <sstream>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

TextureAccess::TextureAccess(MObject* meshObject)
    : meshObject_(meshObject)
{
    MStatus status;
    MFnMesh fn(*meshObject_, &status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "status", "TextureAccess() MFnMesh error"))
    {
        return;
    }
    if (!CheckStatus(fn.getUVSetNames(channelNames_), ZANTIV_LOCATION, "fn.getUVSetNames( channelNames_ )",
                     "TextureAccess() getUVSetNames() error"))
    {
        channelNames_.clear();
        return;
    }
    channelCount_ = fn.numUVSets();
}

bool TextureAccess::SetChannel(int channel)
{
    if (channel >= channelCount_)
    {
        return false;
    }
    MStatus status;
    MFnMesh fn(*meshObject_, &status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "status", "TextureAccess::SetChannel() MFnMesh error"))
    {
        return false;
    }
    MString currentName;
    if (!CheckStatus(fn.getCurrentUVSetName(currentName), ZANTIV_LOCATION, "fn.getCurrentUVSetName( currentName )",
                     "TextureAccess::SetChannel() getCurrentUVSetName() error") ||
        currentName.length() == 0)
    {
        return false;
    }
    const MString& channelName = channelNames_[static_cast<unsigned int>(channel < 0 ? 0 : channel)];
    if (channelName == currentName)
    {
        return true;
    }
    return static_cast<bool>(CheckStatus(fn.setCurrentUVSetName(channelName), ZANTIV_LOCATION,
                                         "fn.setCurrentUVSetName( channelName )",
                                         "TextureAccess::SetChannel() setCurrentUVSetName() error"));
}

template <typename Read>
bool TextureAccess::WithChannel(int channel, Read&& read)
{
    MFnMesh fn(*meshObject_);
    MString previous;
    fn.getCurrentUVSetName(previous);
    if (!SetChannel(channel))
    {
        return false;
    }
    const bool result = read();
    MString current;
    fn.getCurrentUVSetName(current);
    if (previous.length() > 0 && !(current == previous))
    {
        CheckStatus(fn.setCurrentUVSetName(previous), ZANTIV_LOCATION, "fn.setCurrentUVSetName( previous )");
    }
    return result;
}

bool TextureAccess::AllocFaces()
{
    MStatus status;
    MFnMesh fn(*meshObject_, &status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "status", "TextureAccess::AllocFaces() MFnMesh error"))
    {
        return false;
    }
    MIntArray triangleCounts, triangleVertices;
    if (!CheckStatus(fn.getTriangles(triangleCounts, triangleVertices), ZANTIV_LOCATION,
                     "fn.getTriangles( triangleCounts, triangleVertices )",
                     "TextureAccess::AllocFaces() getTriangles() error"))
    {
        return false;
    }
    triangleCount_ = static_cast<std::int32_t>(triangleVertices.length() / 3);
    faces_.clear();
    faces_.reserve(static_cast<std::size_t>(triangleCount_));
    for (unsigned int t = 0; t < static_cast<unsigned int>(triangleCount_); ++t)
    {
        const int corners[] = {triangleVertices[3 * t], triangleVertices[3 * t + 1], triangleVertices[3 * t + 2]};
        faces_.emplace_back(corners, 3);
    }
    return true;
}

bool TextureAccess::AllocTextureCoordinates(int channel)
{
    MStatus status;
    MFnMesh fn(*meshObject_, &status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "status", "TextureAccess::AllocTextureCoordinates() MFnMesh error"))
    {
        return false;
    }
    std::vector<MPoint> points;
    std::vector<bool> done;
    for (const MIntArray& face : faces_)
    {
        for (unsigned int k = 0; k < 3; ++k)
        {
            const int vertexIndex = face[k];
            const std::size_t v = static_cast<std::size_t>(vertexIndex);
            if (v >= points.size())
            {
                points.resize(v + 1, MPoint(0.0, 0.0, 0.0, 1.0));
                done.resize(v + 1, false);
            }
            if (done[v])
            {
                continue;
            }
            // Position and UV look-up in one space: the look-up is in object space.
            MPoint vertex;
            if (!CheckStatus(fn.getPoint(vertexIndex, vertex, MSpace::kObject), ZANTIV_LOCATION,
                             "fn.getPoint( vertexIndex, vertex, MSpace::kObject )",
                             "AllocTextureCoordinates() getPoint() error"))
            {
                return false;
            }
            float2 uv = {0.0f, 0.0f};
            if (!CheckStatus(fn.getUVAtPoint(vertex, uv, MSpace::kObject), ZANTIV_LOCATION,
                             "fn.getUVAtPoint( vertex, uv )", "AllocTextureCoordinates() getUVAtPoint() error"))
            {
                return false;
            }
            points[v] = MPoint(uv[0], uv[1], 0.0, 1.0);
            done[v] = true;
        }
    }
    textureCoordinates_[channel] = std::move(points);
    return true;
}

const MIntArray* TextureAccess::GetFaces()
{
    if (faces_.empty())
    {
        AllocFaces();
    }
    return faces_.empty() ? nullptr : faces_.data();
}

const MPoint* TextureAccess::GetTextureCoordinates(int channel)
{
    const MPoint* result = nullptr;
    WithChannel(channel,
                [&]
                {
                    if (faces_.empty() && (!AllocFaces() || faces_.empty()))
                    {
                        return false;
                    }
                    if (textureCoordinates_.count(channel) == 0 && !AllocTextureCoordinates(channel))
                    {
                        return false;
                    }
                    const std::vector<MPoint>& points = textureCoordinates_[channel];
                    result = points.empty() ? nullptr : points.data();
                    return true;
                });
    return result;
}

MPoint TextureAccess::GetTextureVertex(int face, int corner, int channel)
{
    // The corner is one of the triangle's three, and the coordinate is the requested channel's.
    if (corner < 0 || corner > 2 || face < 0)
    {
        return MPoint(0.0, 0.0, 0.0, 1.0);
    }
    const MPoint* points = GetTextureCoordinates(channel);
    if (points == nullptr || static_cast<std::size_t>(face) >= faces_.size())
    {
        return MPoint(0.0, 0.0, 0.0, 1.0);
    }
    return points[faces_[static_cast<std::size_t>(face)][static_cast<unsigned int>(corner)]];
}

MStatus TextureAccess::dump(std::string& out)
{
    MStatus status;
    MFnMesh fn(*meshObject_, &status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "status", "TextureAccess() MFnMesh error"))
    {
        return status;
    }
    MString previous;
    fn.getCurrentUVSetName(previous);
    std::string text;
    status = DumpChannels(fn, text);
    if (previous.length() > 0)
    {
        fn.setCurrentUVSetName(previous);
    }
    if (status)
    {
        out = text;
    }
    return status;
}

namespace
{
std::string PointText(float u, float v)
{
    std::ostringstream stream;
    stream << "[" << u << ", " << v << ", 0, 1]";
    return stream.str();
}
} // namespace

MStatus TextureAccess::DumpChannels(MFnMesh& fn, std::string& text)
{
    std::ostringstream stream;
    stream << "Main texture count = " << fn.numUVs() << "\n";
    MString name;
    MStatus status = CheckStatus(fn.getCurrentUVSetName(name), ZANTIV_LOCATION, "fn.getCurrentUVSetName( name )");
    if (!status)
    {
        return status;
    }
    stream << "Main texture name = " << name.asChar() << "\n";
    for (int uvid = 0; uvid < fn.numUVs(); ++uvid)
    {
        float u = 0.0f, v = 0.0f;
        if (!(status = CheckStatus(fn.getUV(uvid, u, v), ZANTIV_LOCATION, "fn.getUV( uvid, u, v )")))
        {
            return status;
        }
        stream << "Main texture UV [" << uvid << "] = " << PointText(u, v) << "\n";
    }
    MStringArray channelNames;
    if (!(status = CheckStatus(fn.getUVSetNames(channelNames), ZANTIV_LOCATION, "fn.getUVSetNames( channelNames )")))
    {
        return status;
    }
    stream << "Texture channels = " << fn.numUVSets() << "\n";
    for (unsigned int j = 0; j < channelNames.length(); ++j)
    {
        const MString& setName = channelNames[j];
        stream << "Texture channel " << j << " = [" << setName.asChar() << "] count = " << fn.numUVs(setName) << "\n";
        if (!(status = CheckStatus(fn.setCurrentUVSetName(setName), ZANTIV_LOCATION, "fn.setCurrentUVSetName( name )")))
        {
            return status;
        }
        for (int uvid = 0; uvid < fn.numUVs(setName); ++uvid)
        {
            float u = 0.0f, v = 0.0f;
            if (!(status =
                      CheckStatus(fn.getUV(uvid, u, v, &setName), ZANTIV_LOCATION, "fn.getUV( uvid, u, v, &name )")))
            {
                return status;
            }
            stream << "Texture channel [" << uvid << "]" << j << " UV = " << PointText(u, v) << "\n";
        }
    }
    text = stream.str();
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel

namespace Zantiv::Plugins
{
using Autodesk::Maya::Hirsuvel::TextureAccess;

TextureAccess* CreateTextureAccess(MObject* mesh)
{
    return new TextureAccess(mesh);
}

void DestroyTextureAccess(TextureAccess* access)
{
    delete access;
}

const MPoint* GetTextureAccessCoordinates(TextureAccess* access, int channel)
{
    return access->GetTextureCoordinates(channel < 0 ? 0 : channel);
}

const MIntArray* GetTextureAccessFaces(TextureAccess* access, int)
{
    return access->GetFaces();
}

} // namespace Zantiv::Plugins
