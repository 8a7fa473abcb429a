#pragma once
// The display-only controls (a picture, a text, one frame of a bitmap strip, a
// percentage bar and a group box) and the radio button, which forms groups by
// name within its container.
#include "ksui/frame/KSControl.h"

#include "platform/image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KSImageControl : public KSControl {
public:
    ~KSImageControl() override;
    void ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control) override;
    void Draw(platform::DeviceContext& dc) override;
    // Takes ownership (null allowed), freeing the picture held before; no redraw.
    void SetImage(platform::Image* image);
    const platform::Image* GetImage() const { return picture.get(); }

private:
    std::unique_ptr<platform::Image> picture;
};

class KSStaticTextControl : public KSControl {
public:
    enum : std::uint32_t { kStyle_Right = 1, kStyle_Centred = 2, kStyle_Sunken = 4 };

    static KSStaticTextControl* New(const platform::Rect& rect, KSContainerControl* parent, const char* text,
                                    std::uint32_t styleFlags, std::uint32_t id);
    void ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control) override;
    void Draw(platform::DeviceContext& dc) override;
    virtual platform::Color GetTextColor();
    std::uint32_t GetStyle() const { return styleFlags; }
    void SetStyle(std::uint32_t flags) { styleFlags = flags; }

private:
    std::uint32_t styleFlags = 0;
};

class KSBitmapControl : public KSControl {
public:
    // Names each ended by ";"; a piece after the last ";" is ignored. A name that
    // does not load keeps its place as an empty picture.
    explicit KSBitmapControl(const char* names);
    ~KSBitmapControl() override;
    void Draw(platform::DeviceContext& dc) override;
    // An index outside the list draws nothing.
    void SetDrawIndex(int index) { drawIndex = index; }
    int GetDrawIndex() const { return drawIndex; }
    int GetBitmapCount() const { return static_cast<int>(bitmaps.size()); }

private:
    std::vector<std::unique_ptr<platform::Image>> bitmaps;
    int drawIndex = 0;
    int largestWidth = 0;
    int largestHeight = 0;
};

enum PercentageBarControlColor : int {
    kPercentageBarColor_1 = 0,
    kPercentageBarColor_2,
    kPercentageBarColor_3,
    kPercentageBarColor_4,
    kPercentageBarColor_5,
    kPercentageBarColor_6,
    kPercentageBarColor_7,
};

class KSPercentageBarControl : public KSControl {
public:
    void Draw(platform::DeviceContext& dc) override;
    void OnLButtonDown(platform::Point p) override;
    void OnLButtonMove(platform::Point p) override;
    void OnRButtonDown(platform::Point p) override;

    // Clamped to 0..100.
    void SetPercentage(int value);
    void SetStartPercentage(int value);
    void SetPercentageBarColor(PercentageBarControlColor colour);
    void SetStartPercentageBarColor(PercentageBarControlColor colour);
    int GetPercentage() const { return percentage; }
    int GetStartPercentage() const { return startPercentage; }
    PercentageBarControlColor GetPercentageBarColor() const { return barColour; }
    void SetReadOnly(bool value) { readOnly = value; }

private:
    bool readOnly = true;
    platform::Point lastMouse{0, 0};
    int percentage = 50;
    PercentageBarControlColor barColour = kPercentageBarColor_1;
    int startPercentage = -1;
    PercentageBarControlColor startColour = kPercentageBarColor_2;
};

class KSGroupBoxControl : public KSControl {
public:
    // A new group box for a standard group box button.
    static bool CreateReplacementControl(platform::Window* control, const std::string& className,
                                         const std::string& caption, KSControl** replacement);
    // Only the frame band is the group box; clicks inside it reach what lies beneath.
    KSControl* GetControlFromPoint(platform::Point p) override;
    void Draw(platform::DeviceContext& dc) override;
    // The frame surrounds other controls, so the parent redraws them all.
    void Invalidate() override;
};

enum KSRadioButtonType : int {
    kKSRadioButton_Framed = 0,
    kKSRadioButton_ButtonFace = 1,
    kKSRadioButton_TextOnly = 2,
};

enum KSRadioButtonState : int {
    kKSRadioButtonState_Normal = 0,
    kKSRadioButtonState_Hover = 1,
    kKSRadioButtonState_Selected = 2,
};

class KSRadioButtonControl : public KSControl {
public:
    using Group = std::vector<KSRadioButtonControl*>;

    // Leaves its group; the group goes when it is empty.
    ~KSRadioButtonControl() override;
    void Create(const platform::Rect& rect, KSContainerControl* parent, const char* groupName, const char* text,
                std::uint32_t id);
    // The caption's part before its first ":" is the group name, the rest the text.
    void ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control) override;
    void Draw(platform::DeviceContext& dc) override;
    void OnLButtonDown(platform::Point p) override;
    void OnMouseMove(platform::Point p) override;
    void OnMouseLeave() override;
    virtual void DrawContent(platform::DeviceContext& dc);

    void Select(bool selected);
    bool IsSelected() const { return selected; }
    KSRadioButtonType GetType() const { return type; }
    void SetType(KSRadioButtonType value);
    KSRadioButtonState GetRadioButtonState() const;
    const std::string& GetGroupName() const { return groupName; }
    const Group* GetGroup() const { return group; }
    // The number of groups in the library-wide registry.
    static int GetGroupCount();

private:
    static Group* AddRadioButtonToGroup(KSRadioButtonControl* button);
    void JoinGroup();

    KSRadioButtonType type = kKSRadioButton_Framed;
    bool hover = false;
    bool selected = false;
    std::string groupName;
    Group* group = nullptr;
};
