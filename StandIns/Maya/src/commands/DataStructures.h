// Metadata structures as the dataStructure command makes them: a name and typed members, defined in the raw
// format "name=Structure:int32=id:float[3]=offset:string=label" and kept with the scene (scene files state them).
#pragma once

#include <string>
#include <vector>

#include <maya/MStatus.h>

namespace MayaHost
{

struct DataStructureMember
{
    std::string type;
    unsigned dimension = 1;
    std::string name;
    /// "type" or "type[n]".
    std::string typeText() const;
};

struct DataStructure
{
    std::string name;
    std::vector<DataStructureMember> members;
    /// The definition in the raw format, in the canonical form queries give.
    std::string raw() const;
};

/// Reads a definition in the raw format; kInvalidParameter naming what is wrong (no name, an unknown member type, a
/// member without a name or given twice, a bad dimension).
MStatus ParseDataStructure(const std::string& text, DataStructure& structure);
/// Adds a structure to the scene: an exact copy of one it has is accepted and changes nothing; another structure
/// of the same name is refused.
MStatus AddDataStructure(const std::string& text);

} // namespace MayaHost
