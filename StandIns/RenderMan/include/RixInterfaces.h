// The renderer's context of services that plug-ins reach with RixGetContext, and its message service. The
// stand-in keeps every message (RenderMan/PrmanHost.h) and writes warnings and errors to standard error.
#pragma once

#define RIX_API __attribute__((visibility("default")))

enum RixInterfaceId
{
    k_RixMessages = 1,
};

class RIX_API RixInterface
{
public:
    virtual int GetVersion() const { return 1; }

protected:
    virtual ~RixInterface() = default;
};

/// Messages formatted as printf formats them.
class RIX_API RixMessages : public RixInterface
{
public:
    virtual void Error(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
    virtual void Warning(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
    virtual void Info(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

class RIX_API RixContext
{
public:
    /// The service of that id, or null when the renderer has none.
    virtual RixInterface* GetRixInterface(RixInterfaceId id) const = 0;

protected:
    virtual ~RixContext() = default;
};

/// The renderer's context; never null.
extern "C" RIX_API RixContext* RixGetContext();
