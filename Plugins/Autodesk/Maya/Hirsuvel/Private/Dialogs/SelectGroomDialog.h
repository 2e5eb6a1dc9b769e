// The groom-selection dialog in its headless form: it holds the folder text, the groom chosen, its "Scale" and
// "Detail" values and the filter that says which groom files may be chosen; its modal run is answered by a
// responder that a test installs. Without a responder no dialog can be shown.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class SelectGroomDialog
{
public:
    /// Whether the groom file at the path may be chosen.
    using Filter = std::function<bool(const std::wstring& path)>;
    /// Fills the dialog's fields as a user would and returns its result: 1 accepted, 0 rejected.
    using Responder = std::function<int(SelectGroomDialog&)>;

    SelectGroomDialog(std::string directory, Filter filter, QWidget* parent);

    /// Installs the responder of every later run (an empty one removes it).
    static void SetResponder(Responder responder);
    /// Whether a run can be answered: a responder is installed.
    static bool CanShow();

    /// Runs the dialog modally: the responder's answer, 0 without a responder.
    int exec();
    int result() const { return result_; }

    const std::string& GetPathText() const { return pathText_; }
    const std::string& GetSelectedGroomPath() const { return selectedGroomPath_; }
    double GetScale() const { return scale_; }
    double GetDetail() const { return detail_; }
    /// Whether the groom may be chosen: always without a filter.
    bool IsSelectable(const std::wstring& path) const { return !filter_ || filter_(path); }
    bool HasFilter() const { return bool(filter_); }

    void SetPathText(std::string text) { pathText_ = std::move(text); }
    void SetSelectedGroomPath(std::string path) { selectedGroomPath_ = std::move(path); }
    void SetScale(double scale) { scale_ = scale; }
    void SetDetail(double detail) { detail_ = detail; }

private:
    std::string pathText_;
    std::string selectedGroomPath_;
    double scale_ = 1.0;
    double detail_ = 1.0;
    Filter filter_;
    int result_ = 0;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
