#pragma once
// Stands in for the program's error boxes while it lives: records each text
// instead of showing it, and puts the previous implementation back on the way out.
#include <string>
#include <vector>

#include "foundation/base/ZRAlert.h"

namespace testsupport {

class RecordingAlerts : public ZRAlertImp {
public:
    explicit RecordingAlerts(ZRAlertKind kind = ZRAlertKind::Alert) : m_kind(kind), m_previous(GetAlertImp(kind))
    {
        RegisterAlertImp(m_kind, this);
    }
    ~RecordingAlerts() override
    {
        UnregisterAlertImp(m_kind, this);
        if (m_previous)
            RegisterAlertImp(m_kind, m_previous);
    }

    void Ask(const std::string& text, int*) override { texts.push_back(text); }
    void Show(const std::string& text) override { texts.push_back(text); }

    std::vector<std::string> texts;

private:
    ZRAlertKind m_kind;
    ZRAlertImp* m_previous;
};

} // namespace testsupport
