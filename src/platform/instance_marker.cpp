#include "platform/instance_marker.h"

#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {
namespace {

std::string MarkerPath(const std::string& name)
{
    if (name.empty() || name.size() > 64)
        return {};
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            return {};
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime && *runtime == '/' ? runtime : "/tmp";
    return folder + "/halberd-" + std::to_string(::getuid()) + "-" + name + ".marker";
}

} // namespace

InstanceMarker CreateInstanceMarker(const std::string& name)
{
    InstanceMarker marker;
    const std::string path = MarkerPath(name);
    if (path.empty())
        return marker;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return marker;
    // Another holder keeps an exclusive lock from being taken.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        marker.heldByAnother = true;
    if (::flock(fd, LOCK_SH) != 0) {
        ::close(fd);
        return marker;
    }
    marker.descriptor = fd;
    return marker;
}

bool IsInstanceMarkerHeld(const std::string& name)
{
    const std::string path = MarkerPath(name);
    if (path.empty())
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

} // namespace platform
