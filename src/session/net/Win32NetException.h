#pragma once
// A failure of the TCP/IP transport: the socket error code with its fixed text.
#include <cstdint>
#include <string>

#include "session/net/NetException.h"

class Win32NetException : public NetException {
public:
    // The calling thread's last socket error.
    Win32NetException();
    explicit Win32NetException(int code);

    int GetErrorCode() const { return m_code; }
    // Whether the text asks the player to report the error.
    bool HasReportSentence() const { return m_report; }

    // The description of a code ("Unknown network error" when unlisted) and
    // whether it is one to report.
    static const char* Describe(int code, bool* report = nullptr);

private:
    static std::string Text(int code);

    int m_code;
    bool m_report;
};
