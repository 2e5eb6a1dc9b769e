// Parsed command arguments with the objects resolved into a selection list.
#pragma once

#include <maya/MArgParser.h>
#include <maya/MSelectionList.h>

class OPENMAYA_EXPORT MArgDatabase : public MArgParser
{
public:
    MArgDatabase();
    /// Parses and resolves objects; a name that matches nothing fails ("No object matches name: x").
    MArgDatabase(const MSyntax& syntax, const MArgList& argList, MStatus* status = nullptr);
    ~MArgDatabase() override;

    using MArgParser::getFlagArgument;
    using MArgParser::getObjects;
    /// The objects as a selection list (the active selection when the syntax defaults to it and none are given).
    MStatus getObjects(MSelectionList& result) const;
    MStatus getFlagArgument(const char* flag, unsigned int index, MSelectionList& result) const;
    MStatus getCommandArgument(unsigned int index, MSelectionList& result) const;
    using MArgParser::getCommandArgument;

private:
    MSelectionList selection_;
};
