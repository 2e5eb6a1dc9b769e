// Attribute descriptions.
#include "StandIns/Maya/src/graph/Attribute.h"

#include <maya/MAngle.h>
#include <maya/MDistance.h>
#include <maya/MObject.h>
#include <maya/MTime.h>

#include "StandIns/Maya/src/graph/DataObjects.h"

namespace MayaHost
{

MFn::Type Attribute::apiType() const
{
    switch (kind)
    {
    case Kind::Numeric:
        return MFn::kNumericAttribute;
    case Kind::Typed:
        return MFn::kTypedAttribute;
    case Kind::Enum:
        return MFn::kEnumAttribute;
    case Kind::Message:
        return MFn::kMessageAttribute;
    case Kind::Matrix:
        return matrixType == MFnMatrixAttribute::kFloat ? MFn::kFloatMatrixAttribute : MFn::kMatrixAttribute;
    case Kind::Unit:
        return unitType == MFnUnitAttribute::kAngle      ? MFn::kDoubleAngleAttribute
               : unitType == MFnUnitAttribute::kDistance ? MFn::kDoubleLinearAttribute
               : unitType == MFnUnitAttribute::kTime     ? MFn::kTimeAttribute
                                                         : MFn::kUnitAttribute;
    case Kind::Generic:
        return MFn::kGenericAttribute;
    case Kind::Compound:
        return MFn::kCompoundAttribute;
    case Kind::Light:
        return MFn::kLightDataAttribute;
    }
    return MFn::kAttribute;
}

const Attribute* Attribute::component(unsigned i) const
{
    return isNumericCompound() && i < children.size() ? children[i].get() : this;
}

namespace
{
/// The limit of component i: the attribute's own entry, else the one its numeric compound gives that component,
/// else the component attribute's own.
const std::optional<double>& LimitValueOf(const Attribute& a, const std::optional<double> (Attribute::*limit)[3],
                                          unsigned i)
{
    static const std::optional<double> none;
    if (i < 3 && (a.*limit)[i])
        return (a.*limit)[i];
    if (a.isNumericComponent() && a.childIndex < 3 && (a.parent->*limit)[a.childIndex])
        return (a.parent->*limit)[a.childIndex];
    const Attribute* child = a.component(i);
    if (child != &a && (child->*limit)[0])
        return (child->*limit)[0];
    return none;
}
} // namespace

double Attribute::clampToLimits(unsigned component, double value) const
{
    if (const auto& low = LimitValueOf(*this, &Attribute::minValue, component); low && value < *low)
        value = *low;
    if (const auto& high = LimitValueOf(*this, &Attribute::maxValue, component); high && value > *high)
        value = *high;
    return value;
}

bool Attribute::hasHardLimits() const
{
    for (unsigned i = 0; i < 3; ++i)
        if (LimitValueOf(*this, &Attribute::minValue, i) || LimitValueOf(*this, &Attribute::maxValue, i))
            return true;
    return false;
}

double Attribute::toUI(double v) const
{
    if (kind != Kind::Unit)
        return v;
    switch (unitType)
    {
    case MFnUnitAttribute::kAngle:
        return MAngle::internalToUI(v);
    case MFnUnitAttribute::kDistance:
        return MDistance::internalToUI(v);
    case MFnUnitAttribute::kTime:
        return v / MTime::secondsPerUnit(MTime::uiUnit());
    default:
        return v;
    }
}

double Attribute::fromUI(double v) const
{
    if (kind != Kind::Unit)
        return v;
    switch (unitType)
    {
    case MFnUnitAttribute::kAngle:
        return MAngle::uiToInternal(v);
    case MFnUnitAttribute::kDistance:
        return MDistance::uiToInternal(v);
    case MFnUnitAttribute::kTime:
        return v * MTime::secondsPerUnit(MTime::uiUnit());
    default:
        return v;
    }
}

const Attribute* Attribute::root() const
{
    const Attribute* a = this;
    while (a->parent)
        a = a->parent;
    return a;
}

unsigned Attribute::arrayDepth() const
{
    unsigned depth = 0;
    for (const Attribute* a = this; a; a = a->parent)
        if (a->array)
            ++depth;
    return depth;
}

bool Attribute::isWithin(const Attribute* ancestor) const
{
    for (const Attribute* a = this; a; a = a->parent)
        if (a == ancestor)
            return true;
    return false;
}

Attribute* Attribute::findChild(const std::string& childName) const
{
    for (const auto& child : children)
    {
        if (child->name == childName || child->shortName == childName)
            return child.get();
        if (Attribute* nested = child->findChild(childName))
            return nested;
    }
    return nullptr;
}

Value Attribute::makeDefault() const
{
    Value v;
    switch (kind)
    {
    case Kind::Numeric:
        if (isNumericCompound())
        {
            v.setNumericType(numericType);
            for (unsigned i = 0; i < children.size() && i < 4; ++i)
                v.set(i, children[i]->defaultValue.get(0));
        }
        else
            v = defaultValue;
        if (!v.isNumeric())
            v.setNumericType(numericType == MFnNumericData::kInvalid ? MFnNumericData::kDouble : numericType);
        break;
    case Kind::Enum:
        v = defaultValue;
        if (!v.isNumeric())
            v.setNumericType(MFnNumericData::kShort);
        break;
    case Kind::Unit:
        v = defaultValue;
        if (!v.isNumeric())
            v.setNumericType(MFnNumericData::kDouble);
        break;
    case Kind::Typed:
        if (defaultValue.data)
            v.data = defaultValue.data->clone();
        break;
    case Kind::Matrix:
        v.data = defaultValue.data ? defaultValue.data->clone() : std::make_shared<MatrixData>();
        break;
    default:
        break;
    }
    return v;
}

std::string Attribute::enumFieldName(short value) const
{
    for (const auto& field : enumFields)
        if (field.second == value)
            return field.first;
    return std::string();
}

bool Attribute::enumFieldValue(const std::string& fieldName, short& value) const
{
    for (const auto& field : enumFields)
        if (field.first == fieldName)
        {
            value = field.second;
            return true;
        }
    return false;
}

bool Attribute::acceptsData(const DataObject& data) const
{
    auto matchesPlugin = [](const DataObject& d, const MTypeId& id)
    {
        auto* plugin = dynamic_cast<const PluginData*>(&d);
        return plugin && plugin->typeId() == id;
    };
    switch (kind)
    {
    case Kind::Typed:
        if (dataType == MFnData::kAny)
            return true;
        if (dataType == MFnData::kPlugin || dataType == MFnData::kPluginGeometry)
            return matchesPlugin(data, pluginDataId);
        return data.dataType() == dataType;
    case Kind::Generic:
        for (auto type : acceptedData)
            if (type == data.dataType() || type == MFnData::kAny)
                return true;
        for (const auto& id : acceptedPluginData)
            if (matchesPlugin(data, id))
                return true;
        return data.dataType() == MFnData::kNumeric && !acceptedNumeric.empty();
    case Kind::Matrix:
        return data.dataType() == MFnData::kMatrix;
    default:
        return data.dataType() == MFnData::kNumeric;
    }
}

MFnData::Type Attribute::handleDataType() const
{
    switch (kind)
    {
    case Kind::Numeric:
    case Kind::Enum:
    case Kind::Unit:
        return MFnData::kNumeric;
    case Kind::Typed:
        return dataType;
    case Kind::Matrix:
        return MFnData::kMatrix;
    default:
        return MFnData::kInvalid;
    }
}

std::shared_ptr<Attribute> Attribute::clone() const
{
    auto copy = std::make_shared<Attribute>(*this);
    copy->ownerType = nullptr;
    copy->ownerNode = nullptr;
    copy->parent = nullptr;
    copy->children.clear();
    for (const auto& child : children)
    {
        auto c = child->clone();
        c->parent = copy.get();
        copy->children.push_back(c);
    }
    return copy;
}

Attribute* AttributeOf(const MObject& object)
{
    return dynamic_cast<Attribute*>(object.hostObject().get());
}

} // namespace MayaHost
