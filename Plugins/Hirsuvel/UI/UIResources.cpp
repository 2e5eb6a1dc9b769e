#include "Plugins/Hirsuvel/UI/UIResources.h"

#include <QtCore/QtGlobal>

// Qt's resource macro declares its function in the namespace it is used in: the bundle's is global.
static void InitializeIconBundle()
{
    Q_INIT_RESOURCE(Icons);
}

namespace Zantiv::Plugins::Hirsuvel
{

void InitializeUIResources()
{
    static const bool initialized = (InitializeIconBundle(), true);
    (void)initialized;
}

} // namespace Zantiv::Plugins::Hirsuvel
