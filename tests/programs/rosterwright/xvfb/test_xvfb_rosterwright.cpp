// The establishment tool on a real X server of 1024 x 768, driven through XTest
// as a user drives it: the program without arguments in a folder of its own,
// New, the export boxes, Import XML of the bundled source through the file
// dialog while the log fills, Save Estab File As with a typed name, the about
// box from the system menu, Open Estab File of the saved file and the close;
// then the library's dialog inside another program. The screenshots are
// test-output/xvfb-rosterwright-*.png.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef HALBERD_XVFB
#include "RosterwrightResources.h"

#include "editors/estab/EstabArchive.h"
#include "editors/estab/EstabContext.h"
#include "estab/EstabRegistration.h"
#include "foundation/pod/PodRegistration.h"
#include "platform/dc.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/resources.h"
#include "platform/xvfb/XServer.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#endif

#include <sys/wait.h>
#include <unistd.h>

#ifdef HALBERD_XVFB
namespace {

namespace fs = std::filesystem;
using namespace rosterwright;
using platform::Image;
using platform::Point;
using platform::Rect;

const int kWidth = 1024;
const int kHeight = 768;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void Save(const Image& image, const std::string& name)
{
    EXPECT_TRUE(platform::WritePngFile(image, fs::absolute("test-output").string() + "/xvfb-rosterwright-" + name +
                                                  ".png"));
}

// A database as XML with every kind: equal texts, equal establishments.
std::string ExportedText(const fs::path& path)
{
    EstabContext context;
    context.Open(path.string());
    ExportOptions all;
    all.weapons = all.vehicles = all.radios = all.ammunition = all.forces = all.formationEffects = true;
    std::string text;
    EstabImageMap images;
    context.ExportXML(all, text, &images);
    return text;
}

class User {
public:
    explicit User(Display* x) : x(x) {}

    Image Shot() { return xvfbtest::Screenshot(x, kWidth, kHeight); }
    void Move(int px, int py)
    {
        XTestFakeMotionEvent(x, 0, px, py, 0);
        XFlush(x);
        Pause(100);
    }
    void Click(Point p)
    {
        Move(p.x - 3, p.y - 2);
        Move(p.x, p.y);
        XTestFakeButtonEvent(x, 1, True, 0);
        XFlush(x);
        Pause(80);
        XTestFakeButtonEvent(x, 1, False, 0);
        XFlush(x);
        // past the double-click time, so that the next click is a click again
        Pause(600);
    }
    void Key(KeySym sym, KeySym modifier = 0)
    {
        const KeyCode code = XKeysymToKeycode(x, sym);
        bool shift = false;
        if (!modifier && XkbKeycodeToKeysym(x, code, 0, 0) != sym && XkbKeycodeToKeysym(x, code, 0, 1) == sym)
            shift = true;
        if (shift)
            modifier = XK_Shift_L;
        if (modifier)
            XTestFakeKeyEvent(x, XKeysymToKeycode(x, modifier), True, 0);
        XTestFakeKeyEvent(x, code, True, 0);
        XFlush(x);
        Pause(40);
        XTestFakeKeyEvent(x, code, False, 0);
        if (modifier)
            XTestFakeKeyEvent(x, XKeysymToKeycode(x, modifier), False, 0);
        XFlush(x);
        Pause(60);
    }
    void Type(const std::string& text)
    {
        for (char c : text)
            Key(c == '.' ? XK_period : static_cast<KeySym>(static_cast<unsigned char>(c)));
    }
    bool WaitFor(const std::function<bool(const Image&)>& test, int seconds)
    {
        // The limits only end a hang: a busy machine may take three times as long.
        for (int i = 0; i < seconds * 30; ++i) {
            if (test(Shot()))
                return true;
            Pause(100);
        }
        return false;
    }

    Display* x;
};

// Where the templates put things on the screen: the dialog centred, as the
// program shows it.
class Layout {
public:
    explicit Layout(std::int32_t id)
        : dialog(RosterwrightResources(platform::ResourceModuleKind::Program).dialogs.at(id))
    {
        const platform::Size size = dialog.WindowSize();
        origin = {(kWidth - size.cx) / 2, (kHeight - size.cy) / 2};
    }
    Rect Control(std::int32_t id) const
    {
        return dialog.FindControl(id)->rect.Offset(origin.x + platform::kFrameBorder,
                                                   origin.y + platform::kFrameBorder + platform::kCaptionHeight);
    }
    Point Centre(std::int32_t id) const
    {
        const Rect r = Control(id);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // the check box's square, at the left of its control
    Rect CheckSquare(std::int32_t id) const
    {
        const Rect r = Control(id);
        const int middle = (r.top + r.bottom) / 2;
        return {r.left + 1, middle - 5, r.left + 12, middle + 6};
    }
    Rect Window() const
    {
        const platform::Size size = dialog.WindowSize();
        return {origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
    }

    platform::TemplateDialog dialog;
    Point origin;
};

int DarkPixels(const Image& shot, const Rect& r)
{
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const std::uint32_t c = shot.GetPixelWord(x, y);
            count += ((c >> 16) & 0xFF) < 80 && ((c >> 8) & 0xFF) < 80 && (c & 0xFF) < 80 ? 1 : 0;
        }
    return count;
}

// The caption bar's colour along the top of a window frame at r.
bool CaptionAt(const Image& shot, const Rect& r)
{
    const platform::Color caption = platform::GetSysColor(platform::COLOR_ACTIVECAPTION);
    return shot.GetColor((r.left + r.right) / 2, r.top + platform::kFrameBorder + 4) == caption &&
           shot.GetColor(r.left + 40, r.top + platform::kFrameBorder + 4) == caption;
}

class RosterwrightXvfb : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterFoundationClasses();
        RegisterEstabClasses();
    }
    void SetUp() override
    {
        fs::create_directories("test-output");
        folder = fs::temp_directory_path() / ("rosterwright-xvfb-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        server = std::make_unique<xvfbtest::XServer>(kWidth, kHeight);
        ASSERT_FALSE(server->display.empty()) << "Xvfb did not start";
        x = XOpenDisplay(server->display.c_str());
        ASSERT_NE(x, nullptr);
    }
    void TearDown() override
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (x)
            XCloseDisplay(x);
        server.reset();
        fs::remove_all(folder);
    }
    // The child's environment: our display, no other.
    void UseDisplay()
    {
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("DISPLAY", server->display.c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // The exit code of the child, or -1 when it had to be stopped after the seconds.
    int Wait(int seconds)
    {
        // The limits only end a hang: a busy machine may take three times as long.
        for (int i = 0; i < seconds * 30; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            Pause(100);
        }
        return -1;
    }

    fs::path folder;
    std::unique_ptr<xvfbtest::XServer> server;
    Display* x = nullptr;
    pid_t pid = 0;
};

} // namespace
#endif

#ifdef HALBERD_XVFB
TEST_F(RosterwrightXvfb, AUserImportsSavesLooksAtTheAboutBoxAndOpensTheSavedFile)
{
    const fs::path built = HALBERD_PROGRAM_DIR;
    fs::copy_file(built / "Estabs/Corps1944.xml", folder / "Corps1944.xml");
    fs::copy(built / "Estabs/Corps1944_Images", folder / "Corps1944_Images");
    pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        UseDisplay();
        if (::chdir(folder.c_str()) != 0)
            _exit(99);
        const std::string program = (built / "rosterwright").string();
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(98);
    }
    User user(x);
    const Layout main(IDD_ROSTERWRIGHT_DIALOG);
    ASSERT_TRUE(user.WaitFor([&](const Image& shot) { return CaptionAt(shot, main.Window()); }, 20))
        << "the dialog did not appear centred";
    Image shot = user.Shot();
    Save(shot, "start");
    const int disabledAll = DarkPixels(shot, main.CheckSquare(IDC_ALL));

    user.Click(main.Centre(IDC_NEW_ESTAB));
    ASSERT_TRUE(user.WaitFor([&](const Image& s) { return DarkPixels(s, main.CheckSquare(IDC_ALL)) > disabledAll; }, 5))
        << "New did not enable All";
    shot = user.Shot();
    Save(shot, "new");
    const int checkedAll = DarkPixels(shot, main.CheckSquare(IDC_ALL));
    user.Click(main.Centre(IDC_ALL));
    ASSERT_TRUE(user.WaitFor([&](const Image& s) { return DarkPixels(s, main.CheckSquare(IDC_ALL)) < checkedAll; }, 5))
        << "All was not unchecked";
    const int checkedForces = DarkPixels(user.Shot(), main.CheckSquare(IDC_FORCES));
    user.Click(main.Centre(IDC_FORCES));
    ASSERT_TRUE(user.WaitFor([&](const Image& s) { return DarkPixels(s, main.CheckSquare(IDC_FORCES)) < checkedForces; },
                             5));
    const int uncheckedForces = DarkPixels(user.Shot(), main.CheckSquare(IDC_FORCES));
    user.Click(main.Centre(IDC_FORCES));
    ASSERT_TRUE(user.WaitFor(
        [&](const Image& s) { return DarkPixels(s, main.CheckSquare(IDC_FORCES)) > uncheckedForces; }, 5))
        << "Forces was not checked again";
    shot = user.Shot();
    Save(shot, "boxes");
    EXPECT_LT(DarkPixels(shot, main.CheckSquare(IDC_ALL)), checkedAll);
    EXPECT_EQ(DarkPixels(shot, main.CheckSquare(IDC_FORCES)), checkedForces);
    EXPECT_EQ(DarkPixels(shot, main.CheckSquare(IDC_EQUIPMENT)), checkedForces) << "Equipment stays checked";

    // Import XML through the file dialog: the keys go to the window under the pointer
    const Rect log = main.Control(IDC_LOG);
    const Rect logInside{log.left + 4, log.top + 4, log.right - 24, log.bottom - 4};
    const int emptyLog = DarkPixels(shot, logInside);
    user.Click(main.Centre(IDC_IMPORT_XML));
    Pause(800);
    user.Move(kWidth / 2, kHeight / 2 - 40);
    Save(user.Shot(), "file-dialog");
    // the dialog starts in the program's folder: the name is typed whole
    user.Type((folder / "Corps1944.xml").string());
    user.Key(XK_Return);
    // the completion message comes when the import is done
    ASSERT_TRUE(user.WaitFor([&](const Image& s) { return DarkPixels(s, logInside) > emptyLog + 200; }, 60))
        << "the log stayed blank";
    Pause(1500);
    shot = user.Shot();
    Save(shot, "imported");
    user.Move(kWidth / 2, kHeight / 2);
    user.Key(XK_Return); // "Import complete."
    Pause(500);

    // Save Estab File As with a typed name: the default extension is added
    user.Click(main.Centre(IDC_SAVE_ESTAB_AS));
    Pause(800);
    user.Move(kWidth / 2, kHeight / 2 - 40);
    user.Type((folder / "Saved").string());
    user.Key(XK_Return);
    for (int i = 0; i < 100 && !fs::exists(folder / "Saved.hbe"); ++i)
        Pause(100);
    ASSERT_TRUE(fs::exists(folder / "Saved.hbe"));
    Pause(500);

    // the system menu by Alt+Space, its about item by its letter
    user.Move(main.Centre(IDC_FILE_LABEL).x, main.Centre(IDC_FILE_LABEL).y);
    user.Key(XK_space, XK_Alt_L);
    Pause(500);
    Save(user.Shot(), "menu");
    user.Key(XK_a);
    const Layout about(IDD_ABOUTBOX);
    ASSERT_TRUE(user.WaitFor([&](const Image& s) { return CaptionAt(s, about.Window()); }, 5))
        << "no about box over the dialog";
    shot = user.Shot();
    Save(shot, "about");
    EXPECT_GT(DarkPixels(shot, about.Control(platform::IDOK)), 20) << "the OK button's frame and text";
    user.Move(about.Centre(platform::IDOK).x, about.Centre(platform::IDOK).y);
    user.Key(XK_Return);
    ASSERT_TRUE(user.WaitFor([&](const Image& s) { return !CaptionAt(s, about.Window()); }, 5));

    // Open Estab File of the saved file: the label names it as before, and no box is left
    const Image beforeOpen = user.Shot();
    user.Click(main.Centre(IDC_OPEN_ESTAB));
    Pause(800);
    user.Move(kWidth / 2, kHeight / 2 - 40);
    user.Type((folder / "Saved.hbe").string());
    user.Key(XK_Return);
    Pause(1500);
    shot = user.Shot();
    Save(shot, "opened");
    EXPECT_GT(DarkPixels(shot, main.Control(IDC_FILE_LABEL)), 30) << "the label shows the path";
    int changed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int px = 0; px < kWidth; ++px)
            changed += shot.GetPixelWord(px, y) != beforeOpen.GetPixelWord(px, y) ? 1 : 0;
    EXPECT_EQ(changed, 0) << "an error box, or the dialog not as it was";

    // Escape cancels the dialog and ends the program
    user.Move(main.Centre(IDC_FILE_LABEL).x, main.Centre(IDC_FILE_LABEL).y);
    user.Key(XK_Escape);
    EXPECT_EQ(Wait(10), 0);
    EXPECT_EQ(ExportedText(folder / "Saved.hbe"), ExportedText(built / "Estabs/Corps1944.hbe"));
}

TEST_F(RosterwrightXvfb, TheLibraryRunsItsDialogInsideAnotherProgramAndGivesItsOrderBack)
{
    pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        UseDisplay();
        if (::chdir(folder.c_str()) != 0)
            _exit(99);
        // the host's own module, with a template of the dialog's number that must not be used
        platform::ResourceModule host;
        host.name = "host";
        platform::DialogTemplate other;
        other.id = IDD_ROSTERWRIGHT_DIALOG;
        other.caption = "Host";
        other.box = {0, 0, 40, 20};
        host.dialogs.emplace(other.id, other);
        platform::RegisterResourceModule(&host);
        const std::vector<const platform::ResourceModule*> before = platform::ResourceModuleOrder();
        void* library = ::dlopen((std::string(HALBERD_PROGRAM_DIR) + "/librosterwright.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library)
            _exit(97);
        auto* launch = reinterpret_cast<void (*)()>(::dlsym(library, "LaunchRosterwright"));
        if (!launch)
            _exit(96);
        launch();
        _exit(platform::ResourceModuleOrder() == before ? 0 : 95);
    }
    User user(x);
    const Layout main(IDD_ROSTERWRIGHT_DIALOG);
    ASSERT_TRUE(user.WaitFor([&](const Image& shot) { return CaptionAt(shot, main.Window()); }, 20))
        << "the library's dialog did not appear";
    user.Click(main.Centre(IDC_NEW_ESTAB));
    user.Click(main.Centre(IDC_SAVE_ESTAB_AS));
    Pause(800);
    user.Move(kWidth / 2, kHeight / 2 - 40);
    user.Type((folder / "Empty").string());
    user.Key(XK_Return);
    for (int i = 0; i < 100 && !fs::exists(folder / "Empty.hbe"); ++i)
        Pause(100);
    Pause(500);
    Save(user.Shot(), "library");
    user.Move(main.Centre(IDC_FILE_LABEL).x, main.Centre(IDC_FILE_LABEL).y);
    user.Key(XK_Escape);
    EXPECT_EQ(Wait(10), 0) << "the host's resource order came back (95 when not)";
    ASSERT_TRUE(fs::exists(folder / "Empty.hbe"));
    EstabContext context;
    context.Open((folder / "Empty.hbe").string());
    int records = 0;
    for (EstabClassWalk walk(context, PodClassNo::EstabForce); !walk.AtEnd(); walk.Next())
        ++records;
    EXPECT_EQ(records, 0);
}
#else
TEST(RosterwrightXvfb, NeedsXvfb) { GTEST_SKIP() << "Xvfb or XTest is not installed"; }
#endif
