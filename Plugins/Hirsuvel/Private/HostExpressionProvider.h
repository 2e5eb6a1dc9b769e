// HostExpressionProvider: the host-independent face of one node's per-strand expression text, as the expression
// editor sees it: the hair the expression runs on, the text to read and write, and a signal when the host's text
// changes outside the editor. A Qt object of the host's main thread.
#pragma once

#include <QObject>

#include <string>

namespace Zantiv::Hirsuvel
{
class IHair;
} // namespace Zantiv::Hirsuvel

namespace Zantiv::Plugins::Hirsuvel
{

class HostExpressionProvider : public QObject
{
    Q_OBJECT

public:
    HostExpressionProvider() = default;
    HostExpressionProvider(const HostExpressionProvider&) = delete;
    HostExpressionProvider& operator=(const HostExpressionProvider&) = delete;

    /// The hair the expression applies to (owned by the host); how a host fails is its own.
    virtual ::Zantiv::Hirsuvel::IHair* GetHair() = 0;
    /// Refreshes cached host state; whether the provider can be used.
    virtual bool Update() = 0;
    virtual std::string GetExpression() = 0;
    virtual void SetExpression(const std::string& text) = 0;

Q_SIGNALS:
    /// The host's text changed (not through SetExpression of an editor that already shows it).
    void ExpressionChanged();
};

} // namespace Zantiv::Plugins::Hirsuvel
