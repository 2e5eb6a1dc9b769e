// Pending events through Qt's event loop.
#include "Plugins/Autodesk/Maya/PendingEvents.h"

#include <QCoreApplication>

namespace Zantiv::Plugins::Autodesk::Maya
{

void ProcessPendingEvents()
{
    if (QCoreApplication::instance() != nullptr)
    {
        QCoreApplication::processEvents();
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya
