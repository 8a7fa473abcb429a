/*
 * Runs the program from its command line to its exit code. RosterwrightMain registers classes and
 * resources, hands the arguments to the application object and calls InitInstance, which does all
 * the work: it reports a bad command line, compiles an XML file on the console, or runs the main
 * dialog until it closes. InitInstance returns false in each case and leaves the result in
 * m_exitCode, which Run then returns. The arguments must therefore be set before InitInstance, and
 * Run called after it.
 */
#include "RosterwrightApp.h"
#include "Rosterwright.h"
#include "RosterwrightDlg.h"
#include "RosterwrightResources.h"

#include "editors/estab/EstabArchive.h"
#include "editors/estab/EstabContext.h"
#include "editors/estab/EstabXMLLogger.h"
#include "estab/EstabRegistration.h"
#include "foundation/pod/PodRegistration.h"
#include "foundation/pod/PodSourceStamp.h"
#include "platform/dialog_window.h"
#include "platform/dialogs.h"
#include "platform/system.h"

#include <cstdio>
#include <new>

namespace {

// The one code for every kind of failure; the reason is told only in the text.
constexpr int kExitFailure = 1;

// Ignores case, so "Case.XML" passes. CompileEstabXML relies on this check when it cuts four
// characters off the name.
bool EndsWithXML(const std::string& name)
{
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes;
    // hence the cast.
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".xml";
}

// The start-up moves to the program's folder: a relative name on the command line
// still means the file below the folder the user was in.
std::string Resolve(const std::string& name, const std::string& base)
{
    // Converted first, so that the test for an absolute path sees the native form. "case.xml"
    // below "/data" becomes "/data/case.xml"; an absolute name, or an empty base, leaves the name
    // as it is.
    const std::string native = platform::ToNativePath(name);
    if (base.empty() || native.empty() || native[0] == '/')
        return native;
    return base + "/" + native;
}

} // namespace

void RosterwrightCommandLineInfo::ParseParam(const std::string& parameter, bool isFlag, bool isLast)
{
    if (isFlag) {
        if (parameter == "compile" && !isLast) {
            compile = true;
            expectingFile = true;
        } else if (parameter == "compile") {
            error = true;
            errorText << "ERROR: " << "Missing: Name of file to compile." << "\n";
        } else {
            error = true;
            errorText << "ERROR: " << "Unknown option: -" << parameter << "\n";
        }
        return;
    }
    if (expectingFile) {
        fileName = parameter;
    } else {
        error = true;
        errorText << "ERROR: " << "Don't know what to do with \"" << parameter << "\"" << "\n";
    }
    expectingFile = false;
}

void RosterwrightCommandLineInfo::Parse(const std::vector<std::string>& arguments)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // "/" also starts every absolute path here, such as "/case.xml": with that
        // prefix only the name of an option is a flag
        const bool isFlag = !argument.empty() &&
                            (argument[0] == '-' || (argument[0] == '/' && argument.substr(1) == "compile"));
        // The last argument is marked so that a "-compile" with nothing after it can be told from
        // one whose file is still to come.
        ParseParam(isFlag ? argument.substr(1) : argument, isFlag, i + 1 == arguments.size());
    }
}

bool CRosterwrightApp::InitInstance()
{
    RosterwrightCommandLineInfo info;
    info.Parse(m_arguments);
    // taken before the start-up changes the working directory
    const std::string userFolder = platform::GetCurrentDirectory();
    if (!ZRApplication::InitInstance()) {
        m_exitCode = kExitFailure;
        return false;
    }
    // Tested before compile, because a command line can set both; one with any error compiles
    // nothing.
    if (info.error) {
        // a box on the display where there is one, else its text on standard error
        if (platform::GetDialogDisplay() == platform::DialogDisplay::Console)
            platform::ChooseDialogDisplay();
        platform::MessageBoxRequest box;
        box.text = "Command line error:\n" + info.errorText.str();
        box.caption = "Rosterwright";
        box.flags = platform::MB_OK | platform::MB_ICONERROR;
        platform::ShowMessageBox(box);
        m_exitCode = kExitFailure;
        return false;
    }
    if (info.compile) {
        m_exitCode = CompileEstabXML(info.fileName, userFolder);
        return false;
    }
    // Blocks until the dialog is closed. A false result means that no display was found.
    m_exitCode = RunRosterwrightDialog(true) ? 0 : kExitFailure;
    return false;
}

int CompileEstabXML(const std::string& fileName, const std::string& baseFolder)
{
    // Unbuffered, so that each progress line appears at once, also when the output goes to a pipe
    // or file.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (!EndsWithXML(fileName)) {
        std::printf("%s is not a legal estab XML file\n", fileName.c_str());
        return kExitFailure;
    }
    try {
        // folder and output are built from the name as the user typed it, for the messages;
        // Resolve is applied only where a file is really touched.
        const std::string folder = ImageFolderFor(fileName);
        const std::string output = fileName.substr(0, fileName.size() - 4) + ".hbe";
        std::printf("Loading XML from %s\n", fileName.c_str());
        const std::string text = ReadEstabXMLFile(Resolve(fileName, baseFolder), fileName);
        std::printf("Loading images from %s\n", folder.c_str());
        EstabImageMap images;
        LoadImageFolder(Resolve(folder, baseFolder), images);
        std::printf("  %d images loaded\n", static_cast<int>(images.size()));
        EstabContext context;
        EstabXMLLogger_Stdout logger;
        context.SetLogger(&logger);
        std::printf("Compiling estabs\n");
        context.New();
        context.ImportXML(text, images);
        // One failed record is enough to stop before Save, so an existing output file stays as it
        // was.
        if (context.HasImportFailures())
            return kExitFailure;
        // an empty database would replace a good one
        if (context.AllCountsZero()) {
            std::printf("ERROR: Nothing was imported, so no estab file was saved\n");
            return kExitFailure;
        }
        // The same XML and pictures give the same file, stamp included.
        CPodSourceStamp stamp;
        stamp.Add(text);
        for (const auto& [number, entry] : images) {
            // Number and size go in ahead of the pixels, so that equal bytes under another number
            // or in another shape still feed the stamp differently.
            const int32_t size[3] = {number, entry.bitmap.Width(), entry.bitmap.Height()};
            stamp.Add(size, sizeof size);
            stamp.Add(entry.bitmap.Data(), static_cast<size_t>(entry.bitmap.Stride()) * entry.bitmap.Height());
        }
        std::printf("Saving estab file to %s\n", output.c_str());
        context.Save(Resolve(output, baseFolder), stamp.GetStamp());
        return 0;
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so its handler has to stand before the general one
        // to be reached.
        std::printf("ERROR: Out of memory\n");
        return kExitFailure;
    } catch (const std::exception& e) {
        std::printf("ERROR: %s\n", e.what());
        return kExitFailure;
    }
}

int RosterwrightMain(int argc, char** argv)
{
    // Both registrations and the resource module come before InitInstance, since the compile and
    // the dialog it starts draw on them.
    RegisterFoundationClasses();
    RegisterEstabClasses();
    platform::RegisterResourceModule(&rosterwright::RosterwrightResources(platform::ResourceModuleKind::Program));
    CRosterwrightApp app;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    app.SetArguments(std::move(arguments));
    app.InitInstance();
    // The exit code is taken from Run; what ExitInstance returns is not used.
    const int code = app.Run();
    app.ExitInstance();
    return code;
}
