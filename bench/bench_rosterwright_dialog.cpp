// Rosterwright's main dialog without a display: a long log appended line by
// line, and Import XML of the bundled establishment through its command (the
// log and the wait box included) beside the console compile of the same file.
#include <benchmark/benchmark.h>

#include "RosterwrightApp.h"
#include "RosterwrightDlg.h"
#include "RosterwrightResources.h"

#include "estab/EstabRegistration.h"
#include "foundation/pod/PodRegistration.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/text.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// A headless dialog with a scripted prompter, as the tests drive it.
struct Headless {
    Headless()
    {
        RegisterFoundationClasses();
        RegisterEstabClasses();
        platform::SetTextEngine(platform::CreateFixedTextEngine());
        before = platform::SetPrompter(&prompter);
        platform::SetDialogDisplay(platform::DialogDisplay::Headless);
        platform::RegisterResourceModule(&rosterwright::RosterwrightResources(platform::ResourceModuleKind::Program));
        dialog = std::make_unique<CRosterwrightDlg>();
        dialog->Create();
    }
    ~Headless()
    {
        dialog.reset();
        platform::UnregisterResourceModule(&rosterwright::RosterwrightResources(platform::ResourceModuleKind::Program));
        platform::SetDialogDisplay(platform::DialogDisplay::Console);
        platform::SetPrompter(before);
        platform::SetTextEngine(nullptr);
    }
    platform::ScriptedPrompter prompter;
    platform::Prompter* before = nullptr;
    std::unique_ptr<CRosterwrightDlg> dialog;
};

// The bundled source and its pictures in a folder of the benchmark's own.
fs::path BundledCopy()
{
    const fs::path folder = fs::temp_directory_path() / ("bench-rosterwright-" + std::to_string(::getpid()));
    if (!fs::exists(folder / "Corps1944.xml")) {
        fs::create_directories(folder);
        const fs::path built = HALBERD_PROGRAM_DIR;
        fs::copy_file(built / "Estabs/Corps1944.xml", folder / "Corps1944.xml");
        fs::copy(built / "Estabs/Corps1944_Images", folder / "Corps1944_Images");
    }
    return folder;
}

// The console compile prints every line: to nowhere while it is measured.
class Quiet {
public:
    Quiet() : saved(::dup(1))
    {
        std::fflush(stdout);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::close(null);
    }
    ~Quiet()
    {
        std::fflush(stdout);
        ::dup2(saved, 1);
        ::close(saved);
    }

private:
    int saved;
};

void BM_LogOf100000Lines(benchmark::State& state)
{
    Headless h;
    for (auto _ : state) {
        h.dialog->Dialog().SetItemText(rosterwright::IDC_LOG, "");
        for (int i = 0; i < 100000; ++i)
            h.dialog->WriteLine("  Importing weapon " + std::to_string(i) + " of the establishment");
        benchmark::DoNotOptimize(h.dialog->Dialog().GetItemLineCount(rosterwright::IDC_LOG));
    }
}
BENCHMARK(BM_LogOf100000Lines)->Unit(benchmark::kMillisecond);

void BM_ImportXMLThroughTheDialog(benchmark::State& state)
{
    const fs::path folder = BundledCopy();
    Headless h;
    for (auto _ : state) {
        platform::SendMessage(h.dialog->Handle(), platform::msg::Command, rosterwright::IDC_NEW_ESTAB);
        h.prompter.AnswerFile((folder / "Corps1944.xml").string());
        platform::SendMessage(h.dialog->Handle(), platform::msg::Command, rosterwright::IDC_IMPORT_XML);
    }
    if (h.prompter.Shown().empty() || h.prompter.Shown().back().text != "Import complete.")
        state.SkipWithError("the import did not complete");
}
BENCHMARK(BM_ImportXMLThroughTheDialog)->Unit(benchmark::kMillisecond);

void BM_ConsoleCompile(benchmark::State& state)
{
    const fs::path folder = BundledCopy();
    RegisterFoundationClasses();
    RegisterEstabClasses();
    int result = 0;
    for (auto _ : state) {
        Quiet quiet;
        result |= CompileEstabXML((folder / "Corps1944.xml").string());
    }
    if (result != 0)
        state.SkipWithError("the compile failed");
    fs::remove_all(folder);
}
BENCHMARK(BM_ConsoleCompile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
