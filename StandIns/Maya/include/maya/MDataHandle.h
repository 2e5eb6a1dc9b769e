// A handle on one value of a data block: numbers (with references into the stored value when the types agree),
// strings, matrices, data objects and plug-in data, and the children of compounds.
#pragma once

#include <cstdint>
#include <memory>

#include <maya/MAngle.h>
#include <maya/MDistance.h>
#include <maya/MFloatMatrix.h>
#include <maya/MFloatVector.h>
#include <maya/MFnData.h>
#include <maya/MFnNumericData.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTime.h>
#include <maya/MTypeId.h>
#include <maya/MTypes.h>
#include <maya/MVector.h>

class MPxData;
class MPlug;

namespace MayaHost
{
class Node;
class Attribute;
struct Slot;
} // namespace MayaHost

class OPENMAYA_EXPORT MDataHandle
{
public:
    MDataHandle();
    MDataHandle(const MDataHandle& other);
    MDataHandle& operator=(const MDataHandle& other);
    ~MDataHandle();

    bool isNumeric() const;
    bool isGeneric(bool& isNumeric, bool& isNull) const;
    MFnNumericData::Type numericType() const;
    MFnData::Type type() const;
    MTypeId typeId() const;
    MObject attribute();
    MStatus acceptedTypeIds(MTypeId*& ids, unsigned int& count) const;

    bool& asBool() const;
    char& asChar() const;
    unsigned char& asUChar() const;
    short& asShort() const;
    int& asInt() const;
    int& asLong() const { return asInt(); }
    std::int64_t& asInt64() const;
    void*& asAddr() const;
    float& asFloat() const;
    double& asDouble() const;
    MDistance asDistance() const;
    MAngle asAngle() const;
    MTime asTime() const;
    short2& asShort2() const;
    int2& asInt2() const;
    int2& asLong2() const { return asInt2(); }
    float2& asFloat2() const;
    double2& asDouble2() const;
    short3& asShort3() const;
    int3& asInt3() const;
    int3& asLong3() const { return asInt3(); }
    float3& asFloat3() const;
    double3& asDouble3() const;
    double4& asDouble4() const;
    MVector& asVector() const;
    MFloatVector& asFloatVector() const;
    MMatrix& asMatrix() const;
    MFloatMatrix& asFloatMatrix() const;
    MString& asString() const;
    MObject data() const;
    MObject asMesh() const;
    MObject asMeshTransformed() const;
    MObject asNurbsCurve() const;
    MObject asNurbsCurveTransformed() const;
    MObject asNurbsSurface() const;
    MObject asNurbsSurfaceTransformed() const;
    MPxData* asPluginData() const;
    const MMatrix& geometryTransformMatrix() const;

    bool asGenericBool() const;
    char asGenericChar() const;
    short asGenericShort() const;
    int asGenericInt() const;
    float asGenericFloat() const;
    double asGenericDouble() const;
    MStatus setGenericBool(bool value, bool force);
    MStatus setGenericChar(char value, bool force);
    MStatus setGenericShort(short value, bool force);
    MStatus setGenericInt(int value, bool force);
    MStatus setGenericFloat(float value, bool force);
    MStatus setGenericDouble(double value, bool force);

    void set(bool value);
    void set(char value);
    void set(short value);
    void set(int value);
    void set(std::int64_t value);
    void set(float value);
    void set(double value);
    void set(const MMatrix& value);
    void set(const MFloatMatrix& value);
    void set(short a, short b);
    void set(int a, int b);
    void set(float a, float b);
    void set(double a, double b);
    void set(short a, short b, short c);
    void set(int a, int b, int c);
    void set(float a, float b, float c);
    void set(double a, double b, double c);
    void set(double a, double b, double c, double d);
    void set(const MVector& value);
    void set(const MFloatVector& value);
    void set(const MString& value);
    /// Stores the data object (shared, not copied). Fails with kInvalidParameter for a null object.
    MStatus set(const MObject& data);
    MStatus set(MPxData* data);
    void setBool(bool value) { set(value); }
    void setChar(char value) { set(value); }
    void setShort(short value) { set(value); }
    void setInt(int value) { set(value); }
    void setInt64(std::int64_t value) { set(value); }
    void setFloat(float value) { set(value); }
    void setDouble(double value) { set(value); }
    void setMMatrix(const MMatrix& value) { set(value); }
    void setMFloatMatrix(const MFloatMatrix& value) { set(value); }
    void setMVector(const MVector& value) { set(value); }
    void setMFloatVector(const MFloatVector& value) { set(value); }
    void setString(const MString& value) { set(value); }
    void setMDistance(const MDistance& value);
    void setMAngle(const MAngle& value);
    void setMTime(const MTime& value);
    void set2Short(short a, short b) { set(a, b); }
    void set2Int(int a, int b) { set(a, b); }
    void set2Float(float a, float b) { set(a, b); }
    void set2Double(double a, double b) { set(a, b); }
    void set3Short(short a, short b, short c) { set(a, b, c); }
    void set3Int(int a, int b, int c) { set(a, b, c); }
    void set3Float(float a, float b, float c) { set(a, b, c); }
    void set3Double(double a, double b, double c) { set(a, b, c); }
    void set4Double(double a, double b, double c, double d) { set(a, b, c, d); }
    MStatus setMObject(const MObject& data) { return set(data); }
    /// Takes the plug-in data: shared with its current owner, or owned from now on when it has none.
    MStatus setMPxData(MPxData* data) { return set(data); }
    void setAddr(void* address);

    /// Copies value and data from another handle.
    MStatus copy(const MDataHandle& source);
    MStatus copyWritable(const MDataHandle& source) { return copy(source); }
    /// Marks the value clean in its data block.
    void setClean();
    MDataHandle child(const MPlug& plug);
    MDataHandle child(const MObject& attribute);

    // Host side.
    MDataHandle(MayaHost::Node* node, MayaHost::Slot* slot, const MayaHost::Attribute* attribute, int component);
    /// A handle on a value of its own (asMDataHandle): the slot lives as long as a copy of the handle.
    MDataHandle(std::shared_ptr<MayaHost::Slot> owned, const MayaHost::Attribute* attribute);
    MayaHost::Slot* hostSlot() const { return slot_; }
    const MayaHost::Attribute* hostAttribute() const { return attribute_; }
    int hostComponent() const { return component_; }
    bool isValidHandle() const { return slot_ != nullptr; }

private:
    template <typename T>
    T& numericRef(MFnNumericData::Type wanted) const;
    template <typename T>
    T& componentsRef(MFnNumericData::Type wanted, unsigned count) const;
    void storeNumeric(MFnNumericData::Type type, const double* values, unsigned count) const;

    MayaHost::Node* node_ = nullptr;
    MayaHost::Slot* slot_ = nullptr;
    const MayaHost::Attribute* attribute_ = nullptr;
    int component_ = -1;
    std::shared_ptr<MayaHost::Slot> owned_;
    // Conversions that cannot refer to the stored value land here.
    alignas(16) mutable unsigned char scratch_[32];
    mutable MString scratchString_;
    mutable MMatrix scratchMatrix_;
    mutable MFloatMatrix scratchFloatMatrix_;
    mutable MVector scratchVector_;
    mutable MFloatVector scratchFloatVector_;
};
