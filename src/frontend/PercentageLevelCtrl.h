#pragma once
// One rating of a unit or commander: the name of the band that holds the
// value beside the value as a whole percentage. Nothing is drawn until a band
// table is bound.
#include "display/media/CustomCtrl.h"
#include "foundation/base/PodFloat.h"

class RatingBandTable;

class PercentageLevelCtrl : public CustomCtrl {
public:
    static constexpr const char* kClassName = "PercentageLevelCtrl";
    static constexpr std::uint32_t kValueAtLeft = 1;
    static constexpr std::uint32_t kReadOnly = 2;
    static bool RegisterWindowClass();

    PercentageLevelCtrl() : CustomCtrl(kClassName) {}
    void SetValue(CPodFloat value);
    CPodFloat GetValue() const { return m_value; }
    void SetBandTable(const RatingBandTable* table) { m_bands = table; }
    bool IsReadOnly() const { return (Style() & kReadOnly) != 0; }
    // The band box and the value box of the client rectangle.
    void GetBoxes(const platform::Rect& client, platform::Rect& band, platform::Rect& value) const;

protected:
    void Paint(platform::DeviceContext& dc, const platform::Rect& client) override;

private:
    CPodFloat m_value{0.0};
    const RatingBandTable* m_bands = nullptr;
};
