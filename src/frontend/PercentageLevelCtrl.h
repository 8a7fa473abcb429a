#pragma once
// One rating of a unit or commander: the name of the band that holds the
// value beside the value as a whole percentage. Nothing is drawn until a band
// table is bound. In an editable control a click on the band name opens a list
// of the bands, and a click on the percentage a box to type one.
#include <memory>

#include "display/media/CustomCtrl.h"
#include "foundation/base/PodFloat.h"
#include "platform/controls.h"
#include "platform/list_box.h"

class RatingBandTable;
class PercentageLevelCtrl;

// The list of bands below (or above) the control. It holds the mouse capture
// while it is open; losing it closes the list.
class PercentageLevelListBox : public platform::ListBoxControl {
public:
    static constexpr std::int32_t kHeight = 67;

    explicit PercentageLevelListBox(PercentageLevelCtrl& control) : m_control(&control) {}
    // Opens the list at the rectangle (screen coordinates) with the press
    // point in the list's coordinates; false when the window cannot be made.
    bool Open(const platform::Rect& screen, platform::Point press);
    bool IsNearPress() const { return m_nearPress; }

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

    // Half the platform's drag size, read once.
    static platform::Size DragTolerance();

private:
    void Commit();

    PercentageLevelCtrl* m_control;
    platform::Point m_press;
    bool m_nearPress = false;
};

// The box in which a whole percentage is typed. Enter or losing the focus
// commits once and closes it.
class PercentageLevelTextBox : public platform::EditControl {
public:
    explicit PercentageLevelTextBox(PercentageLevelCtrl& control) : m_control(&control) {}
    bool Open(const platform::Rect& rect, const std::string& text);

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

    // The text as a decimal integer: 0 for text that is not a number, and a
    // run of digits too long for 32 bits saturates (so it is never 0 to 100).
    static long long ReadNumber(const std::string& text);

private:
    void Commit();

    PercentageLevelCtrl* m_control;
    bool m_open = false;
};

class PercentageLevelCtrl : public CustomCtrl {
public:
    static constexpr const char* kClassName = "PercentageLevelCtrl";
    static constexpr std::uint32_t kValueAtLeft = 1;
    static constexpr std::uint32_t kReadOnly = 2;
    static constexpr int kTextBoxId = 1001;
    static bool RegisterWindowClass();

    PercentageLevelCtrl();
    ~PercentageLevelCtrl() override;
    void SetValue(CPodFloat value);
    CPodFloat GetValue() const { return m_value; }
    void SetBandTable(const RatingBandTable* table) { m_bands = table; }
    const RatingBandTable* GetBandTable() const { return m_bands; }
    bool IsReadOnly() const { return (Style() & kReadOnly) != 0; }
    void SetReadOnly(bool readOnly);
    // The band box and the value box of the client rectangle.
    void GetBoxes(const platform::Rect& client, platform::Rect& band, platform::Rect& value) const;
    // The list or the number box while it is open, else null.
    PercentageLevelListBox* GetOpenList() const;
    PercentageLevelTextBox* GetOpenTextBox() const;
    // The value text: "%3d%%" of the value in whole per cent, rounded.
    static std::string FormatValue(CPodFloat value);

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    void Paint(platform::DeviceContext& dc, const platform::Rect& client) override;

private:
    void OpenBandList(platform::Point press);
    void OpenTextBox(const platform::Rect& valueBox);
    void CloseOpenWindows();

    CPodFloat m_value{0.0};
    const RatingBandTable* m_bands = nullptr;
    std::unique_ptr<PercentageLevelListBox> m_list;
    std::unique_ptr<PercentageLevelTextBox> m_textBox;
};

// Data exchange of a level control and a fraction: saving copies the control's
// value into the field, loading sets the control's value from it.
void DDX_PercentageLevel(platform::DataExchange& exchange, int controlId, CPodFloat& value);
