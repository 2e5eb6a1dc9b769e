// The attributes of a node type of the plug-in written out as text, one line per attribute with everything the API
// tells of it (names, kind and data type, default, hard and soft limits, enumeration fields, ramp-ness, the flags
// that differ from the API's defaults, children indented below their parent), then what each attribute affects and
// the node's parameter maps. The node-attribute test compares it with the files kept in
// Tests/Data/Plugins/Autodesk/Maya/NodeAttributes/, and WriteNodeAttributeGoldens writes those files from a build.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Catalogue.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"

#include <maya/MFnAttribute.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnStringData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MObjectArray.h>
#include <maya/MPlug.h>
#include <maya/MRampAttribute.h>
#include <maya/MSelectionList.h>

#include <charconv>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Zantiv::Testing::NodeAttributeDescription
{

/// The type names of every shape and node the plug-in registers, in the catalogue's order.
inline std::vector<std::string> PluginNodeTypeNames()
{
    namespace H = Plugins::Autodesk::Maya::Hirsuvel;
    std::vector<std::string> names;
    for (const H::ShapeRow& row : H::GetShapeRows())
    {
        names.push_back(row.typeName);
    }
    for (const H::TypeRow& row : H::GetNodeRows())
    {
        names.push_back(row.typeName);
    }
    for (const H::OptionalNodeRow& row : H::GetOptionalNodeRows())
    {
        names.push_back(row.row.typeName);
    }
    return names;
}

/// The shortest decimal text that reads back as the same double.
inline std::string Number(double value)
{
    char text[40];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

inline const char* NumericTypeName(MFnNumericData::Type type)
{
    static const char* const names[] = {"invalid", "boolean", "byte",    "char",    "short",   "2short", "3short",
                                        "int",     "2int",    "3int",    "int64",   "float",   "2float", "3float",
                                        "double",  "2double", "3double", "4double", "address", "last"};
    return type >= 0 && type < int(sizeof names / sizeof names[0]) ? names[type] : "unknown";
}

inline const char* DataTypeName(MFnData::Type type)
{
    static const char* const names[] = {"invalid",
                                        "numeric",
                                        "plugin",
                                        "pluginGeometry",
                                        "string",
                                        "matrix",
                                        "stringArray",
                                        "doubleArray",
                                        "floatArray",
                                        "intArray",
                                        "pointArray",
                                        "vectorArray",
                                        "matrixArray",
                                        "componentList",
                                        "mesh",
                                        "lattice",
                                        "nurbsCurve",
                                        "nurbsSurface",
                                        "sphere",
                                        "dynArrayAttrs",
                                        "dynSweptGeometry",
                                        "subdSurface",
                                        "nObject",
                                        "nId",
                                        "any",
                                        "last"};
    return type >= 0 && type < int(sizeof names / sizeof names[0]) ? names[type] : "unknown";
}

/// The data the typed or generic attribute accepts: Maya's data types, then the plug-in's own by type name.
inline std::string AcceptedData(const MFnAttribute& attribute)
{
    namespace H = Plugins::Autodesk::Maya::Hirsuvel;
    std::string text;
    for (int type = MFnData::kNumeric; type < MFnData::kLast; ++type)
    {
        if (attribute.accepts(MFnData::Type(type)))
        {
            text += std::string(text.empty() ? "" : ",") + DataTypeName(MFnData::Type(type));
        }
    }
    for (const H::TypeRow& row : H::GetDataTypeRows())
    {
        if (attribute.accepts(MTypeId(H::TypeIdBlock, row.number)))
        {
            text += (text.empty() ? "" : ",") + row.typeName;
        }
    }
    return " accepts=" + (text.empty() ? std::string("none") : text);
}

/// " name=a,b,c" from the limit getter, or nothing when the attribute has no such limit.
template <class Getter>
std::string Limit(const char* name, int components, Getter getter)
{
    double values[3] = {0.0, 0.0, 0.0};
    if (!getter(values, components))
    {
        return {};
    }
    std::string text = std::string(" ") + name + "=" + Number(values[0]);
    for (int i = 1; i < components; ++i)
    {
        text += "," + Number(values[i]);
    }
    return text;
}

inline int ComponentCount(MFnNumericData::Type type)
{
    switch (type)
    {
    case MFnNumericData::k2Short:
    case MFnNumericData::k2Int:
    case MFnNumericData::k2Float:
    case MFnNumericData::k2Double:
        return 2;
    case MFnNumericData::k3Short:
    case MFnNumericData::k3Int:
    case MFnNumericData::k3Float:
    case MFnNumericData::k3Double:
        return 3;
    default:
        return 1;
    }
}

inline std::string DescribeNumeric(const MObject& object)
{
    const MFnNumericAttribute numeric(object);
    const MFnNumericData::Type type = numeric.unitType();
    const int components = ComponentCount(type);
    std::string text = std::string("numeric ") + NumericTypeName(type);
    double d[3] = {0.0, 0.0, 0.0};
    const bool hasDefault = components == 1   ? bool(numeric.getDefault(d[0]))
                            : components == 2 ? bool(numeric.getDefault(d[0], d[1]))
                                              : bool(numeric.getDefault(d[0], d[1], d[2]));
    if (hasDefault)
    {
        text += " default=" + Number(d[0]);
        for (int i = 1; i < components; ++i)
        {
            text += "," + Number(d[i]);
        }
    }
    const auto hard = [&numeric](bool minimum)
    {
        return [&numeric, minimum](double* v, int n)
        {
            if (n == 1)
            {
                return bool(minimum ? numeric.getMin(v[0]) : numeric.getMax(v[0]));
            }
            if (n == 2)
            {
                return bool(minimum ? numeric.getMin(v[0], v[1]) : numeric.getMax(v[0], v[1]));
            }
            return bool(minimum ? numeric.getMin(v[0], v[1], v[2]) : numeric.getMax(v[0], v[1], v[2]));
        };
    };
    text += Limit("min", components, hard(true)) + Limit("max", components, hard(false));
    text += Limit("softMin", 1, [&numeric](double* v, int) { return bool(numeric.getSoftMin(v[0])); });
    text += Limit("softMax", 1, [&numeric](double* v, int) { return bool(numeric.getSoftMax(v[0])); });
    return text;
}

inline std::string DescribeUnit(const MObject& object)
{
    const MFnUnitAttribute unit(object);
    static const char* const names[] = {"invalid", "angle", "distance", "time", "last"};
    std::string text = std::string("unit ") + names[unit.unitType()];
    double value = 0.0;
    if (unit.getDefault(value))
    {
        text += " default=" + Number(value);
    }
    text += Limit("min", 1, [&unit](double* v, int) { return bool(unit.getMin(v[0])); });
    text += Limit("max", 1, [&unit](double* v, int) { return bool(unit.getMax(v[0])); });
    text += Limit("softMin", 1, [&unit](double* v, int) { return bool(unit.getSoftMin(v[0])); });
    text += Limit("softMax", 1, [&unit](double* v, int) { return bool(unit.getSoftMax(v[0])); });
    return text;
}

inline std::string DescribeEnum(const MObject& object)
{
    const MFnEnumAttribute enumeration(object);
    std::string text = "enum";
    short value = 0;
    if (enumeration.getDefault(value))
    {
        text += " default=" + std::to_string(value);
    }
    short minimum = 0;
    short maximum = -1;
    enumeration.getMin(minimum);
    enumeration.getMax(maximum);
    text += " fields=";
    for (int field = minimum; field <= maximum; ++field)
    {
        MStatus status;
        const MString name = enumeration.fieldName(short(field), &status);
        if (status)
        {
            text += std::string(field == minimum ? "" : ",") + name.asChar() + ":" + std::to_string(field);
        }
    }
    return text;
}

inline std::string DescribeTyped(const MObject& object)
{
    const MFnTypedAttribute typed(object);
    std::string text = std::string("typed ") + DataTypeName(typed.attrType()) + AcceptedData(typed);
    MObject data;
    if (typed.getDefault(data) && !data.isNull())
    {
        text += std::string(" default=") + data.apiTypeStr();
        if (data.hasFn(MFn::kStringData))
        {
            text += std::string(":\"") + MFnStringData(data).string().asChar() + "\"";
        }
    }
    return text;
}

/// The kind and data type of the attribute with its default and limits.
inline std::string DescribeKind(const MObject& object)
{
    switch (object.apiType())
    {
    case MFn::kNumericAttribute:
        return DescribeNumeric(object);
    case MFn::kTypedAttribute:
        return DescribeTyped(object);
    case MFn::kEnumAttribute:
        return DescribeEnum(object);
    case MFn::kUnitAttribute:
    case MFn::kDoubleAngleAttribute:
    case MFn::kDoubleLinearAttribute:
    case MFn::kTimeAttribute:
        return DescribeUnit(object);
    case MFn::kGenericAttribute:
        return "generic" + AcceptedData(MFnAttribute(object));
    case MFn::kMessageAttribute:
        return "message";
    case MFn::kMatrixAttribute:
        return "matrix";
    case MFn::kFloatMatrixAttribute:
        return "floatMatrix";
    case MFn::kCompoundAttribute:
        return "compound " + std::to_string(MFnCompoundAttribute(object).numChildren()) + " children";
    case MFn::kLightDataAttribute:
        return "light";
    default:
        return std::string("other ") + object.apiTypeStr();
    }
}

/// The flags that differ from the API's defaults (readable, writable, connectable, storable, cached and index
/// matters on; the others off), "+name" for one turned on and "-name" for one turned off.
inline std::string DescribeFlags(const MFnAttribute& a)
{
    const std::pair<const char*, bool> on[] = {
        {"readable", a.isReadable()}, {"writable", a.isWritable()}, {"connectable", a.isConnectable()},
        {"storable", a.isStorable()}, {"cached", a.isCached()},     {"indexMatters", a.indexMatters()},
    };
    const std::pair<const char*, bool> off[] = {
        {"keyable", a.isKeyable()},
        {"hidden", a.isHidden()},
        {"array", a.isArray()},
        {"arrayDataBuilder", a.usesArrayDataBuilder()},
        {"channelBox", a.isChannelBoxFlagSet()},
        {"usedAsColor", a.isUsedAsColor()},
        {"usedAsFilename", a.isUsedAsFilename()},
        {"indeterminant", a.isIndeterminant()},
        {"renderSource", a.isRenderSource()},
        {"worldSpace", a.isWorldSpace()},
        {"affectsWorldSpace", a.isAffectsWorldSpace()},
        {"affectsAppearance", a.isAffectsAppearance()},
        {"internal", a.isInternal()},
        {"dynamic", a.isDynamic()},
    };
    std::string text;
    for (const auto& [name, value] : on)
    {
        text += value ? "" : std::string(" -") + name;
    }
    for (const auto& [name, value] : off)
    {
        text += value ? std::string(" +") + name : "";
    }
    static const char* const behaviours[] = {"delete", "reset", "nothing"};
    if (a.disconnectBehavior() != MFnAttribute::kNothing)
    {
        text += std::string(" disconnect=") + behaviours[a.disconnectBehavior()];
    }
    if (a.niceNameOverride().length() != 0)
    {
        text += std::string(" nice=\"") + a.niceNameOverride().asChar() + "\"";
    }
    return text;
}

inline int Depth(const MObject& attribute)
{
    int depth = 0;
    for (MObject parent = MFnAttribute(attribute).parent(); !parent.isNull(); parent = MFnAttribute(parent).parent())
    {
        ++depth;
    }
    return depth;
}

inline std::string DescribeAttribute(const MObject& node, const MObject& attribute)
{
    const MFnAttribute function(attribute);
    std::string text(std::size_t(2 * Depth(attribute)), ' ');
    text += std::string(function.name().asChar()) + " " + function.shortName().asChar() + " " + DescribeKind(attribute);
    if (attribute.apiType() == MFn::kCompoundAttribute)
    {
        MStatus status;
        const MRampAttribute ramp(node, attribute, &status);
        if (status)
        {
            text += ramp.isColorRamp() ? " ramp=color" : " ramp=curve";
        }
    }
    return text + DescribeFlags(function);
}

/// The parameter maps of a node that is a parameter container: index to attribute, then name to index.
inline std::string DescribeParameters(const MFnDependencyNode& node)
{
    const auto* container =
        dynamic_cast<const Plugins::Autodesk::Maya::Hirsuvel::MayaParameterContainer*>(node.userNode());
    if (container == nullptr)
    {
        return "parameters none\n";
    }
    std::ostringstream out;
    for (const auto& [index, attribute] : container->GetParameterAttributeMap())
    {
        out << "parameter " << index << " "
            << (attribute.isNull() ? std::string("null") : std::string(MFnAttribute(attribute).name().asChar()))
            << "\n";
    }
    for (const auto& [name, index] : container->GetParameterIndexMap())
    {
        out << "parameterIndex " << name << " " << index << "\n";
    }
    return out.str();
}

/// The description of the node's attributes, affects relations and parameter maps.
inline std::string DescribeNode(const MObject& node)
{
    const MFnDependencyNode function(node);
    std::ostringstream out;
    out << "type " << function.typeName().asChar() << "\n";
    const unsigned count = function.attributeCount();
    for (unsigned i = 0; i < count; ++i)
    {
        out << "attribute " << DescribeAttribute(node, function.attribute(i)) << "\n";
    }
    for (unsigned i = 0; i < count; ++i)
    {
        const MObject attribute = function.attribute(i);
        MObjectArray affected;
        function.getAffectedAttributes(attribute, affected);
        if (affected.length() == 0)
        {
            continue;
        }
        out << "affects " << MFnAttribute(attribute).name().asChar() << " ->";
        for (unsigned j = 0; j < affected.length(); ++j)
        {
            out << " " << MFnAttribute(affected[j]).name().asChar();
        }
        out << "\n";
    }
    out << DescribeParameters(function);
    return out.str();
}

/// Creates a node of the type (a shape under a transform of its own), describes it and deletes it; "cannot create
/// <type>" when the host refuses the type.
inline std::string DescribeNodeType(const std::string& typeName)
{
    MString created;
    MSelectionList list;
    MObject node;
    if (!MGlobal::executeCommand(MString(("createNode " + typeName).c_str()), created, false, false) ||
        !list.add(created) || !list.getDependNode(0, node))
    {
        return "cannot create " + typeName + "\n";
    }
    const std::string text = DescribeNode(node);
    MGlobal::executeCommand("delete " + created, false, false);
    return text;
}

} // namespace Zantiv::Testing::NodeAttributeDescription
