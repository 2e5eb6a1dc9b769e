// Command syntax.
#include <maya/MSyntax.h>

#include <cctype>

namespace
{
std::string WithoutDash(const char* name)
{
    std::string s = name ? name : "";
    if (!s.empty() && s[0] == '-')
        s.erase(0, 1);
    return s;
}

bool ValidName(const std::string& s)
{
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0])))
        return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}
} // namespace

MSyntax::MSyntax() = default;
MSyntax::MSyntax(const MSyntax& other) = default;
MSyntax& MSyntax::operator=(const MSyntax& other) = default;
MSyntax::~MSyntax() = default;

MStatus MSyntax::addFlag(const char* shortName, const char* longName, MArgType a1, MArgType a2, MArgType a3,
                         MArgType a4, MArgType a5, MArgType a6)
{
    std::string s = WithoutDash(shortName), l = WithoutDash(longName);
    // A flag may have only a long name (its short name empty), never neither.
    if ((s.empty() && l.empty()) || (!s.empty() && !ValidName(s)) || (!l.empty() && !ValidName(l)))
        return MStatus(MS::kInvalidParameter, "invalid flag name: -" + s + " / -" + l);
    // -q/-query and -e/-edit belong to the query and edit modes once they are enabled; otherwise a command may
    // use the names for flags of its own.
    const bool queryName = s == "q" || l == "query", editName = s == "e" || l == "edit";
    if ((!s.empty() && findFlag(s)) || (!l.empty() && findFlag(l)) || (queryName && canQuery()) ||
        (editName && canEdit()))
        return MStatus(MS::kInvalidParameter, "the flag -" + s + " is already defined");
    Flag flag;
    flag.shortName = s;
    flag.longName = l;
    for (MArgType t : {a1, a2, a3, a4, a5, a6})
        if (t != kNoArg && t != kInvalidArgType)
            flag.args.push_back(t);
    flags_.push_back(flag);
    syncLinked();
    return MS::kSuccess;
}

const MSyntax::Flag* MSyntax::findFlag(const std::string& nameIn) const
{
    std::string name = WithoutDash(nameIn.c_str());
    if (name.empty())
        return nullptr;
    for (const auto& f : flags_)
        if ((!f.shortName.empty() && f.shortName == name) || (!f.longName.empty() && f.longName == name))
            return &f;
    return nullptr;
}

MStatus MSyntax::makeFlagMultiUse(const char* flagName)
{
    for (auto& f : flags_)
        if (&f == findFlag(flagName))
        {
            f.multiUse = true;
            syncLinked();
            return MS::kSuccess;
        }
    return MStatus(MS::kInvalidParameter, "no such flag");
}

MStatus MSyntax::makeFlagQueryWithFullArgs(const char* flagName, bool argsOptional)
{
    for (auto& f : flags_)
        if (&f == findFlag(flagName))
        {
            f.queryWithArgs = true;
            f.queryArgsOptional = argsOptional;
            syncLinked();
            return MS::kSuccess;
        }
    return MStatus(MS::kInvalidParameter, "no such flag");
}

MStatus MSyntax::addArg(MArgType argType)
{
    if (argType == kNoArg || argType == kInvalidArgType || argType >= kLastArgType)
        return MS::kInvalidParameter;
    args_.push_back(argType);
    syncLinked();
    return MS::kSuccess;
}

void MSyntax::useSelectionAsDefault(bool useSelection)
{
    useSelection_ = useSelection;
    syncLinked();
}

MStatus MSyntax::setObjectType(MObjectFormat objectFormat, unsigned int minimumObjects)
{
    objectFormat_ = objectFormat;
    minObjects_ = minimumObjects;
    syncLinked();
    return MS::kSuccess;
}

MStatus MSyntax::setObjectType(MObjectFormat objectFormat, unsigned int minimumObjects, unsigned int maximumObjects)
{
    if (maximumObjects < minimumObjects)
        return MS::kInvalidParameter;
    objectFormat_ = objectFormat;
    minObjects_ = minimumObjects;
    maxObjects_ = maximumObjects;
    syncLinked();
    return MS::kSuccess;
}

MStatus MSyntax::setMinObjects(unsigned int minimumObjects)
{
    minObjects_ = minimumObjects;
    syncLinked();
    return MS::kSuccess;
}

MStatus MSyntax::setMaxObjects(unsigned int maximumObjects)
{
    maxObjects_ = maximumObjects;
    syncLinked();
    return MS::kSuccess;
}

void MSyntax::enableQuery(bool supportsQuery)
{
    query_ = supportsQuery;
    syncLinked();
}
void MSyntax::enableEdit(bool supportsEdit)
{
    edit_ = supportsEdit;
    syncLinked();
}

MSyntax MSyntax::hostLinkedTo(MSyntax& target)
{
    MSyntax linked(target);
    linked.linked_ = &target;
    return linked;
}

void MSyntax::syncLinked()
{
    if (!linked_)
        return;
    MSyntax* target = linked_;
    *target = *this;
    target->linked_ = nullptr;
}
