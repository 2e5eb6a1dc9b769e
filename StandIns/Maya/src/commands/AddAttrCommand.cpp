// The addAttr command: dynamic attributes of every kind (numbers, units, enums, data, messages, matrices,
// compounds built from their children), and in query and edit mode an attribute's type, names, flags, limits and
// default.
#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>

#include "StandIns/Maya/src/commands/AttributeFacts.h"
#include "StandIns/Maya/src/commands/BuiltinCommand.h"
#include "StandIns/Maya/src/graph/TypeNames.h"

namespace MayaHost
{
namespace
{
class AddAttrCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("ln", "longName", MSyntax::kString);
        s.addFlag("sn", "shortName", MSyntax::kString);
        s.addFlag("nn", "niceName", MSyntax::kString);
        s.addFlag("at", "attributeType", MSyntax::kString);
        s.addFlag("dt", "dataType", MSyntax::kString);
        s.addFlag("dv", "defaultValue", MSyntax::kDouble);
        s.addFlag("min", "minValue", MSyntax::kDouble);
        s.addFlag("max", "maxValue", MSyntax::kDouble);
        s.addFlag("smn", "softMinValue", MSyntax::kDouble);
        s.addFlag("smx", "softMaxValue", MSyntax::kDouble);
        s.addFlag("k", "keyable", MSyntax::kBoolean);
        s.addFlag("h", "hidden", MSyntax::kBoolean);
        s.addFlag("s", "storable", MSyntax::kBoolean);
        s.addFlag("r", "readable", MSyntax::kBoolean);
        s.addFlag("w", "writable", MSyntax::kBoolean);
        s.addFlag("m", "multi");
        s.addFlag("im", "indexMatters", MSyntax::kBoolean);
        s.addFlag("en", "enumName", MSyntax::kString);
        s.addFlag("p", "parent", MSyntax::kString);
        s.addFlag("nc", "numberOfChildren", MSyntax::kUnsigned);
        s.addFlag("uac", "usedAsColor");
        s.addFlag("uaf", "usedAsFilename");
        s.addFlag("ci", "cachedInternally", MSyntax::kBoolean);
        s.addFlag("hnv", "hasMinValue", MSyntax::kBoolean);
        s.addFlag("hxv", "hasMaxValue", MSyntax::kBoolean);
        s.addFlag("hsn", "hasSoftMinValue", MSyntax::kBoolean);
        s.addFlag("hsx", "hasSoftMaxValue", MSyntax::kBoolean);
        s.addFlag("ex", "exists");
        s.setObjectType(MSyntax::kStringObjects);
        s.enableQuery(true);
        s.enableEdit(true);
        return s;
    }
    bool isUndoable() const override { return undoable_; }

    MStatus run(const MArgDatabase& db) override
    {
        if (db.isQuery())
            return query(db);
        if (db.isEdit())
            return edit(db);
        undoable_ = true;
        MStatus status;
        if (!db.isFlagSet("ln") && !db.isFlagSet("sn"))
            return MStatus(MS::kInvalidParameter, "addAttr: a long or short name is needed");
        MSelectionList list;
        status = ObjectsOrSelection(db, list);
        if (!status)
            return status;
        if (list.length() == 0)
            return MStatus(MS::kInvalidParameter, "addAttr: no node given or selected");
        MObject nodeObject;
        list.getDependNode(0, nodeObject);
        node_ = NodePtrOf(nodeObject);
        std::string ln = FlagString(db, "ln", FlagString(db, "sn"));
        std::string sn = FlagString(db, "sn", ln);
        // A name must be usable in a plug name: a letter or underscore, then letters, digits and underscores.
        for (const std::string* name : {&ln, &sn})
        {
            bool valid = !name->empty() && !std::isdigit(static_cast<unsigned char>((*name)[0]));
            for (char c : *name)
                valid = valid && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
            if (!valid)
                return MStatus(MS::kInvalidParameter, "addAttr: '" + *name + "' is not a valid attribute name");
        }
        std::string at = FlagString(db, "at");
        std::string dt = FlagString(db, "dt");
        if (at.empty() && dt.empty())
            at = "double";
        PendingList& pending = PendingOf(node_);
        std::string parentName = db.isFlagSet("p") ? db.flagArgumentString("p", 0).asChar() : std::string();
        auto findPending = [&pending](const std::string& name)
        {
            return std::find_if(pending.begin(), pending.end(),
                                [&](const PendingCompound& p) { return p.name == name || p.shortName == name; });
        };
        if (!parentName.empty() && findPending(parentName) == pending.end())
            return MStatus(MS::kInvalidParameter,
                           "addAttr: the parent '" + parentName + "' is not a compound waiting for children");
        // A numeric compound (double3, float2, ...) has as many children as components, -nc or not.
        MFnNumericData::Type compoundType;
        unsigned components = NumericTypeFromName(at, compoundType) ? NumericComponentCount(compoundType) : 0;
        if (db.isFlagSet("nc") || components > 1)
        {
            // A compound (or numeric compound such as double3) waits for its children, added with -p; it may
            // itself be the child of a compound that waits.
            PendingCompound p;
            p.name = ln;
            p.shortName = sn;
            p.type = at;
            p.parent = parentName;
            p.count = db.isFlagSet("nc") ? static_cast<unsigned>(db.flagArgumentInt("nc", 0)) : components;
            p.flags = ReadFlags(db);
            if (p.count == 0)
                return MStatus(MS::kInvalidParameter, "addAttr: a compound needs at least one child");
            if (findPending(ln) != pending.end() || findPending(sn) != pending.end())
                return MStatus(MS::kInvalidParameter,
                               "addAttr: a compound named '" + ln + "' already waits for children");
            pending.push_back(p);
            return MS::kSuccess;
        }
        MObject attribute;
        status = makeAttribute(ln, sn, at, dt, db, attribute);
        if (!status)
            return status;
        Attribute* a = AttributeOf(attribute);
        ReadFlags(db).applyTo(*a);
        if (db.isFlagSet("dv"))
            SetDefaultFromUI(*a, db.flagArgumentDouble("dv", 0));
        ApplyLimits(db, *a);
        // A child goes into its waiting parent; a parent that has all its children is made and goes into its
        // own parent in turn, up to the top-level compound, which is added to the node.
        while (!parentName.empty())
        {
            auto it = findPending(parentName);
            it->children.push_back(attribute);
            if (it->children.size() < it->count)
                return MS::kSuccess;
            PendingCompound complete = std::move(*it);
            pending.erase(it);
            attribute = completeCompound(complete, status);
            if (!status)
                return status;
            parentName = complete.parent;
            if (!parentName.empty() && findPending(parentName) == pending.end())
                return MStatus(MS::kInvalidParameter,
                               "addAttr: the parent '" + parentName + "' is not a compound waiting for children");
        }
        attribute_ = attribute;
        return redoIt();
    }
    // removeAttribute leaves the attribute without an owner, ready to be added again. An edit swaps the
    // attribute's settings with those kept.
    MStatus redoIt() override
    {
        if (edited_)
            return swapEdited();
        return attribute_.isNull() ? MStatus(MS::kSuccess) : MFnDependencyNode(MObject(node_)).addAttribute(attribute_);
    }
    MStatus undoIt() override
    {
        if (edited_)
            return swapEdited();
        return attribute_.isNull() ? MStatus(MS::kSuccess)
                                   : MFnDependencyNode(MObject(node_)).removeAttribute(attribute_);
    }

private:
    /// The settings an edit changes.
    struct Settings
    {
        std::optional<double> min, max, softMin, softMax;
        Value defaultValue;
        bool keyable = false, hidden = false;
        std::string niceName;
        std::vector<std::pair<std::string, short>> enumFields;

        static Settings Of(const Attribute& a)
        {
            return {a.minValue[0], a.maxValue[0], a.softMin,  a.softMax,   a.defaultValue,
                    a.keyable,     a.hidden,      a.niceName, a.enumFields};
        }
        void applyTo(Attribute& a) const
        {
            a.minValue[0] = min;
            a.maxValue[0] = max;
            a.softMin = softMin;
            a.softMax = softMax;
            a.defaultValue = defaultValue;
            a.keyable = keyable;
            a.hidden = hidden;
            a.niceName = niceName;
            a.enumFields = enumFields;
        }
    };

    /// The flags of each limit: its value and whether it exists.
    struct LimitFlags
    {
        const char* value;
        const char* has;
        AttributeLimit limit;
    };
    static constexpr LimitFlags kLimitFlags[] = {{"min", "hnv", AttributeLimit::kMin},
                                                 {"max", "hxv", AttributeLimit::kMax},
                                                 {"smn", "hsn", AttributeLimit::kSoftMin},
                                                 {"smx", "hsx", AttributeLimit::kSoftMax}};

    /// -min/-max/-smn/-smx set a limit (in UI units); -hnv/-hxv/-hsn/-hsx false remove one.
    static void ApplyLimits(const MArgDatabase& db, Attribute& a)
    {
        for (const auto& l : kLimitFlags)
        {
            if (db.isFlagSet(l.value))
                SetLimitFromUI(a, l.limit, db.flagArgumentDouble(l.value, 0));
            if (db.isFlagSet(l.has) && !FlagBool(db, l.has))
                SetLimitFromUI(a, l.limit, std::nullopt);
        }
    }

    /// The attribute queried or edited: "node.attr" given as the object, or the node with -ln/-sn naming it.
    MStatus target(const MArgDatabase& db, Attribute*& attribute, bool* exists = nullptr)
    {
        MStringArray names = ObjectNames(db);
        if (names.length() == 0)
            return MStatus(MS::kInvalidParameter, "addAttr: the attribute (node.attribute) is expected");
        std::string name = names[0].asChar();
        std::size_t dot = name.find('.');
        MStatus status;
        NodePtr node = NodeFromName(dot == std::string::npos ? name : name.substr(0, dot), &status);
        if (!node)
            return status;
        attribute = dot == std::string::npos ? nullptr : node->findAttribute(name.substr(dot + 1));
        if (exists)
        {
            *exists = attribute != nullptr;
            return MS::kSuccess;
        }
        if (!attribute)
            return MStatus(MS::kInvalidParameter, "addAttr: no attribute '" + name + "'");
        node_ = node;
        return MS::kSuccess;
    }

    MStatus query(const MArgDatabase& db)
    {
        Attribute* a = nullptr;
        bool exists = false;
        MStatus status = target(db, a, db.isFlagSet("ex") ? &exists : nullptr);
        if (!status)
            return status;
        if (db.isFlagSet("ex"))
        {
            setResult(exists);
            return MS::kSuccess;
        }
        for (const auto& l : kLimitFlags)
        {
            std::optional<double> limit = LimitInUI(*a, l.limit);
            if (db.isFlagSet(l.value))
            {
                if (limit)
                    setResult(*limit);
                return MS::kSuccess;
            }
            if (db.isFlagSet(l.has))
            {
                setResult(limit.has_value());
                return MS::kSuccess;
            }
        }
        if (db.isFlagSet("dv"))
        {
            std::vector<double> defaults = DefaultsInUI(*a);
            setResult(defaults.empty() ? 0.0 : defaults[0]);
        }
        else if (db.isFlagSet("at"))
            setResult(MString(AttributeTypeName(*a).c_str()));
        else if (db.isFlagSet("dt"))
            setResult(MString(a->kind == Attribute::Kind::Typed ? DataTypeName(a->dataType) : ""));
        else if (db.isFlagSet("ln"))
            setResult(MString(a->name.c_str()));
        else if (db.isFlagSet("sn"))
            setResult(MString(a->shortName.c_str()));
        else if (db.isFlagSet("nn"))
            setResult(MString(a->niceName.c_str()));
        else if (db.isFlagSet("en"))
            setResult(MString(EnumFieldsText(*a).c_str()));
        else if (db.isFlagSet("nc"))
            setResult(static_cast<int>(a->children.size()));
        else if (db.isFlagSet("p"))
            setResult(MString(a->parent ? a->parent->name.c_str() : ""));
        else if (db.isFlagSet("k"))
            setResult(a->keyable);
        else if (db.isFlagSet("h"))
            setResult(a->hidden);
        else if (db.isFlagSet("s"))
            setResult(a->storable);
        else if (db.isFlagSet("r"))
            setResult(a->readable);
        else if (db.isFlagSet("w"))
            setResult(a->writable);
        else if (db.isFlagSet("m"))
            setResult(a->array);
        else if (db.isFlagSet("im"))
            setResult(a->indexMatters);
        else if (db.isFlagSet("uac"))
            setResult(a->usedAsColor);
        else if (db.isFlagSet("uaf"))
            setResult(a->usedAsFilename);
        else
            return MStatus(MS::kInvalidParameter, "addAttr: the flag to query is missing");
        return MS::kSuccess;
    }

    MStatus edit(const MArgDatabase& db)
    {
        Attribute* a = nullptr;
        MStatus status = target(db, a);
        if (!status)
            return status;
        Settings before = Settings::Of(*a);
        ApplyLimits(db, *a);
        if (db.isFlagSet("dv"))
            SetDefaultFromUI(*a, db.flagArgumentDouble("dv", 0));
        if (db.isFlagSet("k"))
            a->keyable = FlagBool(db, "k");
        if (db.isFlagSet("h"))
            a->hidden = FlagBool(db, "h");
        if (db.isFlagSet("nn"))
            a->niceName = FlagString(db, "nn");
        if (db.isFlagSet("en") && (a->kind != Attribute::Kind::Enum || !SetEnumFields(*a, FlagString(db, "en"))))
        {
            before.applyTo(*a);
            return MStatus(MS::kInvalidParameter, "addAttr: -enumName needs an enum attribute and field names");
        }
        edited_ = a;
        kept_ = before;
        undoable_ = true;
        return MS::kSuccess;
    }

    MStatus swapEdited()
    {
        Settings now = Settings::Of(*edited_);
        kept_.applyTo(*edited_);
        kept_ = now;
        return MS::kSuccess;
    }

    /// The flags that apply to any attribute, compounds included.
    struct Flags
    {
        std::string niceName;
        std::optional<bool> keyable, hidden, storable, readable, writable, indexMatters;
        bool array = false, color = false, filename = false;

        void applyTo(Attribute& a) const
        {
            if (!niceName.empty())
                a.niceName = niceName;
            a.keyable = keyable.value_or(a.keyable);
            a.hidden = hidden.value_or(a.hidden);
            a.storable = storable.value_or(a.storable);
            a.readable = readable.value_or(a.readable);
            a.writable = writable.value_or(a.writable);
            a.indexMatters = indexMatters.value_or(a.indexMatters);
            a.array = a.array || array;
            a.usedAsColor = a.usedAsColor || color;
            a.usedAsFilename = a.usedAsFilename || filename;
        }
    };
    static Flags ReadFlags(const MArgDatabase& db)
    {
        Flags f;
        f.niceName = FlagString(db, "nn");
        auto optional = [&db](const char* flag)
        { return db.isFlagSet(flag) ? std::optional<bool>(FlagBool(db, flag)) : std::nullopt; };
        f.keyable = optional("k");
        f.hidden = optional("h");
        f.storable = optional("s");
        f.readable = optional("r");
        f.writable = optional("w");
        f.indexMatters = optional("im");
        f.array = db.isFlagSet("m");
        f.color = db.isFlagSet("uac");
        f.filename = db.isFlagSet("uaf");
        return f;
    }

    struct PendingCompound
    {
        std::string name, shortName, type;
        /// The waiting compound this one goes into once complete; empty for a top-level compound.
        std::string parent;
        unsigned count = 0;
        Flags flags;
        std::vector<MObject> children;
    };
    using PendingList = std::vector<PendingCompound>;
    /// Compounds waiting for their children, per node. The node is held weakly: a node that dies takes its
    /// waiting compounds with it, and a new node never inherits them (even at the same address).
    using PendingMap = std::map<std::weak_ptr<Node>, PendingList, std::owner_less<std::weak_ptr<Node>>>;
    static PendingMap& Pending()
    {
        static PendingMap pending;
        return pending;
    }
    static PendingList& PendingOf(const NodePtr& node)
    {
        PendingMap& pending = Pending();
        for (auto it = pending.begin(); it != pending.end();)
            it = it->first.expired() || it->second.empty() ? pending.erase(it) : std::next(it);
        return pending[node];
    }

    MObject completeCompound(PendingCompound& p, MStatus& status)
    {
        MObject result;
        if (p.type == "compound")
        {
            MFnCompoundAttribute compound;
            result = compound.create(p.name.c_str(), p.shortName.c_str(), &status);
            for (const auto& c : p.children)
                if (status)
                    status = compound.addChild(c);
        }
        else
        {
            MFnNumericAttribute numeric;
            result = numeric.create(p.name.c_str(), p.shortName.c_str(), p.children[0],
                                    p.children.size() > 1 ? p.children[1] : MObject::kNullObj,
                                    p.children.size() > 2 ? p.children[2] : MObject::kNullObj, &status);
            if (status && p.flags.color)
                numeric.setUsedAsColor(true);
        }
        if (status)
            p.flags.applyTo(*AttributeOf(result));
        return result;
    }

    MStatus makeAttribute(const std::string& ln, const std::string& sn, const std::string& at, const std::string& dt,
                          const MArgDatabase& db, MObject& attribute)
    {
        MStatus status;
        double dv = FlagDouble(db, "dv", 0.0);
        MString l(ln.c_str()), s(sn.c_str());
        if (!dt.empty())
        {
            MFnTypedAttribute typed;
            MFnData::Type builtin;
            if (DataTypeFromName(dt, builtin))
                attribute = typed.create(l, s, builtin, MObject::kNullObj, &status);
            else if (const DataType* registered = Session::Get().findDataType(dt))
                attribute = typed.create(l, s, registered->id, MObject::kNullObj, &status);
            else
                return MStatus(MS::kInvalidParameter, "addAttr: unknown data type '" + dt + "'");
            return status;
        }
        // Single numbers; compounds such as double3 are made from their children (-numberOfChildren).
        MFnNumericData::Type numeric;
        if (NumericTypeFromName(at == "int" ? "long" : at, numeric) && NumericComponentCount(numeric) == 1)
        {
            MFnNumericAttribute fn;
            attribute = fn.create(l, s, numeric, dv, &status);
            return status;
        }
        if (at == "enum")
        {
            MFnEnumAttribute enumeration;
            attribute = enumeration.create(l, s, static_cast<short>(dv), &status);
            std::string names = FlagString(db, "en");
            if (status && !names.empty())
                SetEnumFields(*AttributeOf(attribute), names);
            return status;
        }
        if (at == "message")
        {
            MFnMessageAttribute message;
            attribute = message.create(l, s, &status);
            return status;
        }
        if (at == "matrix" || at == "fltMatrix")
        {
            MFnMatrixAttribute matrix;
            attribute =
                matrix.create(l, s, at == "matrix" ? MFnMatrixAttribute::kDouble : MFnMatrixAttribute::kFloat, &status);
            return status;
        }
        MFnUnitAttribute::Type unitType;
        if (UnitTypeFromName(at, unitType))
        {
            MFnUnitAttribute unit;
            attribute = unit.create(l, s, unitType, dv, &status);
            return status;
        }
        return MStatus(MS::kInvalidParameter, "addAttr: unknown attribute type '" + at + "'");
    }

    NodePtr node_;
    MObject attribute_;
    /// An edit: the attribute and the settings to swap back in on undo (and out again on redo).
    Attribute* edited_ = nullptr;
    Settings kept_;
    bool undoable_ = false;
};
} // namespace

void RegisterAddAttrCommand(Session& session)
{
    AddBuiltinCommand(session, "addAttr", CreateCommand<AddAttrCommand>, AddAttrCommand::Syntax);
}

} // namespace MayaHost
