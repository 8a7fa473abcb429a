/*
 * Shows an establishment's name as static text and, while editable, takes a force dropped on it.
 * DragOver and Drop both put the record through AcceptedForce, so the frame lights up by the same
 * test that decides the drop. SetEstab stores the force and ShowName copies its name into the
 * control; a drop also tells the parent by a command message.
 */
#include "frontend/datawindows/EstabForceBox.h"

#include "estab/EstabNation.h"
#include "estab/EstabService.h"
#include "platform/message.h"

void EstabForceBox::SetEstab(EstabForce* estab)
{
    m_estab = estab;
    ShowName();
}

void EstabForceBox::ShowName()
{
    SetText(m_estab.Get() ? m_estab.Get()->GetName() : "<NONE>");
    // Before the window exists only the text is set; PreSubclassWindow calls ShowName again when
    // the window is attached.
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, true);
}

void EstabForceBox::PreSubclassWindow() { ShowName(); }

void EstabForceBox::SetHighlight(bool on)
{
    m_highlight = on;
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, true);
}

EstabForce* EstabForceBox::AcceptedForce(const DragDrop::DropRecord& record) const
{
    if (m_readOnly)
        return nullptr;
    // A failed cast or a missing link gives null, which passes down the chain to the single test
    // at the end.
    const auto* dragged = dynamic_cast<const EstabDragObject*>(record.object);
    auto* force = dragged ? dynamic_cast<EstabForce*>(dragged->GetRecord()) : nullptr;
    const EstabService* service = force ? force->GetService() : nullptr;
    const EstabNation* nation = service ? service->GetNation() : nullptr;
    return nation && nation->GetSide() == m_side.Get() ? force : nullptr;
}

bool EstabForceBox::DragOver(DragDrop::DropRecord& record)
{
    if (!AcceptedForce(record))
        return false;
    SetHighlight(true);
    return true;
}

void EstabForceBox::DragLeave(DragDrop::DropRecord&) { SetHighlight(false); }

void EstabForceBox::Drop(DragDrop::DropRecord& record)
{
    if (EstabForce* force = AcceptedForce(record)) {
        SetEstab(force);
        // The parent is told after SetEstab, so its handler already reads the new force from
        // GetEstab. The id is in the low word and kDropped in the high: id 1000 gives 1000 +
        // 131072 = 132072.
        if (Parent() && Parent()->IsCreated())
            platform::SendMessage(Parent()->Handle(), platform::msg::Command,
                                  platform::WParam(std::uint32_t(Id()) | (std::uint32_t(kDropped) << 16)),
                                  static_cast<platform::LParam>(Handle()));
    }
    // A refused drop must clear the frame too.
    SetHighlight(false);
}

platform::LResult EstabForceBox::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    // The base class paints first; otherwise its painting would cover the frame.
    const platform::LResult result = platform::StaticControl::WindowProc(message, wParam, lParam);
    if (message == platform::msg::Paint && m_highlight) {
        platform::DeviceContext dc = platform::GetWindowDC(*this);
        dc.FrameRect(platform::GetClientRect(*this), kHighlight);
    }
    return result;
}

void DDX_EstabForceBox(platform::DataExchange& exchange, int controlId, EstabForce*& estab)
{
    auto* box = dynamic_cast<EstabForceBox*>(exchange.GetControl(controlId));
    if (!box)
        return;
    if (exchange.saveAndValidate)
        estab = box->GetEstab();
    else
        box->SetEstab(estab);
}
