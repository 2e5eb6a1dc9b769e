// A file name as given (raw) and as resolved: the raw name may hold environment variables ($VAR or ${VAR}) and a
// leading "~"; the resolved name has them expanded and "." and ".." segments reduced.
#pragma once

#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MFileObject
{
public:
    enum MFileResolveMethod
    {
        kNone = 0,
        kExact = 1,
        kDirMap = 2,
        kReferenceMapping = 4,
        kRelative = 8,
        kInputFile = 16,
        kDefault = kExact | kDirMap | kReferenceMapping | kRelative | kInputFile,
        kStrict = kExact | kDirMap
    };

    MFileObject() = default;

    MStatus setRawName(const MString& fileName);
    MStatus setRawPath(const MString& pathName);
    MStatus setRawFullName(const MString& fullFileName);
    MStatus setFullName(const MString& fullFileName) { return setRawFullName(fullFileName); }
    MStatus overrideResolvedFullName(const MString& fullFileName, bool reresolveType = false);
    MStatus setResolveMethod(MFileResolveMethod method);
    MFileResolveMethod resolveMethod() const { return method_; }

    MString rawName() const;
    MString rawPath() const;
    MString rawFullName() const;
    MString expandedPath() const;
    MString expandedFullName() const;
    MString resolvedName() const;
    MString resolvedPath() const;
    MString resolvedFullName() const;
    MString fullName() const { return resolvedFullName(); }
    MString name() const { return resolvedName(); }
    MString path() const { return resolvedPath(); }
    bool exists() const;
    bool isSet() const { return path_.length() > 0 || name_.length() > 0; }

    /// Expands environment variables and "~", and reduces "." and ".." segments.
    static MString getResolvedFullName(const MString& fileName);

private:
    MString path_;
    MString name_;
    MString override_;
    MFileResolveMethod method_ = kDefault;
};
