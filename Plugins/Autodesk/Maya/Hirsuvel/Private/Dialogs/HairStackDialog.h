// The operator-stack dialog in its headless form: it shows the stack model and keeps which of its rows are
// selected (the rows a test or a script selects).
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/MayaHairStackModel.h"

#include <memory>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class HairStackDialog
{
public:
    explicit HairStackDialog(std::shared_ptr<MayaHairStackModel> model)
        : model_(std::move(model))
    {
    }

    const std::shared_ptr<MayaHairStackModel>& GetModel() const { return model_; }
    /// The model rows selected in the dialog.
    const std::vector<int>& GetSelectedIndices() const { return selectedIndices_; }
    void SetSelectedIndices(std::vector<int> indices) { selectedIndices_ = std::move(indices); }

private:
    std::shared_ptr<MayaHairStackModel> model_;
    std::vector<int> selectedIndices_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
