// The syntax of a command: flags with their argument types, positional arguments and objects, query and edit.
#pragma once

#include <string>
#include <vector>

#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MSyntax
{
public:
    enum MArgType
    {
        kInvalidArgType,
        kNoArg,
        kBoolean,
        kLong,
        kDouble,
        kString,
        kUnsigned,
        kDistance,
        kAngle,
        kTime,
        kSelectionItem,
        kLastArgType
    };

    enum MObjectFormat
    {
        kInvalidObjectFormat,
        kNone,
        kStringObjects,
        kSelectionList,
        kLastObjectFormat
    };

    MSyntax();
    MSyntax(const MSyntax& other);
    MSyntax& operator=(const MSyntax& other);
    ~MSyntax();

    /// Adds a flag with up to six arguments. Fails with kInvalidParameter when a name is taken or malformed.
    MStatus addFlag(const char* shortName, const char* longName, MArgType argType1 = kNoArg, MArgType argType2 = kNoArg,
                    MArgType argType3 = kNoArg, MArgType argType4 = kNoArg, MArgType argType5 = kNoArg,
                    MArgType argType6 = kNoArg);
    MStatus makeFlagMultiUse(const char* flagName);
    MStatus makeFlagQueryWithFullArgs(const char* flagName, bool argsOptional);
    MStatus addArg(MArgType argType);
    void useSelectionAsDefault(bool useSelection);
    MStatus setObjectType(MObjectFormat objectFormat, unsigned int minimumObjects = 0);
    MStatus setObjectType(MObjectFormat objectFormat, unsigned int minimumObjects, unsigned int maximumObjects);
    MStatus setMinObjects(unsigned int minimumObjects);
    MStatus setMaxObjects(unsigned int maximumObjects);
    unsigned int minObjects() const { return minObjects_; }
    unsigned int maxObjects() const { return maxObjects_; }
    void enableQuery(bool supportsQuery = true);
    void enableEdit(bool supportsEdit = true);
    bool canQuery() const { return query_; }
    bool canEdit() const { return edit_; }

    // Host side.
    struct Flag
    {
        std::string shortName;
        std::string longName;
        std::vector<MArgType> args;
        bool multiUse = false;
        bool queryWithArgs = false;
        bool queryArgsOptional = false;
    };
    const std::vector<Flag>& flags() const { return flags_; }
    /// The flag of a name with or without its dash ("n", "-name"), or null.
    const Flag* findFlag(const std::string& name) const;
    const std::vector<MArgType>& args() const { return args_; }
    MObjectFormat objectFormat() const { return objectFormat_; }
    bool selectionAsDefault() const { return useSelection_; }
    /// A copy whose changes are also made to target, as the syntax that MPxContextCommand::syntax() returns is
    /// changed by appendSyntax. Target must outlive the copy and its copies.
    static MSyntax hostLinkedTo(MSyntax& target);

private:
    std::vector<Flag> flags_;
    std::vector<MArgType> args_;
    MObjectFormat objectFormat_ = kNone;
    unsigned int minObjects_ = 0;
    unsigned int maxObjects_ = 0xFFFFFFFFu;
    bool useSelection_ = false;
    bool query_ = false;
    bool edit_ = false;
    MSyntax* linked_ = nullptr;
    void syncLinked();
};
