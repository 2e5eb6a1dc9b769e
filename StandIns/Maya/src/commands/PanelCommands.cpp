// Commands over model panels: getPanel, modelPanel, modelEditor and setFocus, and the host extension
// hostPanelInput that sends a panel synthetic input (MHostContext.h).
#include <maya/MArgDatabase.h>
#include <maya/MHostContext.h>

#include "StandIns/Maya/src/commands/BuiltinCommand.h"
#include "StandIns/Maya/src/graph/Panels.h"

namespace MayaHost
{
namespace
{
/// The panel named by the command's object, or the one with the focus when none is named.
Panel* NamedPanel(const MArgDatabase& db, MStatus& status)
{
    const MStringArray names = ObjectNames(db);
    if (names.length() == 0)
        return &Panels::Get().focused();
    Panel* panel = Panels::Get().find(names[0].asChar());
    if (!panel)
        status = MStatus(MS::kNotFound, std::string("Object '") + names[0].asChar() + "' not found.");
    return panel;
}

/// getPanel: the panel with the focus (-wf), the panels of a type (-typ; only "modelPanel" has any) or all.
class GetPanelCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("wf", "withFocus");
        s.addFlag("typ", "type", MSyntax::kString);
        s.addFlag("all", "allPanels");
        return s;
    }
    MStatus run(const MArgDatabase& db) override
    {
        if (db.isFlagSet("wf"))
        {
            setResult(MString(Panels::Get().focused().name.c_str()));
            return MS::kSuccess;
        }
        MStringArray names;
        if (!db.isFlagSet("typ") || FlagString(db, "typ") == "modelPanel")
            for (const auto& name : Panels::Get().names())
                names.append(MString(name.c_str()));
        setResult(names);
        return MS::kSuccess;
    }
};

/// modelPanel: makes a panel (optionally named, looking through -cam), edits or queries its camera, or answers
/// -ex.
class ModelPanelCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.enableQuery(true);
        s.enableEdit(true);
        s.addFlag("cam", "camera", MSyntax::kString);
        s.addFlag("ex", "exists");
        s.setObjectType(MSyntax::kStringObjects, 0, 1);
        return s;
    }
    MStatus run(const MArgDatabase& db) override
    {
        const MStringArray names = ObjectNames(db);
        const std::string wanted = names.length() ? names[0].asChar() : std::string();
        if (db.isFlagSet("ex"))
        {
            setResult(Panels::Get().find(wanted) != nullptr);
            return MS::kSuccess;
        }
        if (!db.isQuery() && !db.isEdit())
        {
            std::string name;
            MStatus status = Panels::Get().create(wanted, FlagString(db, "cam"), name);
            if (status)
                setResult(MString(name.c_str()));
            return status;
        }
        MStatus status;
        Panel* panel = NamedPanel(db, status);
        if (!panel)
            return status;
        if (db.isQuery())
            setResult(MString(panel->camera.c_str()));
        else if (db.isFlagSet("cam"))
            panel->camera = FlagString(db, "cam");
        return MS::kSuccess;
    }
};

/// modelEditor: the camera (-cam), renderer (-rnm: "vp2Renderer" or "base_OpenGL_Renderer") and wireframe on shaded
/// (-wos) of a panel.
class ModelEditorCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.enableQuery(true);
        s.enableEdit(true);
        s.addFlag("cam", "camera", MSyntax::kString);
        s.addFlag("rnm", "rendererName", MSyntax::kString);
        s.addFlag("wos", "wireframeOnShaded", MSyntax::kBoolean);
        s.setObjectType(MSyntax::kStringObjects, 1, 1);
        return s;
    }
    MStatus run(const MArgDatabase& db) override
    {
        MStatus status;
        Panel* panel = NamedPanel(db, status);
        if (!panel)
            return status;
        if (db.isQuery())
        {
            if (db.isFlagSet("rnm"))
                setResult(MString(panel->viewport2 ? "vp2Renderer" : "base_OpenGL_Renderer"));
            else if (db.isFlagSet("wos"))
                setResult(panel->wireframeOnShaded);
            else
                setResult(MString(panel->camera.c_str()));
            return MS::kSuccess;
        }
        if (db.isFlagSet("rnm"))
        {
            const std::string renderer = FlagString(db, "rnm");
            if (renderer != "vp2Renderer" && renderer != "base_OpenGL_Renderer")
                return MStatus(MS::kInvalidParameter, "Unknown renderer: " + renderer);
            panel->viewport2 = renderer == "vp2Renderer";
        }
        if (db.isFlagSet("cam"))
            panel->camera = FlagString(db, "cam");
        if (db.isFlagSet("wos"))
            panel->wireframeOnShaded = FlagBool(db, "wos");
        return MS::kSuccess;
    }
};

class SetFocusCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.setObjectType(MSyntax::kStringObjects, 1, 1);
        return s;
    }
    MStatus run(const MArgDatabase& db) override { return Panels::Get().setFocus(ObjectNames(db)[0].asChar()); }
};

/// hostPanelInput: one synthetic input into a panel (the named one, else the one with the focus). Exactly one of
/// -press, -drag, -release, -move, -enter (x y in widget pixels, origin top left), -leave, -keyPress,
/// -keyRelease (a key), -tablet (x y pressure) or -resize (width height); -button 1, 2 or 3 (left, middle, right),
/// -modifiers with "shift", "ctrl" and "alt" joined by "+", -autoRepeat for keys.
class HostPanelInputCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        for (const auto& flag : PositionFlags())
            s.addFlag(flag.shortName, flag.longName, MSyntax::kLong, MSyntax::kLong);
        s.addFlag("lv", "leave");
        s.addFlag("kp", "keyPress", MSyntax::kString);
        s.addFlag("kr", "keyRelease", MSyntax::kString);
        s.addFlag("ar", "autoRepeat");
        s.addFlag("tb", "tablet", MSyntax::kLong, MSyntax::kLong, MSyntax::kDouble);
        s.addFlag("b", "button", MSyntax::kLong);
        s.addFlag("mod", "modifiers", MSyntax::kString);
        s.setObjectType(MSyntax::kStringObjects, 0, 1);
        return s;
    }
    MStatus run(const MArgDatabase& db) override
    {
        MHostPanelInput input;
        int kinds = 0;
        for (const auto& flag : PositionFlags())
            if (db.isFlagSet(flag.shortName))
            {
                ++kinds;
                input.kind = flag.kind;
                db.getFlagArgument(flag.shortName, 0, input.x);
                db.getFlagArgument(flag.shortName, 1, input.y);
            }
        kinds += ReadOtherKinds(db, input);
        if (kinds != 1)
            return MStatus(MS::kInvalidParameter, "hostPanelInput: give exactly one input");
        MStatus status = ReadButtonAndModifiers(db, input);
        if (!status)
            return status;
        const MStringArray names = ObjectNames(db);
        const MString panel = names.length() ? names[0] : MString(Panels::Get().focused().name.c_str());
        return MHostSendPanelInput(panel, input);
    }

private:
    struct PositionFlag
    {
        const char* shortName;
        const char* longName;
        MHostPanelInput::Kind kind;
    };
    static std::vector<PositionFlag> PositionFlags()
    {
        return {{"p", "press", MHostPanelInput::kPress},     {"d", "drag", MHostPanelInput::kDrag},
                {"r", "release", MHostPanelInput::kRelease}, {"m", "move", MHostPanelInput::kMove},
                {"en", "enter", MHostPanelInput::kEnter},    {"rs", "resize", MHostPanelInput::kResize}};
    }
    static int ReadOtherKinds(const MArgDatabase& db, MHostPanelInput& input)
    {
        int kinds = 0;
        if (db.isFlagSet("lv"))
        {
            ++kinds;
            input.kind = MHostPanelInput::kLeave;
        }
        for (const char* flag : {"kp", "kr"})
            if (db.isFlagSet(flag))
            {
                ++kinds;
                input.kind = flag[1] == 'p' ? MHostPanelInput::kKeyPress : MHostPanelInput::kKeyRelease;
                input.key = FlagString(db, flag);
            }
        if (db.isFlagSet("tb"))
        {
            ++kinds;
            input.kind = MHostPanelInput::kTablet;
            db.getFlagArgument("tb", 0, input.x);
            db.getFlagArgument("tb", 1, input.y);
            db.getFlagArgument("tb", 2, input.pressure);
        }
        input.autoRepeat = db.isFlagSet("ar");
        return kinds;
    }
    static MStatus ReadButtonAndModifiers(const MArgDatabase& db, MHostPanelInput& input)
    {
        static const MEvent::MouseButtonType buttons[] = {MEvent::kLeftMouse, MEvent::kMiddleMouse,
                                                          MEvent::kRightMouse};
        const int button = FlagInt(db, "b", 1);
        if (button < 1 || button > 3)
            return MStatus(MS::kInvalidParameter, "hostPanelInput: -button is 1, 2 or 3");
        input.button = buttons[button - 1];
        const std::string text = FlagString(db, "mod");
        std::size_t start = 0;
        while (start < text.size())
        {
            std::size_t end = text.find('+', start);
            const std::string name = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (name == "shift")
                input.modifiers |= MEvent::shiftKey;
            else if (name == "ctrl")
                input.modifiers |= MEvent::controlKey;
            else if (name == "alt")
                input.modifiers |= MEvent::altKey;
            else
                return MStatus(MS::kInvalidParameter, "hostPanelInput: unknown modifier '" + name + "'");
            start = end == std::string::npos ? text.size() : end + 1;
        }
        return MS::kSuccess;
    }
};
} // namespace

void RegisterPanelCommands(Session& session)
{
    AddBuiltinCommand(session, "getPanel", CreateCommand<GetPanelCommand>, GetPanelCommand::Syntax);
    AddBuiltinCommand(session, "modelPanel", CreateCommand<ModelPanelCommand>, ModelPanelCommand::Syntax);
    AddBuiltinCommand(session, "modelEditor", CreateCommand<ModelEditorCommand>, ModelEditorCommand::Syntax);
    AddBuiltinCommand(session, "setFocus", CreateCommand<SetFocusCommand>, SetFocusCommand::Syntax);
    AddBuiltinCommand(session, "hostPanelInput", CreateCommand<HostPanelInputCommand>, HostPanelInputCommand::Syntax);
}

} // namespace MayaHost
