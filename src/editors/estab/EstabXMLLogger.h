#pragma once
// Where the lines of an establishment import or export go besides the context's
// own log: the console compile's standard output, the main dialog's list.
#include <cstdint>
#include <string>

class EstabXMLLogger {
public:
    virtual ~EstabXMLLogger() = default;

    virtual void WriteLine(const std::string& text) = 0;
    // "ERROR: object %d (%s): %s", or with "?" for the id -1 (no object yet).
    virtual void WriteObjectError(const std::string& kind, int32_t id, const std::string& message);

    static std::string FormatObjectError(const std::string& kind, int32_t id, const std::string& message);
};

class EstabXMLLogger_Stdout : public EstabXMLLogger {
public:
    void WriteLine(const std::string& text) override;
};
