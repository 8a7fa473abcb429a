#pragma once
// The push button and the buttons built on it: one that tells a left click from
// a right one, a check box and a link. They track the mouse themselves and
// report a completed click up the parent chain.
#include "ksui/frame/KSControl.h"

#include "platform/text.h"

#include <cstdint>
#include <string>

class KSButtonControl : public KSControl {
public:
    // Bit 0: the plain look when disabled (inset background, dark frame).
    enum : std::uint32_t { kStyle_PlainWhenDisabled = 1 };

    KSButtonControl();
    static KSButtonControl* New(const platform::Rect& rect, KSContainerControl* parent, const char* text,
                                std::uint32_t id);

    void ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control) override;
    void Draw(platform::DeviceContext& dc) override;
    void OnLButtonDown(platform::Point p) override;
    void OnLButtonUp(platform::Point p) override;
    void OnLButtonMove(platform::Point p) override;
    virtual void OnButtonTriggered();
    virtual void DrawContent(platform::DeviceContext& dc);

    void SetDepressed(bool value);
    bool IsButtonDown() const { return pressed; }
    // Removal wins over addition.
    void ModifyStyle(int add, int remove);
    std::uint32_t GetStyle() const { return styleFlags; }

protected:
    bool Inside(platform::Point p);

private:
    bool pressed = false;
    std::uint32_t styleFlags = 0;
};

class KSLeftRightClickButtonControl : public KSButtonControl {
public:
    void OnLButtonDown(platform::Point p) override;
    void OnRButtonDown(platform::Point p) override;
    void OnRButtonUp(platform::Point p) override;
    void OnRButtonMove(platform::Point p) override;
    void OnButtonTriggered() override;
    // Which button made the click in progress, or the last one.
    virtual bool IsRightClicked();
    virtual void OnButtonTriggeredLeftClick();
    virtual void OnButtonTriggeredRightClick();

private:
    bool rightClicked = false;
};

class KSCheckBoxControl : public KSButtonControl {
public:
    void Draw(platform::DeviceContext& dc) override;
    void OnButtonTriggered() override;
    bool IsChecked() const { return checked; }
    void SetChecked(bool value);

private:
    bool checked = false;
};

class KSLinkButtonControl : public KSButtonControl {
public:
    // The URL is also the text shown.
    void Create(const platform::Rect& rect, KSContainerControl* parent, const char* url);
    void ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control) override;
    void Draw(platform::DeviceContext& dc) override;
    void OnMouseMove(platform::Point p) override;
    void OnMouseLeave() override;
    platform::CursorHandle GetCursor() override;
    // Opens web and mail addresses only; anything else is refused with a debug line.
    void OnButtonTriggered() override;

    void SetURL(const char* url) { this->url = url ? url : ""; }
    const std::string& GetURL() const { return url; }
    // Not owned; null draws with the context's font.
    void SetFont(const platform::LogFont* value);
    void SetColor(platform::Color value);
    bool IsHovered() const { return hover; }

    // True for "http:", "https:" and "mailto:" addresses, of any letter case.
    static bool IsOpenableURL(const std::string& url);

private:
    bool hover = false;
    std::string url;
    const platform::LogFont* font = nullptr;
    platform::Color colour = 0xFF0000;
};
