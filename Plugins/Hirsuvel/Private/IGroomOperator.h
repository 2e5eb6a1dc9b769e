// IGroomOperator: the part of a host node that takes part in groom templates. A template reads the node's operator
// parameters from the container the node answers and writes them back into it when the template is applied.
#pragma once

namespace Zantiv
{
namespace Core
{
class IParameterContainer;
}

namespace Plugins
{
namespace Hirsuvel
{

class IGroomOperator
{
public:
    virtual ~IGroomOperator() = default;

    /// The container through which the node's operator parameters are read and written; never null.
    virtual Core::IParameterContainer* GetParameterContainer() = 0;
    /// Called before a template reads the node's values; does nothing unless the node needs to prepare them.
    virtual void BeforeTemplateSave() {}
    /// Called after a template has written the node's values; does nothing unless the node reacts to them.
    virtual void AfterTemplateLoad() {}
};

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
