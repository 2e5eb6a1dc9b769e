// Data values: copies and their scene forms.
#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/graph/GuardedCall.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <sstream>

#include <maya/MArgList.h>
#include <maya/MPxData.h>
#include <maya/MPxGeometryData.h>

#include "StandIns/Maya/src/graph/BinaryIO.h"
#include "StandIns/Maya/src/graph/MessageCenter.h"
#include "StandIns/Maya/src/graph/SelectionNames.h"
#include "StandIns/Maya/src/graph/Session.h"
#include "StandIns/Maya/src/graph/TypeNames.h"

namespace MayaHost
{
namespace
{
std::string Quote(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
    {
        switch (c)
        {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

void WriteNumber(std::ostream& out, double v)
{
    out << FormatMelNumber(v);
}

/// Reads a count argument; fails when absent, negative or beyond what the remaining arguments can hold.
bool ReadCount(const MArgList& args, unsigned& index, unsigned perItem, unsigned& count)
{
    MStatus status;
    int n = args.asInt(index, &status);
    if (!status || n < 0)
        return false;
    unsigned available = args.length() - index - 1;
    if (perItem > 0 && static_cast<unsigned long long>(n) * perItem > available)
        return false;
    count = static_cast<unsigned>(n);
    ++index;
    return true;
}

bool ReadDouble(const MArgList& args, unsigned& index, double& v)
{
    MStatus status;
    v = args.asDouble(index, &status);
    if (!status)
        return false;
    ++index;
    return true;
}

template <typename T>
struct ArrayTraits;
template <>
struct ArrayTraits<MIntArray>
{
    static const char* name() { return "Int32Array"; }
    static unsigned width() { return 1; }
    static void write(std::ostream& out, int v) { out << v; }
    static bool read(const MArgList& args, unsigned& i, int& v)
    {
        MStatus s;
        v = args.asInt(i, &s);
        ++i;
        return static_cast<bool>(s);
    }
    static void writeBin(BinaryWriter& w, int v) { w.i32(v); }
    static void readBin(BinaryReader& r, int& v) { v = r.i32(); }
    static std::size_t binSize() { return 4; }
};
template <>
struct ArrayTraits<MFloatArray>
{
    static const char* name() { return "floatArray"; }
    static unsigned width() { return 1; }
    static void write(std::ostream& out, float v) { out << std::setprecision(9) << v; }
    static bool read(const MArgList& args, unsigned& i, float& v)
    {
        double d;
        bool ok = ReadDouble(args, i, d);
        v = static_cast<float>(d);
        return ok;
    }
    static void writeBin(BinaryWriter& w, float v) { w.f32(v); }
    static void readBin(BinaryReader& r, float& v) { v = r.f32(); }
    static std::size_t binSize() { return 4; }
};
template <>
struct ArrayTraits<MDoubleArray>
{
    static const char* name() { return "doubleArray"; }
    static unsigned width() { return 1; }
    static void write(std::ostream& out, double v) { WriteNumber(out, v); }
    static bool read(const MArgList& args, unsigned& i, double& v) { return ReadDouble(args, i, v); }
    static void writeBin(BinaryWriter& w, double v) { w.f64(v); }
    static void readBin(BinaryReader& r, double& v) { v = r.f64(); }
    static std::size_t binSize() { return 8; }
};
template <>
struct ArrayTraits<MPointArray>
{
    static const char* name() { return "pointArray"; }
    static unsigned width() { return 4; }
    static void write(std::ostream& out, const MPoint& p)
    {
        WriteNumber(out, p.x);
        out << ' ';
        WriteNumber(out, p.y);
        out << ' ';
        WriteNumber(out, p.z);
        out << ' ';
        WriteNumber(out, p.w);
    }
    static bool read(const MArgList& args, unsigned& i, MPoint& p)
    {
        return ReadDouble(args, i, p.x) && ReadDouble(args, i, p.y) && ReadDouble(args, i, p.z) &&
               ReadDouble(args, i, p.w);
    }
    static void writeBin(BinaryWriter& w, const MPoint& p)
    {
        w.f64(p.x);
        w.f64(p.y);
        w.f64(p.z);
        w.f64(p.w);
    }
    static void readBin(BinaryReader& r, MPoint& p)
    {
        p.x = r.f64();
        p.y = r.f64();
        p.z = r.f64();
        p.w = r.f64();
    }
    static std::size_t binSize() { return 32; }
};
template <>
struct ArrayTraits<MVectorArray>
{
    static const char* name() { return "vectorArray"; }
    static unsigned width() { return 3; }
    static void write(std::ostream& out, const MVector& p)
    {
        WriteNumber(out, p.x);
        out << ' ';
        WriteNumber(out, p.y);
        out << ' ';
        WriteNumber(out, p.z);
    }
    static bool read(const MArgList& args, unsigned& i, MVector& p)
    {
        return ReadDouble(args, i, p.x) && ReadDouble(args, i, p.y) && ReadDouble(args, i, p.z);
    }
    static void writeBin(BinaryWriter& w, const MVector& p)
    {
        w.f64(p.x);
        w.f64(p.y);
        w.f64(p.z);
    }
    static void readBin(BinaryReader& r, MVector& p)
    {
        p.x = r.f64();
        p.y = r.f64();
        p.z = r.f64();
    }
    static std::size_t binSize() { return 24; }
};
template <>
struct ArrayTraits<MStringArray>
{
    static const char* name() { return "stringArray"; }
    static unsigned width() { return 1; }
    static void write(std::ostream& out, const MString& s) { out << Quote(s.asChar()); }
    static bool read(const MArgList& args, unsigned& i, MString& s)
    {
        MStatus st;
        s = args.asString(i, &st);
        ++i;
        return static_cast<bool>(st);
    }
    static void writeBin(BinaryWriter& w, const MString& s) { w.str(s.asChar()); }
    static void readBin(BinaryReader& r, MString& s) { s = MString(r.str()); }
    static std::size_t binSize() { return 4; }
};

/// Reads the `length` bytes of a binary value and decodes them with `decode(BinaryReader&)`.
template <typename Decode>
MStatus DecodeBinary(std::istream& in, unsigned length, Decode decode)
{
    std::string buffer;
    if (!ReadAll(in, length, buffer))
        return MStatus(MS::kFailure, "the binary value is shorter than its declared length");
    BinaryReader r(buffer.data(), buffer.size());
    return decode(r);
}

/// Calls into the plug-in's data object; an exception is a failure naming the call.
template <typename Call>
MStatus Shielded(const MPxData* data, const char* label, Call call)
{
    if (!data)
        return MStatus(MS::kFailure, "empty plug-in data");
    return GuardedCall(
        call, [&](const char* what)
        { return MStatus(MS::kFailure, std::string(label) + " failed" + (what ? std::string(": ") + what : "")); });
}
} // namespace

std::string QuoteMel(const std::string& text)
{
    return Quote(text);
}

std::string FormatMelNumber(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return "0";
    char buffer[40];
    for (int precision = 15; precision <= 17; ++precision)
    {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value)
            break;
    }
    return buffer;
}

// ---- Numeric data -------------------------------------------------------------------------------------------

std::string NumericData::typeName() const
{
    // Single numbers have no type name of their own in setAttr -type.
    return NumericComponentCount(value.numeric) > 1 ? NumericTypeName(value.numeric) : "double";
}

MStatus NumericData::writeASCII(std::ostream& out) const
{
    unsigned n = NumericComponentCount(value.numeric);
    for (unsigned i = 0; i < n; ++i)
    {
        if (i)
            out << ' ';
        WriteNumber(out, value.get(i));
    }
    return MS::kSuccess;
}

MStatus NumericData::readASCII(const MArgList& args, unsigned& last)
{
    unsigned n = NumericComponentCount(value.numeric);
    unsigned i = 0;
    for (unsigned k = 0; k < n; ++k)
    {
        double v;
        if (!ReadDouble(args, i, v))
            return MStatus(MS::kFailure, "missing numbers for " + typeName());
        value.set(k, v);
    }
    last = i == 0 ? 0 : i - 1;
    return MS::kSuccess;
}

MStatus NumericData::writeBinary(std::ostream& out) const
{
    BinaryWriter w(out);
    w.u32(static_cast<std::uint32_t>(value.numeric));
    unsigned n = NumericComponentCount(value.numeric);
    for (unsigned i = 0; i < n; ++i)
        w.f64(value.get(i));
    return w.good() ? MS::kSuccess : MS::kFailure;
}

MStatus NumericData::readBinary(std::istream& in, unsigned length)
{
    auto decode = [&](BinaryReader& r) -> MStatus
    {
        auto type = static_cast<MFnNumericData::Type>(r.u32());
        if (!r.ok() || type <= MFnNumericData::kInvalid || type >= MFnNumericData::kLast)
            return MStatus(MS::kFailure, "bad numeric data");
        Value v;
        v.setNumericType(type);
        for (unsigned i = 0; i < NumericComponentCount(type); ++i)
            v.set(i, r.f64());
        if (!r.ok())
            return MStatus(MS::kFailure, "bad numeric data");
        value = v;
        return MS::kSuccess;
    };
    return DecodeBinary(in, length, decode);
}

// ---- Strings and matrices ------------------------------------------------------------------------------------

MStatus StringData::writeASCII(std::ostream& out) const
{
    out << Quote(text.asChar());
    return MS::kSuccess;
}

MStatus StringData::readASCII(const MArgList& args, unsigned& last)
{
    MStatus status;
    MString value = args.asString(0, &status);
    if (!status)
        return MStatus(MS::kFailure, "a string is expected");
    text = value;
    last = 0;
    return MS::kSuccess;
}

MStatus StringData::writeBinary(std::ostream& out) const
{
    BinaryWriter w(out);
    w.str(text.asChar());
    return w.good() ? MS::kSuccess : MS::kFailure;
}

MStatus StringData::readBinary(std::istream& in, unsigned length)
{
    auto decode = [&](BinaryReader& r) -> MStatus
    {
        std::string value = r.str();
        if (!r.ok())
            return MStatus(MS::kFailure, "bad string data");
        text = MString(value);
        return MS::kSuccess;
    };
    return DecodeBinary(in, length, decode);
}

MStatus MatrixData::writeASCII(std::ostream& out) const
{
    for (int i = 0; i < 16; ++i)
    {
        if (i)
            out << ' ';
        WriteNumber(out, matrix.matrix[i / 4][i % 4]);
    }
    return MS::kSuccess;
}

MStatus MatrixData::readASCII(const MArgList& args, unsigned& last)
{
    unsigned i = 0;
    MMatrix m;
    for (int k = 0; k < 16; ++k)
        if (!ReadDouble(args, i, m.matrix[k / 4][k % 4]))
            return MStatus(MS::kFailure, "a matrix needs 16 numbers");
    matrix = m;
    last = 15;
    return MS::kSuccess;
}

MStatus MatrixData::writeBinary(std::ostream& out) const
{
    BinaryWriter w(out);
    for (int k = 0; k < 16; ++k)
        w.f64(matrix.matrix[k / 4][k % 4]);
    return w.good() ? MS::kSuccess : MS::kFailure;
}

MStatus MatrixData::readBinary(std::istream& in, unsigned length)
{
    auto decode = [&](BinaryReader& r) -> MStatus
    {
        MMatrix m;
        for (int k = 0; k < 16; ++k)
            m.matrix[k / 4][k % 4] = r.f64();
        if (!r.ok())
            return MStatus(MS::kFailure, "bad matrix data");
        matrix = m;
        return MS::kSuccess;
    };
    return DecodeBinary(in, length, decode);
}

// ---- Arrays --------------------------------------------------------------------------------------------------

template <typename ArrayT, MFn::Type ApiT, MFnData::Type DataT>
std::string ArrayData<ArrayT, ApiT, DataT>::typeName() const
{
    return ArrayTraits<ArrayT>::name();
}

template <typename ArrayT, MFn::Type ApiT, MFnData::Type DataT>
MStatus ArrayData<ArrayT, ApiT, DataT>::writeASCII(std::ostream& out) const
{
    out << array.length();
    for (unsigned i = 0; i < array.length(); ++i)
    {
        out << ' ';
        ArrayTraits<ArrayT>::write(out, array[i]);
    }
    return MS::kSuccess;
}

template <typename ArrayT, MFn::Type ApiT, MFnData::Type DataT>
MStatus ArrayData<ArrayT, ApiT, DataT>::readASCII(const MArgList& args, unsigned& last)
{
    unsigned i = 0, count = 0;
    if (!ReadCount(args, i, ArrayTraits<ArrayT>::width(), count))
        return MStatus(MS::kFailure, "a " + typeName() + " value needs a valid count");
    ArrayT values;
    values.setLength(count);
    for (unsigned k = 0; k < count; ++k)
        if (!ArrayTraits<ArrayT>::read(args, i, values[k]))
            return MStatus(MS::kFailure, "a " + typeName() + " value has an unreadable element");
    array = values;
    last = i - 1;
    return MS::kSuccess;
}

template <typename ArrayT, MFn::Type ApiT, MFnData::Type DataT>
MStatus ArrayData<ArrayT, ApiT, DataT>::writeBinary(std::ostream& out) const
{
    BinaryWriter w(out);
    w.u32(array.length());
    for (unsigned i = 0; i < array.length(); ++i)
        ArrayTraits<ArrayT>::writeBin(w, array[i]);
    return w.good() ? MS::kSuccess : MS::kFailure;
}

template <typename ArrayT, MFn::Type ApiT, MFnData::Type DataT>
MStatus ArrayData<ArrayT, ApiT, DataT>::readBinary(std::istream& in, unsigned length)
{
    auto decode = [&](BinaryReader& r) -> MStatus
    {
        std::uint32_t n = r.count(ArrayTraits<ArrayT>::binSize());
        ArrayT values;
        values.setLength(n);
        for (std::uint32_t k = 0; k < n && r.ok(); ++k)
            ArrayTraits<ArrayT>::readBin(r, values[k]);
        if (!r.ok())
            return MStatus(MS::kFailure, "bad " + typeName() + " data");
        array = values;
        return MS::kSuccess;
    };
    return DecodeBinary(in, length, decode);
}

template class ArrayData<MIntArray, MFn::kIntArrayData, MFnData::kIntArray>;
template class ArrayData<MFloatArray, MFn::kFloatArrayData, MFnData::kFloatArray>;
template class ArrayData<MDoubleArray, MFn::kDoubleArrayData, MFnData::kDoubleArray>;
template class ArrayData<MPointArray, MFn::kPointArrayData, MFnData::kPointArray>;
template class ArrayData<MVectorArray, MFn::kVectorArrayData, MFnData::kVectorArray>;
template class ArrayData<MStringArray, MFn::kStringArrayData, MFnData::kStringArray>;

// ---- Components ----------------------------------------------------------------------------------------------

namespace
{
/// Runs of consecutive indices as Maya's component names ("f[0:3]", "f[7]").
std::vector<std::string> ComponentRanges(const char* name, const MIntArray& indices)
{
    std::vector<int> sorted;
    for (unsigned i = 0; i < indices.length(); ++i)
        sorted.push_back(indices[i]);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<std::string> ranges;
    for (std::size_t i = 0; i < sorted.size();)
    {
        std::size_t j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1)
            ++j;
        std::string range = std::to_string(sorted[i]) + (j > i ? ":" + std::to_string(sorted[j]) : "");
        ranges.push_back(std::string(name) + "[" + range + "]");
        i = j + 1;
    }
    return ranges;
}

/// Reads one of Maya's component names ("f[2:5]", "vtx[3]", "e[*]") into the list; false when it is not one or
/// names another component type than the list's.
bool ReadComponentName(const std::string& text, ComponentData& list, bool first)
{
    std::size_t open = text.find('['), close = text.size() - 1;
    if (open == std::string::npos || open == 0 || text[close] != ']')
        return false;
    MFn::Type type = ComponentTypeOf(text.substr(0, open));
    if (type == MFn::kInvalid || (!first && type != list.componentType))
        return false;
    list.componentType = type;
    std::string range = text.substr(open + 1, close - open - 1);
    if (range == "*")
    {
        list.complete = true;
        return true;
    }
    std::size_t colon = range.find(':');
    char* end = nullptr;
    long lower = std::strtol(range.c_str(), &end, 10);
    bool ok = end != range.c_str() && lower >= 0 && (colon == std::string::npos ? *end == '\0' : *end == ':');
    long upper = lower;
    if (ok && colon != std::string::npos)
    {
        const char* from = range.c_str() + colon + 1;
        upper = std::strtol(from, &end, 10);
        ok = end != from && *end == '\0' && upper >= lower;
    }
    if (!ok || upper - lower >= (1L << 24))
        return false;
    for (long i = lower; i <= upper; ++i)
        list.indices.append(static_cast<int>(i));
    return true;
}
} // namespace

MStatus ComponentData::writeASCII(std::ostream& out) const
{
    // Maya's form: the count of component names, then the names.
    const char* name = ComponentName(componentType);
    if (name && weights.length() == 0)
    {
        std::vector<std::string> names = complete && completeCount == 0
                                             ? std::vector<std::string>{std::string(name) + "[*]"}
                                             : ComponentRanges(name, allIndices());
        out << names.size();
        for (const auto& n : names)
            out << ' ' << QuoteMel(n);
        return MS::kSuccess;
    }
    out << static_cast<int>(componentType) << ' ' << (complete ? completeCount : -1) << ' ' << indices.length();
    for (unsigned i = 0; i < indices.length(); ++i)
        out << ' ' << indices[i];
    return MS::kSuccess;
}

MStatus ComponentData::readASCII(const MArgList& args, unsigned& last)
{
    if (args.length() > 1 && args.items()[1].kind == MArgList::Item::kString && !args.items()[1].word)
        return readComponentNames(args, last);
    MStatus s1, s2;
    int type = args.asInt(0, &s1);
    int completeValue = args.asInt(1, &s2);
    unsigned i = 2, count = 0;
    if (!s1 || !s2 || !ReadCount(args, i, 1, count))
        return MStatus(MS::kFailure, "bad component list");
    MIntArray values;
    for (unsigned k = 0; k < count; ++k)
    {
        MStatus s;
        values.append(args.asInt(i++, &s));
        if (!s)
            return MStatus(MS::kFailure, "bad component list");
    }
    componentType = static_cast<MFn::Type>(type);
    complete = completeValue >= 0;
    completeCount = complete ? completeValue : 0;
    indices = values;
    last = i - 1;
    return MS::kSuccess;
}

MStatus ComponentData::readComponentNames(const MArgList& args, unsigned& last)
{
    unsigned i = 0, count = 0;
    if (!ReadCount(args, i, 1, count))
        return MStatus(MS::kFailure, "bad component list");
    ComponentData read;
    for (unsigned k = 0; k < count; ++k, ++i)
    {
        MStatus s;
        std::string name = args.asString(i, &s).asChar();
        if (!s || !ReadComponentName(name, read, k == 0))
            return MStatus(MS::kFailure, "bad component name in a component list: " + name);
    }
    *this = read;
    last = i - 1;
    return MS::kSuccess;
}

MIntArray ComponentData::allIndices() const
{
    if (!complete)
        return indices;
    MIntArray all;
    for (int i = 0; i < completeCount; ++i)
        all.append(i);
    return all;
}

MStatus ComponentData::writeBinary(std::ostream& out) const
{
    BinaryWriter w(out);
    w.i32(static_cast<int>(componentType));
    w.i32(complete ? completeCount : -1);
    w.u32(indices.length());
    for (unsigned i = 0; i < indices.length(); ++i)
        w.i32(indices[i]);
    return w.good() ? MS::kSuccess : MS::kFailure;
}

MStatus ComponentData::readBinary(std::istream& in, unsigned length)
{
    auto decode = [&](BinaryReader& r) -> MStatus
    {
        int type = r.i32();
        int completeValue = r.i32();
        std::uint32_t n = r.count(4);
        MIntArray values;
        for (std::uint32_t k = 0; k < n; ++k)
            values.append(r.i32());
        if (!r.ok())
            return MStatus(MS::kFailure, "bad component list");
        componentType = static_cast<MFn::Type>(type);
        complete = completeValue >= 0;
        completeCount = complete ? completeValue : 0;
        indices = values;
        return MS::kSuccess;
    };
    return DecodeBinary(in, length, decode);
}

// ---- Plug-in data ---------------------------------------------------------------------------------------------

PluginData::PluginData(MPxData* data, bool geometry)
    : data_(data)
    , geometry_(geometry)
{
}

PluginData::~PluginData()
{
    MPxData* d = data_;
    data_ = nullptr;
    try
    {
        delete d;
    }
    catch (...)
    {
    }
}

MTypeId PluginData::typeId() const
{
    try
    {
        return data_ ? data_->typeId() : MTypeId();
    }
    catch (...)
    {
        return MTypeId();
    }
}

std::string PluginData::typeName() const
{
    try
    {
        return data_ ? data_->name().asChar() : std::string();
    }
    catch (...)
    {
        return std::string();
    }
}

std::shared_ptr<PluginData> PluginData::OwnerOf(MPxData* data)
{
    if (!data)
        return nullptr;
    if (auto owner = data->hostOwner().lock())
        return std::dynamic_pointer_cast<PluginData>(owner);
    auto wrapped = std::make_shared<PluginData>(data, dynamic_cast<MPxGeometryData*>(data) != nullptr);
    data->hostOwner() = wrapped;
    return wrapped;
}

std::shared_ptr<PluginData> PluginData::Create(const MTypeId& id, MStatus* status)
{
    const DataType* type = Session::Get().findDataType(id);
    if (!type || !type->creator)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "no plug-in data type has the id " + std::to_string(id.id())));
        return nullptr;
    }
    void* created = nullptr;
    try
    {
        created = type->creator();
    }
    catch (...)
    {
        ReportCallbackException(("creator of data type " + type->name).c_str());
    }
    if (!created)
    {
        SetStatus(status, MStatus(MS::kFailure, "the creator of data type " + type->name + " returned nothing"));
        return nullptr;
    }
    auto* data = static_cast<MPxData*>(created);
    auto wrapped = std::make_shared<PluginData>(data, type->kind == MPxData::kGeometryData);
    data->hostOwner() = wrapped;
    SetStatus(status, MS::kSuccess);
    return wrapped;
}

void GeometryData::copyGeometryStateTo(GeometryData& copy) const
{
    copy.matrix = matrix;
    copy.objectGroups.clear();
    for (const auto& group : objectGroups)
        copy.objectGroups[group.first] = std::static_pointer_cast<ComponentData>(group.second->clone());
}

DataPtr PluginData::clone() const
{
    auto copy = Create(typeId(), nullptr);
    if (!copy)
        return nullptr;
    try
    {
        copy->data_->copy(*data_);
    }
    catch (...)
    {
        ReportCallbackException("MPxData::copy");
    }
    copyGeometryStateTo(*copy);
    return copy;
}

MStatus PluginData::writeASCII(std::ostream& out) const
{
    return Shielded(data_, "writeASCII", [&] { return data_->writeASCII(out); });
}
MStatus PluginData::readASCII(const MArgList& args, unsigned& last)
{
    return Shielded(data_, "readASCII", [&] { return data_->readASCII(args, last); });
}
MStatus PluginData::writeBinary(std::ostream& out) const
{
    return Shielded(data_, "writeBinary", [&] { return data_->writeBinary(out); });
}
MStatus PluginData::readBinary(std::istream& in, unsigned length)
{
    return Shielded(data_, "readBinary", [&] { return data_->readBinary(in, length); });
}

DataObject* DataOf(const MObject& object)
{
    return dynamic_cast<DataObject*>(object.hostObject().get());
}

DataPtr CreateData(MFnData::Type type)
{
    switch (type)
    {
    case MFnData::kNumeric:
        return std::make_shared<NumericData>();
    case MFnData::kString:
        return std::make_shared<StringData>();
    case MFnData::kMatrix:
        return std::make_shared<MatrixData>();
    case MFnData::kIntArray:
        return std::make_shared<IntArrayData>();
    case MFnData::kFloatArray:
        return std::make_shared<FloatArrayData>();
    case MFnData::kDoubleArray:
        return std::make_shared<DoubleArrayData>();
    case MFnData::kPointArray:
        return std::make_shared<PointArrayData>();
    case MFnData::kVectorArray:
        return std::make_shared<VectorArrayData>();
    case MFnData::kStringArray:
        return std::make_shared<StringArrayData>();
    case MFnData::kComponentList:
        return std::make_shared<ComponentData>();
    case MFnData::kMesh:
        return std::make_shared<MeshData>();
    case MFnData::kNurbsCurve:
        return std::make_shared<CurveData>();
    case MFnData::kNurbsSurface:
        return std::make_shared<SurfaceData>();
    default:
        return nullptr;
    }
}

} // namespace MayaHost
