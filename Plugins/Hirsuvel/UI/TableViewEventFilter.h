// The event filter installed on every operator stack table: it swallows drag-enter events delivered to the table
// widget itself (drags over the rows go to the table's viewport and pass). One instance per process: the plug-in
// makes it at load and destroys it at unload; a table made without it makes it on first use.
#pragma once

#include <QObject>

namespace Zantiv::Plugins::Hirsuvel
{

class TableViewEventFilter : public QObject
{
    Q_OBJECT

public:
    /// True (consumed) for a drag-enter event, false for every other event.
    bool eventFilter(QObject* watched, QEvent* event) override;

    /// The process's filter, made when there is none. Cannot fail.
    static TableViewEventFilter& Instance();
    /// Destroys the process's filter (tables it was installed on lose it); the next Instance makes a new one.
    static void DestroyInstance();
};

} // namespace Zantiv::Plugins::Hirsuvel
