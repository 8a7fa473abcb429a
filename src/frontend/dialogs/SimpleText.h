#pragma once
// The credits of the about boxes: a list of text lines, headings and pictures
// laid out one below another in a panel, scrolling upwards a pixel a step.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/geom.h"
#include "platform/image.h"
#include "platform/text.h"

namespace platform {
class DeviceContext;
}

class SimpleText_Item {
public:
    virtual ~SimpleText_Item() = default;
    virtual std::int32_t Measure(platform::DeviceContext& dc, std::int32_t width) = 0;
    virtual void Draw(platform::DeviceContext& dc, std::int32_t width, std::int32_t left, std::int32_t top) = 0;
};

class SimpleText_TextItem : public SimpleText_Item {
public:
    enum Alignment { kLeft = 0, kCentred = 1, kRight = 2 };

    // Null font: the surface's; colour -1: the surface's; picture not owned.
    SimpleText_TextItem(const platform::LogFont* font, std::int64_t colour, std::string text, int alignment,
                        const platform::Image* picture);
    std::int32_t Measure(platform::DeviceContext& dc, std::int32_t width) override;
    void Draw(platform::DeviceContext& dc, std::int32_t width, std::int32_t left, std::int32_t top) override;

    const platform::LogFont* GetFont() const { return m_font; }
    std::int64_t GetColour() const { return m_colour; }
    const std::string& GetText() const { return m_text; }
    const platform::Image* GetPicture() const { return m_picture; }

private:
    std::uint32_t Format() const;

    const platform::LogFont* m_font;
    std::int64_t m_colour;
    std::string m_text;
    int m_alignment;
    const platform::Image* m_picture;
};

class SimpleText_Separator : public SimpleText_Item {
public:
    explicit SimpleText_Separator(std::int32_t height) : m_height(height) {}
    std::int32_t Measure(platform::DeviceContext&, std::int32_t) override { return m_height; }
    void Draw(platform::DeviceContext&, std::int32_t, std::int32_t, std::int32_t) override {}

private:
    std::int32_t m_height;
};

class SimpleText {
public:
    static constexpr int kPictureSlots = 20;
    static constexpr std::int32_t kHoldSteps = 50;
    static constexpr platform::Color kLineColour = platform::RGB(255, 255, 224);

    SimpleText();
    ~SimpleText();
    SimpleText(const SimpleText&) = delete;
    SimpleText& operator=(const SimpleText&) = delete;

    // The fonts and the standard items, then the program's credits.
    void Build(const std::string& title, const std::string& subtitle);
    // The same with another null-terminated credits table.
    void Build(const std::string& title, const std::string& subtitle, const char* const* credits);
    void AddLine(char code, const std::string& text);
    void AddSeparator(std::int32_t height);
    void Layout(platform::DeviceContext& dc, const platform::Rect& panel);
    void Draw(platform::DeviceContext& dc);
    void Step();

    std::size_t GetItemCount() const { return m_items.size(); }
    SimpleText_Item* GetItem(std::size_t index) const { return m_items[index].get(); }
    int GetPictureCount() const { return m_pictureCount; }
    std::int32_t GetScrollPosition() const { return m_scroll; }
    std::int32_t GetTotalHeight() const { return m_totalHeight; }
    std::int32_t GetWidth() const { return m_width; }
    const platform::Rect& GetPanel() const { return m_panel; }

    // The program's credits, null-terminated: a code character, then the text.
    static const char* const* GameCredits();

private:
    // The next free slot with the picture in it, or null when it does not load
    // or every slot is used.
    const platform::Image* LoadPicture(const std::string& name, bool resource);

    std::vector<std::unique_ptr<SimpleText_Item>> m_items;
    std::int32_t m_width = 10;
    platform::Image m_pictures[kPictureSlots];
    int m_pictureCount = 0;
    platform::Rect m_panel;
    std::int32_t m_totalHeight = 0;
    std::int32_t m_scroll = 0;
    platform::LogFont m_headingFont;
    platform::LogFont m_subHeadingFont;
};
