/*
 * Builds the message of a socket failure from its numeric code. Text composes the string handed to
 * the base class, and takes both the wording and the decision to add the report sentence from
 * Describe, which searches one fixed table. HasReportSentence is answered from the same table, so
 * it agrees with what the text says.
 */
#include "session/net/Win32NetException.h"

#include <iterator>

#include "platform/net.h"

namespace {

struct ErrorText {
    int code;
    const char* text;
    // True makes Text append kReportSentence to the message.
    bool report;
};

// Searched from the top for an exact match, so the order of the rows has no effect while each code
// appears once. The codes below 1000 are general Windows errors, the rest Winsock ones.
constexpr ErrorText kErrorTexts[] = {
    {6, "Specified event object handle is invalid.", true},
    {8, "Insufficient memory available.", false},
    {87, "One or more parameters are invalid.", true},
    {995, "Overlapped operation aborted.", true},
    {996, "Overlapped I/O event object not in signaled state.", true},
    {997, "Overlapped operations will complete later.", true},
    {10004, "Interrupted function call.", true},
    {10013, "Permission denied.", true},
    {10014, "Bad address.", true},
    {10022, "Invalid argument.", false},
    {10024, "Too many open files.", true},
    {10035, "Resource temporarily unavailable.", true},
    {10036, "Operation now in progress.", true},
    {10037, "Operation already in progress.", true},
    {10038, "Socket operation on non-socket.", true},
    {10039, "Destination address required.", true},
    {10040, "Message too long.", true},
    {10041, "Protocol wrong type for socket.", true},
    {10042, "Bad protocol option.", true},
    {10043, "Protocol not supported.", true},
    {10044, "Socket type not supported.", true},
    {10045, "Operation not supported.", true},
    {10046, "Protocol family not supported.", true},
    {10047, "Address family not supported by protocol family.", true},
    {10048, "Address already in use.", false},
    {10049, "Cannot assign requested address.", false},
    {10050, "Network is down.", false},
    {10051, "Network is unreachable.", false},
    {10052, "Network dropped connection on reset.", true},
    {10053, "Software caused connection abort.", true},
    {10054, "Connection reset by peer.", false},
    {10055, "No buffer space available.", true},
    {10056, "Socket is already connected.", true},
    {10057, "Socket is not connected.", true},
    {10058, "Cannot send after socket shutdown.", true},
    {10060, "Connection timed out.", false},
    {10061, "Connection refused.", false},
    {10064, "Host is down.", false},
    {10065, "No route to host.", false},
    {10067, "Too many processes.", true},
    {10091, "Network subsystem is unavailable.", false},
    {10092, "WINSOCK.DLL version out of range.", false},
    {10093, "Successful WSAStartup not yet performed.", true},
    {10101, "Graceful shutdown in progress.", true},
    {10104, "Invalid procedure table from service provider.", true},
    {10105, "Invalid service provider version number.", true},
    {10106, "Unable to initialize a service provider.", true},
    {10107, "System call failure.", true},
    {11001, "Host not found.", false},
    {11002, "Non-authoritative host not found.", true},
    {11003, "This is a non-recoverable error.", false},
    {11004, "Valid name, no data record of requested type.", true},
};

constexpr const char* kReportSentence = "This error should never occur, please report to Kestrel Games!";

} // namespace

// The result points to a string literal, so it stays valid and must not be freed. The report
// pointer may be null when only the text is wanted.
const char* Win32NetException::Describe(int code, bool* report)
{
    for (const ErrorText& e : kErrorTexts)
        if (e.code == code) {
            if (report)
                *report = e.report;
            return e.text;
        }
    // An unlisted code counts as one to report.
    if (report)
        *report = true;
    return "Unknown network error";
}

std::string Win32NetException::Text(int code)
{
    bool report = true;
    // Code 10061 gives "TCP/IP Error: Connection refused." and nothing more; 10013 gives "TCP/IP
    // Error: Permission denied.", a blank line and the report sentence.
    std::string text = std::string("TCP/IP Error: ") + Describe(code, &report);
    if (report)
        text += std::string("\n\n") + kReportSentence;
    return text;
}

// Create this straight after the failing call, before another socket call on the same thread can
// replace the error code.
Win32NetException::Win32NetException() : Win32NetException(platform::net::GetLastError()) {}

Win32NetException::Win32NetException(int code) : NetException(Text(code)), m_code(code)
{
    // The base class needs its text before the members are initialised, and Text is static, so the
    // flag it found cannot be stored there and is looked up again.
    Describe(code, &m_report);
}
