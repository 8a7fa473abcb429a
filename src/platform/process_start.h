#pragma once
// Starting another program: by absolute path, without a shell, not waited for;
// and the system's handler for a URL, which is such a program.
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Starts the program with the arguments as they stand; the child is reaped in
// the background. False when it could not be started.
bool StartProcessDetached(const std::string& absolutePath, const std::vector<std::string>& arguments);

// Starts the program (argv[0] as given, the arguments after it) when the path
// is absolute and names an executable regular file, and waits without a time
// limit until it ends. Its exit status, or -1 when it was not started.
int RunProcessAndWait(const std::string& absolutePath, const std::string& argv0,
                      const std::vector<std::string>& arguments);

// Hands the URL to "xdg-open" as its one argument.
bool OpenUrlWithSystem(const std::string& url);

// What OpenUrlWithSystem calls instead of starting the handler (tests); null
// restores the handler. Answers the opener installed before.
using UrlOpener = std::function<bool(const std::string&)>;
UrlOpener SetUrlOpener(UrlOpener opener);

} // namespace platform
