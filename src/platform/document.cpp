/*
 * Supplies the default new and open steps, which drop the contents and clear the modified flag,
 * and the question asked before a changed document closes.
 */
#include "platform/document.h"

#include "platform/dialogs.h"

namespace platform {

bool CDocument::OnNewDocument()
{
    DeleteContents();
    m_pathName.clear();
    m_modified = false;
    return true;
}

bool CDocument::OnOpenDocument(const std::string&)
{
    DeleteContents();
    m_modified = false;
    return true;
}

bool CDocument::SaveModified()
{
    // Asks the virtual IsModified() instead of reading m_modified, so a derived document's own
    // test decides whether the question appears.
    if (!IsModified())
        return true;
    MessageBoxRequest request;
    request.text = SaveChangesText(m_pathName.empty() ? m_title : m_pathName);
    request.caption = m_title;
    request.flags = MB_YESNOCANCEL | MB_ICONEXCLAMATION;
    request.hasOwner = true;
    const int answer = ShowMessageBox(request);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDYES)
        return DoFileSave();
    return true;
}

} // namespace platform
