// The groom-saving dialog in its headless form: it holds the groom's name, folder, thumbnail path and the
// "Base Object Is Optional" box, and its modal run is answered by a responder that a test installs (filling the
// fields and returning the result). Without a responder no dialog can be shown.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class GenerateGroomDialog
{
public:
    /// Fills the dialog's fields as a user would and returns its result: 1 accepted, 0 rejected.
    using Responder = std::function<int(GenerateGroomDialog&)>;

    GenerateGroomDialog(std::string name, std::string directory, QWidget* parent);

    /// Installs the responder of every later run (an empty one removes it).
    static void SetResponder(Responder responder);
    /// Whether a run can be answered: a responder is installed.
    static bool CanShow();

    /// Runs the dialog modally: the responder's answer, 0 without a responder.
    int exec();
    int result() const { return result_; }

    const std::string& GetName() const { return name_; }
    const std::string& GetDirectory() const { return directory_; }
    const std::string& GetThumbnailPath() const { return thumbnailPath_; }
    bool IsBaseObjectOptional() const { return baseObjectOptional_; }
    QWidget* GetParent() const { return parent_; }

    void SetName(std::string name) { name_ = std::move(name); }
    void SetDirectory(std::string directory) { directory_ = std::move(directory); }
    void SetThumbnailPath(std::string path) { thumbnailPath_ = std::move(path); }
    void SetBaseObjectOptional(bool optional) { baseObjectOptional_ = optional; }

private:
    std::string name_;
    std::string directory_;
    std::string thumbnailPath_;
    bool baseObjectOptional_ = false;
    QWidget* parent_ = nullptr;
    int result_ = 0;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
