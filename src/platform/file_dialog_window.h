#pragma once
// The file dialog of a display: the folder's entries (folders first, then the
// files that the chosen filter lets through), a file name line and the filter
// in use. Up and Down choose an entry, typing edits the name, Tab takes the
// next filter, Enter opens a folder or takes the file, Escape cancels; a click
// chooses an entry and a second click on it opens it.
#include "platform/dialog_window.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

class FileDialogWindow : public DialogWindow {
public:
    explicit FileDialogWindow(const FileDialogRequest& request);

    // Shows the dialog and runs its loop; true with the chosen full path.
    bool RunModal(std::string& path);

    const std::string& Folder() const { return folder; }
    const std::string& Name() const { return name; }
    // The entries shown: folders end with "/", the parent folder is "../".
    const std::vector<std::string>& Entries() const { return entries; }
    int Selection() const { return selection; }
    int FilterIndex() const { return filterIndex; }
    // Set once the dialog has ended: the path, or empty when cancelled.
    const std::optional<std::string>& Result() const { return result; }

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

protected:
    Size ComputeSize() override;
    void Paint(DeviceContext& dc) override;

private:
    struct Filter {
        std::string description;
        std::vector<std::string> patterns;
    };
    void ReadFolder();
    void Choose(int index);
    void Accept();
    int RowAt(LParam position) const;
    int ButtonAt(LParam position) const;

    FileDialogRequest request;
    std::vector<Filter> filters;
    int filterIndex = 0;
    std::string folder;
    std::string name;
    std::vector<std::string> entries;
    int selection = -1;
    int top = 0;
    int pressed = 0;
    std::optional<std::string> result;
};

} // namespace platform
