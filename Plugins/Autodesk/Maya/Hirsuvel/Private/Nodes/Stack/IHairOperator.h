// IHairOperator: the part of every node of an operator stack that names the operator it runs, so that stack
// queries, templates and messages can tell the nodes apart without knowing their classes.
#pragma once

#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class IHairOperator
{
public:
    virtual ~IHairOperator() = default;

    /// The operator's name ("GuidesFromMesh", "BakedHair", ...), the same for every node of the class.
    virtual std::string GetOperatorName() const = 0;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
