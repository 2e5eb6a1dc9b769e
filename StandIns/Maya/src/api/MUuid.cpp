// Node UUIDs.
#include <maya/MUuid.h>

#include <algorithm>
#include <cctype>

#include "StandIns/Maya/src/graph/SetStatus.h"
#include "StandIns/Maya/src/graph/Uuid.h"

using namespace MayaHost;

MUuid::MUuid() = default;
MUuid::MUuid(const MString& text, MStatus* status)
{
    std::string t = text.asChar();
    if (ValidUuid(t))
    {
        std::transform(t.begin(), t.end(), t.begin(),
                       [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
        text_ = t;
    }
    SetStatus(status, text_.empty() ? MStatus(MS::kInvalidParameter, "not a UUID: " + t) : MStatus(MS::kSuccess));
}
MUuid::MUuid(const MUuid& other) = default;
MUuid& MUuid::operator=(const MUuid& other) = default;
MUuid::~MUuid() = default;

bool MUuid::valid() const
{
    return !text_.empty();
}

MString MUuid::asString() const
{
    return MString(text_.c_str());
}

void MUuid::generate()
{
    text_ = NewUuid();
}

MStatus MUuid::copy(const MUuid& other)
{
    text_ = other.text_;
    return MS::kSuccess;
}
