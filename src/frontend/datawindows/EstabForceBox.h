#pragma once
// The box that shows a unit's establishment by name and, once editable, takes
// a force type of its side dropped from the establishment tree.
#include "estab/EstabForce.h"
#include "estab/EstabSide.h"
#include "foundation/pod/PodPointers.h"
#include "frontend/datawindows/DragDrop.h"
#include "platform/controls.h"
#include "platform/dialog_host.h"

class EstabForceBox : public platform::StaticControl, public DragDrop::Target {
public:
    // The command code the box sends its parent after a drop.
    static constexpr int kDropped = 2;
    static constexpr platform::Color kHighlight = platform::RGB(255, 255, 0);

    // The side whose force types the box takes.
    void SetSide(EstabSide* side) { m_side = side; }
    void SetEstab(EstabForce* estab);
    EstabForce* GetEstab() const { return m_estab.Get(); }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsReadOnly() const { return m_readOnly; }
    bool IsHighlighted() const { return m_highlight; }

    // Takes a force type whose service's nation is of the box's side; a type
    // without a service or a service without a nation is refused.
    bool DragOver(DragDrop::DropRecord& record) override;
    void DragLeave(DragDrop::DropRecord& record) override;
    void Drop(DragDrop::DropRecord& record) override;

    void PreSubclassWindow() override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    void ShowName();
    void SetHighlight(bool on);
    EstabForce* AcceptedForce(const DragDrop::DropRecord& record) const;

    bool m_readOnly = true;
    bool m_highlight = false;
    CPodPtr<EstabSide> m_side;
    CPodPtr<EstabForce> m_estab;
};

// Saving copies the box's establishment into the field; loading shows the field's.
void DDX_EstabForceBox(platform::DataExchange& exchange, int controlId, EstabForce*& estab);
