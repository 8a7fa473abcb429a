/*
 * Turns a dialog template into a window with child controls and runs it in a nested message loop
 * or modelessly. CreateFromTemplate makes the window hidden, takes attached controls or asks
 * MakeClassWindow for new ones, sends the font and InitDialog, and shows the window last. DoModal
 * wraps this: it disables the owner, pumps messages until a result is stored, then enables the
 * owner and destroys the window. WindowProc turns commands into OnOK and OnCancel and paints a
 * frame for captioned top-level dialogs. Factories must be registered and items attached before
 * creation, since the controls are chosen there.
 */
#include "platform/dialog_host.h"
#include "platform/tree_view.h"

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/header_control.h"
#include "platform/text.h"

#include <algorithm>
#include <cctype>
#include <list>
#include <map>

namespace platform {

namespace {

// The fonts that templates ask for, kept for as long as the program runs, since
// windows hold them by address.
FontHandle TemplateFont(const DialogTemplate& t)
{
    // The list is allocated and not freed, so its fonts outlive even static destruction. A
    // std::list also keeps the address of its elements when more are added, which a vector would
    // not.
    static std::list<LogFont>* fonts = new std::list<LogFont>;
    LogFont wanted;
    if (!t.fontName.empty())
        wanted.faceName = t.fontName;
    wanted.height = PointsToFontHeight(t.pointSize > 0 ? t.pointSize : 8);
    for (const LogFont& f : *fonts)
        if (f.faceName == wanted.faceName && f.height == wanted.height)
            return &f;
    fonts->push_back(wanted);
    return &fonts->back();
}

std::string Upper(std::string s)
{
    // The cast to unsigned char matters for accented letters: toupper has undefined behaviour for
    // a negative char.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}


// A top-level dialog whose window kept its caption: nothing else draws its
// frame (the GUI library takes the caption off the windows it frames itself).
bool DrawsOwnFrame(const Window& w)
{
    // WS_CAPTION covers more than one bit in Win32, so the whole mask is compared; a window with
    // just a border must not pass as captioned.
    return !(w.Style() & styles::WS_CHILD) && (w.Style() & styles::WS_CAPTION) == styles::WS_CAPTION;
}

Rect OwnFrameClient(const Window& w)
{
    const Rect r = GetClientRect(w);
    // The frame lies inside the window's own client rectangle here, so this inner face is given in
    // the same coordinates, and child controls have to be offset by its top-left corner.
    return {kFrameBorder, kFrameBorder + kCaptionHeight, r.right - kFrameBorder, r.bottom - kFrameBorder};
}

// The raised edge and the caption bar with the window's text, around the face.
void DrawOwnFrame(Window& w)
{
    const Rect whole = GetClientRect(w);
    const Rect client = OwnFrameClient(w);
    DeviceContext dc = GetWindowDC(w);
    const Color face = GetSysColor(COLOR_3DFACE);
    // Four strips around the face are filled, not the whole window, so that redrawing the frame
    // leaves the controls inside untouched.
    dc.FillRect({0, 0, whole.right, client.top}, face);
    dc.FillRect({0, client.bottom, whole.right, whole.bottom}, face);
    dc.FillRect({0, client.top, client.left, client.bottom}, face);
    dc.FillRect({client.right, client.top, whole.right, client.bottom}, face);
    Rect inner = whole;
    dc.DrawEdge(inner, EDGE_RAISED, BF_RECT | BF_ADJUST);
    inner = inner.Inflate(-1, -1);
    const Rect bar{inner.left, inner.top, inner.right, inner.top + kCaptionHeight - 1};
    dc.FillRect(bar, GetSysColor(COLOR_ACTIVECAPTION));
    LogFont captionFont = DialogFont("MS Sans Serif", 8);
    captionFont.weight = 700;
    const int level = dc.SaveDC();
    dc.SelectFont(captionFont);
    dc.SetBkMode(BkMode::Transparent);
    dc.SetTextColor(GetSysColor(COLOR_CAPTIONTEXT));
    Rect textRect{bar.left + 4, bar.top, bar.right - 4, bar.bottom};
    dc.DrawText(w.Text(), textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.RestoreDC(level);
}

} // namespace

// Matches without regard to case and answers the known spelling, so later comparisons such as
// ClassName() == "ComboBox" can be exact. A name that is not in the table comes back unchanged.
std::string CanonicalClassName(const std::string& templateClass)
{
    static const char* const known[] = {"Static",    "Button",          "Edit",
                                        "ListBox",   "ComboBox",        "ScrollBar",
                                        "SysTabControl32", "msctls_trackbar32", "SysListView32",
                                        "SysTreeView32"};
    std::string upper = Upper(templateClass);
    for (const char* name : known)
        if (Upper(name) == upper)
            return name;
    return templateClass;
}

DialogItemWindow::DialogItemWindow(const std::string& className) : Window(CanonicalClassName(className)) {}

namespace {
std::map<std::string, WindowClassFactory>& WindowClasses()
{
    // Built on first use, so a registration made during static initialisation in another source
    // file finds the map ready.
    static std::map<std::string, WindowClassFactory> classes;
    return classes;
}
} // namespace

bool RegisterWindowClass(const std::string& className, WindowClassFactory factory)
{
    if (className.empty() || !factory)
        return false;
    // Keys are upper-cased here and in the lookups, which makes class names case-insensitive.
    // emplace leaves an existing entry alone and reports false.
    return WindowClasses().emplace(Upper(className), std::move(factory)).second;
}

bool IsWindowClassRegistered(const std::string& className)
{
    return WindowClasses().count(Upper(className)) != 0;
}

std::unique_ptr<DialogItemWindow> MakeClassWindow(const std::string& className, std::uint32_t style)
{
    // Registered classes are tried first, so a factory can replace even a standard control such as
    // "Button". A factory that answers null falls through to the choices below.
    if (auto found = WindowClasses().find(Upper(className)); found != WindowClasses().end())
        if (std::unique_ptr<DialogItemWindow> window = found->second())
            return window;
    // the standard controls that draw themselves
    const std::string canonical = CanonicalClassName(className);
    if (canonical == "Static")
        return std::make_unique<StaticControl>();
    if (canonical == "Button")
        return std::make_unique<ButtonControl>();
    if (canonical == "Edit")
        return std::make_unique<EditControl>();
    if (canonical == "ComboBox")
        return std::make_unique<ComboBoxControl>();
    if (canonical == "SysListView32")
        return std::make_unique<ListViewControl>();
    if (canonical == "SysTreeView32")
        return std::make_unique<TreeViewControl>();
    if (canonical == "ScrollBar" && (style & styles::SBS_VERT) != 0)
        return std::make_unique<ScrollBarControl>(); // the horizontal bar is not drawn yet
    return std::make_unique<DialogItemWindow>(className);
}

bool CreateControlWindow(DialogItemWindow& control, std::uint32_t exStyle, const std::string& text,
                         std::uint32_t style, const Rect& rect, Window* parent, int id)
{
    if (!CreateWindowEx(control, exStyle, text, style, rect, parent, id))
        return false;
    // Runs after creation has succeeded, since the control may use its window there. On failure
    // the caller still owns the control.
    control.PreSubclassWindow();
    return true;
}

Window* DataExchange::GetControl(int id) const
{
    // Looks at direct children and takes the first with the id; controls nested deeper are not
    // found.
    for (Window* child : dialog.Children())
        if (child->Id() == id)
            return child;
    return nullptr;
}

LResult DialogItemWindow::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    // A combo box's list is kept in listStrings, so the count and text queries are answered here
    // without the base window.
    if (message == msg::CbGetCount && ClassName() == "ComboBox")
        return static_cast<LResult>(listStrings.size());
    if (message == msg::CbGetLbText && ClassName() == "ComboBox") {
        // lParam carries a pointer to a std::string, not to a character buffer as in Win32. An
        // index past the end or a null pointer gives -1; otherwise the answer is the text's
        // length.
        if (wParam >= listStrings.size() || !lParam)
            return -1;
        *reinterpret_cast<std::string*>(lParam) = listStrings[wParam];
        return static_cast<LResult>(listStrings[wParam].size());
    }
    // Answering 1 reports the background as done. Paint covers the whole window anyway, and
    // erasing first would flicker.
    if (message == msg::EraseBkgnd && PaintsItself())
        return 1;
    if (message == msg::Paint && PaintsItself()) {
        PaintStruct ps;
        DeviceContext dc = BeginPaint(*this, ps);
        Paint(dc);
        EndPaint(*this, ps);
        return 0;
    }
    return Window::WindowProc(message, wParam, lParam);
}

void CentreWindow(Window& window, const Window* owner)
{
    // Climbs from a control or child window to its top-level window, so the dialog is centred over
    // the whole frame and not over the part that asked for it.
    while (owner && owner->Parent())
        owner = owner->Parent();
    const Size screen = GetScreenSize();
    Rect over{0, 0, screen.cx, screen.cy};
    if (owner && owner->IsCreated() && owner->GetShowState() != ShowState::Minimized &&
        owner->GetShowState() != ShowState::Hidden) {
        const Rect r = GetWindowRect(*owner);
        if (!r.IsEmpty())
            over = r;
    }
    const Rect r = GetWindowRect(window);
    const std::int32_t w = r.Width(), h = r.Height();
    // An owner from 100 to 500 and a window 200 wide give (100 + 500 - 200) / 2 = 200, which
    // leaves 100 on both sides.
    std::int32_t x = (over.left + over.right - w) / 2;
    std::int32_t y = (over.top + over.bottom - h) / 2;
    // kept on the screen, its top-left corner first
    x = std::max(0, std::min(x, screen.cx - w));
    y = std::max(0, std::min(y, screen.cy - h));
    MoveWindow(window, {x, y, x + w, y + h}, false);
}

Dialog::Dialog() : Window("#32770") {}

Dialog::~Dialog()
{
    // Inside this destructor virtual calls reach Dialog's own versions, so a derived class's
    // PostNcDestroy is not run from here. Destroying the window earlier is what lets such an
    // override act.
    if (IsCreated())
        DestroyWindow(*this);
}

bool Dialog::CreateFromTemplate(std::int32_t id, Window* parent)
{
    const DialogTemplate* t = FindDialogTemplate(id);
    // A dialog object holds one window at a time; a second creation is refused until the first
    // window is destroyed.
    if (!t || IsCreated())
        return false;
    templateId = id;
    Rect r = DialogUnitsToPixels(t->box, t->pointSize);
    bool child = (t->style & styles::WS_CHILD) != 0;
    if (!child) {
        // A template gives the client area: a top-level window gets its
        // frame and caption around it, as the system's dialogs do (the GUI
        // library draws its own there).
        if ((t->style & styles::WS_CAPTION) == styles::WS_CAPTION)
            r = {r.left, r.top, r.right + 2 * kFrameBorder, r.bottom + 2 * kFrameBorder + kCaptionHeight};
        else if (t->style & styles::DS_MODALFRAME)
            r = {r.left, r.top, r.right + 2 * kFrameBorder, r.bottom + 2 * kFrameBorder};
        // A top-level template's position is relative to the parent's client area, while the
        // window needs screen coordinates.
        Point origin = parent ? ClientToScreen(*parent, {0, 0}) : Point{};
        r = r.Offset(origin.x, origin.y);
    }
    // WS_VISIBLE is held back so that the controls and InitDialog finish before anything shows. A
    // child dialog gets the parent as its parent window, a top-level one gets it as its owner in
    // the last argument.
    if (!CreateWindowEx(*this, t->exStyle, t->caption, t->style & ~styles::WS_VISIBLE, r, child ? parent : nullptr,
                        0, nullptr, child ? nullptr : parent))
        return false;
    FontHandle font = TemplateFont(*t);
    SendMessage(Handle(), msg::SetFont, reinterpret_cast<WParam>(font), 0);
    // the template's controls lie in the client area, inside a frame drawn here
    const Point itemOrigin = DrawsOwnFrame(*this) ? Point{kFrameBorder, kFrameBorder + kCaptionHeight} : Point{};
    // Drops the controls left from an earlier creation of this object.
    items.clear();
    for (const DialogItemTemplate& item : t->items) {
        std::unique_ptr<DialogItemWindow> made;
        DialogItemWindow* w = nullptr;
        // An attached object is used if its window does not exist yet. If it is already in use, a
        // control of the template's class is made in its place.
        if (auto a = attached.find(item.id); a != attached.end() && !a->second->IsCreated()) {
            w = a->second;
        } else {
            made = MakeClassWindow(item.className, item.style);
            w = made.get();
        }
        if (auto list = t->listStrings.find(item.id); list != t->listStrings.end())
            w->listStrings = list->second;
        Rect box = DialogUnitsToPixels(item.box, t->pointSize).Offset(itemOrigin.x, itemOrigin.y);
        // A refused control is skipped and the dialog goes on without it; if it was made here,
        // made frees it.
        if (!CreateWindowEx(*w, item.exStyle, item.text, item.style | styles::WS_CHILD, box, this, item.id))
            continue;
        w->SetParent(this, true); // the template's order is the z-order
        if (item.style & styles::WS_DISABLED)
            EnableWindow(w->Handle(), false);
        SendMessage(w->Handle(), msg::SetFont, reinterpret_cast<WParam>(font), 0);
        // asked before the control can go with its window
        const bool ownsItself = w->DeletesItself();
        w->PreSubclassWindow();
        // An attached control belongs to whoever attached it, so it is not stored. Of the others,
        // one that deletes itself is released, as keeping it in items would delete it twice.
        if (!made)
            continue;
        if (ownsItself)
            made.release();
        else
            items.push_back(std::move(made));
    }
    // Taken before InitDialog so that a move made by the initialisation can be told from the
    // template's position.
    const Rect designed = GetWindowRect(*this);
    SendMessage(Handle(), msg::InitDialog, 0, 0);
    // A top-level dialog whose initialisation left its corner where the
    // template put it (it may have sized it) is centred over its owner, or
    // over the screen.
    const Rect initialised = IsCreated() ? GetWindowRect(*this) : Rect{};
    if (IsCreated() && !child && initialised.left == designed.left && initialised.top == designed.top)
        CentreWindow(*this, parent);
    if (IsCreated() && (t->style & styles::WS_VISIBLE))
        ShowWindow(*this, ShowState::Shown);
    return IsCreated();
}

int Dialog::DoModal(std::int32_t id, Window* parent)
{
    // Both members are set before creation because OnInitDialog runs inside it: an EndDialog there
    // must survive, and OnOK or OnCancel must end the run instead of destroying the window.
    result.reset();
    modal = true;
    if (!CreateFromTemplate(id, parent)) {
        modal = false;
        return -1;
    }
    Window* owner = parent;
    while (owner && owner->Parent())
        owner = owner->Parent();
    // The owner is enabled again only if it was enabled before, so a dialog opened over an owner
    // that another modal run has disabled does not free it too early.
    bool ownerEnabled = owner && IsWindowEnabled(owner->Handle());
    if (ownerEnabled)
        EnableWindow(owner->Handle(), false);
    // A dialog that ended itself during initialisation is not shown, and the loop below does not
    // run.
    if (!result)
        ShowWindow(*this, ShowState::Shown);
    while (!result && IsCreated()) {
        RunModalIdleHook();
        Message m;
        if (!GetMessage(m)) {
            // The quit request was consumed by this loop, so it is posted again for the outer
            // loop, which would otherwise keep running.
            PostQuitMessage(static_cast<int>(m.wParam));
            result = IDCANCEL;
            break;
        }
        if (!PreTranslateDialogMessage(m))
            DispatchMessage(m);
    }
    // The owner is enabled before the dialog's window goes, the order Win32 asks for, so that it
    // can become active again.
    if (ownerEnabled)
        EnableWindow(owner->Handle(), true);
    // The answer is copied to a local and no member is touched after DestroyWindow, which runs
    // PostNcDestroy.
    int answer = result.value_or(IDCANCEL);
    modal = false;
    if (IsCreated())
        DestroyWindow(*this);
    return answer;
}

// Just records the value; the window stays until DoModal's loop sees it after the current message.
// A later call before that replaces the value.
void Dialog::EndDialog(int value) { result = value; }

// Keeps the bare address, so the control must outlive the creation. Attaching the same id again
// replaces the earlier object.
void Dialog::AttachItem(std::int32_t id, DialogItemWindow& control) { attached[id] = &control; }

bool Dialog::UpdateData(bool saveAndValidate)
{
    DataExchange exchange{*this, saveAndValidate};
    DoDataExchange(exchange);
    return !exchange.failed;
}

void Dialog::DoDataExchange(DataExchange&) {}

bool Dialog::OnInitDialog() { return true; }

void Dialog::OnOK()
{
    if (modal)
        EndDialog(IDOK);
    else
        DestroyWindow(*this);
}

void Dialog::OnCancel()
{
    if (modal)
        EndDialog(IDCANCEL);
    else
        DestroyWindow(*this);
}

bool Dialog::PreTranslateMessage(const Message&) { return false; }

void Dialog::PostNcDestroy() {}

LResult Dialog::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::InitDialog:
        // The answer becomes the message's result, but CreateFromTemplate does not look at it:
        // returning false does not cancel the dialog.
        return OnInitDialog();
    case msg::Command:
        // The high word tells what sent the command: 0 is a menu or a button click, 1 an
        // accelerator. Other notifications from a control with the id IDOK must not close the
        // dialog.
        if (HighWord(wParam) == 0 || HighWord(wParam) == 1) {
            if (LowWord(wParam) == IDOK) {
                OnOK();
                return 0;
            }
            if (LowWord(wParam) == IDCANCEL) {
                OnCancel();
                return 0;
            }
        }
        return 0;
    case msg::Close:
        // Closing the window counts as Cancel, so an override of OnCancel also decides about the
        // close button.
        OnCancel();
        return 0;
    case msg::EraseBkgnd: {
        // a dialog's face, under the labels and buttons that paint on it
        DeviceContext dc = GetWindowDC(*this);
        if (DrawsOwnFrame(*this)) {
            dc.FillRect(OwnFrameClient(*this), GetSysColor(COLOR_3DFACE));
            DrawOwnFrame(*this);
        } else {
            dc.FillRect(GetClientRect(*this), GetSysColor(COLOR_3DFACE));
        }
        return 1;
    }
    case msg::NcPaint:
        if (!DrawsOwnFrame(*this))
            return Window::WindowProc(message, wParam, lParam);
        DrawOwnFrame(*this);
        return 0;
    case msg::NcHitTest:
        if (DrawsOwnFrame(*this)) {
            // the caption drags the window; the frame's edge takes no click
            const Point p = ScreenToClient(*this, MousePoint(lParam));
            const Rect client = OwnFrameClient(*this);
            // Points outside the face are sorted here: between the top border and the face, within
            // the side borders, is the caption; the remaining edge is border.
            if (!client.Contains(p))
                return p.y >= kFrameBorder && p.y < client.top && p.x >= kFrameBorder && p.x < client.right
                           ? HTCAPTION
                           : HTBORDER;
        }
        return Window::WindowProc(message, wParam, lParam);
    case msg::NcDestroy:
        // the last thing that touches the object: a derived class may delete it here
        PostNcDestroy();
        return 0;
    default:
        return Window::WindowProc(message, wParam, lParam);
    }
}

bool PreTranslateDialogMessage(const Message& message)
{
    // Climbs from the target window, so a key meant for an edit reaches its dialog. The innermost
    // dialog alone is asked; an enclosing one does not see the message even if the answer is
    // false.
    for (Window* w = FromHandle(message.window); w; w = w->Parent())
        if (auto* dialog = dynamic_cast<Dialog*>(w))
            return dialog->PreTranslateMessage(message);
    return false;
}

bool PumpOneMessage()
{
    Message m;
    if (!PeekMessage(m, true))
        return false;
    if (!PreTranslateDialogMessage(m))
        DispatchMessage(m);
    return true;
}

} // namespace platform
