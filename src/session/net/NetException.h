#pragma once
// The exceptions of the message layer and its transports.
#include <exception>
#include <string>
#include <utility>

class NetException : public std::exception {
public:
    NetException() : m_message("Unknown Network error") {}
    explicit NetException(std::string message) : m_message(std::move(message)) {}

    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

// The bytes received cannot be a message: a wrong marker, a length that cannot fit,
// a message that stalls half-way.
class NetDataErrorException : public NetException {
public:
    NetDataErrorException() : NetException("Invalid network data") {}
};
