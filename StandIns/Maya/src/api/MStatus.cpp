// The status value.
#include <maya/MStatus.h>

#include <iostream>

#include <maya/MString.h>

namespace
{
const char* StandardText(MS::MStatusCode code)
{
    switch (code)
    {
    case MS::kSuccess:
        return "Success";
    case MS::kFailure:
        return "(kFailure): Unexpected Internal Failure";
    case MS::kInsufficientMemory:
        return "(kInsufficientMemory): Insufficient Memory";
    case MS::kInvalidParameter:
        return "(kInvalidParameter): Invalid Parameter";
    case MS::kLicenseFailure:
        return "(kLicenseFailure): License Failure";
    case MS::kUnknownParameter:
        return "(kUnknownParameter): Unknown Parameter";
    case MS::kNotImplemented:
        return "(kNotImplemented): Not Implemented";
    case MS::kNotFound:
        return "(kNotFound): Not Found";
    case MS::kEndOfFile:
        return "(kEndOfFile): End of File";
    }
    return "Unknown";
}
} // namespace

MStatus::MStatus() = default;
MStatus::MStatus(MStatusCode code)
    : code_(code)
{
}
MStatus::MStatus(MStatusCode code, const std::string& message)
    : code_(code)
    , message_(message)
{
}
MStatus::MStatus(const MStatus& other) = default;
MStatus& MStatus::operator=(const MStatus& other) = default;
MStatus::~MStatus() = default;

void MStatus::clear()
{
    code_ = MS::kSuccess;
    message_.clear();
}

MString MStatus::errorString() const
{
    if (!message_.empty())
        return MString(message_.c_str());
    return MString(StandardText(code_));
}

void MStatus::setErrorString(const MString& text)
{
    message_ = text.asChar();
}

void MStatus::perror(const char* text) const
{
    std::cerr << (text ? text : "") << ": " << errorString() << "\n";
}

void MStatus::perror(const MString& text) const
{
    perror(text.asChar());
}

void MStatus::perror(const char* file, int line) const
{
    std::cerr << (file ? file : "") << ":" << line << ": " << errorString() << "\n";
}

std::ostream& operator<<(std::ostream& os, const MStatus& status)
{
    return os << status.errorString();
}
