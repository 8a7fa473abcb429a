/*
 * Moves date-times and durations between a dialog's text controls and the caller's values, in the
 * direction the saving flag gives. Each public function wraps its dialog in a small adapter with
 * Get and Set, and one template per exchange then serves both kinds of dialog. The range exchange
 * is built from two single ones. Nothing is kept between calls: values and validity flags belong
 * to the caller.
 */
#include "frontend/DDXDateTime.h"

#include <string>

#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/dialog_host.h"

namespace {

// The control texts of either kind of dialog.
struct TemplateTexts {
    platform::TemplateDialog& dialog;
    std::string Get(int32_t id) const
    {
        std::string text;
        dialog.GetItemText(id, text);
        return text;
    }
    void Set(int32_t id, const std::string& text) const { dialog.SetItemText(id, text); }
};

struct WindowTexts {
    platform::DataExchange& exchange;
    std::string Get(int32_t id) const
    {
        const platform::Window* control = exchange.GetControl(id);
        // A missing control reads as empty text, just like an empty box.
        return control ? control->Text() : std::string();
    }
    void Set(int32_t id, const std::string& text) const
    {
        platform::Window* control = exchange.GetControl(id);
        // A null control fails this cast and the test after it, so writing to a missing control
        // does nothing.
        if (auto* edit = dynamic_cast<platform::EditControl*>(control))
            edit->SetWindowText(text);
        else if (control) {
            control->SetText(text);
            platform::InvalidateRect(*control, nullptr, true);
        }
    }
};

template <class Texts>
void ExchangeDateTime(const Texts& texts, bool saving, int32_t controlId, ZRDateTime& value, bool& valid)
{
    const std::string text = texts.Get(controlId);
    const bool readable = ZRDateTime::IsValidText(text.c_str());
    if (saving) {
        valid = readable;
        if (readable)
            value.SetFromText(text.c_str());
        return;
    }
    // When loading, the flag is an input: text that the last save refused stays in the box for the
    // user to correct.
    if (!valid)
        return;
    // The comparison is between times, not strings, so another spelling of the same time is not
    // rewritten.
    if (readable) {
        ZRDateTime shown;
        shown.SetFromText(text.c_str());
        if (shown == value)
            return;
    }
    std::string newText;
    value.GetDateTimeText(newText);
    texts.Set(controlId, newText);
}

template <class Texts>
void ExchangeDateTimeRange(const Texts& texts, bool saving, int32_t startId, ZRDateTime& start, bool& startValid,
                           int32_t endId, ZRDateTime& end, bool& endValid)
{
    if (!saving) {
        ExchangeDateTime(texts, false, startId, start, startValid);
        ExchangeDateTime(texts, false, endId, end, endValid);
        return;
    }
    // Both texts are read into copies, so a refused pair leaves the caller's values untouched.
    ZRDateTime readStart = start, readEnd = end;
    bool startReads = false, endReads = false;
    ExchangeDateTime(texts, true, startId, readStart, startReads);
    ExchangeDateTime(texts, true, endId, readEnd, endReads);
    constexpr uint32_t kLongestSpanMinutes = 30u * 24u * 60u;
    // The order is tested first, so the subtraction only runs when the end is not before the
    // start. Equal times pass, and so does a gap of exactly 43200 minutes; 43201 is refused. If
    // only one text reads, there is no pair to check and that one is still stored.
    if (startReads && endReads &&
        (readStart > readEnd || readEnd.GetMinutes() - readStart.GetMinutes() > kLongestSpanMinutes)) {
        startValid = endValid = false;
        return;
    }
    startValid = startReads;
    endValid = endReads;
    if (startReads)
        start = readStart;
    if (endReads)
        end = readEnd;
}

template <class Texts>
void ExchangeDuration(const Texts& texts, bool saving, int32_t controlId, ZRDuration& value, bool& valid)
{
    const std::string text = texts.Get(controlId);
    // Parsing goes into a local, so a failed parse cannot disturb the caller's value.
    ZRDuration typed;
    const bool readable = typed.Parse(text.c_str());
    if (saving) {
        valid = readable;
        if (readable)
            value = typed;
        return;
    }
    // An empty or unreadable box is filled too, so that a span loaded into a
    // fresh box shows.
    if (!valid || (readable && typed == value))
        return;
    std::string newText;
    value.GetShortText(newText);
    texts.Set(controlId, newText);
}

} // namespace

void DDX_DateTimeValid(platform::TemplateDialog& dialog, bool saving, int32_t controlId, ZRDateTime& value,
                       bool& valid)
{
    ExchangeDateTime(TemplateTexts{dialog}, saving, controlId, value, valid);
}

void DDX_DateTimeRangeValid(platform::TemplateDialog& dialog, bool saving, int32_t startId, ZRDateTime& start,
                            bool& startValid, int32_t endId, ZRDateTime& end, bool& endValid)
{
    ExchangeDateTimeRange(TemplateTexts{dialog}, saving, startId, start, startValid, endId, end, endValid);
}

void DDX_DurationValid(platform::TemplateDialog& dialog, bool saving, int32_t controlId, ZRDuration& value,
                       bool& valid)
{
    ExchangeDuration(TemplateTexts{dialog}, saving, controlId, value, valid);
}

void DDX_DateTimeValid(platform::DataExchange& exchange, int32_t controlId, ZRDateTime& value, bool& valid)
{
    // Here the direction comes from the exchange object instead of a parameter.
    ExchangeDateTime(WindowTexts{exchange}, exchange.saveAndValidate, controlId, value, valid);
}

void DDX_DateTimeRangeValid(platform::DataExchange& exchange, int32_t startId, ZRDateTime& start, bool& startValid,
                            int32_t endId, ZRDateTime& end, bool& endValid)
{
    ExchangeDateTimeRange(WindowTexts{exchange}, exchange.saveAndValidate, startId, start, startValid, endId, end,
                          endValid);
}

void DDX_DurationValid(platform::DataExchange& exchange, int32_t controlId, ZRDuration& value, bool& valid)
{
    ExchangeDuration(WindowTexts{exchange}, exchange.saveAndValidate, controlId, value, valid);
}
