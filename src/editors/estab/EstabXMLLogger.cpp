/*
 * Builds the one-line error text for a record and sends it through the logger's own line output,
 * here standard output.
 */
#include "editors/estab/EstabXMLLogger.h"

#include <cstdio>

void EstabXMLLogger::WriteObjectError(const std::string& kind, int32_t id, const std::string& message)
{
    WriteLine(FormatObjectError(kind, id, message));
}

std::string EstabXMLLogger::FormatObjectError(const std::string& kind, int32_t id, const std::string& message)
{
    const std::string object = id == -1 ? std::string("?") : std::to_string(id);
    return "ERROR: object " + object + " (" + kind + "): " + message;
}

void EstabXMLLogger_Stdout::WriteLine(const std::string& text)
{
    // Written by length, so a zero byte in the text does not cut it short.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}
