#pragma once
// The small edit that a grid cell shows over itself while it is edited:
// a filter decides which keystrokes and texts it takes, and the edit ends
// itself on Enter, Escape or loss of focus.
#include "platform/controls.h"

#include <cstddef>
#include <memory>
#include <string>

class EditFilter {
public:
    virtual ~EditFilter() = default;
    virtual bool IsValidChar(char character) const;
    virtual bool IsValidText(const std::string& text) const;
};

// Digits only; the empty text too. With a limit, no more digits than that, so
// that a number read from the text always fits its 32 bits.
class UnsignedEditFilter : public EditFilter {
public:
    explicit UnsignedEditFilter(std::size_t maxDigits = 0) : maxDigits(maxDigits) {}
    bool IsValidText(const std::string& text) const override;

private:
    std::size_t maxDigits;
};

// Digits with at most one decimal point.
class FloatEditFilter : public EditFilter {
public:
    bool IsValidText(const std::string& text) const override;
};

class FilteredEdit : public platform::EditControl {
public:
    explicit FilteredEdit(std::unique_ptr<EditFilter> filter = nullptr);

    void SetFilter(std::unique_ptr<EditFilter> filter);
    const EditFilter& GetFilter() const { return *filter; }
    // Shows the text when the filter takes it.
    bool SetText(const std::string& text);
    const std::string& GetLastText() const { return lastText; }

    void PreSubclassWindow() override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    void OnChar(std::uint8_t character) override;

private:
    void TextChanged();

    std::string lastText;
    std::unique_ptr<EditFilter> filter;
};

class InPlaceEdit : public FilteredEdit {
public:
    static constexpr int kControlId = 65295;
    static constexpr int kEndEditCode = 769;

    explicit InPlaceEdit(std::unique_ptr<EditFilter> filter = nullptr) : FilteredEdit(std::move(filter)) {}

    // A visible bordered child over the rectangle (its left edge 4 pixels in),
    // the parent's font, the text selected and the focus taken.
    bool Create(const platform::Rect& rect, const std::string& text, platform::Window* parent,
                std::uint32_t extraStyles);
    bool WillCommit() const { return commit; }

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    // Tells the parent that an edit was committed.
    virtual void OnEndEdit();
    void OnChar(std::uint8_t character) override;

private:
    void EndOnce();
    void Close();

    bool commit = false;
    bool closing = false;
};
