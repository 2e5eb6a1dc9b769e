"""Deferred execution, as in Maya: the host runs deferred work when its idle queue is processed."""

from maya import _host

_deferred = []


def executeDeferred(function, *args, **kwargs):
    """Queues a Python callable (or Python source text) for the next processIdleEvents()."""
    if isinstance(function, str):
        source = function
        _deferred.append(lambda: exec(source, {}))
    else:
        _deferred.append(lambda: function(*args, **kwargs))


def processIdleEvents():
    """Runs queued MEL commands and deferred Python callables until both queues are empty."""
    ran = 0
    while True:
        count = _host.process_idle_events()
        pending = list(_deferred)
        del _deferred[:]
        for call in pending:
            call()
        ran += count + len(pending)
        if count == 0 and not pending:
            return ran
