// Data handles: typed access to one stored value.
#include <maya/MDataHandle.h>

#include <cstring>

#include <maya/MArrayDataHandle.h>
#include <maya/MPlug.h>
#include <maya/MPxData.h>

#include "StandIns/Maya/src/graph/Attribute.h"
#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/graph/Node.h"
#include "StandIns/Maya/src/graph/Slot.h"
#include <maya/MPxGeometryData.h>

using namespace MayaHost;

namespace
{
bool IsNumericKind(const Attribute* a)
{
    return a && (a->kind == Attribute::Kind::Numeric || a->kind == Attribute::Kind::Enum ||
                 a->kind == Attribute::Kind::Unit);
}
} // namespace

MDataHandle::MDataHandle() = default;
MDataHandle::MDataHandle(const MDataHandle& other)
    : node_(other.node_)
    , slot_(other.slot_)
    , attribute_(other.attribute_)
    , component_(other.component_)
    , owned_(other.owned_)
{
}
MDataHandle& MDataHandle::operator=(const MDataHandle& other)
{
    node_ = other.node_;
    slot_ = other.slot_;
    attribute_ = other.attribute_;
    component_ = other.component_;
    owned_ = other.owned_;
    return *this;
}
MDataHandle::~MDataHandle() = default;

MDataHandle::MDataHandle(Node* node, Slot* slot, const Attribute* attribute, int component)
    : node_(node)
    , slot_(slot)
    , attribute_(attribute)
    , component_(component)
{
}

MDataHandle::MDataHandle(std::shared_ptr<Slot> owned, const Attribute* attribute)
    : slot_(owned.get())
    , attribute_(attribute)
    , owned_(std::move(owned))
{
    if (attribute_ && attribute_->isNumericComponent() && slot_ && !slot_->value.isNumeric())
        slot_->value = attribute_->makeDefault();
}

bool MDataHandle::isNumeric() const
{
    if (component_ >= 0)
        return true;
    if (IsNumericKind(attribute_))
        return true;
    return slot_ && slot_->value.isNumeric();
}

bool MDataHandle::isGeneric(bool& numeric, bool& null) const
{
    bool generic = attribute_ && attribute_->kind == Attribute::Kind::Generic;
    numeric = slot_ && slot_->value.isNumeric();
    null = !slot_ || slot_->value.isEmpty();
    return generic;
}

MFnNumericData::Type MDataHandle::numericType() const
{
    if (!slot_)
        return MFnNumericData::kInvalid;
    if (component_ >= 0)
        return NumericScalarType(slot_->value.numeric);
    if (attribute_)
    {
        if (attribute_->kind == Attribute::Kind::Numeric)
            return attribute_->isNumericCompound()
                       ? attribute_->numericType
                       : (attribute_->numericType != MFnNumericData::kInvalid ? attribute_->numericType
                                                                              : slot_->value.numeric);
        if (attribute_->kind == Attribute::Kind::Enum)
            return MFnNumericData::kShort;
        if (attribute_->kind == Attribute::Kind::Unit)
            return MFnNumericData::kInvalid;
    }
    return slot_->value.numeric;
}

MFnData::Type MDataHandle::type() const
{
    if (!slot_)
        return MFnData::kInvalid;
    if (component_ >= 0)
        return MFnData::kNumeric;
    if (attribute_)
    {
        if (attribute_->kind == Attribute::Kind::Typed)
            return attribute_->dataType;
        if (attribute_->kind == Attribute::Kind::Generic)
            return slot_->value.data ? slot_->value.data->dataType()
                                     : (slot_->value.isNumeric() ? MFnData::kNumeric : MFnData::kInvalid);
        return attribute_->handleDataType();
    }
    if (slot_->value.data)
        return slot_->value.data->dataType();
    return slot_->value.isNumeric() ? MFnData::kNumeric : MFnData::kInvalid;
}

MTypeId MDataHandle::typeId() const
{
    if (slot_)
        if (auto* plugin = dynamic_cast<PluginData*>(slot_->value.data.get()))
            return plugin->typeId();
    if (attribute_ && attribute_->kind == Attribute::Kind::Typed)
        return attribute_->pluginDataId;
    return MTypeId();
}

MObject MDataHandle::attribute()
{
    return attribute_ ? MObject(const_cast<Attribute*>(attribute_)->shared_from_this()) : MObject();
}

MStatus MDataHandle::acceptedTypeIds(MTypeId*& ids, unsigned int& count) const
{
    ids = nullptr;
    count = 0;
    if (!attribute_ || attribute_->acceptedPluginData.empty())
        return MS::kFailure;
    ids = const_cast<MTypeId*>(attribute_->acceptedPluginData.data());
    count = static_cast<unsigned int>(attribute_->acceptedPluginData.size());
    return MS::kSuccess;
}

template <typename T>
T& MDataHandle::numericRef(MFnNumericData::Type wanted) const
{
    if (!slot_)
    {
        std::memset(scratch_, 0, sizeof scratch_);
        return *reinterpret_cast<T*>(scratch_);
    }
    Value& v = slot_->value;
    if (!v.isNumeric())
    {
        if (IsNumericKind(attribute_) && component_ < 0)
            v = attribute_->makeDefault();
        else if (!v.data)
            v.setNumericType(wanted);
    }
    if (component_ >= 0)
    {
        if (NumericScalarType(v.numeric) == wanted)
            return *reinterpret_cast<T*>(v.componentPtr(static_cast<unsigned>(component_)));
        Value temp;
        temp.setNumericType(wanted);
        temp.set(0, v.get(static_cast<unsigned>(component_)));
        std::memcpy(scratch_, temp.raw, sizeof scratch_);
        return *reinterpret_cast<T*>(scratch_);
    }
    if (v.numeric == wanted)
        return *reinterpret_cast<T*>(v.raw);
    Value temp;
    temp.setNumericType(wanted);
    if (v.isNumeric())
        temp.set(0, v.get(0));
    else if (auto* numeric = dynamic_cast<NumericData*>(v.data.get()))
        temp.set(0, numeric->value.get(0));
    std::memcpy(scratch_, temp.raw, sizeof scratch_);
    return *reinterpret_cast<T*>(scratch_);
}

template <typename T>
T& MDataHandle::componentsRef(MFnNumericData::Type wanted, unsigned count) const
{
    if (!slot_)
    {
        std::memset(scratch_, 0, sizeof scratch_);
        return *reinterpret_cast<T*>(scratch_);
    }
    Value& v = slot_->value;
    if (!v.isNumeric() && !v.data)
    {
        if (IsNumericKind(attribute_))
            v = attribute_->makeDefault();
        else
            v.setNumericType(wanted);
    }
    if (v.numeric == wanted && component_ < 0)
        return *reinterpret_cast<T*>(v.raw);
    Value source = v;
    if (!source.isNumeric())
        if (auto* numeric = dynamic_cast<NumericData*>(v.data.get()))
            source = numeric->value;
    Value temp;
    temp.setNumericType(wanted);
    for (unsigned i = 0; i < count; ++i)
        temp.set(i, source.get(i));
    std::memcpy(scratch_, temp.raw, sizeof scratch_);
    return *reinterpret_cast<T*>(scratch_);
}

bool& MDataHandle::asBool() const
{
    return numericRef<bool>(MFnNumericData::kBoolean);
}
char& MDataHandle::asChar() const
{
    return numericRef<char>(MFnNumericData::kChar);
}
unsigned char& MDataHandle::asUChar() const
{
    return numericRef<unsigned char>(MFnNumericData::kByte);
}
short& MDataHandle::asShort() const
{
    return numericRef<short>(MFnNumericData::kShort);
}
int& MDataHandle::asInt() const
{
    return numericRef<int>(MFnNumericData::kInt);
}
std::int64_t& MDataHandle::asInt64() const
{
    return numericRef<std::int64_t>(MFnNumericData::kInt64);
}
float& MDataHandle::asFloat() const
{
    return numericRef<float>(MFnNumericData::kFloat);
}
double& MDataHandle::asDouble() const
{
    return numericRef<double>(MFnNumericData::kDouble);
}
void*& MDataHandle::asAddr() const
{
    return numericRef<void*>(MFnNumericData::kAddr);
}
MDistance MDataHandle::asDistance() const
{
    return MDistance(asDouble(), MDistance::kCentimeters);
}
MAngle MDataHandle::asAngle() const
{
    return MAngle(asDouble(), MAngle::kRadians);
}
MTime MDataHandle::asTime() const
{
    MTime t(asDouble(), MTime::kSeconds);
    t.setUnit(MTime::uiUnit());
    return t;
}
short2& MDataHandle::asShort2() const
{
    return componentsRef<short2>(MFnNumericData::k2Short, 2);
}
int2& MDataHandle::asInt2() const
{
    return componentsRef<int2>(MFnNumericData::k2Int, 2);
}
float2& MDataHandle::asFloat2() const
{
    return componentsRef<float2>(MFnNumericData::k2Float, 2);
}
double2& MDataHandle::asDouble2() const
{
    return componentsRef<double2>(MFnNumericData::k2Double, 2);
}
short3& MDataHandle::asShort3() const
{
    return componentsRef<short3>(MFnNumericData::k3Short, 3);
}
int3& MDataHandle::asInt3() const
{
    return componentsRef<int3>(MFnNumericData::k3Int, 3);
}
float3& MDataHandle::asFloat3() const
{
    return componentsRef<float3>(MFnNumericData::k3Float, 3);
}
double3& MDataHandle::asDouble3() const
{
    return componentsRef<double3>(MFnNumericData::k3Double, 3);
}
double4& MDataHandle::asDouble4() const
{
    return componentsRef<double4>(MFnNumericData::k4Double, 4);
}

MVector& MDataHandle::asVector() const
{
    if (slot_ && slot_->value.numeric == MFnNumericData::k3Double && component_ < 0)
        return *reinterpret_cast<MVector*>(slot_->value.raw);
    double3& d = componentsRef<double3>(MFnNumericData::k3Double, 3);
    scratchVector_ = MVector(d[0], d[1], d[2]);
    return scratchVector_;
}

MFloatVector& MDataHandle::asFloatVector() const
{
    if (slot_ && slot_->value.numeric == MFnNumericData::k3Float && component_ < 0)
        return *reinterpret_cast<MFloatVector*>(slot_->value.raw);
    float3& f = componentsRef<float3>(MFnNumericData::k3Float, 3);
    scratchFloatVector_ = MFloatVector(f[0], f[1], f[2]);
    return scratchFloatVector_;
}

MMatrix& MDataHandle::asMatrix() const
{
    if (slot_)
    {
        if (auto* m = dynamic_cast<MatrixData*>(slot_->value.data.get()))
            return m->matrix;
        if (!slot_->value.data && attribute_ &&
            (attribute_->kind == Attribute::Kind::Matrix ||
             (attribute_->kind == Attribute::Kind::Typed && attribute_->dataType == MFnData::kMatrix)))
        {
            auto created = std::make_shared<MatrixData>();
            slot_->value.data = created;
            return created->matrix;
        }
    }
    scratchMatrix_ = MMatrix();
    return scratchMatrix_;
}

MFloatMatrix& MDataHandle::asFloatMatrix() const
{
    scratchFloatMatrix_ = MFloatMatrix(asMatrix());
    return scratchFloatMatrix_;
}

MString& MDataHandle::asString() const
{
    if (slot_)
    {
        if (auto* s = dynamic_cast<StringData*>(slot_->value.data.get()))
            return s->text;
        bool stringAttr =
            attribute_ && ((attribute_->kind == Attribute::Kind::Typed &&
                            (attribute_->dataType == MFnData::kString || attribute_->dataType == MFnData::kAny)) ||
                           attribute_->kind == Attribute::Kind::Generic);
        if (!slot_->value.data && !slot_->value.isNumeric() && (stringAttr || !attribute_))
        {
            auto created = std::make_shared<StringData>();
            slot_->value.data = created;
            return created->text;
        }
    }
    scratchString_ = MString();
    return scratchString_;
}

MObject MDataHandle::data() const
{
    if (!slot_)
        return MObject();
    if (component_ < 0 && slot_->value.data)
        return MObject(slot_->value.data);
    if (slot_->value.isNumeric())
    {
        auto numeric = std::make_shared<NumericData>();
        if (component_ >= 0)
        {
            numeric->value.setNumericType(NumericScalarType(slot_->value.numeric));
            numeric->value.set(0, slot_->value.get(static_cast<unsigned>(component_)));
        }
        else
            numeric->value = slot_->value;
        return MObject(numeric);
    }
    return MObject();
}

MObject MDataHandle::asMesh() const
{
    if (slot_ && slot_->value.data && slot_->value.data->apiType() == MFn::kMeshData)
        return MObject(slot_->value.data);
    return MObject();
}

MObject MDataHandle::asMeshTransformed() const
{
    if (slot_ && slot_->value.data && slot_->value.data->apiType() == MFn::kMeshData)
        return MObject(TransformedGeometry(slot_->value.data));
    return MObject();
}

MObject MDataHandle::asNurbsCurve() const
{
    if (slot_ && slot_->value.data && slot_->value.data->apiType() == MFn::kNurbsCurveData)
        return MObject(slot_->value.data);
    return MObject();
}

MObject MDataHandle::asNurbsCurveTransformed() const
{
    if (slot_ && slot_->value.data && slot_->value.data->apiType() == MFn::kNurbsCurveData)
        return MObject(TransformedGeometry(slot_->value.data));
    return MObject();
}

MObject MDataHandle::asNurbsSurface() const
{
    if (slot_ && slot_->value.data && slot_->value.data->apiType() == MFn::kNurbsSurfaceData)
        return MObject(slot_->value.data);
    return MObject();
}

MObject MDataHandle::asNurbsSurfaceTransformed() const
{
    if (slot_ && slot_->value.data && slot_->value.data->apiType() == MFn::kNurbsSurfaceData)
        return MObject(TransformedGeometry(slot_->value.data));
    return MObject();
}

MPxData* MDataHandle::asPluginData() const
{
    if (!slot_)
        return nullptr;
    auto* plugin = dynamic_cast<PluginData*>(slot_->value.data.get());
    return plugin ? plugin->data() : nullptr;
}

const MMatrix& MDataHandle::geometryTransformMatrix() const
{
    if (slot_)
        if (auto* geometry = dynamic_cast<GeometryData*>(slot_->value.data.get()))
        {
            if (auto* plugin = dynamic_cast<PluginData*>(geometry))
                if (auto* pluginGeometry = dynamic_cast<MPxGeometryData*>(plugin->data()))
                    return pluginGeometry->matrix();
            return geometry->matrix;
        }
    return MMatrix::identity;
}

bool MDataHandle::asGenericBool() const
{
    return asGenericDouble() != 0.0;
}
char MDataHandle::asGenericChar() const
{
    return static_cast<char>(asGenericDouble());
}
short MDataHandle::asGenericShort() const
{
    return static_cast<short>(asGenericDouble());
}
int MDataHandle::asGenericInt() const
{
    return static_cast<int>(asGenericDouble());
}
float MDataHandle::asGenericFloat() const
{
    return static_cast<float>(asGenericDouble());
}
double MDataHandle::asGenericDouble() const
{
    if (!slot_)
        return 0.0;
    if (component_ >= 0)
        return slot_->value.get(static_cast<unsigned>(component_));
    if (slot_->value.isNumeric())
        return slot_->value.get(0);
    if (auto* numeric = dynamic_cast<NumericData*>(slot_->value.data.get()))
        return numeric->value.get(0);
    return 0.0;
}

void MDataHandle::storeNumeric(MFnNumericData::Type type, const double* values, unsigned count) const
{
    if (!slot_)
        return;
    Value& v = slot_->value;
    if (component_ >= 0)
    {
        if (!v.isNumeric() && attribute_ && attribute_->parent)
            v = attribute_->parent->makeDefault();
        v.set(static_cast<unsigned>(component_), values[0]);
        return;
    }
    bool fixedLayout = IsNumericKind(attribute_);
    if (fixedLayout)
    {
        if (!v.isNumeric())
            v = attribute_->makeDefault();
    }
    else
    {
        v.data.reset();
        v.setNumericType(type);
    }
    unsigned n = std::min(count, NumericComponentCount(v.numeric));
    for (unsigned i = 0; i < n; ++i)
        v.set(i, values[i]);
}

void MDataHandle::set(bool value)
{
    double d = value ? 1.0 : 0.0;
    storeNumeric(MFnNumericData::kBoolean, &d, 1);
}
void MDataHandle::set(char value)
{
    double d = value;
    storeNumeric(MFnNumericData::kChar, &d, 1);
}
void MDataHandle::set(short value)
{
    double d = value;
    storeNumeric(MFnNumericData::kShort, &d, 1);
}
void MDataHandle::set(int value)
{
    double d = value;
    storeNumeric(MFnNumericData::kInt, &d, 1);
}
void MDataHandle::set(std::int64_t value)
{
    double d = static_cast<double>(value);
    storeNumeric(MFnNumericData::kInt64, &d, 1);
}
void MDataHandle::set(float value)
{
    double d = value;
    storeNumeric(MFnNumericData::kFloat, &d, 1);
}
void MDataHandle::set(double value)
{
    storeNumeric(MFnNumericData::kDouble, &value, 1);
}
void MDataHandle::set(short a, short b)
{
    double d[2] = {double(a), double(b)};
    storeNumeric(MFnNumericData::k2Short, d, 2);
}
void MDataHandle::set(int a, int b)
{
    double d[2] = {double(a), double(b)};
    storeNumeric(MFnNumericData::k2Int, d, 2);
}
void MDataHandle::set(float a, float b)
{
    double d[2] = {a, b};
    storeNumeric(MFnNumericData::k2Float, d, 2);
}
void MDataHandle::set(double a, double b)
{
    double d[2] = {a, b};
    storeNumeric(MFnNumericData::k2Double, d, 2);
}
void MDataHandle::set(short a, short b, short c)
{
    double d[3] = {double(a), double(b), double(c)};
    storeNumeric(MFnNumericData::k3Short, d, 3);
}
void MDataHandle::set(int a, int b, int c)
{
    double d[3] = {double(a), double(b), double(c)};
    storeNumeric(MFnNumericData::k3Int, d, 3);
}
void MDataHandle::set(float a, float b, float c)
{
    double d[3] = {a, b, c};
    storeNumeric(MFnNumericData::k3Float, d, 3);
}
void MDataHandle::set(double a, double b, double c)
{
    double d[3] = {a, b, c};
    storeNumeric(MFnNumericData::k3Double, d, 3);
}
void MDataHandle::set(double a, double b, double c, double e)
{
    double d[4] = {a, b, c, e};
    storeNumeric(MFnNumericData::k4Double, d, 4);
}
void MDataHandle::set(const MVector& v)
{
    set(v.x, v.y, v.z);
}
void MDataHandle::set(const MFloatVector& v)
{
    set(v.x, v.y, v.z);
}

void MDataHandle::set(const MMatrix& value)
{
    if (!slot_)
        return;
    auto data = std::make_shared<MatrixData>();
    data->matrix = value;
    slot_->value.numeric = MFnNumericData::kInvalid;
    slot_->value.data = data;
}

void MDataHandle::set(const MFloatMatrix& value)
{
    set(MMatrix(value));
}

void MDataHandle::set(const MString& value)
{
    if (!slot_)
        return;
    auto data = std::make_shared<StringData>();
    data->text = value;
    slot_->value.numeric = MFnNumericData::kInvalid;
    slot_->value.data = data;
}

MStatus MDataHandle::set(const MObject& data)
{
    if (!slot_)
        return MStatus(MS::kFailure, "the handle is empty");
    if (data.isNull())
        return MStatus(MS::kInvalidParameter, "the data object is null");
    DataObject* d = DataOf(data);
    if (!d)
        return MStatus(MS::kInvalidParameter, "the object is not a data value");
    if (auto* numeric = dynamic_cast<NumericData*>(d))
    {
        double values[4];
        unsigned n = NumericComponentCount(numeric->value.numeric);
        for (unsigned i = 0; i < n && i < 4; ++i)
            values[i] = numeric->value.get(i);
        storeNumeric(numeric->value.numeric, values, n);
        return MS::kSuccess;
    }
    slot_->value.numeric = MFnNumericData::kInvalid;
    slot_->value.data = std::static_pointer_cast<DataObject>(data.hostObject());
    return MS::kSuccess;
}

MStatus MDataHandle::set(MPxData* data)
{
    if (!slot_)
        return MStatus(MS::kFailure, "the handle is empty");
    if (!data)
        return MStatus(MS::kInvalidParameter, "no data");
    slot_->value.numeric = MFnNumericData::kInvalid;
    slot_->value.data = PluginData::OwnerOf(data);
    return MS::kSuccess;
}

void MDataHandle::setMDistance(const MDistance& value)
{
    set(value.asCentimeters());
}
void MDataHandle::setMAngle(const MAngle& value)
{
    set(value.asRadians());
}
void MDataHandle::setMTime(const MTime& value)
{
    set(value.asUnits(MTime::kSeconds));
}

void MDataHandle::setAddr(void* address)
{
    if (!slot_)
        return;
    slot_->value.data.reset();
    slot_->value.setAddr(address);
}

MStatus MDataHandle::setGenericBool(bool value, bool)
{
    set(value);
    return MS::kSuccess;
}
MStatus MDataHandle::setGenericChar(char value, bool)
{
    set(value);
    return MS::kSuccess;
}
MStatus MDataHandle::setGenericShort(short value, bool)
{
    set(value);
    return MS::kSuccess;
}
MStatus MDataHandle::setGenericInt(int value, bool)
{
    set(value);
    return MS::kSuccess;
}
MStatus MDataHandle::setGenericFloat(float value, bool)
{
    set(value);
    return MS::kSuccess;
}
MStatus MDataHandle::setGenericDouble(double value, bool)
{
    set(value);
    return MS::kSuccess;
}

MStatus MDataHandle::copy(const MDataHandle& source)
{
    if (!slot_ || !source.slot_)
        return MStatus(MS::kFailure, "an empty handle cannot be copied");
    if (source.component_ >= 0)
    {
        double v = source.slot_->value.get(static_cast<unsigned>(source.component_));
        storeNumeric(NumericScalarType(source.slot_->value.numeric), &v, 1);
        return MS::kSuccess;
    }
    if (component_ >= 0)
    {
        double v = source.slot_->value.get(0);
        storeNumeric(source.slot_->value.numeric, &v, 1);
        return MS::kSuccess;
    }
    slot_->value = source.slot_->value;
    if (!source.slot_->children.empty() || !source.slot_->elements.empty())
    {
        auto copy = source.slot_->clone();
        slot_->children = std::move(copy->children);
        slot_->elements = std::move(copy->elements);
    }
    return MS::kSuccess;
}

void MDataHandle::setClean()
{
    if (slot_)
        slot_->setDirtyDeep(false);
}

MDataHandle MDataHandle::child(const MPlug& plug)
{
    return child(plug.attribute());
}

MDataHandle MDataHandle::child(const MObject& attributeObject)
{
    Attribute* a = AttributeOf(attributeObject);
    if (!slot_ || !a || !attribute_ || a->parent != attribute_)
        return MDataHandle();
    if (attribute_->isNumericCompound())
    {
        if (!slot_->value.isNumeric())
            slot_->value = attribute_->makeDefault();
        return MDataHandle(node_, slot_, a, static_cast<int>(a->childIndex));
    }
    if (slot_->children.size() <= a->childIndex)
        slot_->children.resize(attribute_->children.size());
    auto& childSlot = slot_->children[a->childIndex];
    if (!childSlot)
        childSlot = Slot::Make(*a, false);
    MDataHandle result(node_, childSlot.get(), a, -1);
    result.owned_ = owned_;
    return result;
}
