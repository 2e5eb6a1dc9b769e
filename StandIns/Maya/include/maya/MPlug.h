// A plug: one attribute of one node, with logical indices for the array attributes on its path. Reading a plug
// evaluates what it depends on; writing it dirties what depends on it.
#pragma once

#include <memory>

#include <maya/MAngle.h>
#include <maya/MDistance.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTime.h>
#include <maya/MTypes.h>

class MPlugArray;
class MDataHandle;
class MDGContext;
class MDGModifier;
class MIntArray;
class MPxData;

namespace MayaHost
{
class Node;
class Attribute;

/// Where a plug points: the attribute and one logical index (-1: none) for each array attribute from the root of
/// the attribute's compound chain down to the attribute itself.
struct PlugPath
{
    static constexpr unsigned kMaxArrayDepth = 4;
    const Attribute* attribute = nullptr;
    int index[kMaxArrayDepth] = {-1, -1, -1, -1};
    unsigned char depth = 0;

    bool operator==(const PlugPath& other) const;
    bool operator!=(const PlugPath& other) const { return !(*this == other); }
};
} // namespace MayaHost

class OPENMAYA_EXPORT MPlug
{
public:
    enum MValueSelector
    {
        kAll,
        kNonDefault,
        kChanged,
        kLastAttrSelector
    };

    MPlug();
    /// The plug of the attribute on the node (array plugs without an index).
    MPlug(const MObject& node, const MObject& attribute);
    MPlug(const MPlug& other);
    MPlug& operator=(const MPlug& other);
    ~MPlug();

    bool isNull(MStatus* status = nullptr) const;
    MObject attribute(MStatus* status = nullptr) const;
    MObject node(MStatus* status = nullptr) const;
    /// "node.attr": the node, then the plug's own attribute by its long name, without compound parents but with
    /// the array elements it lies within ("node.translateX", "node.ramp[2].ramp_Position"). Empty for a null plug.
    MString name(MStatus* status = nullptr) const;
    /// The plug's own attribute (short names unless useLongNames), optionally prefixed by the node name; with
    /// useFullAttributePath every compound parent is named too ("node.t.tx"). Empty for a null plug.
    MString partialName(bool includeNodeName = false, bool includeNonMandatoryIndices = false,
                        bool includeInstancedIndices = false, bool useAlias = false, bool useFullAttributePath = false,
                        bool useLongNames = false, MStatus* status = nullptr) const;
    /// "node.longAttr[i].child" for messages and logs.
    MString info(MStatus* status = nullptr) const;

    bool isArray(MStatus* status = nullptr) const;
    bool isElement(MStatus* status = nullptr) const;
    bool isCompound(MStatus* status = nullptr) const;
    bool isChild(MStatus* status = nullptr) const;
    bool isDynamic(MStatus* status = nullptr) const;
    bool isNetworked(MStatus* status = nullptr) const;
    /// Keyable and channel-box state: the attribute's flag unless the plug was given its own (setKeyable,
    /// setChannelBox, setAttr -k / -cb).
    bool isKeyable(MStatus* status = nullptr) const;
    MStatus setKeyable(bool keyable);
    bool isChannelBox(MStatus* status = nullptr) const;
    MStatus setChannelBox(bool channelBox);
    bool isLocked(MStatus* status = nullptr) const;
    MStatus setLocked(bool locked);
    bool isReadable(MStatus* status = nullptr) const;
    bool isWritable(MStatus* status = nullptr) const;
    bool isDefaultValue(bool forceEval = true, MStatus* status = nullptr) const;
    bool isFreeToChange(bool checkParents = true, bool checkChildren = true, MStatus* status = nullptr) const;

    // Connections.
    bool isConnected(MStatus* status = nullptr) const;
    bool isDestination(MStatus* status = nullptr) const;
    bool isSource(MStatus* status = nullptr) const;
    /// The plugs connected to this one: as destination, its source; as source, what it feeds.
    bool connectedTo(MPlugArray& array, bool asDst, bool asSrc, MStatus* status = nullptr) const;
    MPlug source(MStatus* status = nullptr) const;
    bool destinations(MPlugArray& destinations, MStatus* status = nullptr) const;
    MPlug sourceWithConversion(MStatus* status = nullptr) const { return source(status); }
    bool destinationsWithConversions(MPlugArray& d, MStatus* status = nullptr) const { return destinations(d, status); }

    // Arrays and compounds.
    unsigned int logicalIndex(MStatus* status = nullptr) const;
    unsigned int numElements(MStatus* status = nullptr) const;
    unsigned int evaluateNumElements(MStatus* status = nullptr);
    unsigned int numConnectedElements(MStatus* status = nullptr) const;
    unsigned int numChildren(MStatus* status = nullptr) const;
    unsigned int numConnectedChildren(MStatus* status = nullptr) const;
    MPlug elementByLogicalIndex(unsigned int logicalIndex, MStatus* status = nullptr) const;
    MPlug elementByPhysicalIndex(unsigned int physicalIndex, MStatus* status = nullptr) const;
    MPlug connectionByPhysicalIndex(unsigned int physicalIndex, MStatus* status = nullptr) const;
    MPlug operator[](unsigned int logicalIndex) const { return elementByLogicalIndex(logicalIndex); }
    MPlug child(unsigned int index, MStatus* status = nullptr) const;
    MPlug child(const MObject& attribute, MStatus* status = nullptr) const;
    MPlug parent(MStatus* status = nullptr) const;
    MPlug array(MStatus* status = nullptr) const;
    unsigned int getExistingArrayAttributeIndices(MIntArray& indices, MStatus* status = nullptr);
    MStatus setNumElements(unsigned int elements);
    MStatus selectAncestorLogicalIndex(unsigned int index, const MObject& attribute = MObject::kNullObj);

    // Values. Reading evaluates; writing dirties dependents.
    MStatus getValue(MObject& value) const;
    /// The value the plug has at the context's time (a copy, evaluated then; the current time is left as it
    /// was). The normal context reads as getValue.
    MStatus getValue(MObject& value, const MDGContext& context) const;
    MStatus getValue(MString& value) const;
    MStatus getValue(double& value) const;
    MStatus getValue(float& value) const;
    MStatus getValue(int& value) const;
    MStatus getValue(short& value) const;
    MStatus getValue(bool& value) const;
    MStatus getValue(char& value) const;
    MStatus getValue(MTime& value) const;
    MStatus getValue(MAngle& value) const;
    MStatus getValue(MDistance& value) const;
    MStatus setValue(const MObject& value);
    MStatus setValue(const MString& value);
    MStatus setValue(const char* value);
    MStatus setValue(double value);
    MStatus setValue(float value);
    MStatus setValue(int value);
    MStatus setValue(short value);
    MStatus setValue(bool value);
    MStatus setValue(char value);
    MStatus setValue(const MTime& value);
    MStatus setValue(const MAngle& value);
    MStatus setValue(const MDistance& value);
    MStatus setValue(MPxData* data);

    bool asBool(MStatus* status = nullptr) const;
    char asChar(MStatus* status = nullptr) const;
    short asShort(MStatus* status = nullptr) const;
    int asInt(MStatus* status = nullptr) const;
    float asFloat(MStatus* status = nullptr) const;
    double asDouble(MStatus* status = nullptr) const;
    MString asString(MStatus* status = nullptr) const;
    MObject asMObject(MStatus* status = nullptr) const;
    MObject asMObject(const MDGContext& context, MStatus* status = nullptr) const;
    MTime asMTime(MStatus* status = nullptr) const;
    MAngle asMAngle(MStatus* status = nullptr) const;
    MDistance asMDistance(MStatus* status = nullptr) const;

    MStatus setBool(bool value) { return setValue(value); }
    MStatus setChar(char value) { return setValue(value); }
    MStatus setShort(short value) { return setValue(value); }
    MStatus setInt(int value) { return setValue(value); }
    MStatus setFloat(float value) { return setValue(value); }
    MStatus setDouble(double value) { return setValue(value); }
    MStatus setString(const MString& value) { return setValue(value); }
    MStatus setMObject(const MObject& value) { return setValue(value); }
    MStatus setMTime(const MTime& value) { return setValue(value); }
    MStatus setMAngle(const MAngle& value) { return setValue(value); }
    MStatus setMDistance(const MDistance& value) { return setValue(value); }
    MStatus setMPxData(MPxData* data) { return setValue(data); }

    /// A handle on a copy of the plug's value (evaluated; internal attributes ask the node). Release it with
    /// destructHandle.
    MDataHandle asMDataHandle(MStatus* status = nullptr) const;
    MDataHandle asMDataHandle(const MDGContext& context, MStatus* status = nullptr) const;
    void destructHandle(MDataHandle& handle) const;
    /// Writes the handle's value to the plug, as setValue does.
    MStatus setMDataHandle(MDataHandle& handle);

    bool operator==(const MPlug& other) const;
    bool operator==(const MObject& attribute) const;
    bool operator!=(const MPlug& other) const { return !(*this == other); }
    bool operator!=(const MObject& attribute) const { return !(*this == attribute); }

    // Host side.
    MPlug(std::shared_ptr<MayaHost::Node> node, const MayaHost::PlugPath& path);
    const std::shared_ptr<MayaHost::Node>& hostNode() const { return node_; }
    const MayaHost::PlugPath& hostPath() const { return path_; }

private:
    std::shared_ptr<MayaHost::Node> node_;
    MayaHost::PlugPath path_;
};
