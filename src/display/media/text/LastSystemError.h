#pragma once
// The system's wording of an error number, to append to the program's own
// message. A caller's last error is errno right after the failed call.
#include <string>

class LastSystemError {
public:
    explicit LastSystemError(int errorCode);
    virtual ~LastSystemError() = default;

    // Empty when the system has no text for the number.
    const std::string& GetText() const { return text; }

private:
    std::string text;
};
