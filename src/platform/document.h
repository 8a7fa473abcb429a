#pragma once
// The framework's document: a title, the file it was read from, a modified
// flag and the steps of new, open and close that an application's document
// fills in, with the standard question before closing a changed document.
#include <string>

namespace platform {

class CDocument {
public:
    // The standard "save changes" prompt, with the file's path.
    static constexpr int kSaveChangesPrompt = 61699;
    static std::string SaveChangesText(const std::string& path) { return "Save changes to " + path + "?"; }

    CDocument() = default;
    virtual ~CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // The framework's own new and open steps: the old contents go and the flag is cleared.
    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const std::string& path);
    virtual void DeleteContents() {}

    virtual void SetTitle(const std::string& title) { m_title = title; }
    const std::string& GetTitle() const { return m_title; }
    void SetPathName(const std::string& path) { m_pathName = path; }
    const std::string& GetPathName() const { return m_pathName; }

    virtual bool IsModified() { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }
    bool GetModifiedFlag() const { return m_modified; }

    // True when the document may close: unchanged, or the user said No, or
    // Yes and the save worked. Cancel keeps it open.
    virtual bool SaveModified();
    // The save the Yes answer runs.
    virtual bool DoFileSave() { return false; }

private:
    std::string m_title;
    std::string m_pathName;
    bool m_modified = false;
};

} // namespace platform
