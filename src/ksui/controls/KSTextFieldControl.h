#pragma once
// The library's own text entry, single- or multi-line: it draws, edits and
// scrolls itself, with a selection that is also the caret, clipboard copy and
// paste, a password look and a log that follows appended text.
#include "ksui/frame/KSContainerControl.h"

#include <cstdint>
#include <string>

namespace platform {
class Window;
}

class KSScrollBarControl;

class KSTextFieldControl : public KSContainerControl {
public:
    enum StyleFlags : std::uint32_t {
        kStyle_MultiLine = 1,
        kStyle_NoClientEdge = 2,
        kStyle_Right = 4,
        kStyle_Editable = 8,
    };

    // A new text field for a standard edit control.
    static bool CreateReplacementControl(platform::Window* control, const std::string& className,
                                         const std::string& caption, KSControl** replacement);

    void SetControlText(const char* text) override;
    using KSControl::SetControlText;
    void ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control) override;
    void Draw(platform::DeviceContext& dc) override;
    void Redraw(platform::DeviceContext& dc) override;
    void OnLButtonDown(platform::Point p) override;
    void OnMouseWheel(platform::Point p, MouseWheelDirectionType direction) override;
    void OnKey(int key) override;
    void OnLoseFocus() override;
    void ReceiveFocusFromTab() override;
    void ReceiveNotification(int code, KSControl* sender) override;
    bool IsTransparent() override;

    // Without a scroll bar the text is appended and nothing scrolls.
    void AppendTextAndScroll(const char* more);

    bool IsEditing() const { return selectionStart != -1; }
    bool HasSelection() const { return IsEditing() && selectionStart != selectionEnd; }
    void StartEditing();
    void StopEditing();
    bool IsPasswordField() const { return password; }
    void SetIsPasswordField(bool value) { password = value; }

    int GetScrollPosition() const;
    void SetScrollPosition(int position);

    // The character boundary nearest to q.x, on the display string as one line.
    int CharacterPositionFromLocation(platform::DeviceContext& dc, platform::Point q);

    std::uint32_t GetStyleFlags() const { return styleFlags; }
    int GetSelectionStart() const { return selectionStart; }
    int GetSelectionEnd() const { return selectionEnd; }
    // Sets the caret and selection while editing (0 <= start <= end <= length).
    void SetSelection(int start, int end);
    KSScrollBarControl* GetScrollBar() const { return scrollBar; }

private:
    std::string DisplayString() const;
    void Notify(int code);

    std::uint32_t styleFlags = 0;
    int selectionStart = -1;
    int selectionEnd = -1;
    bool clickPending = false;
    platform::Point clickPoint{0, 0};
    KSScrollBarControl* scrollBar = nullptr;
    bool layoutValid = false;
    bool scrollToEnd = false;
    bool password = false;
};
