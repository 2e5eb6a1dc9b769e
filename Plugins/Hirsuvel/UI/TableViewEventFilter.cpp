#include "Plugins/Hirsuvel/UI/TableViewEventFilter.h"

#include <QEvent>

#include <memory>

namespace Zantiv::Plugins::Hirsuvel
{

namespace
{

std::unique_ptr<TableViewEventFilter>& ProcessFilter()
{
    static std::unique_ptr<TableViewEventFilter> filter;
    return filter;
}

} // namespace

bool TableViewEventFilter::eventFilter(QObject*, QEvent* event)
{
    return event != nullptr && event->type() == QEvent::DragEnter;
}

TableViewEventFilter& TableViewEventFilter::Instance()
{
    std::unique_ptr<TableViewEventFilter>& filter = ProcessFilter();
    if (!filter)
    {
        filter = std::make_unique<TableViewEventFilter>();
    }
    return *filter;
}

void TableViewEventFilter::DestroyInstance()
{
    ProcessFilter().reset();
}

} // namespace Zantiv::Plugins::Hirsuvel
