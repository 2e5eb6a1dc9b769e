// The attribute function sets of each attribute kind: creation, defaults and limits.
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MStringArray.h>

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "StandIns/Maya/src/api/AttributeFaults.h"
#include "StandIns/Maya/src/graph/Attribute.h"
#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/graph/Session.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

using namespace MayaHost;

namespace
{
std::shared_ptr<Attribute> Make(const MString& fullName, const MString& briefName, Attribute::Kind kind)
{
    auto a = std::make_shared<Attribute>();
    a->name = fullName.asChar();
    a->shortName = briefName.length() ? briefName.asChar() : fullName.asChar();
    a->kind = kind;
    return a;
}

MObject Finish(MFnBase& fn, const std::shared_ptr<Attribute>& a, MStatus* status)
{
    MStatus s;
    if (a->name.empty())
        s = MStatus(MS::kInvalidParameter, "an attribute needs a name");
    else if (TakeAttributeFault("create", a->name))
        s = InjectedFailure();
    MObject object = s ? MObject(a) : MObject();
    fn.setObject(object);
    SetStatus(status, s);
    return object;
}

Attribute* Get(const MObject& object)
{
    return AttributeOf(object);
}

/// The limits of numeric and unit attributes: minimum and maximum per component, soft minimum and maximum.
enum class Limit
{
    kMin,
    kMax,
    kSoftMin,
    kSoftMax
};

std::optional<double>* LimitOf(Attribute& a, Limit which)
{
    switch (which)
    {
    case Limit::kMin:
        return a.minValue;
    case Limit::kMax:
        return a.maxValue;
    case Limit::kSoftMin:
        return &a.softMin;
    default:
        return &a.softMax;
    }
}

/// Reads a limit, one value per component; fails when the attribute or a component's limit is missing.
MStatus GetLimit(const MObject& object, Limit which, std::initializer_list<double*> values)
{
    Attribute* a = Get(object);
    if (!a)
        return MS::kFailure;
    const std::optional<double>* limit = LimitOf(*a, which);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!limit[i])
            return MS::kFailure;
    std::size_t i = 0;
    for (double* v : values)
        *v = *limit[i++];
    return MS::kSuccess;
}

/// Sets a limit, one value per component; fails without an attribute.
MStatus SetLimit(const MObject& object, Limit which, std::initializer_list<double> values)
{
    Attribute* a = Get(object);
    if (!a)
        return MS::kFailure;
    std::optional<double>* limit = LimitOf(*a, which);
    std::size_t i = 0;
    for (double v : values)
        limit[i++] = v;
    return MS::kSuccess;
}

/// Whether the attribute has a limit (for its first component).
bool HasLimit(const MObject& object, Limit which, MStatus* status)
{
    Attribute* a = Get(object);
    SetStatus(status, a ? MS::kSuccess : MS::kFailure);
    return a && LimitOf(*a, which)->has_value();
}

void AddChild(const std::shared_ptr<Attribute>& parent, const std::shared_ptr<Attribute>& child)
{
    child->parent = parent.get();
    child->childIndex = static_cast<unsigned>(parent->children.size());
    parent->children.push_back(child);
}

std::shared_ptr<Attribute> NumericChild(const std::string& name, const std::string& brief, MFnNumericData::Type scalar,
                                        double defaultValue)
{
    auto c = std::make_shared<Attribute>();
    c->name = name;
    c->shortName = brief;
    c->kind = Attribute::Kind::Numeric;
    c->numericType = scalar;
    c->defaultValue.setNumericType(scalar);
    c->defaultValue.set(0, defaultValue);
    return c;
}

MStatus SetDefaults(const MObject& object, const double* values, unsigned count)
{
    Attribute* a = Get(object);
    if (!a)
        return MStatus(MS::kFailure, "no attribute is attached");
    if (a->isNumericCompound())
    {
        for (unsigned i = 0; i < count && i < a->children.size(); ++i)
            a->children[i]->defaultValue.set(0, values[i]);
        a->defaultValue = a->makeDefault();
        return MS::kSuccess;
    }
    if (!a->defaultValue.isNumeric())
        a->defaultValue.setNumericType(a->numericType == MFnNumericData::kInvalid ? MFnNumericData::kDouble
                                                                                  : a->numericType);
    a->defaultValue.set(0, values[0]);
    return MS::kSuccess;
}

double DefaultComponent(const Attribute* a, unsigned i)
{
    if (a->isNumericCompound())
        return i < a->children.size() ? a->children[i]->defaultValue.get(0) : 0.0;
    return a->defaultValue.get(i);
}

/// Reads the default's first components into the values (converted to their types); fails without an attribute.
template <typename... T>
MStatus GetDefaults(const MObject& object, T&... values)
{
    Attribute* a = Get(object);
    if (!a)
        return MS::kFailure;
    unsigned i = 0;
    ((values = static_cast<T>(DefaultComponent(a, i++))), ...);
    return MS::kSuccess;
}

/// Sets the default's components to the values.
template <typename... T>
MStatus SetDefaultValues(const MObject& object, T... values)
{
    const double numbers[] = {static_cast<double>(values)...};
    return SetDefaults(object, numbers, sizeof...(T));
}
} // namespace

// ---- Numeric ------------------------------------------------------------------------------------------------

MFnNumericAttribute::MFnNumericAttribute(const MObject& object, MStatus* status)
{
    attach(object, status);
}

bool MFnNumericAttribute::accepts(const MObject& object) const
{
    Attribute* a = AttributeOf(object);
    return a && a->kind == Attribute::Kind::Numeric;
}

MObject MFnNumericAttribute::create(const MString& fullName, const MString& briefName, MFnNumericData::Type unitType,
                                    double defaultValue, MStatus* status)
{
    if (unitType <= MFnNumericData::kInvalid || unitType >= MFnNumericData::kLast)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "invalid numeric type"));
        return MObject();
    }
    auto a = Make(fullName, briefName, Attribute::Kind::Numeric);
    a->numericType = unitType;
    unsigned count = NumericComponentCount(unitType);
    if (count > 1)
    {
        MFnNumericData::Type scalar = NumericScalarType(unitType);
        for (unsigned i = 0; i < count; ++i)
            AddChild(a,
                     NumericChild(a->name + std::to_string(i), a->shortName + std::to_string(i), scalar, defaultValue));
    }
    a->defaultValue.setNumericType(unitType);
    for (unsigned i = 0; i < count; ++i)
        a->defaultValue.set(i, defaultValue);
    if (unitType == MFnNumericData::kAddr)
        a->storable = false;
    return Finish(*this, a, status);
}

MObject MFnNumericAttribute::create(const MString& fullName, const MString& briefName, const MObject& child1,
                                    const MObject& child2, const MObject& child3, MStatus* status)
{
    std::vector<std::shared_ptr<Attribute>> children;
    for (const MObject* c : {&child1, &child2, &child3})
    {
        if (c->isNull())
            continue;
        auto attr = std::dynamic_pointer_cast<Attribute>(c->hostObject());
        if (!attr || (attr->kind != Attribute::Kind::Numeric && attr->kind != Attribute::Kind::Unit) || attr->parent ||
            attr->ownerType || attr->isCompound())
        {
            SetStatus(status, MStatus(MS::kInvalidParameter, "children must be unused numeric attributes"));
            return MObject();
        }
        children.push_back(attr);
    }
    MFnNumericData::Type scalar = children.empty() ? MFnNumericData::kInvalid : children[0]->numericType;
    for (const auto& c : children)
        if (c->numericType != scalar)
            scalar = MFnNumericData::kInvalid;
    MFnNumericData::Type compound = NumericCompoundType(scalar, static_cast<unsigned>(children.size()));
    if (compound == MFnNumericData::kInvalid)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "two or three children of one numeric type are needed"));
        return MObject();
    }
    auto a = Make(fullName, briefName, Attribute::Kind::Numeric);
    a->numericType = compound;
    for (const auto& c : children)
        AddChild(a, c);
    a->defaultValue = a->makeDefault();
    return Finish(*this, a, status);
}

MObject MFnNumericAttribute::createColor(const MString& fullName, const MString& briefName, MStatus* status)
{
    auto a = Make(fullName, briefName, Attribute::Kind::Numeric);
    a->numericType = MFnNumericData::k3Float;
    a->usedAsColor = true;
    const char* suffix[3] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i)
        AddChild(a, NumericChild(a->name + suffix[i], a->shortName + suffix[i], MFnNumericData::kFloat, 0.0));
    a->defaultValue = a->makeDefault();
    return Finish(*this, a, status);
}

MObject MFnNumericAttribute::createPoint(const MString& fullName, const MString& briefName, MStatus* status)
{
    auto a = Make(fullName, briefName, Attribute::Kind::Numeric);
    a->numericType = MFnNumericData::k3Double;
    const char* suffix[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i)
        AddChild(a, NumericChild(a->name + suffix[i], a->shortName + suffix[i], MFnNumericData::kDouble, 0.0));
    a->defaultValue = a->makeDefault();
    return Finish(*this, a, status);
}

MObject MFnNumericAttribute::createAddr(const MString& fullName, const MString& briefName, void* defaultValue,
                                        MStatus* status)
{
    auto a = Make(fullName, briefName, Attribute::Kind::Numeric);
    a->numericType = MFnNumericData::kAddr;
    a->defaultValue.setAddr(defaultValue);
    a->storable = false;
    return Finish(*this, a, status);
}

MFnNumericData::Type MFnNumericAttribute::unitType(MStatus* status) const
{
    Attribute* a = Get(object_);
    SetStatus(status, a ? MS::kSuccess : MS::kFailure);
    return a ? a->numericType : MFnNumericData::kInvalid;
}

MStatus MFnNumericAttribute::getMin(double& a1) const
{
    return GetLimit(object_, Limit::kMin, {&a1});
}
MStatus MFnNumericAttribute::getMin(double& a1, double& a2) const
{
    return GetLimit(object_, Limit::kMin, {&a1, &a2});
}
MStatus MFnNumericAttribute::getMin(double& a1, double& a2, double& a3) const
{
    return GetLimit(object_, Limit::kMin, {&a1, &a2, &a3});
}
MStatus MFnNumericAttribute::getMax(double& a1) const
{
    return GetLimit(object_, Limit::kMax, {&a1});
}
MStatus MFnNumericAttribute::getMax(double& a1, double& a2) const
{
    return GetLimit(object_, Limit::kMax, {&a1, &a2});
}
MStatus MFnNumericAttribute::getMax(double& a1, double& a2, double& a3) const
{
    return GetLimit(object_, Limit::kMax, {&a1, &a2, &a3});
}
MStatus MFnNumericAttribute::getSoftMin(double& v) const
{
    return GetLimit(object_, Limit::kSoftMin, {&v});
}
MStatus MFnNumericAttribute::getSoftMax(double& v) const
{
    return GetLimit(object_, Limit::kSoftMax, {&v});
}
bool MFnNumericAttribute::hasMin(MStatus* s) const
{
    return HasLimit(object_, Limit::kMin, s);
}
bool MFnNumericAttribute::hasMax(MStatus* s) const
{
    return HasLimit(object_, Limit::kMax, s);
}
bool MFnNumericAttribute::hasSoftMin(MStatus* s) const
{
    return HasLimit(object_, Limit::kSoftMin, s);
}
bool MFnNumericAttribute::hasSoftMax(MStatus* s) const
{
    return HasLimit(object_, Limit::kSoftMax, s);
}
MStatus MFnNumericAttribute::setMin(double v)
{
    return SetLimit(object_, Limit::kMin, {v});
}
MStatus MFnNumericAttribute::setMin(double v1, double v2)
{
    return SetLimit(object_, Limit::kMin, {v1, v2});
}
MStatus MFnNumericAttribute::setMin(double v1, double v2, double v3)
{
    return SetLimit(object_, Limit::kMin, {v1, v2, v3});
}
MStatus MFnNumericAttribute::setMax(double v)
{
    return SetLimit(object_, Limit::kMax, {v});
}
MStatus MFnNumericAttribute::setMax(double v1, double v2)
{
    return SetLimit(object_, Limit::kMax, {v1, v2});
}
MStatus MFnNumericAttribute::setMax(double v1, double v2, double v3)
{
    return SetLimit(object_, Limit::kMax, {v1, v2, v3});
}
MStatus MFnNumericAttribute::setSoftMin(double v)
{
    return SetLimit(object_, Limit::kSoftMin, {v});
}
MStatus MFnNumericAttribute::setSoftMax(double v)
{
    return SetLimit(object_, Limit::kSoftMax, {v});
}

MStatus MFnNumericAttribute::getDefault(bool& v) const
{
    return GetDefaults(object_, v);
}
MStatus MFnNumericAttribute::getDefault(char& v) const
{
    return GetDefaults(object_, v);
}
MStatus MFnNumericAttribute::getDefault(short& v) const
{
    return GetDefaults(object_, v);
}
MStatus MFnNumericAttribute::getDefault(int& v) const
{
    return GetDefaults(object_, v);
}
MStatus MFnNumericAttribute::getDefault(float& v) const
{
    return GetDefaults(object_, v);
}
MStatus MFnNumericAttribute::getDefault(double& v) const
{
    return GetDefaults(object_, v);
}
MStatus MFnNumericAttribute::getDefault(double& x, double& y) const
{
    return GetDefaults(object_, x, y);
}
MStatus MFnNumericAttribute::getDefault(double& x, double& y, double& z) const
{
    return GetDefaults(object_, x, y, z);
}
MStatus MFnNumericAttribute::getDefault(float& x, float& y, float& z) const
{
    return GetDefaults(object_, x, y, z);
}
MStatus MFnNumericAttribute::setDefault(bool v)
{
    return SetDefaultValues(object_, v);
}
MStatus MFnNumericAttribute::setDefault(char v)
{
    return SetDefaultValues(object_, v);
}
MStatus MFnNumericAttribute::setDefault(short v)
{
    return SetDefaultValues(object_, v);
}
MStatus MFnNumericAttribute::setDefault(int v)
{
    return SetDefaultValues(object_, v);
}
MStatus MFnNumericAttribute::setDefault(float v)
{
    return SetDefaultValues(object_, v);
}
MStatus MFnNumericAttribute::setDefault(double v)
{
    return SetDefaultValues(object_, v);
}
MStatus MFnNumericAttribute::setDefault(int a, int b)
{
    return SetDefaultValues(object_, a, b);
}
MStatus MFnNumericAttribute::setDefault(float a, float b)
{
    return SetDefaultValues(object_, a, b);
}
MStatus MFnNumericAttribute::setDefault(double a, double b)
{
    return SetDefaultValues(object_, a, b);
}
MStatus MFnNumericAttribute::setDefault(int a, int b, int c)
{
    return SetDefaultValues(object_, a, b, c);
}
MStatus MFnNumericAttribute::setDefault(float a, float b, float c)
{
    return SetDefaultValues(object_, a, b, c);
}
MStatus MFnNumericAttribute::setDefault(double a, double b, double c)
{
    return SetDefaultValues(object_, a, b, c);
}
MStatus MFnNumericAttribute::setDefault(double a, double b, double c, double e)
{
    return SetDefaultValues(object_, a, b, c, e);
}

// ---- Typed -------------------------------------------------------------------------------------------------

MFnTypedAttribute::MFnTypedAttribute(const MObject& object, MStatus* status)
{
    attach(object, status);
}

bool MFnTypedAttribute::accepts(const MObject& object) const
{
    Attribute* a = AttributeOf(object);
    return a && a->kind == Attribute::Kind::Typed;
}

MObject MFnTypedAttribute::create(const MString& fullName, const MString& briefName, MFnData::Type type,
                                  const MObject& defaultData, MStatus* status)
{
    auto a = Make(fullName, briefName, Attribute::Kind::Typed);
    a->dataType = type;
    if (!defaultData.isNull())
    {
        DataObject* d = DataOf(defaultData);
        if (!d)
        {
            SetStatus(status, MStatus(MS::kInvalidParameter, "the default is not a data value"));
            return MObject();
        }
        a->defaultValue.data = std::static_pointer_cast<DataObject>(defaultData.hostObject());
    }
    return Finish(*this, a, status);
}

MObject MFnTypedAttribute::create(const MString& fullName, const MString& briefName, const MTypeId& id,
                                  const MObject& defaultData, MStatus* status)
{
    auto a = Make(fullName, briefName, Attribute::Kind::Typed);
    const DataType* registered = Session::Get().findDataType(id);
    a->dataType =
        registered && registered->kind == MPxData::kGeometryData ? MFnData::kPluginGeometry : MFnData::kPlugin;
    a->pluginDataId = id;
    if (!defaultData.isNull())
        a->defaultValue.data = std::dynamic_pointer_cast<DataObject>(defaultData.hostObject());
    return Finish(*this, a, status);
}

MFnData::Type MFnTypedAttribute::attrType(MStatus* status) const
{
    Attribute* a = Get(object_);
    SetStatus(status, a ? MS::kSuccess : MS::kFailure);
    return a ? a->dataType : MFnData::kInvalid;
}

MStatus MFnTypedAttribute::getDefault(MObject& defaultData) const
{
    Attribute* a = Get(object_);
    if (!a)
        return MS::kFailure;
    defaultData = a->defaultValue.data ? MObject(a->defaultValue.data) : MObject();
    return MS::kSuccess;
}

MStatus MFnTypedAttribute::setDefault(const MObject& defaultData)
{
    Attribute* a = Get(object_);
    if (!a)
        return MS::kFailure;
    a->defaultValue.data = std::dynamic_pointer_cast<DataObject>(defaultData.hostObject());
    return MS::kSuccess;
}

// ---- Enumeration --------------------------------------------------------------------------------------------

MFnEnumAttribute::MFnEnumAttribute(const MObject& object, MStatus* status)
{
    attach(object, status);
}

bool MFnEnumAttribute::accepts(const MObject& object) const
{
    Attribute* a = AttributeOf(object);
    return a && a->kind == Attribute::Kind::Enum;
}

MObject MFnEnumAttribute::create(const MString& fullName, const MString& briefName, short defaultValue, MStatus* status)
{
    auto a = Make(fullName, briefName, Attribute::Kind::Enum);
    a->numericType = MFnNumericData::kShort;
    a->defaultValue.setNumericType(MFnNumericData::kShort);
    a->defaultValue.set(0, defaultValue);
    return Finish(*this, a, status);
}

MStatus MFnEnumAttribute::addField(const MString& fieldName, short value)
{
    Attribute* a = Get(object_);
    if (!a)
        return MS::kFailure;
    if (TakeAttributeFault("addField", fieldName.asChar()))
        return InjectedFailure();
    for (const auto& f : a->enumFields)
        if (f.first == fieldName.asChar() || f.second == value)
            return MStatus(MS::kInvalidParameter, "the field name or value is already used");
    a->enumFields.emplace_back(fieldName.asChar(), value);
    return MS::kSuccess;
}

MString MFnEnumAttribute::fieldName(short value, MStatus* status) const
{
    Attribute* a = Get(object_);
    std::string name = a ? a->enumFieldName(value) : std::string();
    SetStatus(status, name.empty() ? MS::kInvalidParameter : MS::kSuccess);
    return MString(name.c_str());
}

short MFnEnumAttribute::fieldIndex(const MString& fieldName, MStatus* status) const
{
    Attribute* a = Get(object_);
    short value = 0;
    bool found = a && a->enumFieldValue(fieldName.asChar(), value);
    SetStatus(status, found ? MS::kSuccess : MS::kInvalidParameter);
    return value;
}

MStatus MFnEnumAttribute::getMin(short& minValue) const
{
    Attribute* a = Get(object_);
    if (!a || a->enumFields.empty())
        return MS::kFailure;
    minValue = a->enumFields[0].second;
    for (const auto& f : a->enumFields)
        minValue = std::min(minValue, f.second);
    return MS::kSuccess;
}

MStatus MFnEnumAttribute::getMax(short& maxValue) const
{
    Attribute* a = Get(object_);
    if (!a || a->enumFields.empty())
        return MS::kFailure;
    maxValue = a->enumFields[0].second;
    for (const auto& f : a->enumFields)
        maxValue = std::max(maxValue, f.second);
    return MS::kSuccess;
}

MStatus MFnEnumAttribute::setDefault(short value)
{
    Attribute* a = Get(object_);
    if (!a)
        return MS::kFailure;
    a->defaultValue.setNumericType(MFnNumericData::kShort);
    a->defaultValue.set(0, value);
    return MS::kSuccess;
}

MStatus MFnEnumAttribute::setDefault(const MString& fieldName)
{
    Attribute* a = Get(object_);
    short value = 0;
    if (!a || !a->enumFieldValue(fieldName.asChar(), value))
        return MS::kInvalidParameter;
    return setDefault(value);
}

MStatus MFnEnumAttribute::getDefault(short& value) const
{
    Attribute* a = Get(object_);
    if (!a)
        return MS::kFailure;
    value = static_cast<short>(a->defaultValue.get(0));
    return MS::kSuccess;
}

MString MFnEnumAttribute::defaultValue(MStatus* status) const
{
    short value = 0;
    MStatus s = getDefault(value);
    if (!s)
    {
        SetStatus(status, s);
        return MString();
    }
    return fieldName(value, status);
}

// ---- Message, matrix, unit, generic, compound -----------------------------------------------------------------

MFnMessageAttribute::MFnMessageAttribute(const MObject& object, MStatus* status)
{
    attach(object, status);
}
bool MFnMessageAttribute::accepts(const MObject& object) const
{
    Attribute* a = AttributeOf(object);
    return a && a->kind == Attribute::Kind::Message;
}
MObject MFnMessageAttribute::create(const MString& fullName, const MString& briefName, MStatus* status)
{
    auto a = Make(fullName, briefName, Attribute::Kind::Message);
    return Finish(*this, a, status);
}

MFnMatrixAttribute::MFnMatrixAttribute(const MObject& object, MStatus* status)
{
    attach(object, status);
}
bool MFnMatrixAttribute::accepts(const MObject& object) const
{
    Attribute* a = AttributeOf(object);
    return a && a->kind == Attribute::Kind::Matrix;
}
MObject MFnMatrixAttribute::create(const MString& fullName, const MString& briefName, Type type, MStatus* status)
{
    auto a = Make(fullName, briefName, Attribute::Kind::Matrix);
    a->matrixType = type;
    a->defaultValue.data = std::make_shared<MatrixData>();
    return Finish(*this, a, status);
}
MStatus MFnMatrixAttribute::getDefault(MMatrix& value) const
{
    Attribute* a = Get(object_);
    if (!a)
        return MS::kFailure;
    auto* m = dynamic_cast<MatrixData*>(a->defaultValue.data.get());
    value = m ? m->matrix : MMatrix();
    return MS::kSuccess;
}
MStatus MFnMatrixAttribute::setDefault(const MMatrix& value)
{
    Attribute* a = Get(object_);
    if (!a)
        return MS::kFailure;
    auto m = std::make_shared<MatrixData>();
    m->matrix = value;
    a->defaultValue.data = m;
    return MS::kSuccess;
}

MFnUnitAttribute::MFnUnitAttribute(const MObject& object, MStatus* status)
{
    attach(object, status);
}
bool MFnUnitAttribute::accepts(const MObject& object) const
{
    Attribute* a = AttributeOf(object);
    return a && a->kind == Attribute::Kind::Unit;
}
MObject MFnUnitAttribute::create(const MString& fullName, const MString& briefName, Type unitType, double defaultValue,
                                 MStatus* status)
{
    if (unitType <= kInvalid || unitType >= kLast)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "invalid unit type"));
        return MObject();
    }
    auto a = Make(fullName, briefName, Attribute::Kind::Unit);
    a->unitType = unitType;
    a->numericType = MFnNumericData::kDouble;
    a->defaultValue.setNumericType(MFnNumericData::kDouble);
    a->defaultValue.set(0, defaultValue);
    return Finish(*this, a, status);
}
MObject MFnUnitAttribute::create(const MString& fullName, const MString& briefName, const MTime& value, MStatus* status)
{
    return create(fullName, briefName, kTime, value.asUnits(MTime::kSeconds), status);
}
MObject MFnUnitAttribute::create(const MString& fullName, const MString& briefName, const MAngle& value,
                                 MStatus* status)
{
    return create(fullName, briefName, kAngle, value.asRadians(), status);
}
MObject MFnUnitAttribute::create(const MString& fullName, const MString& briefName, const MDistance& value,
                                 MStatus* status)
{
    return create(fullName, briefName, kDistance, value.asCentimeters(), status);
}
MFnUnitAttribute::Type MFnUnitAttribute::unitType(MStatus* status) const
{
    Attribute* a = Get(object_);
    SetStatus(status, a ? MS::kSuccess : MS::kFailure);
    return a ? a->unitType : kInvalid;
}
MStatus MFnUnitAttribute::getMin(double& v) const
{
    return GetLimit(object_, Limit::kMin, {&v});
}
MStatus MFnUnitAttribute::getMax(double& v) const
{
    return GetLimit(object_, Limit::kMax, {&v});
}
MStatus MFnUnitAttribute::getSoftMin(double& v) const
{
    return GetLimit(object_, Limit::kSoftMin, {&v});
}
MStatus MFnUnitAttribute::getSoftMax(double& v) const
{
    return GetLimit(object_, Limit::kSoftMax, {&v});
}
bool MFnUnitAttribute::hasMin(MStatus* s) const
{
    return HasLimit(object_, Limit::kMin, s);
}
bool MFnUnitAttribute::hasMax(MStatus* s) const
{
    return HasLimit(object_, Limit::kMax, s);
}
MStatus MFnUnitAttribute::setMin(double v)
{
    return SetLimit(object_, Limit::kMin, {v});
}
MStatus MFnUnitAttribute::setMax(double v)
{
    return SetLimit(object_, Limit::kMax, {v});
}
MStatus MFnUnitAttribute::setSoftMin(double v)
{
    return SetLimit(object_, Limit::kSoftMin, {v});
}
MStatus MFnUnitAttribute::setSoftMax(double v)
{
    return SetLimit(object_, Limit::kSoftMax, {v});
}
MStatus MFnUnitAttribute::getDefault(double& v) const
{
    Attribute* a = Get(object_);
    if (!a)
        return MS::kFailure;
    v = a->defaultValue.get(0);
    return MS::kSuccess;
}
MStatus MFnUnitAttribute::setDefault(double v)
{
    Attribute* a = Get(object_);
    if (!a)
        return MS::kFailure;
    a->defaultValue.setNumericType(MFnNumericData::kDouble);
    a->defaultValue.set(0, v);
    return MS::kSuccess;
}
MStatus MFnUnitAttribute::setDefault(const MTime& v)
{
    return setDefault(v.asUnits(MTime::kSeconds));
}
MStatus MFnUnitAttribute::setDefault(const MAngle& v)
{
    return setDefault(v.asRadians());
}
MStatus MFnUnitAttribute::setDefault(const MDistance& v)
{
    return setDefault(v.asCentimeters());
}

MFnGenericAttribute::MFnGenericAttribute(const MObject& object, MStatus* status)
{
    attach(object, status);
}
bool MFnGenericAttribute::accepts(const MObject& object) const
{
    Attribute* a = AttributeOf(object);
    return a && a->kind == Attribute::Kind::Generic;
}
MObject MFnGenericAttribute::create(const MString& fullName, const MString& briefName, MStatus* status)
{
    auto a = Make(fullName, briefName, Attribute::Kind::Generic);
    return Finish(*this, a, status);
}
MStatus MFnGenericAttribute::addNumericDataAccept(MFnNumericData::Type type)
{
    Attribute* a = Get(object_);
    if (!a)
        return MS::kFailure;
    a->acceptedNumeric.push_back(type);
    return MS::kSuccess;
}
MStatus MFnGenericAttribute::addDataAccept(MFnData::Type type)
{
    Attribute* a = Get(object_);
    if (!a)
        return MS::kFailure;
    a->acceptedData.push_back(type);
    return MS::kSuccess;
}
MStatus MFnGenericAttribute::addDataAccept(const MTypeId& id)
{
    Attribute* a = Get(object_);
    if (!a)
        return MS::kFailure;
    a->acceptedPluginData.push_back(id);
    return MS::kSuccess;
}
MStatus MFnGenericAttribute::removeNumericDataAccept(MFnNumericData::Type type)
{
    Attribute* a = Get(object_);
    if (!a)
        return MS::kFailure;
    auto& v = a->acceptedNumeric;
    v.erase(std::remove(v.begin(), v.end(), type), v.end());
    return MS::kSuccess;
}
MStatus MFnGenericAttribute::removeDataAccept(MFnData::Type type)
{
    Attribute* a = Get(object_);
    if (!a)
        return MS::kFailure;
    auto& v = a->acceptedData;
    v.erase(std::remove(v.begin(), v.end(), type), v.end());
    return MS::kSuccess;
}
MStatus MFnGenericAttribute::removeDataAccept(const MTypeId& id)
{
    Attribute* a = Get(object_);
    if (!a)
        return MS::kFailure;
    auto& v = a->acceptedPluginData;
    v.erase(std::remove(v.begin(), v.end(), id), v.end());
    return MS::kSuccess;
}

MFnCompoundAttribute::MFnCompoundAttribute(const MObject& object, MStatus* status)
{
    attach(object, status);
}
bool MFnCompoundAttribute::accepts(const MObject& object) const
{
    Attribute* a = AttributeOf(object);
    return a && a->kind == Attribute::Kind::Compound;
}
MObject MFnCompoundAttribute::create(const MString& fullName, const MString& briefName, MStatus* status)
{
    auto a = Make(fullName, briefName, Attribute::Kind::Compound);
    return Finish(*this, a, status);
}
MStatus MFnCompoundAttribute::addChild(const MObject& child)
{
    auto parent = std::dynamic_pointer_cast<Attribute>(object_.hostObject());
    auto c = std::dynamic_pointer_cast<Attribute>(child.hostObject());
    if (!parent || !c)
        return MStatus(MS::kInvalidParameter, "both objects must be attributes");
    if (parent->ownerType || parent->ownerNode)
        return MStatus(MS::kFailure, "children cannot be added once the compound belongs to a node");
    if (c->parent || c->ownerType || c->ownerNode)
        return MStatus(MS::kInvalidParameter, "the child attribute is already in use");
    if (c.get() == parent.get() || parent->isWithin(c.get()))
        return MStatus(MS::kInvalidParameter, "a compound cannot contain itself");
    AddChild(parent, c);
    return MS::kSuccess;
}
MStatus MFnCompoundAttribute::removeChild(const MObject& child)
{
    Attribute* parent = Get(object_);
    Attribute* c = AttributeOf(child);
    if (!parent || !c || c->parent != parent || parent->ownerType || parent->ownerNode)
        return MS::kInvalidParameter;
    auto& v = parent->children;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const std::shared_ptr<Attribute>& p) { return p.get() == c; }),
            v.end());
    c->parent = nullptr;
    for (unsigned i = 0; i < v.size(); ++i)
        v[i]->childIndex = i;
    return MS::kSuccess;
}
unsigned int MFnCompoundAttribute::numChildren(MStatus* status) const
{
    Attribute* a = Get(object_);
    SetStatus(status, a ? MS::kSuccess : MS::kFailure);
    return a ? static_cast<unsigned int>(a->children.size()) : 0u;
}
MObject MFnCompoundAttribute::child(unsigned int index, MStatus* status) const
{
    Attribute* a = Get(object_);
    if (!a || index >= a->children.size())
    {
        SetStatus(status, MS::kInvalidParameter);
        return MObject();
    }
    SetStatus(status, MS::kSuccess);
    return MObject(a->children[index]);
}
MStatus MFnCompoundAttribute::getAddAttrCmds(MStringArray& commands, bool) const
{
    commands.clear();
    return MS::kNotImplemented;
}
