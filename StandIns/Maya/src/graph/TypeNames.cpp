// Type names: one table per kind of type, searched both ways.
#include "StandIns/Maya/src/graph/TypeNames.h"

#include <utility>
#include <vector>

namespace MayaHost
{
namespace
{
template <typename Type>
using NameTable = std::vector<std::pair<Type, const char*>>;

const NameTable<MFnNumericData::Type>& NumericNames()
{
    static const NameTable<MFnNumericData::Type> names = {
        {MFnNumericData::kBoolean, "bool"},    {MFnNumericData::kByte, "byte"},
        {MFnNumericData::kChar, "char"},       {MFnNumericData::kShort, "short"},
        {MFnNumericData::kLong, "long"},       {MFnNumericData::kInt64, "int64"},
        {MFnNumericData::kFloat, "float"},     {MFnNumericData::kDouble, "double"},
        {MFnNumericData::k2Short, "short2"},   {MFnNumericData::k3Short, "short3"},
        {MFnNumericData::k2Long, "long2"},     {MFnNumericData::k3Long, "long3"},
        {MFnNumericData::k2Float, "float2"},   {MFnNumericData::k3Float, "float3"},
        {MFnNumericData::k2Double, "double2"}, {MFnNumericData::k3Double, "double3"},
        {MFnNumericData::k4Double, "double4"}};
    return names;
}

const NameTable<MFnData::Type>& DataNames()
{
    static const NameTable<MFnData::Type> names = {{MFnData::kString, "string"},
                                                   {MFnData::kMatrix, "matrix"},
                                                   {MFnData::kStringArray, "stringArray"},
                                                   {MFnData::kDoubleArray, "doubleArray"},
                                                   {MFnData::kFloatArray, "floatArray"},
                                                   {MFnData::kIntArray, "Int32Array"},
                                                   {MFnData::kPointArray, "pointArray"},
                                                   {MFnData::kVectorArray, "vectorArray"},
                                                   {MFnData::kMesh, "mesh"},
                                                   {MFnData::kNurbsCurve, "nurbsCurve"},
                                                   {MFnData::kNurbsSurface, "nurbsSurface"}};
    return names;
}

const NameTable<MFnUnitAttribute::Type>& UnitNames()
{
    static const NameTable<MFnUnitAttribute::Type> names = {{MFnUnitAttribute::kAngle, "doubleAngle"},
                                                            {MFnUnitAttribute::kDistance, "doubleLinear"},
                                                            {MFnUnitAttribute::kTime, "time"}};
    return names;
}

template <typename Type>
const char* NameInTable(const NameTable<Type>& names, Type type)
{
    for (const auto& n : names)
        if (n.first == type)
            return n.second;
    return nullptr;
}

template <typename Type>
bool TypeOf(const NameTable<Type>& names, const std::string& name, Type& type)
{
    for (const auto& n : names)
        if (name == n.second)
        {
            type = n.first;
            return true;
        }
    return false;
}
} // namespace

const char* NumericTypeName(MFnNumericData::Type type)
{
    return NameInTable(NumericNames(), type);
}
bool NumericTypeFromName(const std::string& name, MFnNumericData::Type& type)
{
    return TypeOf(NumericNames(), name, type);
}

const char* DataTypeName(MFnData::Type type)
{
    return NameInTable(DataNames(), type);
}
bool DataTypeFromName(const std::string& name, MFnData::Type& type)
{
    return TypeOf(DataNames(), name, type);
}

const char* UnitTypeName(MFnUnitAttribute::Type type)
{
    // Unit attributes are angles, distances or times.
    const char* name = NameInTable(UnitNames(), type);
    return name ? name : "time";
}
bool UnitTypeFromName(const std::string& name, MFnUnitAttribute::Type& type)
{
    return TypeOf(UnitNames(), name, type);
}

} // namespace MayaHost
