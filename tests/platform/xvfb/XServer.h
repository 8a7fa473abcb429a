#pragma once
// An Xvfb server of the test's own on a free display number, and screenshots
// of its root window. Only where the build found Xvfb (HALBERD_XVFB).
#ifdef HALBERD_XVFB
#include "platform/image.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Xlib's function-like macro would rewrite the text field's member of that name
// in a header included after this one.
#undef DisplayString
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace xvfbtest {

// Tests run side by side: servers that start or stop at the same moment can
// take the same display number, so starts and stops take turns.
class XServerTurn {
public:
    XServerTurn() : fd(open("/tmp/halberd-xvfb-turn.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666))
    {
        if (fd >= 0)
            flock(fd, LOCK_EX);
    }
    ~XServerTurn()
    {
        if (fd >= 0)
            close(fd);
    }
    XServerTurn(const XServerTurn&) = delete;
    XServerTurn& operator=(const XServerTurn&) = delete;

private:
    int fd;
};

class XServer {
public:
    XServer(int width, int height)
    {
        const XServerTurn turn;
        int fds[2];
        if (pipe(fds) != 0)
            return;
        std::string fd = std::to_string(fds[1]);
        std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const char* argv[] = {HALBERD_XVFB, "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                              "tcp", nullptr};
        if (posix_spawn(&pid, HALBERD_XVFB, nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            pid = 0;
        close(fds[1]);
        std::string number;
        char c;
        while (pid && read(fds[0], &c, 1) == 1 && c != '\n')
            number.push_back(c);
        close(fds[0]);
        if (!number.empty())
            display = ":" + number;
    }
    ~XServer()
    {
        const XServerTurn turn;
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    pid_t pid = 0;
    std::string display;
};

inline platform::Image Screenshot(Display* x, int width, int height)
{
    XSync(x, False);
    ::Window root = DefaultRootWindow(x);
    XImage* shot = XGetImage(x, root, 0, 0, width, height, AllPlanes, ZPixmap);
    platform::Image img(width, height);
    if (!shot)
        return img;
    for (int y = 0; y < height; ++y)
        for (int xx = 0; xx < width; ++xx)
            img.SetPixelWord(xx, y, static_cast<std::uint32_t>(XGetPixel(shot, xx, y)) & 0x00FFFFFFu);
    XDestroyImage(shot);
    return img;
}

} // namespace xvfbtest
#endif
