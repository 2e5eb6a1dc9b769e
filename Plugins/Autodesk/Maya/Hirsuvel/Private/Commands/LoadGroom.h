// HvLoadGroom: recreates a groom from a template file (named by "-path" or chosen in the groom-selection dialog)
// on the shapes below the named or selected objects, with a scale of its lengths and a detail factor. Undoable: an
// undo removes every node the load made, a redo reads the file again and builds the groom anew.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/HvBaseCommand.h"

#include <maya/MArgDatabase.h>
#include <maya/MDagModifier.h>
#include <maya/MObject.h>
#include <maya/MObjectArray.h>
#include <maya/MObjectHandle.h>
#include <maya/MSelectionList.h>
#include <maya/MString.h>
#include <maya/MSyntax.h>

#include <memory>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

inline constexpr char LoadGroomName[] = "LoadGroom";

class LoadGroom : public HvBaseCommand<LoadGroom, LoadGroomName>
{
public:
    static MSyntax CreateSyntax();
    /// Sets the result to the name of the new stack's shape. Fails (with a shown error) when the arguments cannot
    /// be read, when no dialog can be shown and "-path" is missing, when the dialog is cancelled and when the
    /// groom cannot be created; a failed load leaves none of the nodes it made.
    MStatus doIt(const MArgList& arguments) override;
    MStatus undoIt() override;
    MStatus redoIt() override;
    bool isUndoable() const override { return true; }

    /// The groom file a "-path" text names: the extension appended unless present, a bare name placed in the groom
    /// folder. Template text (beginning with '<') is kept as it is.
    static MString CompleteGroomPath(const MString& text);

private:
    MStatus Run(const MArgList& arguments);
    MStatus CollectTargets(const MArgDatabase& argDb);
    MStatus ReadPathFlags(const MArgDatabase& argDb);
    MStatus AskDialog();
    /// Removes the nodes the last load made that the modifier's undo left.
    void RemoveCreatedNodes();

    std::unique_ptr<MDagModifier> dagModifer_;
    MString pathOrXmlString_;
    double scale_ = 1.0;
    double detail_ = 1.0;
    MObjectArray targetObjects_;
    MObject targetComponents_;
    std::vector<MObjectHandle> createdNodes_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
