// HvSaveGroom: saves the operator stack of the selected groom as a groom template file, named by "-path" or chosen
// in the groom-saving dialog, with an optional thumbnail and the base object optionally marked optional. Not
// undoable.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/HvBaseCommand.h"

#include <maya/MArgDatabase.h>
#include <maya/MSyntax.h>

#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

inline constexpr char SaveGroomName[] = "SaveGroom";

class SaveGroom : public HvBaseCommand<SaveGroom, SaveGroomName>
{
public:
    static MSyntax CreateSyntax();
    /// Fails when the arguments cannot be read, when no dialog can be shown and "-path" is missing, and when no
    /// file is written (no stack with a base object is selected, or the file cannot be written); each with a shown
    /// error. Keeping an existing file (the overwrite question answered no; in batch mode without
    /// "-forceOverwrite") and a cancelled dialog succeed without writing.
    MStatus doIt(const MArgList& arguments) override;

    /// The file a save of the path writes: the groom extension appended unless the path already ends with it
    /// (letter case counts).
    static std::wstring GroomFilePath(const std::wstring& path);
    /// A path with no '/' or '\' is a bare name: it is placed in the groom folder.
    static std::wstring PlaceInGroomFolder(const std::wstring& path);

private:
    struct Request
    {
        std::wstring path;
        std::string thumbnailPath;
        bool optional = false;
        bool forceOverwrite = false;
    };

    MStatus Run(const MArgList& arguments);
    static MStatus ReadFlags(const MArgDatabase& argDb, Request& request);
    /// False when the dialog was cancelled.
    static bool AskDialog(Request& request);
    static MStatus Save(const Request& request);
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
