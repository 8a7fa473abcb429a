#pragma once
// The application object, its command line and the console compile.
#include "foundation/base/ZRApplication.h"

#include <sstream>
#include <string>
#include <vector>

class RosterwrightCommandLineInfo {
public:
    // One parameter, without its leading "-" or "/" when it was a flag.
    void ParseParam(const std::string& parameter, bool isFlag, bool isLast);
    // Every argument after the program's name, in order.
    void Parse(const std::vector<std::string>& arguments);

    bool error = false;
    bool compile = false;
    bool expectingFile = false;
    std::string fileName;
    std::ostringstream errorText;
};

class CRosterwrightApp : public ZRApplication {
public:
    std::string GetApplicationName() const override { return ""; }
    // Runs the mode the command line asks for; the exit code is kept for Run.
    bool InitInstance() override;
    int Run() override { return m_exitCode; }

    void SetArguments(std::vector<std::string> arguments) { m_arguments = std::move(arguments); }

private:
    std::vector<std::string> m_arguments;
    int m_exitCode = 0;
};

// The console compile of an XML file into the ".hbe" beside it; every line goes
// to the standard output. Relative names are below baseFolder (none: the working
// directory). 0 when the database was written, 1 otherwise.
int CompileEstabXML(const std::string& fileName, const std::string& baseFolder = "");
