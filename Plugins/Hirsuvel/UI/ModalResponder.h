// The seam of a dialog's modal run: a responder installed for the dialog's class answers the run instead of Qt's
// event loop (tests fill the dialog's widgets as a user would and return the result), else QDialog::exec runs.
#pragma once

#include <QDialog>

#include <functional>
#include <utility>

namespace Zantiv::Plugins::Hirsuvel
{

/// Main thread only. Dialog derives from QDialog.
template <class Dialog>
class ModalResponder
{
public:
    /// Fills the dialog as a user would and returns its result (QDialog::Accepted or QDialog::Rejected).
    using Responder = std::function<int(Dialog&)>;

    /// Installs the responder of every later run (an empty one restores Qt's run); returns the one it replaced.
    static Responder Set(Responder responder) { return std::exchange(Installed(), std::move(responder)); }
    static bool IsSet() { return bool(Installed()); }

    /// The responder's answer, stored as the dialog's result, or QDialog::exec of the dialog.
    static int Run(Dialog& dialog)
    {
        const Responder responder = Installed();
        if (!responder)
        {
            return dialog.QDialog::exec();
        }
        const int result = responder(dialog);
        dialog.setResult(result);
        return result;
    }

private:
    static Responder& Installed()
    {
        static Responder responder;
        return responder;
    }
};

} // namespace Zantiv::Plugins::Hirsuvel
