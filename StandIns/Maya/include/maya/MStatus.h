// The status value every API call returns or fills in: a code and an optional error text.
#pragma once

#include <iosfwd>
#include <string>

#include <maya/MTypes.h>

class MString;

namespace MS
{
enum MStatusCode
{
    kSuccess = 0,
    kFailure,
    kInsufficientMemory,
    kInvalidParameter,
    kLicenseFailure,
    kUnknownParameter,
    kNotImplemented,
    kNotFound,
    kEndOfFile
};
} // namespace MS

/// Result of an API call. Converts to true on success.
class OPENMAYA_EXPORT MStatus
{
public:
    typedef MS::MStatusCode MStatusCode;
    static constexpr MStatusCode kSuccess = MS::kSuccess;
    static constexpr MStatusCode kFailure = MS::kFailure;
    static constexpr MStatusCode kInsufficientMemory = MS::kInsufficientMemory;
    static constexpr MStatusCode kInvalidParameter = MS::kInvalidParameter;
    static constexpr MStatusCode kLicenseFailure = MS::kLicenseFailure;
    static constexpr MStatusCode kUnknownParameter = MS::kUnknownParameter;
    static constexpr MStatusCode kNotImplemented = MS::kNotImplemented;
    static constexpr MStatusCode kNotFound = MS::kNotFound;
    static constexpr MStatusCode kEndOfFile = MS::kEndOfFile;

    MStatus();
    MStatus(MStatusCode code);
    MStatus(MStatusCode code, const std::string& message);
    MStatus(const MStatus& other);
    MStatus& operator=(const MStatus& other);
    ~MStatus();

    bool operator==(const MStatus& other) const { return code_ == other.code_; }
    bool operator==(MStatusCode code) const { return code_ == code; }
    bool operator!=(const MStatus& other) const { return code_ != other.code_; }
    bool operator!=(MStatusCode code) const { return code_ != code; }
    explicit operator bool() const { return code_ == MS::kSuccess; }

    bool error() const { return code_ != MS::kSuccess; }
    void clear();
    MStatusCode statusCode() const { return code_; }
    /// The error text: the message given with the failure, or the standard text of the code.
    MString errorString() const;
    void setErrorString(const MString& text);
    /// Writes "<text>: <errorString>" to standard error.
    void perror(const char* text) const;
    void perror(const MString& text) const;
    /// Writes "<file>:<line>: <errorString>" to standard error (the status-check macros use it).
    void perror(const char* file, int line) const;

    friend OPENMAYA_EXPORT std::ostream& operator<<(std::ostream& os, const MStatus& status);

private:
    MStatusCode code_ = MS::kSuccess;
    std::string message_;
};

/// A status code compared with a status, code first (MS::kSuccess != status), as plug-in code writes it.
inline bool operator==(MS::MStatusCode code, const MStatus& status)
{
    return status == code;
}
inline bool operator!=(MS::MStatusCode code, const MStatus& status)
{
    return status != code;
}

/// Status checks for plug-in code: a failed status is reported on standard error with the file and line; the
/// _AND_RETURN forms then return the given value or the status itself. (McheckErr is the plug-in's own.)
#define CHECK_MSTATUS(status)                                                                                          \
    do                                                                                                                 \
    {                                                                                                                  \
        MStatus _maya_status = (status);                                                                               \
        if (MStatus::kSuccess != _maya_status)                                                                         \
            _maya_status.perror(__FILE__, __LINE__);                                                                   \
    } while (0)

#define CHECK_MSTATUS_AND_RETURN(status, retVal)                                                                       \
    do                                                                                                                 \
    {                                                                                                                  \
        MStatus _maya_status = (status);                                                                               \
        if (MStatus::kSuccess != _maya_status)                                                                         \
        {                                                                                                              \
            _maya_status.perror(__FILE__, __LINE__);                                                                   \
            return (retVal);                                                                                           \
        }                                                                                                              \
    } while (0)

#define CHECK_MSTATUS_AND_RETURN_IT(status)                                                                            \
    do                                                                                                                 \
    {                                                                                                                  \
        MStatus _maya_status = (status);                                                                               \
        if (MStatus::kSuccess != _maya_status)                                                                         \
        {                                                                                                              \
            _maya_status.perror(__FILE__, __LINE__);                                                                   \
            return _maya_status;                                                                                       \
        }                                                                                                              \
    } while (0)
