#include "frontend/FGGameWindow.h"

#include "app/documents/Win32GameDocument.h"
#include "app/views/Win32GameView.h"
#include "ksui/drawing/KSGraphics.h"
#include "platform/desktop.h"
#include "platform/resources.h"

FGGameWindow::FGGameWindow(Win32GameDocument& document) : m_document(document) {}

FGGameWindow::~FGGameWindow()
{
    if (GetHost())
        DestroyGameWindow();
}

bool FGGameWindow::Create(platform::Window* parent)
{
    const platform::Rect client = parent ? platform::GetClientRect(*parent) : platform::Rect{0, 0, 1024, 768};
    if (!KSChildWindow::Create(parent, client))
        return false;
    KSGraphics::StoreGameResolution(client.Width(), client.Height());
    m_view = new Win32GameView(GetHost());
    m_document.AddView(m_view);
    namespace st = platform::styles;
    if (!platform::CreateWindowEx(*m_view, 0, "", st::WS_CHILD | st::WS_VISIBLE,
                                  {0, 0, client.Width(), client.Height()}, GetHost(), 0)) {
        delete m_view;
        m_view = nullptr;
        return false;
    }
    m_document.GameDocument::Attach(this);
    platform::SetFocus(m_view);
    return true;
}

void FGGameWindow::Resize(const platform::Rect& rect)
{
    if (GetHost())
        platform::MoveWindow(*GetHost(), rect, true);
    if (m_view)
        platform::MoveWindow(*m_view, {0, 0, rect.Width(), rect.Height()}, true);
}

void FGGameWindow::DestroyGameWindow()
{
    if (!GetHost())
        return;
    m_document.GameDocument::Detach(this);
    if (m_view) {
        if (m_view->IsCreated())
            platform::DestroyWindow(*m_view);
        delete m_view;
        m_view = nullptr;
    }
    Destroy();
    Notify(kDestroyed, this);
}

void FGGameWindow::Update(int code, void*)
{
    if (code == kScenarioOver && !m_endShown) {
        m_endShown = true;
        m_document.ShowEndGame();
    }
}
