// The catalogue of everything the plug-in registers with Maya, group by group in registration order: data types,
// shapes, nodes, file translators, tool contexts, viewport overrides, component converters and commands; and the
// order in which the unload removes the shapes and nodes. PluginLoad walks it. A row joins its group, in the
// group's order, when its class lands.
#pragma once

#include <maya/MFnPlugin.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

#include <functional>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// A data type, shape or node: its Maya type name and number n. register throws "Bad MStatus" on failure (after
/// the report); deregister likewise.
struct TypeRow
{
    std::string typeName;
    unsigned number = 0;
    std::function<void(MFnPlugin&)> registerType;
    std::function<void(MFnPlugin&)> deregisterType;
};

/// A shape: registered with the draw classification the viewport mode gives it (legacyOrSubScene: the legacy
/// geometry classification in the legacy mode, the sub-scene one otherwise; else always the geometry one). The
/// returned status is reported when it fails; the load goes on.
struct ShapeRow
{
    std::string typeName;
    unsigned number = 0;
    bool classifiedByViewportMode = false;
    std::function<MStatus(MFnPlugin&, const MString& classification)> registerShape;
    std::function<void(MFnPlugin&)> deregisterType;
};

/// A node registered with its status reported but not ending the load when it fails (StrandChannelTextureNode).
struct OptionalNodeRow
{
    TypeRow row;
    std::function<MStatus(MFnPlugin&)> registerNode;
};

struct TranslatorRow
{
    std::string name;
    std::function<MStatus(MFnPlugin&)> registerTranslator;
};

/// A context command, with or without a tool command (toolName empty).
struct ContextRow
{
    std::string name;
    std::string toolName;
    std::function<MStatus(MFnPlugin&)> registerContext;
};

/// A viewport override: register and deregister through MDrawRegistry. onlyWithoutLegacyDrawing: registered only
/// when the viewport mode is not legacy.
struct OverrideRow
{
    std::string classification;
    std::string registrantId;
    bool onlyWithoutLegacyDrawing = false;
    std::function<MStatus()> registerOverride;
    std::function<MStatus()> deregisterOverride;
};

/// A set of component converters, registered and deregistered together.
struct ConverterRow
{
    std::string name;
    std::function<MStatus()> registerConverters;
    std::function<MStatus()> deregisterConverters;
};

/// The commands: each function registers a group of them through RegisterCommand, so that DeregisterAllCommands
/// removes them.
using CommandGroup = std::function<void(MFnPlugin&)>;

const std::vector<TypeRow>& GetDataTypeRows();
const std::vector<ShapeRow>& GetShapeRows();
const std::vector<TypeRow>& GetNodeRows();
const std::vector<OptionalNodeRow>& GetOptionalNodeRows();
const std::vector<TranslatorRow>& GetTranslatorRows();
/// The unload's order of the file translators.
const std::vector<std::string>& GetTranslatorUnloadOrder();
const std::vector<ContextRow>& GetContextRows();
/// In registration order.
const std::vector<OverrideRow>& GetOverrideRows();
/// The registrant ids in the order the unload removes the overrides.
const std::vector<std::string>& GetOverrideUnloadOrder();
const std::vector<ConverterRow>& GetConverterRows();
const std::vector<CommandGroup>& GetCommandGroups();
/// The type numbers of the shapes and nodes in the order the unload removes them.
const std::vector<unsigned>& GetNodeUnloadOrder();

/// Registers the commands of the plug-in's own command table.
void RegisterCommands(MFnPlugin& plugin);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
