#include "Plugins/Autodesk/Maya/Hirsuvel/Arnold/HirsuvelHairTranslator.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Arnold/CurveKeyWriter.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Arnold/CurveStrands.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/InterfaceProviderAccess.h"
#include "Private/Hair/IHair.h"

#include <maya/MFnDependencyNode.h>

#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{

using ::Zantiv::Hirsuvel::IHair;
using ::Zantiv::Hirsuvel::Vector3;

// The curve settings the enum attributes index, built when the library loads.
const char* const CurveBasisNames[] = {"linear", "catmull-rom"};
const char* const CurveModeNames[] = {"ribbon", "thick", "oriented"};

const char* const LinearMinimumMessage = "[Hirsuvel] A minimum of 2 curve points is required for linear basis!";
const char* const CubicMinimumMessage = "[Hirsuvel] A minimum of 4 curve points is required for non-linear basis!";

/// Runs a callback's work; an exception is reported through AiMsgError and goes no further.
template <class Work>
void Guarded(const char* what, Work work)
{
    try
    {
        work();
    }
    catch (const std::exception& e)
    {
        AiMsgError("[Hirsuvel] %s failed: %s", what, e.what());
    }
    catch (...)
    {
        AiMsgError("[Hirsuvel] %s failed", what);
    }
}

/// The table's name at the index; for an index outside the table its first name (the attribute's default), with a
/// warning.
template <std::size_t N>
const char* NameAt(const char* const (&names)[N], int index, const char* attribute)
{
    if (index < 0 || std::size_t(index) >= N)
    {
        AiMsgWarning("[Hirsuvel] %s has no value %d: %s is used", attribute, index, names[0]);
        return names[0];
    }
    return names[index];
}

bool IsLinear(const AtNode* node)
{
    return std::strcmp(AiNodeGetStr(node, "basis"), "linear") == 0;
}

bool IsOriented(const AtNode* node)
{
    return std::strcmp(AiNodeGetStr(node, "mode"), "oriented") == 0;
}

/// Sets "uvs": the root texture coordinate of each emitted strand in channel 0, when the hair has a channel.
void ExportTextureCoordinates(AtNode* node, const IHair& hair, const CurveStrands& strands)
{
    if (hair.GetTextureCoordinateChannelCount() <= 0)
    {
        return;
    }
    std::vector<Vector3> coordinates(std::size_t(strands.hairStrandCount));
    if (strands.hairStrandCount > 0 && !hair.GetTextureCoordinates(0, 0, strands.hairStrandCount, coordinates.data(),
                                                                   IHair::StrandDataType::PerStrand))
    {
        AiMsgWarning("%s", "[Hirsuvel] The texture coordinates of the hair cannot be read: no uvs are exported");
        return;
    }
    AtArray* uvs = AiArrayAllocate(std::uint32_t(strands.size()), 1, AI_TYPE_VECTOR2);
    for (std::size_t i = 0; i < strands.size() && uvs != nullptr; ++i)
    {
        const Vector3& uv = coordinates[std::size_t(strands.strands[i])];
        AiArraySetVec2(uvs, std::uint32_t(i), AtVector2(uv[0], uv[1]));
    }
    AiNodeSetArray(node, "uvs", uvs);
}

/// Sets "num_points" and "curve_id" (the strands' indices in the hair) of the emitted strands.
void ExportCurveCounts(AtNode* node, const CurveStrands& strands, bool linear)
{
    const std::uint32_t count = std::uint32_t(strands.size());
    AtArray* numPoints = AiArrayAllocate(count, 1, AI_TYPE_UINT);
    AtArray* curveIds = AiArrayAllocate(count, 1, AI_TYPE_UINT);
    for (std::uint32_t i = 0; i < count && numPoints != nullptr && curveIds != nullptr; ++i)
    {
        AiArraySetUInt(numPoints, i, std::uint32_t(strands.pointCounts[i] + (linear ? 0 : 2)));
        AiArraySetUInt(curveIds, i, std::uint32_t(strands.strands[i]));
    }
    AiNodeSetArray(node, "num_points", numPoints);
    AiNodeSetArray(node, "curve_id", curveIds);
}

/// Whether the arrays were made for these strands: as many elements, and "num_points" holding their counts.
bool ArraysFit(const AtNode* node, const CurveStrands& strands, bool linear, const AtArray* points,
               const AtArray* radius, const AtArray* orientations)
{
    const std::int64_t elements = strands.ElementCount(linear);
    const AtArray* numPoints = AiNodeGetArray(node, "num_points");
    if (AiArrayGetNumElements(points) != elements || AiArrayGetNumElements(radius) != strands.vertexCount ||
        (orientations != nullptr && AiArrayGetNumElements(orientations) != elements) ||
        AiArrayGetNumElements(numPoints) != strands.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < strands.size(); ++i)
    {
        if (AiArrayGetUInt(numPoints, std::uint32_t(i)) != std::uint32_t(strands.pointCounts[i] + (linear ? 0 : 2)))
        {
            return false;
        }
    }
    return true;
}

/// Key `key` of the array becomes a copy of the key before it (nothing for key 0 or a null array).
void RepeatPreviousKey(AtArray* array, unsigned int key)
{
    const std::uint32_t elements = AiArrayGetNumElements(array);
    if (array == nullptr || key == 0 || key >= AiArrayGetNumKeys(array))
    {
        return;
    }
    for (std::uint32_t i = 0; i < elements; ++i)
    {
        AiArraySetVec(array, key * elements + i, AiArrayGetVec(array, (key - 1) * elements + i));
    }
}

} // namespace

void* HirsuvelHairTranslator::Creator()
{
    try
    {
        return new HirsuvelHairTranslator();
    }
    catch (...)
    {
        AiMsgError("%s", "[Hirsuvel] The hair translator cannot be made");
        return nullptr;
    }
}

void HirsuvelHairTranslator::NodeInitializer(CAbTranslator context)
{
    Guarded("Adding the Arnold attributes of the hair shape",
            [&]
            {
                CExtensionAttrHelper helper(context.maya, "curves", "ai_");
                CShapeTranslator::MakeCommonAttributes(helper);
                helper.MakeInput("min_pixel_width");
                CAttrData data;
                data.name = "aiMode";
                data.shortName = "aiMode";
                for (const char* name : CurveModeNames)
                {
                    data.enums.append(name);
                }
                data.defaultValue.INT = 0;
                helper.MakeInputEnum(data);
                data.name = "aiBasis";
                data.shortName = "aiBasis";
                data.enums.clear();
                for (const char* name : CurveBasisNames)
                {
                    data.enums.append(name);
                }
                data.defaultValue.INT = 0;
                helper.MakeInputEnum(data);
            });
}

HirsuvelHairTranslator::~HirsuvelHairTranslator() = default;

AtNode* HirsuvelHairTranslator::CreateArnoldNodes()
{
    AtNode* node = nullptr;
    Guarded("Creating the curves node", [&] { node = AddArnoldNode("curves"); });
    return node;
}

void HirsuvelHairTranslator::Export(AtNode* node)
{
    Guarded("Exporting the hair shape", [&] { ExportNode(node); });
}

void HirsuvelHairTranslator::ExportNode(AtNode* node)
{
    if (IsExported())
    {
        return;
    }
    AiMsgInfo("%s", "[Hirsuvel] Export Hair Shape");
    const std::shared_ptr<IHair> hair = GetHair();
    if (!hair)
    {
        return;
    }
    ProcessRenderFlags(node);
    ExportMatrix(node);
    AiNodeSetPtr(node, "shader", ExportShadingGroup());
    AiNodeDeclare(node, "curve_id", "uniform UINT");
    ExportCurveSettings(node);
    const bool linear = IsLinear(node);
    const CurveStrands strands = SelectCurveStrands(*hair, linear, nullptr, nullptr);
    ExportTextureCoordinates(node, *hair, strands);
    const std::int64_t elements = strands.ElementCount(linear);
    if (elements > std::int64_t(std::numeric_limits<std::uint32_t>::max()))
    {
        AiMsgError("[Hirsuvel] %lld curve points are more than a curves node holds", static_cast<long long>(elements));
        return;
    }
    const unsigned int keys = HasDeformationMotion() ? GetNumMotionSteps() : 1;
    AtArray* points = AiArrayAllocate(std::uint32_t(elements), std::uint8_t(keys), AI_TYPE_VECTOR);
    AtArray* radius = AiArrayAllocate(std::uint32_t(strands.vertexCount), 1, AI_TYPE_FLOAT);
    ExportCurveCounts(node, strands, linear);
    AiNodeSetArray(node, "points", points);
    AiNodeSetArray(node, "radius", radius);
    AtArray* orientations = nullptr;
    if (IsOriented(node) && !linear)
    {
        orientations = AiArrayAllocate(std::uint32_t(elements), std::uint8_t(keys), AI_TYPE_VECTOR);
        AiNodeSetArray(node, "orientations", orientations);
    }
    ExportLightLinking(node);
    ExportHairPoints(node, points, radius, orientations);
}

void HirsuvelHairTranslator::ExportCurveSettings(AtNode* node)
{
    MPlug plug = FindMayaPlug("aiBasis");
    if (!plug.isNull())
    {
        AiNodeSetStr(node, "basis", NameAt(CurveBasisNames, plug.asInt(), "aiBasis"));
    }
    plug = FindMayaPlug("aiMinPixelWidth");
    if (!plug.isNull())
    {
        AiNodeSetFlt(node, "min_pixel_width", plug.asFloat());
    }
    plug = FindMayaPlug("aiMode");
    if (!plug.isNull())
    {
        AiNodeSetStr(node, "mode", NameAt(CurveModeNames, plug.asInt(), "aiMode"));
    }
}

void HirsuvelHairTranslator::ExportMotion(AtNode* node)
{
    Guarded("Exporting a motion step of the hair shape",
            [&]
            {
                if (!IsMotionBlurEnabled(MTOA_MBLUR_ANY))
                {
                    return;
                }
                ExportMatrix(node);
                if (!HasDeformationMotion())
                {
                    return;
                }
                AtArray* orientations =
                    IsOriented(node) && !IsLinear(node) ? AiNodeGetArray(node, "orientations") : nullptr;
                ExportHairPoints(node, AiNodeGetArray(node, "points"), AiNodeGetArray(node, "radius"), orientations);
            });
}

void HirsuvelHairTranslator::NodeChanged(MObject& node, MPlug& plug)
{
    Guarded("Following a change of the hair shape",
            [&]
            {
                SetUpdateMode(node == GetMayaDagPath().node() ? 1 : 0);
                CShapeTranslator::NodeChanged(node, plug);
            });
}

std::shared_ptr<IHair> HirsuvelHairTranslator::GetHair() const
{
    MStatus status;
    const MObject shape = GetMayaDagPath().node(&status);
    MFnDependencyNode node(shape, &status);
    if (!status || node.typeName() != "HairShape")
    {
        return nullptr;
    }
    return GetHairInterface(shape);
}

AtNode* HirsuvelHairTranslator::ExportShadingGroup()
{
    const MDagPath& path = GetMayaDagPath();
    const int instance = path.isInstanced() ? int(path.instanceNumber()) : 0;
    return ExportConnectedNode(CShapeTranslator::GetNodeShadingGroup(path.node(), instance));
}

void HirsuvelHairTranslator::ExportHairPoints(AtNode* node, AtArray* points, AtArray* radius, AtArray* orientations)
{
    const unsigned int key = GetMotionStep();
    const std::shared_ptr<IHair> hair = GetHair();
    if (!hair || points == nullptr || radius == nullptr)
    {
        return;
    }
    const bool linear = IsLinear(node);
    const CurveStrands strands = SelectCurveStrands(*hair, linear, LinearMinimumMessage, CubicMinimumMessage);
    if (!ArraysFit(node, strands, linear, points, radius, orientations))
    {
        AiMsgError("[Hirsuvel] The hair changed its strands or point counts at motion step %u: the step repeats the "
                   "one before it",
                   key);
        RepeatPreviousKey(points, key);
        RepeatPreviousKey(orientations, key);
        return;
    }
    CurveKeyWriter writer(*hair, linear, key, points, radius, orientations);
    for (std::size_t i = 0; i < strands.size(); ++i)
    {
        writer.WriteStrand(strands.strands[i], strands.pointCounts[i], strands.firstVertices[i]);
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
