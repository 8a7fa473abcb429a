#pragma once
// The multi-page modeless dialog of the data windows: a drop-down list selects
// the page shown, and the pages, child dialogs made from their own templates,
// fill an invisible placeholder. A page's window is made the first time it is
// shown and afterwards only hidden and shown, so it keeps what was typed.
// DataToolBar puts a row of bitmap push buttons over a second placeholder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap_button.h"
#include "platform/controls.h"
#include "platform/dialog_host.h"

class FPPropertyPage : public platform::Dialog {
public:
    FPPropertyPage(const std::string& title, std::int32_t templateId, platform::Window* parent);

    // Makes the page's window from its template as a child dialog of its parent.
    virtual bool CreatePage();

    const std::string& GetTitle() const { return m_title; }
    std::int32_t GetTemplateId() const { return m_templateId; }
    platform::Window* GetParentWindow() const { return m_parent; }
    void SetParentWindow(platform::Window* parent) { m_parent = parent; }

private:
    platform::Window* m_parent;
    std::int32_t m_templateId;
    std::string m_title;
};

class FPPropertySheet : public platform::Dialog {
public:
    static constexpr int kPageSelectorId = 1573;
    static constexpr int kPagePlaceholderId = 1574;

    FPPropertySheet();
    FPPropertySheet(std::int32_t templateId, platform::Window* parent);
    ~FPPropertySheet() override;

    // Takes the page; before the window is made.
    void AddPage(FPPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    FPPropertyPage* GetPage(int index) const;
    int IndexOfPage(const FPPropertyPage* page) const;
    int GetActivePageIndex() const { return m_activePage; }
    FPPropertyPage* GetActivePage() const { return GetPage(m_activePage); }

    // Shows the page of that index; an index that names no page does nothing.
    // Always true.
    bool SelectPage(int index);
    bool SetActivePage(FPPropertyPage* page) { return SelectPage(IndexOfPage(page)); }

    // The window, modeless, from the template.
    virtual bool Create(std::int32_t templateId, platform::Window* parent);
    bool OnInitDialog() override;
    // Told after a page was shown, with the page shown before (null the first time).
    virtual void OnPageChanged(FPPropertyPage* previous);

    platform::ComboBoxControl& GetPageSelector() { return m_selector; }
    platform::StaticControl& GetPagePlaceholder() { return m_placeholder; }

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    std::vector<std::unique_ptr<FPPropertyPage>> m_pages;
    std::int32_t m_activePage = -1;
    platform::StaticControl m_placeholder;
    platform::ComboBoxControl m_selector;
    std::int32_t m_templateId = 0;
    platform::Window* m_parent = nullptr;
};

class DataToolBar {
public:
    DataToolBar() = default;
    DataToolBar(const DataToolBar&) = delete;
    DataToolBar& operator=(const DataToolBar&) = delete;
    virtual ~DataToolBar();

    // The buttons start at the top-left corner of the placeholder control.
    bool Init(platform::Window* parent, int placeholderId, std::int32_t buttonWidth, std::int32_t buttonHeight);
    // A button of the command id showing the bitmaps base + "U", "D" and "X".
    bool AddButton(int commandId, const std::string& baseName);
    bool AddGap(std::int32_t pixels);

    int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }
    platform::CBitmapButton* GetButton(int index) const { return m_buttons.at(static_cast<std::size_t>(index)).get(); }

private:
    platform::Window* m_parent = nullptr;
    std::vector<std::unique_ptr<platform::CBitmapButton>> m_buttons;
    platform::Point m_next;
    platform::Size m_buttonSize;
};
