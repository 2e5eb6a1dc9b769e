// An attribute description: kind, data type, defaults, limits, flags, children and array-ness. Static attributes
// belong to a node type; dynamic ones to one node. Function sets (MFnNumericAttribute, ...) build and edit them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <maya/MFnAttribute.h>
#include <maya/MFnData.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnNumericData.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MTypeId.h>

#include "StandIns/Maya/src/graph/HostObject.h"
#include "StandIns/Maya/src/graph/Value.h"

namespace MayaHost
{

class NodeType;
class Node;

class Attribute : public HostObject
{
public:
    enum class Kind
    {
        Numeric,
        Typed,
        Enum,
        Message,
        Matrix,
        Unit,
        Generic,
        Compound,
        Light
    };

    MFn::Type apiType() const override;

    std::string name;
    std::string shortName;
    std::string niceName;
    Kind kind = Kind::Numeric;
    MFnNumericData::Type numericType = MFnNumericData::kInvalid;
    MFnData::Type dataType = MFnData::kInvalid;
    MTypeId pluginDataId;
    MFnUnitAttribute::Type unitType = MFnUnitAttribute::kInvalid;
    MFnMatrixAttribute::Type matrixType = MFnMatrixAttribute::kDouble;

    /// Default value: numeric defaults in the attribute's numeric layout, or a data object for typed attributes.
    Value defaultValue;
    std::optional<double> minValue[3];
    std::optional<double> maxValue[3];
    std::optional<double> softMin;
    std::optional<double> softMax;
    std::vector<std::pair<std::string, short>> enumFields;

    std::vector<std::shared_ptr<Attribute>> children;
    Attribute* parent = nullptr;
    unsigned childIndex = 0;

    // Accepted types of generic attributes.
    std::vector<MFnData::Type> acceptedData;
    std::vector<MTypeId> acceptedPluginData;
    std::vector<MFnNumericData::Type> acceptedNumeric;

    // Flags, with the API's defaults.
    bool readable = true;
    bool writable = true;
    bool connectable = true;
    bool storable = true;
    bool keyable = false;
    bool hidden = false;
    bool cached = true;
    bool array = false;
    bool indexMatters = true;
    bool usesArrayDataBuilder = false;
    bool internal = false;
    bool affectsAppearance = false;
    bool affectsWorldSpace = false;
    bool usedAsColor = false;
    bool usedAsFilename = false;
    bool channelBox = false;
    bool renderSource = false;
    bool worldSpace = false;
    bool dynamic = false;
    /// Made while reading a scene file so that a connection to an attribute the host does not model could be kept;
    /// files get the connection, not the attribute.
    bool placeholder = false;
    /// Changes of this attribute reach the DAG children (world matrices).
    bool dagWorldSource = false;
    /// Computed by the host instead of the node's compute (DAG matrices); returns kUnknownParameter when it
    /// does not handle the plug.
    std::function<MStatus(Node& node, const MPlug& plug)> hostCompute;
    MFnAttribute::DisconnectBehavior disconnectBehavior = MFnAttribute::kNothing;

    /// Set once the attribute is added to a node type or node.
    NodeType* ownerType = nullptr;
    Node* ownerNode = nullptr;

    /// The root of the attribute's compound chain.
    const Attribute* root() const;
    /// Number of array attributes from the root down to this one, inclusive.
    unsigned arrayDepth() const;
    /// True for a numeric attribute whose children hold its components (k3Float, createPoint, createColor).
    bool isNumericCompound() const { return kind == Kind::Numeric && !children.empty(); }
    /// True when this is a component of a numeric compound; its value lives in the parent's slot.
    bool isNumericComponent() const { return parent && parent->isNumericCompound(); }
    bool isCompound() const { return !children.empty(); }
    /// Whether this attribute is in the subtree of `ancestor` (or is it).
    bool isWithin(const Attribute* ancestor) const;
    /// Finds a direct or nested child by long or short name.
    Attribute* findChild(const std::string& childName) const;
    /// The whole default for a fresh slot of this attribute (numeric defaults, typed default data copied).
    Value makeDefault() const;
    /// The attribute that holds component i of this attribute's value: a child of a numeric compound, or the
    /// attribute itself.
    const Attribute* component(unsigned i) const;
    /// Component i of a value written to this attribute, held within its hard limits: the attribute's own limit
    /// of that component, else (for a component of a numeric compound) the compound's, else the component
    /// attribute's own. Soft limits only guide user interfaces and change nothing.
    double clampToLimits(unsigned component, double value) const;
    /// Whether any component has a hard minimum or maximum.
    bool hasHardLimits() const;
    /// A value of a unit attribute (angle, distance, time) in the current UI unit, and back; the values of other
    /// attributes are the same in both.
    double toUI(double internalValue) const;
    double fromUI(double uiValue) const;
    /// Text of an enumeration field, empty when absent.
    std::string enumFieldName(short value) const;
    bool enumFieldValue(const std::string& fieldName, short& value) const;
    /// Whether the attribute can hold data of the type (typed and generic attributes).
    bool acceptsData(const DataObject& data) const;
    /// The MFnData::Type this attribute's handles report.
    MFnData::Type handleDataType() const;
    /// A deep copy for attribute inheritance between node types.
    std::shared_ptr<Attribute> clone() const;
};

using AttributePtr = std::shared_ptr<Attribute>;

/// The attribute an MObject refers to, or null.
Attribute* AttributeOf(const MObject& object);

} // namespace MayaHost
