// Commands that describe attributes: attributeQuery (an attribute of a node or of a node type: flags, limits,
// defaults, enum fields, children and parents) and listAttr (a node's attributes, filtered by their flags).
#include <algorithm>
#include <optional>

#include <maya/MDoubleArray.h>
#include <maya/MGlobal.h>
#include <maya/MStringArray.h>

#include "StandIns/Maya/src/commands/AttributeFacts.h"
#include "StandIns/Maya/src/commands/BuiltinCommand.h"
#include "StandIns/Maya/src/graph/SelectionNames.h"
#include "StandIns/Maya/src/graph/TypeNames.h"

namespace MayaHost
{
namespace
{
class AttributeQueryCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("n", "node", MSyntax::kString);
        s.addFlag("typ", "type", MSyntax::kString);
        s.addFlag("tex", "typeExact", MSyntax::kString);
        for (const auto& flag : BooleanFlags())
            s.addFlag(flag.shortName, flag.longName);
        for (const auto& flag : ValueFlags())
            s.addFlag(flag.first, flag.second);
        s.setObjectType(MSyntax::kStringObjects, 1, 1);
        return s;
    }

    MStatus run(const MArgDatabase& db) override
    {
        std::string name = ObjectNames(db)[0].asChar();
        const Attribute* a = nullptr;
        MStatus status = find(db, name, a);
        if (!status)
            return status;
        if (db.isFlagSet("ex"))
        {
            setResult(a != nullptr);
            return MS::kSuccess;
        }
        if (!a)
            return MStatus(MS::kInvalidParameter,
                           "attributeQuery: No attribute named " + name + " was found on " + owner_ + ".");
        for (const auto& flag : ValueFlags())
            if (db.isFlagSet(flag.first))
                return answer(flag.first, *a);
        // Boolean flags: the logical and of all those given.
        bool any = false, all = true;
        for (const auto& flag : BooleanFlags())
            if (db.isFlagSet(flag.shortName))
            {
                any = true;
                all = all && flag.test(*a);
            }
        if (!any)
            return MStatus(MS::kInvalidParameter, "attributeQuery: a flag saying what to query is needed");
        setResult(all);
        return MS::kSuccess;
    }

private:
    struct BooleanFlag
    {
        const char* shortName;
        const char* longName;
        bool (*test)(const Attribute&);
    };
    static const std::vector<BooleanFlag>& BooleanFlags()
    {
        static const std::vector<BooleanFlag> flags = {
            {"ex", "exists", [](const Attribute&) { return true; }},
            {"k", "keyable", [](const Attribute& a) { return a.keyable; }},
            {"h", "hidden", [](const Attribute& a) { return a.hidden; }},
            {"w", "writable", [](const Attribute& a) { return a.writable; }},
            {"rd", "readable", [](const Attribute& a) { return a.readable; }},
            {"c", "connectable", [](const Attribute& a) { return a.connectable; }},
            {"st", "storable", [](const Attribute& a) { return a.storable; }},
            {"m", "multi", [](const Attribute& a) { return a.array; }},
            {"im", "indexMatters", [](const Attribute& a) { return a.indexMatters; }},
            {"i", "internal", [](const Attribute& a) { return a.internal; }},
            {"e", "enum", [](const Attribute& a) { return a.kind == Attribute::Kind::Enum; }},
            {"msg", "message", [](const Attribute& a) { return a.kind == Attribute::Kind::Message; }},
            {"uac", "usedAsColor", [](const Attribute& a) { return a.usedAsColor; }},
            {"uaf", "usedAsFilename", [](const Attribute& a) { return a.usedAsFilename; }},
            {"ch", "channelBox", [](const Attribute& a) { return a.channelBox; }},
            {"mne", "minExists", [](const Attribute& a) { return LimitInUI(a, AttributeLimit::kMin).has_value(); }},
            {"mxe", "maxExists", [](const Attribute& a) { return LimitInUI(a, AttributeLimit::kMax).has_value(); }},
            {"sme", "softMinExists",
             [](const Attribute& a) { return LimitInUI(a, AttributeLimit::kSoftMin).has_value(); }},
            {"sxe", "softMaxExists",
             [](const Attribute& a) { return LimitInUI(a, AttributeLimit::kSoftMax).has_value(); }},
            {"re", "rangeExists",
             [](const Attribute& a)
             { return LimitInUI(a, AttributeLimit::kMin) && LimitInUI(a, AttributeLimit::kMax); }},
            {"se", "softRangeExists",
             [](const Attribute& a)
             { return LimitInUI(a, AttributeLimit::kSoftMin) && LimitInUI(a, AttributeLimit::kSoftMax); }},
        };
        return flags;
    }
    static const std::vector<std::pair<const char*, const char*>>& ValueFlags()
    {
        static const std::vector<std::pair<const char*, const char*>> flags = {
            {"min", "minimum"},     {"max", "maximum"},   {"smn", "softMin"},      {"smx", "softMax"},
            {"r", "range"},         {"s", "softRange"},   {"ld", "listDefault"},   {"le", "listEnum"},
            {"lc", "listChildren"}, {"lp", "listParent"}, {"ls", "listSiblings"},  {"nn", "niceName"},
            {"ln", "longName"},     {"sn", "shortName"},  {"at", "attributeType"}, {"nc", "numberOfChildren"},
        };
        return flags;
    }

    /// The attribute on the node given by -node, or on the type given by -type / -typeExact.
    MStatus find(const MArgDatabase& db, const std::string& name, const Attribute*& a)
    {
        if (db.isFlagSet("n"))
        {
            MStatus status;
            owner_ = FlagString(db, "n");
            NodePtr node = NodeFromName(owner_, &status);
            if (!node)
                return status;
            a = node->findAttribute(name);
            return MS::kSuccess;
        }
        std::string typeName = FlagString(db, "typ", FlagString(db, "tex"));
        if (typeName.empty())
            return MStatus(MS::kInvalidParameter, "attributeQuery: -node or -type is needed");
        NodeType* type = Session::Get().findNodeType(typeName);
        if (!type)
            return MStatus(MS::kInvalidParameter, "attributeQuery: Unknown node type " + typeName);
        owner_ = typeName;
        a = type->findAttribute(name);
        if (a && db.isFlagSet("tex") && a->ownerType != type)
            a = nullptr;
        return MS::kSuccess;
    }

    MStatus answer(const std::string& flag, const Attribute& a)
    {
        auto limits = [&](std::initializer_list<AttributeLimit> which)
        {
            std::vector<double> values;
            for (AttributeLimit limit : which)
                if (auto value = LimitInUI(a, limit))
                    values.push_back(*value);
            if (values.size() == which.size())
                setResult(MDoubleArray(values.data(), static_cast<unsigned>(values.size())));
            return MStatus(values.size() == which.size() ? MS::kSuccess : MS::kInvalidParameter,
                           "attributeQuery: '" + a.name + "' has no such limit");
        };
        if (flag == "min")
            return limits({AttributeLimit::kMin});
        if (flag == "max")
            return limits({AttributeLimit::kMax});
        if (flag == "smn")
            return limits({AttributeLimit::kSoftMin});
        if (flag == "smx")
            return limits({AttributeLimit::kSoftMax});
        if (flag == "r")
            return limits({AttributeLimit::kMin, AttributeLimit::kMax});
        if (flag == "s")
            return limits({AttributeLimit::kSoftMin, AttributeLimit::kSoftMax});
        if (flag == "ld")
        {
            std::vector<double> defaults = DefaultsInUI(a);
            setResult(MDoubleArray(defaults.data(), static_cast<unsigned>(defaults.size())));
        }
        else if (flag == "le")
        {
            MStringArray fields;
            if (a.kind == Attribute::Kind::Enum)
                fields.append(MString(EnumFieldsText(a).c_str()));
            setResult(fields);
        }
        else if (flag == "lc" || flag == "ls")
        {
            const Attribute* owner = flag == "lc" ? &a : a.parent;
            MStringArray names;
            if (owner)
                for (const auto& child : owner->children)
                    if (child.get() != &a)
                        names.append(MString(child->name.c_str()));
            setResult(names);
        }
        else if (flag == "lp")
        {
            MStringArray names;
            if (a.parent)
                names.append(MString(a.parent->name.c_str()));
            setResult(names);
        }
        else if (flag == "nn")
            setResult(MString(a.niceName.c_str()));
        else if (flag == "ln")
            setResult(MString(a.name.c_str()));
        else if (flag == "sn")
            setResult(MString(a.shortName.c_str()));
        else if (flag == "at")
            setResult(MString(AttributeTypeName(a).c_str()));
        else if (flag == "nc")
            setResult(static_cast<int>(a.children.size()));
        return MS::kSuccess;
    }

    std::string owner_;
};

class ListAttrCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("k", "keyable");
        s.addFlag("cb", "channelBox");
        s.addFlag("ud", "userDefined");
        s.addFlag("r", "read");
        s.addFlag("w", "write");
        s.addFlag("c", "connectable");
        s.addFlag("s", "storable");
        s.addFlag("m", "multi");
        s.addFlag("a", "array");
        s.addFlag("l", "locked");
        s.addFlag("u", "unlocked");
        s.addFlag("v", "visible");
        s.addFlag("lf", "leaf");
        s.addFlag("sn", "shortNames");
        s.addFlag("st", "string", MSyntax::kString);
        s.makeFlagMultiUse("st");
        s.useSelectionAsDefault(true);
        s.setObjectType(MSyntax::kStringObjects);
        return s;
    }

    MStatus run(const MArgDatabase& db) override
    {
        MStringArray names = ObjectNames(db);
        if (names.length() == 0)
        {
            MSelectionList selection;
            MGlobal::getActiveSelectionList(selection);
            selection.getSelectionStrings(names);
        }
        std::vector<std::string> patterns;
        for (const auto& use : FlagUses(db, "st"))
            patterns.push_back(use.asString(0).asChar());
        MStringArray result;
        for (unsigned i = 0; i < names.length(); ++i)
        {
            MStatus status;
            NodePtr node;
            MPlug plug;
            status = NodeOrPlugFromName(names[i].asChar(), node, plug);
            if (!status)
                return status;
            if (!plug.isNull())
                list(db, *node, plug.hostPath().attribute, "", patterns, result);
            else
                for (Attribute* a : node->attributes())
                    list(db, *node, a, "", patterns, result);
        }
        setResult(result);
        return MS::kSuccess;
    }

private:
    /// Lists an attribute and its children; children of array compounds are named "parent.child".
    void list(const MArgDatabase& db, Node& node, const Attribute* a, const std::string& prefix,
              const std::vector<std::string>& patterns, MStringArray& out)
    {
        std::string name = prefix + (db.isFlagSet("sn") ? a->shortName : a->name);
        if (accepts(db, node, *a) &&
            (patterns.empty() || std::any_of(patterns.begin(), patterns.end(),
                                             [&](const std::string& p) { return WildcardMatch(p, name); })))
            out.append(MString(name.c_str()));
        std::string childPrefix = a->array || !prefix.empty() ? name + "." : std::string();
        for (const auto& child : a->children)
            list(db, node, child.get(), childPrefix, patterns, out);
    }

    bool accepts(const MArgDatabase& db, Node& node, const Attribute& a) const
    {
        MPlug plug(MObject(node.self()), MObject(const_cast<Attribute&>(a).shared_from_this()));
        // Channels are the numbers themselves: a numeric compound (translate) is not one, its children are.
        bool channel = !a.isNumericCompound();
        const struct
        {
            const char* flag;
            bool passes;
        } filters[] = {
            {"k", channel && plug.isKeyable()},
            {"cb", channel && plug.isChannelBox() && !plug.isKeyable()},
            {"ud", a.dynamic},
            {"r", a.readable},
            {"w", a.writable},
            {"c", a.connectable},
            {"s", a.storable},
            {"m", a.array},
            {"a", a.array},
            {"l", plug.isLocked()},
            {"u", !plug.isLocked()},
            {"v", !a.hidden},
            {"lf", a.children.empty()},
        };
        for (const auto& filter : filters)
            if (db.isFlagSet(filter.flag) && !filter.passes)
                return false;
        return true;
    }
};
} // namespace

void RegisterAttributeQueryCommands(Session& session)
{
    AddBuiltinCommand(session, "attributeQuery", CreateCommand<AttributeQueryCommand>, AttributeQueryCommand::Syntax);
    AddBuiltinCommand(session, "listAttr", CreateCommand<ListAttrCommand>, ListAttrCommand::Syntax);
}

} // namespace MayaHost
