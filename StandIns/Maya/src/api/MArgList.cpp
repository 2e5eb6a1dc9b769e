// Argument lists.
#include <maya/MArgList.h>

#include <utility>

#include <cctype>
#include <cstdlib>
#include <iomanip>
#include <ostream>
#include <sstream>

#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MStringArray.h>

#include "StandIns/Maya/src/graph/SetStatus.h"

using MayaHost::ReadInto;
using MayaHost::SetStatus;
#include "StandIns/Maya/src/graph/DataObjects.h"

namespace
{
bool ParseNumber(const std::string& text, double& value, bool integral)
{
    if (text.empty())
        return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    value = integral ? static_cast<double>(std::strtoll(begin, &end, 10)) : std::strtod(begin, &end);
    return end != begin && *end == '\0';
}

std::string FormatDouble(double v)
{
    std::ostringstream os;
    os << std::setprecision(17) << v;
    return os.str();
}

/// The item at an index of an array reader; null (and kInvalidParameter) past the end.
const MArgList::Item* ItemAt(const std::vector<MArgList::Item>& items, unsigned index, MStatus* status)
{
    if (index >= items.size())
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "argument index out of range"));
        return nullptr;
    }
    SetStatus(status, MS::kSuccess);
    return &items[index];
}

MArgList::Item ItemOf(MArgList::Item::Kind kind)
{
    MArgList::Item item;
    item.kind = kind;
    return item;
}

bool NumberOf(const MArgList::Item& item, double& value, bool integral)
{
    switch (item.kind)
    {
    case MArgList::Item::kBool:
        value = item.boolean ? 1.0 : 0.0;
        return true;
    case MArgList::Item::kInt:
        value = static_cast<double>(item.integer);
        return true;
    case MArgList::Item::kDouble:
        value = item.number;
        return true;
    case MArgList::Item::kString:
    {
        std::string t = item.text;
        if (t == "true" || t == "on" || t == "yes")
        {
            value = 1.0;
            return true;
        }
        if (t == "false" || t == "off" || t == "no")
        {
            value = 0.0;
            return true;
        }
        if (integral && ParseNumber(t, value, true))
            return true;
        return ParseNumber(t, value, false);
    }
    default:
        return false;
    }
}
} // namespace

const unsigned int MArgList::kInvalidArgIndex = 0xFFFFFFFFu;

MArgList::MArgList() = default;
MArgList::MArgList(const MArgList& other) = default;
MArgList& MArgList::operator=(const MArgList& other) = default;
MArgList::~MArgList() = default;

unsigned int MArgList::length(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return static_cast<unsigned int>(items_.size());
}

bool MArgList::isFlag(unsigned int index) const
{
    if (index >= items_.size())
        return false;
    const Item& item = items_[index];
    return item.kind == Item::kString && item.text.size() >= 2 && item.text[0] == '-' &&
           std::isalpha(static_cast<unsigned char>(item.text[1]));
}

unsigned int MArgList::flagIndex(const char* shortFlag, const char* longFlag) const
{
    auto normalise = [](const char* f)
    {
        std::string s = f ? f : "";
        if (!s.empty() && s[0] != '-')
            s = "-" + s;
        return s;
    };
    std::string s = normalise(shortFlag), l = normalise(longFlag);
    for (unsigned int i = 0; i < items_.size(); ++i)
    {
        if (items_[i].kind != Item::kString)
            continue;
        const std::string& t = items_[i].text;
        if ((!s.empty() && t == s) || (!l.empty() && t == l))
            return i;
    }
    return kInvalidArgIndex;
}

bool MArgList::asBool(unsigned int index, MStatus* status) const
{
    double v = 0;
    bool ok = index < items_.size() && NumberOf(items_[index], v, true);
    SetStatus(status, ok ? MStatus(MS::kSuccess) : MStatus(MS::kInvalidParameter, "a boolean is expected"));
    return ok && v != 0.0;
}

int MArgList::asInt(unsigned int index, MStatus* status) const
{
    double v = 0;
    bool ok = index < items_.size() && NumberOf(items_[index], v, true) && v >= -2147483648.0 && v <= 2147483647.0;
    SetStatus(status, ok ? MStatus(MS::kSuccess) : MStatus(MS::kInvalidParameter, "an integer is expected"));
    return ok ? static_cast<int>(v) : 0;
}

double MArgList::asDouble(unsigned int index, MStatus* status) const
{
    double v = 0;
    bool ok = index < items_.size() && NumberOf(items_[index], v, false);
    SetStatus(status, ok ? MStatus(MS::kSuccess) : MStatus(MS::kInvalidParameter, "a number is expected"));
    return ok ? v : 0.0;
}

MString MArgList::asString(unsigned int index, MStatus* status) const
{
    const Item* found = ItemAt(items_, index, status);
    if (!found)
        return MString();
    const Item& item = *found;
    switch (item.kind)
    {
    case Item::kString:
        return MString(item.text);
    case Item::kInt:
        return item.word && !item.text.empty() ? MString(item.text) : MString(std::to_string(item.integer));
    case Item::kDouble:
        return item.word && !item.text.empty() ? MString(item.text) : MString(FormatDouble(item.number));
    case Item::kBool:
        return MString(item.boolean ? "true" : "false");
    default:
        SetStatus(status, MStatus(MS::kInvalidParameter, "a string is expected"));
        return MString();
    }
}

MDistance MArgList::asDistance(unsigned int index, MStatus* status) const
{
    return MDistance(MDistance::uiToInternal(asDouble(index, status)), MDistance::kCentimeters);
}

MAngle MArgList::asAngle(unsigned int index, MStatus* status) const
{
    return MAngle(MAngle::uiToInternal(asDouble(index, status)), MAngle::kRadians);
}

MTime MArgList::asTime(unsigned int index, MStatus* status) const
{
    return MTime(asDouble(index, status), MTime::uiUnit());
}

MVector MArgList::asVector(unsigned int& index, unsigned int numElements, MStatus* status) const
{
    if (index < items_.size() && items_[index].kind == Item::kVector)
    {
        const auto& n = items_[index].numbers;
        SetStatus(status, MS::kSuccess);
        return MVector(n.size() > 0 ? n[0] : 0.0, n.size() > 1 ? n[1] : 0.0, n.size() > 2 ? n[2] : 0.0);
    }
    double v[3] = {0, 0, 0};
    if (numElements < 1 || numElements > 3 || index + numElements > items_.size())
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "not enough numbers for a vector"));
        return MVector();
    }
    for (unsigned i = 0; i < numElements; ++i)
    {
        MStatus s;
        v[i] = asDouble(index + i, &s);
        if (!s)
        {
            SetStatus(status, s);
            return MVector();
        }
    }
    index += numElements - 1;
    SetStatus(status, MS::kSuccess);
    return MVector(v[0], v[1], v[2]);
}

MPoint MArgList::asPoint(unsigned int& index, unsigned int numElements, MStatus* status) const
{
    if (numElements == 4)
    {
        if (index + 4 > items_.size())
        {
            SetStatus(status, MStatus(MS::kInvalidParameter, "not enough numbers for a point"));
            return MPoint();
        }
        MStatus s1, s2, s3, s4;
        MPoint p(asDouble(index, &s1), asDouble(index + 1, &s2), asDouble(index + 2, &s3), asDouble(index + 3, &s4));
        bool ok = s1 && s2 && s3 && s4;
        SetStatus(status, ok ? MStatus(MS::kSuccess) : MStatus(MS::kInvalidParameter, "a point needs numbers"));
        if (ok)
            index += 3;
        return ok ? p : MPoint();
    }
    return MPoint(asVector(index, numElements, status));
}

MMatrix MArgList::asMatrix(unsigned int& index, MStatus* status) const
{
    if (index + 16 > items_.size())
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "a matrix needs 16 numbers"));
        return MMatrix();
    }
    MMatrix m;
    for (unsigned k = 0; k < 16; ++k)
    {
        MStatus s;
        m.matrix[k / 4][k % 4] = asDouble(index + k, &s);
        if (!s)
        {
            SetStatus(status, s);
            return MMatrix();
        }
    }
    index += 15;
    SetStatus(status, MS::kSuccess);
    return m;
}

MStringArray MArgList::asStringArray(unsigned int& index, MStatus* status) const
{
    MStringArray result;
    const Item* found = ItemAt(items_, index, status);
    if (!found)
        return result;
    const Item& item = *found;
    if (item.kind == Item::kStringArray)
        for (const auto& s : item.strings)
            result.append(MString(s));
    else if (item.kind == Item::kIntArray || item.kind == Item::kDoubleArray)
        for (double d : item.numbers)
            result.append(MString(FormatDouble(d)));
    else
        result.append(asString(index));
    return result;
}

MIntArray MArgList::asIntArray(unsigned int& index, MStatus* status) const
{
    MIntArray result;
    const Item* found = ItemAt(items_, index, status);
    if (!found)
        return result;
    const Item& item = *found;
    if (item.kind == Item::kIntArray || item.kind == Item::kDoubleArray)
        for (double d : item.numbers)
        {
            const bool fits = d >= -2147483648.0 && d <= 2147483647.0;
            if (!fits)
                SetStatus(status, MStatus(MS::kInvalidParameter, "an integer is expected"));
            result.append(fits ? static_cast<int>(d) : 0);
        }
    else
        result.append(asInt(index, status));
    return result;
}

MDoubleArray MArgList::asDoubleArray(unsigned int& index, MStatus* status) const
{
    MDoubleArray result;
    const Item* found = ItemAt(items_, index, status);
    if (!found)
        return result;
    const Item& item = *found;
    if (item.kind == Item::kIntArray || item.kind == Item::kDoubleArray || item.kind == Item::kVector)
        for (double d : item.numbers)
            result.append(d);
    else
        result.append(asDouble(index, status));
    return result;
}

MStatus MArgList::get(unsigned int index, bool& value) const
{
    return ReadInto(value, [&](MStatus* s) { return asBool(index, s); });
}
MStatus MArgList::get(unsigned int index, int& value) const
{
    return ReadInto(value, [&](MStatus* s) { return asInt(index, s); });
}
MStatus MArgList::get(unsigned int index, double& value) const
{
    return ReadInto(value, [&](MStatus* s) { return asDouble(index, s); });
}
MStatus MArgList::get(unsigned int index, MString& value) const
{
    return ReadInto(value, [&](MStatus* s) { return asString(index, s); });
}
MStatus MArgList::get(unsigned int index, MDistance& value) const
{
    return ReadInto(value, [&](MStatus* s) { return asDistance(index, s); });
}
MStatus MArgList::get(unsigned int index, MAngle& value) const
{
    return ReadInto(value, [&](MStatus* s) { return asAngle(index, s); });
}
MStatus MArgList::get(unsigned int index, MTime& value) const
{
    return ReadInto(value, [&](MStatus* s) { return asTime(index, s); });
}
MStatus MArgList::get(unsigned int& index, MVector& value) const
{
    return ReadInto(value, [&](MStatus* s) { return asVector(index, 3, s); });
}
MStatus MArgList::get(unsigned int& index, MPoint& value) const
{
    return ReadInto(value, [&](MStatus* s) { return asPoint(index, 3, s); });
}
MStatus MArgList::get(unsigned int& index, MStringArray& value) const
{
    return ReadInto(value, [&](MStatus* s) { return asStringArray(index, s); });
}
MStatus MArgList::get(unsigned int& index, MIntArray& value) const
{
    return ReadInto(value, [&](MStatus* s) { return asIntArray(index, s); });
}
MStatus MArgList::get(unsigned int& index, MDoubleArray& value) const
{
    return ReadInto(value, [&](MStatus* s) { return asDoubleArray(index, s); });
}

MArgList& MArgList::addArg(bool value)
{
    Item item = ItemOf(Item::kBool);
    item.boolean = value;
    items_.push_back(std::move(item));
    return *this;
}
MArgList& MArgList::addArg(int value)
{
    Item item = ItemOf(Item::kInt);
    item.integer = value;
    items_.push_back(std::move(item));
    return *this;
}
MArgList& MArgList::addArg(double value)
{
    Item item = ItemOf(Item::kDouble);
    item.number = value;
    items_.push_back(std::move(item));
    return *this;
}
MArgList& MArgList::addArg(const MString& value)
{
    Item item = ItemOf(Item::kString);
    item.text = value.asChar();
    items_.push_back(std::move(item));
    return *this;
}
MArgList& MArgList::addArg(MString&& value)
{
    Item item = ItemOf(Item::kString);
    item.text = std::move(value.text_);
    value.text_.clear();
    value.invalidate();
    // As the copying form, which reads the text as a C string: it ends at the first zero byte.
    item.text.resize(std::char_traits<char>::length(item.text.c_str()));
    items_.push_back(std::move(item));
    return *this;
}
MArgList& MArgList::addArg(const MDistance& value)
{
    return addArg(value.asUnits(MDistance::uiUnit()));
}
MArgList& MArgList::addArg(const MAngle& value)
{
    return addArg(value.asUnits(MAngle::uiUnit()));
}
MArgList& MArgList::addArg(const MTime& value)
{
    return addArg(value.asUnits(MTime::uiUnit()));
}
MArgList& MArgList::addArg(const MVector& value)
{
    addArg(value.x);
    addArg(value.y);
    return addArg(value.z);
}
MArgList& MArgList::addArg(const MPoint& value)
{
    const MPoint cartesian = MPoint(value).cartesianize();
    return addArg(MVector(cartesian.x, cartesian.y, cartesian.z));
}
MArgList& MArgList::addArg(const MMatrix& value)
{
    for (int k = 0; k < 16; ++k)
        addArg(value.matrix[k / 4][k % 4]);
    return *this;
}
MArgList& MArgList::addArg(const MStringArray& value)
{
    Item item = ItemOf(Item::kStringArray);
    for (const auto& s : value)
        item.strings.push_back(s.asChar());
    items_.push_back(std::move(item));
    return *this;
}
MArgList& MArgList::addArg(const MIntArray& value)
{
    Item item = ItemOf(Item::kIntArray);
    item.numbers.assign(value.begin(), value.end());
    items_.push_back(std::move(item));
    return *this;
}
MArgList& MArgList::addArg(const MDoubleArray& value)
{
    Item item = ItemOf(Item::kDoubleArray);
    item.numbers.assign(value.begin(), value.end());
    items_.push_back(std::move(item));
    return *this;
}

std::ostream& operator<<(std::ostream& os, const MArgList& args)
{
    bool first = true;
    for (const auto& item : args.items_)
    {
        if (!first)
            os << ' ';
        first = false;
        switch (item.kind)
        {
        case MArgList::Item::kBool:
            os << (item.boolean ? "true" : "false");
            break;
        case MArgList::Item::kInt:
            os << item.integer;
            break;
        case MArgList::Item::kDouble:
            os << FormatDouble(item.number);
            break;
        case MArgList::Item::kString:
            if (args.isFlag(static_cast<unsigned int>(&item - args.items_.data())))
                os << item.text;
            else
                os << MayaHost::QuoteMel(item.text);
            break;
        case MArgList::Item::kVector:
            os << "<<";
            for (std::size_t i = 0; i < item.numbers.size(); ++i)
                os << (i ? ", " : "") << FormatDouble(item.numbers[i]);
            os << ">>";
            break;
        case MArgList::Item::kIntArray:
        case MArgList::Item::kDoubleArray:
            os << "{";
            for (std::size_t i = 0; i < item.numbers.size(); ++i)
                os << (i ? ", " : "") << FormatDouble(item.numbers[i]);
            os << "}";
            break;
        case MArgList::Item::kStringArray:
            os << "{";
            for (std::size_t i = 0; i < item.strings.size(); ++i)
                os << (i ? ", " : "") << MayaHost::QuoteMel(item.strings[i]);
            os << "}";
            break;
        }
    }
    return os;
}
