#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/GroomTemplateAssembly.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostSceneFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackQueries.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/MelText.h"

#include "Core/Template.h"
#include "Geometry/Native/PolygonMesh.h"
#include "Geometry/Native/PolylineMesh.h"
#include "Geometry/Native/SplineMesh.h"
#include "NativeTools/Log.h"
#include "NativeTools/StringTools.h"
#include "Plugins/Hirsuvel/Private/HairPolylineExchange.h"
#include "Plugins/Hirsuvel/Private/IGroomOperator.h"
#include "Plugins/Hirsuvel/Private/OperatorDefinitionLibrary.h"
#include "Plugins/Hirsuvel/Private/PluginHelpers.h"

#include <maya/MDoubleArray.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnNurbsCurve.h>
#include <maya/MFnPluginData.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MGlobal.h>
#include <maya/MHostMel.h>
#include <maya/MObjectHandle.h>
#include <maya/MPlugArray.h>
#include <maya/MPointArray.h>
#include <maya/MPxCommand.h>
#include <maya/MPxNode.h>
#include <maya/MSelectionList.h>

#include <QPixmap>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

using Geometry::Matrix;
using Vector3 = Geometry::Matrix<3, 1, float>;

struct OperatorNodeRow
{
    Core::OperatorType type;
    const char* typeName;
    unsigned typeNumber;
    bool loadable;
};

const OperatorNodeRow OperatorNodeRows[] = {
    {0, "CurlNode", 15, true},
    {1, "DetailNode", 18, true},
    {2, "EditGuidesShape", 5, true},
    {3, "FrizzNode", 14, true},
    {4, "GroundStrandsNode", 13, true},
    {5, "GuideClusterNode", 19, true},
    {6, "GuidesFromMeshNode", 6, true},
    {7, "GuidesFromCurvesNode", 11, true},
    {8, "HairFromGuidesNode", 7, true},
    {9, "GuidesFromHairNode", 41, true},
    {10, "LengthNode", 17, true},
    {11, "MeshFromStrandsNode", 8, true},
    {12, "RenderSettingsNode", 10, true},
    {13, "HairClusterNode", 16, true},
    {14, "SurfaceCombNode", 20, true},
    {15, "RotateNode", 27, true},
    {16, "GravityNode", 28, true},
    {17, "ShellsNode", 35, true},
    {18, "SymmetryNode", 37, true},
    {19, "PushAwayFromSurfaceNode", 38, true},
    {20, "MultiplierNode", 39, true},
    {21, "PropagationNode", 40, true},
    {22, "DynamicsNode", 32, true},
    {24, "ZuvoPhysicsNode", 42, true},
    {25, "AnimationCacheNode", 43, false},
    {26, "ClumpNode", 46, true},
    {27, "GenerateStrandDataNode", 45, true},
    {29, "TransferNormalsNode", 50, true},
    {31, "ResolveCollisionsNode", 52, true},
    {32, "NormalizeStrandsNode", 53, true},
    {33, "AdoptExternalGuidesNode", 54, true},
    {34, "WeaverNode", 55, true},
    {35, "OscillatorNode", 63, true},
    {36, "ChangeWidthNode", 64, true},
};

const std::map<unsigned, Core::OperatorType>& OperatorNodeTypeIds()
{
    static const std::map<unsigned, Core::OperatorType> table = []
    {
        std::map<unsigned, Core::OperatorType> rows;
        for (const OperatorNodeRow& row : OperatorNodeRows)
        {
            rows.emplace(row.typeNumber, row.type);
        }
        return rows;
    }();
    return table;
}

const std::map<Core::OperatorType, std::string>& OperatorNodeTypeNames()
{
    static const std::map<Core::OperatorType, std::string> table = []
    {
        std::map<Core::OperatorType, std::string> rows;
        for (const OperatorNodeRow& row : OperatorNodeRows)
        {
            if (row.loadable)
            {
                rows.emplace(row.type, row.typeName);
            }
        }
        return rows;
    }();
    return table;
}

Vector3 ToVector(const MPoint& point)
{
    return Vector3(float(point.x), float(point.y), float(point.z));
}

MPoint ToPoint(const Vector3& vector)
{
    return MPoint(vector.x(), vector.y(), vector.z());
}

/// The node's first plug of the names that it has; a null plug when it has none.
MPlug FirstPlugOf(const MFnDependencyNode& node, std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        const MPlug plug = node.findPlug(name, false);
        if (!plug.isNull())
        {
            return plug;
        }
    }
    return MPlug();
}

/// The plugs through which a node of a stack takes and passes hair: the first input and output of those names it
/// has (null plugs where it has none).
MPlug StackInputPlug(const MFnDependencyNode& node)
{
    return FirstPlugOf(node, {"inputStrands", "inputHair", "inputGuides"});
}

MPlug StackOutputPlug(const MFnDependencyNode& node)
{
    return FirstPlugOf(node, {"outputStrands", "outputHair", "outputGuides"});
}

/// Creates one curve: the first at the world root (its transform kept in root), the others under root.
bool AppendCurve(const MPointArray& points, const MDoubleArray* knots, MObject& root, MObjectArray& curves)
{
    MFnNurbsCurve curve;
    MStatus status;
    MObject parent = root;
    const MObject made =
        knots != nullptr
            ? curve.create(points, *knots, 3, MFnNurbsCurve::kOpen, false, true, parent, &status)
            : curve.createWithEditPoints(points, 1, MFnNurbsCurve::kOpen, false, true, false, parent, &status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "status"))
    {
        return false;
    }
    if (root.isNull())
    {
        root = made;
        curves.append(MFnDagNode(made).child(0));
    }
    else
    {
        curves.append(made);
    }
    return true;
}

MStatus RunModifier(MDGModifier& modifier)
{
    return CheckStatus(modifier.doIt(), ZANTIV_LOCATION, "dagModifer.doIt()");
}

/// The node's type name without a trailing "Node" and then without a trailing "Shape", and "#".
MString DefaultNodeName(const std::string& typeName)
{
    std::string name = typeName;
    for (const std::string suffix : {"Node", "Shape"})
    {
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        {
            name.resize(name.size() - suffix.size());
        }
    }
    return MString((name + "#").c_str());
}

MObject CreateNodeWithDefaultName(MDagModifier& modifier, const std::string& typeName)
{
    MStatus status;
    const MObject node = modifier.createNode(MString(typeName.c_str()), MObject::kNullObj, &status);
    if (!status || node.isNull())
    {
        return MObject();
    }
    modifier.renameNode(node, DefaultNodeName(typeName));
    return node;
}

/// The shape that ends the node's stack: past the shapes inside it that pass hair on (an edit-guides shape) to the
/// last; null when the stack ends in none.
MObject StackEndShape(const MObject& node)
{
    MObject shape = GetStackShape(node);
    std::vector<MObjectHandle> seen;
    while (!shape.isNull() && std::find(seen.begin(), seen.end(), MObjectHandle(shape)) == seen.end())
    {
        seen.emplace_back(shape);
        const MPlug output = GetConnectedOutputStackPlug(MFnDependencyNode(shape));
        MPlugArray destinations;
        const MObject next =
            !output.isNull() && output.connectedTo(destinations, false, true) && destinations.length() > 0
                ? GetStackShape(destinations[0].node())
                : MObject();
        if (next.isNull())
        {
            return shape;
        }
        shape = next;
    }
    return shape;
}

/// A transform named after the template with a hair shape under it fed by the guides node.
bool AddHairShape(MDagModifier& modifier, const MObject& guidesNode, const MString& templateName,
                  const MObject& parentOfTransform, MObject& transform)
{
    transform = modifier.createNode("transform");
    modifier.renameNode(transform, templateName + "#");
    const MObject shape = modifier.createNode("HairShape", transform);
    if (!parentOfTransform.isNull())
    {
        modifier.reparentNode(transform, parentOfTransform);
    }
    modifier.connect(MFnDependencyNode(guidesNode).findPlug("outputGuides", false),
                     MFnDependencyNode(shape).findPlug("inputHair", false));
    return bool(RunModifier(modifier));
}

void SelectOnly(const MObject& node)
{
    MSelectionList list;
    list.add(node);
    MGlobal::setActiveSelectionList(list);
}

bool AddGuidesFromCurves(MDagModifier& modifier, const MObjectArray& curves, const MString& templateName,
                         MObject& currentNode)
{
    const MObject guides = CreateNodeWithDefaultName(modifier, "GuidesFromCurvesNode");
    if (guides.isNull())
    {
        return false;
    }
    const MPlug input = MFnDependencyNode(guides).findPlug("inputCurve", false);
    for (unsigned i = 0; i < curves.length(); ++i)
    {
        modifier.connect(MFnDependencyNode(curves[i]).findPlug("worldSpace", false).elementByLogicalIndex(0),
                         input.elementByLogicalIndex(i));
    }
    MObject transform;
    if (!RunModifier(modifier) || !AddHairShape(modifier, guides, templateName, MObject(), transform))
    {
        return false;
    }
    SelectOnly(guides);
    currentNode = guides;
    return true;
}

bool AddGuidesFromMesh(MDagModifier& modifier, const MObject& faceComponent, const MString& templateName,
                       MObject& currentNode)
{
    const MObject guides = CreateNodeWithDefaultName(modifier, "GuidesFromMeshNode");
    if (guides.isNull())
    {
        return false;
    }
    const MFnDependencyNode guidesFn(guides);
    modifier.connect(MFnDependencyNode(currentNode).findPlug("outMesh", false), guidesFn.findPlug("inputMesh", false));
    if (!faceComponent.isNull())
    {
        MIntArray faces;
        MFnSingleIndexedComponent(faceComponent).getElements(faces);
        MStatus status;
        const MObject data = MFnIntArrayData().create(faces, &status);
        if (!CheckStatus(status, ZANTIV_LOCATION, "status"))
        {
            return false;
        }
        modifier.newPlugValue(guidesFn.findPlug("inputFaceIndices", false), data);
        modifier.newPlugValueBool(guidesFn.findPlug("useFaceInclude", false), true);
    }
    MObject transform;
    if (!RunModifier(modifier) ||
        !AddHairShape(modifier, guides, templateName, MFnDagNode(currentNode).parent(0), transform))
    {
        return false;
    }
    SelectOnly(guides);
    currentNode = guides;
    return true;
}

/// The operator node that the last HvAddStrandOperator2 call made.
MObject& LastAddedOperator()
{
    static MObject node;
    return node;
}

bool AddOperator(const Core::OperatorTemplate& operatorTemplate, const MObjectArray& baseObjects, MObject& currentNode,
                 const MObject& faceComponent, MDagModifier& modifier, const MString& templateName)
{
    const std::string typeName = GetOperatorNodeTypeName(operatorTemplate.type);
    if (typeName == "GuidesFromCurvesNode")
    {
        return AddGuidesFromCurves(modifier, baseObjects, templateName, currentNode);
    }
    if (typeName == "GuidesFromMeshNode")
    {
        return AddGuidesFromMesh(modifier, faceComponent, templateName, currentNode);
    }
    LastAddedOperator() = MObject();
    const std::string call = "HvAddStrandOperator2(\"\", " + ToMelStringLiteral(typeName) + ", 0)";
    if (!CheckStatus(modifier.commandToExecute(MString(call.c_str())), ZANTIV_LOCATION,
                     "dagModifer.commandToExecute( \"HvAddStrandOperator2\" )") ||
        !RunModifier(modifier) || LastAddedOperator().isNull())
    {
        return false;
    }
    currentNode = LastAddedOperator();
    LastAddedOperator() = MObject();
    return true;
}

/// Whether every operator after the base has a node type to become, so that a load makes nothing of a groom it
/// cannot finish; otherwise a Warning names the first that has none.
bool CanMakeEveryOperator(const Core::Template& groom, const std::wstring& pathOrXml)
{
    const auto& operators = groom.GetOperators();
    for (std::size_t i = 1; i < operators.size(); ++i)
    {
        if (GetOperatorNodeTypeName(operators[i].type).empty())
        {
            const Core::OperatorDefinition* definition =
                ::Zantiv::Plugins::Hirsuvel::GetOperatorDefinitionLibrary().GetDefinition(operators[i].type);
            ZANTIV_LOG_WARNING("Could not load groom from {}: its operator {} (type {}) makes no node here",
                               ToNarrowString(pathOrXml), definition != nullptr ? definition->GetName() : "?",
                               operators[i].type);
            return false;
        }
    }
    return true;
}

/// Builds the base object of the template; the working objects and currentNode are set.
bool CreateBaseObject(const Core::OperatorTemplate& base, MDagModifier& modifier, const MString& templateName,
                      MObjectArray& objects, MObject& currentNode)
{
    switch (base.type)
    {
    case BaseType_PolygonMesh:
    {
        MObject mesh;
        if (!base.polygonMesh || !::Zantiv::Plugins::GetHostValue(*base.polygonMesh, mesh))
        {
            return false;
        }
        currentNode = mesh;
        modifier.renameNode(mesh, templateName);
        return bool(RunModifier(modifier));
    }
    case BaseType_Curves:
    case BaseType_PolylineMesh:
    {
        const bool made = base.type == BaseType_Curves ? base.splineMesh && GetHostValue(*base.splineMesh, objects)
                                                       : base.polylineMesh && GetHostValue(*base.polylineMesh, objects);
        if (!made || objects.length() == 0)
        {
            return false;
        }
        currentNode = objects[0];
        modifier.renameNode(currentNode, templateName);
        return bool(RunModifier(modifier));
    }
    case BaseType_Sphere:
    {
        float radius = 50.0f;
        for (const Core::TemplateParameter& parameter : base.parameters)
        {
            if (parameter.name == "radius")
            {
                try
                {
                    std::size_t used = 0;
                    const float value = std::stof(ToNarrowString(parameter.value), &used);
                    radius = used > 0 ? value : radius;
                }
                catch (const std::exception&)
                {
                    // Not a number: the default radius.
                }
            }
        }
        MString result;
        const std::string command = "polySphere -ch 1 -r " + std::to_string(radius);
        MStringArray names;
        if (!MGlobal::executeCommand(MString(command.c_str()), names) || names.length() == 0)
        {
            return false;
        }
        const MObject transform = GetDepNodeByName(names[0].asChar());
        currentNode = MFnDagNode(transform).child(0);
        return true;
    }
    default:
        MGlobal::displayWarning("Invalid base object type!");
        return false;
    }
}

} // namespace

Core::OperatorType GetNodeOperatorType(const MTypeId& typeId)
{
    for (const auto& [number, type] : OperatorNodeTypeIds())
    {
        if (MTypeId(TypeIdBlock, number) == typeId)
        {
            return type;
        }
    }
    return NotAnOperatorType;
}

std::string GetOperatorNodeTypeName(Core::OperatorType type)
{
    const auto& table = OperatorNodeTypeNames();
    const auto found = table.find(type);
    return found != table.end() ? found->second : std::string();
}

bool SetSplineFromCurve(const MObject& curve, Geometry::SplineMesh& splines, unsigned splineIndex)
{
    MPointArray cvs;
    MFnNurbsCurve(curve).getCVs(cvs, MSpace::kObject);
    const int n = int(cvs.length());
    if (n < 4)
    {
        ZANTIV_LOG_WARNING("A curve of {} control vertices is skipped: a guide curve needs at least 4", n);
        return false;
    }
    const auto cv = [&cvs](int i) { return ToVector(cvs[unsigned(i)]); };
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    splines.SetKnotCount(splineIndex, unsigned(n > 4 ? n - 2 : 2));
    splines.SetKnot(splineIndex, 0, zero, cv(0), cv(1) - cv(0));
    unsigned knot = 1;
    for (int i = 2; i < n; ++i, ++knot)
    {
        if (i == n - 2)
        {
            splines.SetKnot(splineIndex, knot, cv(n - 2) - cv(n - 1), cv(n - 1), zero);
            break;
        }
        const float a = i == 2 ? 0.5f : 0.6666667f;
        const float b = i == n - 3 ? 0.5f : 0.6666667f;
        const Vector3 p = cv(i - 1) + (cv(i) - cv(i - 1)) * a;
        const Vector3 q = cv(i + 1) + (cv(i) - cv(i + 1)) * b;
        const Vector3 position = p + (q - p) * 0.5f;
        splines.SetKnot(splineIndex, knot, p - position, position, q - position);
    }
    return true;
}

bool GetHostValue(const Geometry::SplineMesh& splines, MObjectArray& curves)
{
    MObject root;
    for (unsigned s = 0; s < splines.GetSplineCount(); ++s)
    {
        const unsigned m = splines.GetKnotCount(s);
        if (m < 2)
        {
            continue;
        }
        MPointArray points;
        for (unsigned k = 0; k < m; ++k)
        {
            Vector3 in, position, out;
            splines.GetKnot(s, k, in, position, out);
            if (k > 0)
            {
                points.append(ToPoint(position + in));
            }
            points.append(ToPoint(position));
            if (k + 1 < m)
            {
                points.append(ToPoint(position + out));
            }
        }
        MDoubleArray knots;
        for (int i = 0; i < 3; ++i)
        {
            knots.append(0.0);
        }
        for (unsigned j = 1; j + 1 < m; ++j)
        {
            knots.append(3.0 * j - 2.0);
            knots.append(3.0 * j - 1.0);
            knots.append(3.0 * j);
        }
        for (int i = 0; i < 3; ++i)
        {
            knots.append(3.0 * m - 5.0);
        }
        if (!AppendCurve(points, &knots, root, curves))
        {
            return false;
        }
    }
    return true;
}

bool GetHostValue(const Geometry::PolylineMesh& polylines, MObjectArray& curves)
{
    MObject root;
    for (unsigned s = 0; s < polylines.GetStripCount(); ++s)
    {
        MPointArray points;
        const int first = polylines.GetStripOffset(s);
        for (int v = 0; v < polylines.GetStripVertexCount(s); ++v)
        {
            points.append(ToPoint(polylines.GetVertices()[first + v]));
        }
        if (!AppendCurve(points, nullptr, root, curves))
        {
            return false;
        }
    }
    return true;
}

bool GetPolySphereRadius(const MObject& mesh, float& radius)
{
    MPlugArray sources;
    MFnDependencyNode(mesh).findPlug("inMesh", false).connectedTo(sources, true, false);
    if (sources.length() == 0 || !sources[0].node().hasFn(MFn::kPolySphere))
    {
        return false;
    }
    radius = MFnDependencyNode(sources[0].node()).findPlug("radius", false).asFloat();
    return true;
}

bool IsBaseObjectCompatible(const MObject& object, Core::OperatorType baseType)
{
    if (object.hasFn(MFn::kMesh))
    {
        return baseType == BaseType_PolygonMesh || baseType == BaseType_Sphere;
    }
    if (object.hasFn(MFn::kNurbsCurve))
    {
        return baseType == BaseType_Curves || baseType == BaseType_PolylineMesh;
    }
    return false;
}

double GetTemplateDistanceFactor(double scale)
{
    return double(1.0f / GetSceneUnitInCentimeters()) * scale;
}

MString CreateGroom(const std::wstring& pathOrXml, MDagModifier& modifier, const MObjectArray& baseObjects,
                    const MObject& faceComponent, double scale, double detail)
{
    const auto& library = ::Zantiv::Plugins::Hirsuvel::GetOperatorDefinitionLibrary();
    Core::Template groom;
    if (!groom.Load(pathOrXml, library))
    {
        ZANTIV_LOG_WARNING("Could not load groom from {}", ToNarrowString(pathOrXml));
        return MString();
    }
    if (!CanMakeEveryOperator(groom, pathOrXml))
    {
        return MString();
    }
    const double distanceFactor = GetTemplateDistanceFactor(scale);
    const MString templateName(groom.GetName() != nullptr ? ToNarrowString(groom.GetName()).c_str() : "");
    MObject currentNode;
    MObjectArray objects;
    MObject face;
    bool first = true;
    for (const Core::OperatorTemplate& operatorTemplate : groom.GetOperators())
    {
        if (first)
        {
            first = false;
            if (operatorTemplate.optional && baseObjects.length() > 0)
            {
                for (unsigned i = 0; i < baseObjects.length(); ++i)
                {
                    if (IsBaseObjectCompatible(baseObjects[i], operatorTemplate.type))
                    {
                        objects.append(baseObjects[i]);
                    }
                }
                if (objects.length() == 0)
                {
                    MGlobal::displayWarning("No valid base object provided!");
                    return MString();
                }
                currentNode = objects[0];
                face = faceComponent;
            }
            else if (!CreateBaseObject(operatorTemplate, modifier, templateName, objects, currentNode))
            {
                return MString();
            }
            MDagPath path;
            if (!CheckStatus(MDagPath::getAPathTo(currentNode, path), ZANTIV_LOCATION,
                             "MDagPath::getAPathTo( baseObject_, dagPath )"))
            {
                return MString();
            }
            modifier.commandToExecute("select -r " + path.fullPathName());
            if (!RunModifier(modifier))
            {
                return MString();
            }
            continue;
        }
        if (!AddOperator(operatorTemplate, objects, currentNode, face, modifier, templateName))
        {
            return MString();
        }
        objects.clear();
        auto* groomOperator =
            dynamic_cast<::Zantiv::Plugins::Hirsuvel::IGroomOperator*>(MFnDependencyNode(currentNode).userNode());
        if (groomOperator == nullptr)
        {
            continue;
        }
        if (!operatorTemplate.SetParameterValues(*groomOperator->GetParameterContainer(), library,
                                                 float(distanceFactor), float(detail)))
        {
            CheckStatus(MS::kFailure, ZANTIV_LOCATION,
                        "hairOperator.SetParameterValues( groomOperator->GetParameterContainer(), "
                        "OperatorDefinitionLibraryInstance, float( centimetersToSceneScale ), float( detail ) )");
            return MString();
        }
        groomOperator->AfterTemplateLoad();
    }
    const std::vector<MObject> selected = GetSelectedNodes();
    if (selected.empty())
    {
        return MString();
    }
    const MObject end = StackEndShape(selected.front());
    const MString shape = end.isNull() ? MString() : GetObjectName(end, true);
    MString renamed;
    const std::string rename = "rename " + ToMelStringLiteral(shape.asChar()) + " (formValidObjectName(" +
                               ToMelStringLiteral(templateName.asChar()) + ") + \"Shape#\")";
    MGlobal::executeCommand(MString(rename.c_str()), renamed, false, false);
    return renamed;
}

namespace
{

/// Why a load could not make the stack node again where it stands (first: the first operator above the base of
/// the given type); empty when it can.
std::string WhyNotLoadable(const MFnDependencyNode& node, Core::OperatorType type, bool first,
                           Core::OperatorType baseType)
{
    if (::Zantiv::Plugins::Hirsuvel::GetOperatorDefinitionLibrary().GetDefinition(type) == nullptr)
    {
        return "a groom cannot hold its operator";
    }
    const std::string typeName = GetOperatorNodeTypeName(type);
    if (typeName.empty())
    {
        return "a groom makes no node of its type";
    }
    const bool curvesBase = baseType == BaseType_Curves || baseType == BaseType_PolylineMesh;
    if (first)
    {
        return typeName == (curvesBase ? "GuidesFromCurvesNode" : "GuidesFromMeshNode")
                   ? std::string()
                   : "a groom's stack starts with guides grown from its base object";
    }
    const bool passesHair = !StackInputPlug(node).isNull() && !StackOutputPlug(node).isNull();
    return passesHair && typeName != "GuidesFromMeshNode" ? std::string() : "it takes no hair from the node below it";
}

/// Appends the operators of the stack nodes firstOperator down to 1 (nodes outside templates skipped), each with
/// its values. A node that a load could not make again is shown as an error and nothing is appended after it.
bool AppendStackOperators(Core::Template& groom, const MObjectArray& stackNodes, int firstOperator)
{
    const auto& library = ::Zantiv::Plugins::Hirsuvel::GetOperatorDefinitionLibrary();
    const Core::OperatorType baseType = groom.GetOperators().front().type;
    const float captureFactor = GetSceneUnitInCentimeters();
    for (int i = firstOperator; i >= 1; --i)
    {
        const MFnDependencyNode node(stackNodes[unsigned(i)]);
        const Core::OperatorType type = GetNodeOperatorType(node.typeId());
        auto* groomOperator = dynamic_cast<::Zantiv::Plugins::Hirsuvel::IGroomOperator*>(node.userNode());
        if (type == NotAnOperatorType || groomOperator == nullptr)
        {
            continue;
        }
        const std::string refusal = WhyNotLoadable(node, type, groom.GetOperators().size() == 1, baseType);
        if (!refusal.empty())
        {
            MGlobal::displayError(MString(("The groom cannot keep the node " + std::string(node.name().asChar()) +
                                           " (" + node.typeName().asChar() + "): " + refusal + "; no file was written")
                                              .c_str()));
            return false;
        }
        Core::OperatorTemplate& operatorTemplate = groom.AddOperator();
        operatorTemplate.type = type;
        groomOperator->BeforeTemplateSave();
        operatorTemplate.GetParameterValues(*groomOperator->GetParameterContainer(), library, captureFactor);
    }
    return true;
}

} // namespace

bool GetGroomGeometry(const MObjectArray& stackNodes, int baseObjectCount, const MString& filePath,
                      const MString& thumbnailPath, bool optional)
{
    const int count = int(stackNodes.length());
    if (count < 2)
    {
        return false;
    }
    const auto& library = ::Zantiv::Plugins::Hirsuvel::GetOperatorDefinitionLibrary();
    Core::Template groom;
    const std::wstring path = ToWideString(std::string_view(filePath.asChar()));
    const std::filesystem::path name = std::filesystem::path(path).stem();
    groom.SetName(name.wstring());
    const MObject base = stackNodes[unsigned(count - 1)];
    Core::OperatorTemplate& baseTemplate = groom.AddOperator();
    if (base.hasFn(MFn::kNurbsCurve))
    {
        baseTemplate.type = BaseType_Curves;
        baseTemplate.splineMesh = std::make_unique<Geometry::SplineMesh>();
        baseTemplate.splineMesh->SetSplineCount(unsigned(baseObjectCount));
        // Spline i is base curve i, which a load makes again as curve i of its guides.
        const int firstCurve = std::max(count - baseObjectCount, 0);
        for (int i = 0; firstCurve + i < count && i < baseObjectCount; ++i)
        {
            SetSplineFromCurve(stackNodes[unsigned(firstCurve + i)], *baseTemplate.splineMesh, unsigned(i));
        }
    }
    else
    {
        float radius = 0.0f;
        if (GetPolySphereRadius(base, radius))
        {
            baseTemplate.type = BaseType_Sphere;
            baseTemplate.parameters.push_back({"radius", Core::OperatorTemplate::FormatFloat(radius)});
        }
        else
        {
            baseTemplate.type = BaseType_PolygonMesh;
            baseTemplate.polygonMesh = std::make_unique<Geometry::PolygonMesh>();
            GetCommonValue(base, *baseTemplate.polygonMesh, true, true, true, false, false);
        }
    }
    baseTemplate.optional = optional;
    const int firstOperator = base.hasFn(MFn::kNurbsCurve) ? count - baseObjectCount - 1 : count - 2;
    if (!AppendStackOperators(groom, stackNodes, firstOperator))
    {
        return false;
    }
    if (thumbnailPath.length() > 0)
    {
        const QPixmap pixmap(QString::fromUtf8(thumbnailPath.asChar()));
        if (!pixmap.isNull())
        {
            ::Zantiv::Plugins::PixmapToPngBase64(groom, pixmap);
        }
    }
    const std::wstring target = Core::Template::EnsureFileExtension(path, L".hvmaya");
    if (!groom.Save(target, library))
    {
        MGlobal::displayError(MString(("Unable to write the groom template '" + ToNarrowString(target) + "'").c_str()));
        return false;
    }
    return true;
}

MObject& GroomTargetObject()
{
    static MObject target;
    return target;
}

bool IsGroomApplicableToTarget(const std::wstring& path)
{
    const MObject& target = GroomTargetObject();
    Core::Template groom;
    if (target.isNull() || !groom.Load(path, ::Zantiv::Plugins::Hirsuvel::GetOperatorDefinitionLibrary()) ||
        groom.GetOperators().empty())
    {
        return false;
    }
    const Core::OperatorTemplate& base = groom.GetOperators().front();
    return base.optional && IsBaseObjectCompatible(target, base.type);
}

namespace
{

/// The mesh plug that feeds the stack below the node: the source of the first "inputMesh" or "distributionMesh"
/// met walking down from it; a null plug when none is.
MPlug FindStackMeshSource(MObject node)
{
    std::vector<MObjectHandle> seen;
    while (!node.isNull() && std::find(seen.begin(), seen.end(), MObjectHandle(node)) == seen.end())
    {
        seen.emplace_back(node);
        const MFnDependencyNode function(node);
        for (const char* name : {"inputMesh", "distributionMesh"})
        {
            MPlugArray sources;
            const MPlug plug = function.findPlug(name, false);
            if (!plug.isNull() && plug.connectedTo(sources, true, false) && sources.length() > 0)
            {
                return sources[0];
            }
        }
        const MPlug input = GetConnectedInputStackPlug(function);
        node = input.isNull() ? MObject() : GetConnectedSourceNode(input);
    }
    return MPlug();
}

/// A node of the type made through the modifier. A DAG type, which a dependency-graph modifier refuses, becomes a
/// shape under a new transform below parent, named after the type. Null with the status of the refusal.
MObject CreateStackNode(MDagModifier& modifier, const MString& typeName, const MObject& parent, MStatus& status)
{
    MObject node = static_cast<MDGModifier&>(modifier).createNode(typeName, &status);
    if (status)
    {
        modifier.renameNode(node, DefaultNodeName(typeName.asChar()));
        return node;
    }
    const MObject transform = modifier.createNode("transform", parent, &status);
    node = status ? modifier.createNode(typeName, transform, &status) : MObject();
    if (!status)
    {
        return MObject();
    }
    modifier.renameNode(transform, DefaultNodeName(typeName.asChar()));
    modifier.renameNode(node, typeName + "#");
    return node;
}

/// Wires the node in between the source and the shape's input, with the stack's mesh and stack link.
void SpliceIntoStack(MDagModifier& modifier, const MFnDependencyNode& created, const MPlug& source,
                     const MPlug& shapeInput)
{
    modifier.disconnect(source, shapeInput);
    modifier.connect(source, StackInputPlug(created));
    modifier.connect(StackOutputPlug(created), shapeInput);
    const MPlug distributionMesh = created.findPlug("distributionMesh", false);
    const MPlug meshSource = distributionMesh.isNull() ? MPlug() : FindStackMeshSource(source.node());
    if (!meshSource.isNull())
    {
        modifier.connect(meshSource, distributionMesh);
    }
    const MPlug upstreamStack = MFnDependencyNode(source.node()).findPlug("outputStack", false);
    if (!upstreamStack.isNull())
    {
        modifier.connect(upstreamStack, created.findPlug("inputStack", false));
    }
}

/// HvAddStrandOperator2 "" "TypeName" 0.
MStatus AddStrandOperatorProcedure(const MArgList& arguments)
{
    MStatus status;
    const MString typeName = arguments.length() >= 2 ? arguments.asString(1, &status) : MString();
    const std::vector<MObject> selected = GetSelectedNodes();
    if (!status || typeName.length() == 0 || selected.empty())
    {
        return MStatus(MS::kInvalidParameter, "HvAddStrandOperator2: expects a node type and a selected stack node");
    }
    const MObject shape = StackEndShape(selected.front());
    if (shape.isNull())
    {
        return MStatus(MS::kInvalidParameter, "HvAddStrandOperator2: the selection ends in no hair shape");
    }
    const MPlug shapeInput = GetConnectedInputStackPlug(MFnDependencyNode(shape));
    MPlugArray sources;
    shapeInput.connectedTo(sources, true, false);
    if (sources.length() == 0)
    {
        return MStatus(MS::kInvalidParameter, "HvAddStrandOperator2: the hair shape has no input");
    }
    MDagModifier modifier;
    const MObject node = CreateStackNode(modifier, typeName, MFnDagNode(shape).parent(0), status);
    if (!status)
    {
        return status;
    }
    const MFnDependencyNode created(node);
    if (StackInputPlug(created).isNull() || StackOutputPlug(created).isNull())
    {
        modifier.undoIt();
        return MStatus(MS::kInvalidParameter, "HvAddStrandOperator2: the node type has no stack input and output");
    }
    SpliceIntoStack(modifier, created, sources[0], shapeInput);
    status = modifier.doIt();
    if (!status)
    {
        modifier.undoIt();
        return status;
    }
    LastAddedOperator() = node;
    SelectOnly(node);
    MPxCommand::setResult(created.name());
    return MS::kSuccess;
}

} // namespace

void RegisterTemplateProcedures()
{
    MHostDeregisterMelProcedure("HvAddStrandOperator2");
    MHostRegisterMelProcedure("HvAddStrandOperator2", &AddStrandOperatorProcedure);
}

void DeregisterTemplateProcedures()
{
    MHostDeregisterMelProcedure("HvAddStrandOperator2");
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
