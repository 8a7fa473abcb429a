#pragma once
// The base of the program's exceptions: a standard exception with a fixed message.
#include <exception>
#include <string>

class ZRException : public std::exception {
public:
    ZRException() = default;
    explicit ZRException(std::string message) : m_message(std::move(message)) {}
    ~ZRException() override = default;

    const char* what() const noexcept override { return m_message.c_str(); }
    // A silent exception abandons an operation without showing anything.
    virtual bool IsSilent() const { return false; }

protected:
    std::string m_message;
};

// Abandons an operation (a cancelled dialog) with no message.
class FPSilentException : public ZRException {
public:
    FPSilentException() = default;
    bool IsSilent() const override { return true; }
};
