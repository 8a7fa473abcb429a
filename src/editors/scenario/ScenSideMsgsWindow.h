#pragma once
// The texts the game shows one side: its briefing, its supreme commander's
// name, title and signature picture, and the five end-of-game messages.
#include "editors/scenario/DataEditWindow.h"
#include "foundation/pod/PodPointers.h"
#include "platform/controls.h"
#include "platform/dialog_host.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class ScenSide;

namespace platform {
struct ResourceModule;
}

class ScenSideMsgsWindow : public platform::Dialog, public DataEditWindow {
public:
    static constexpr std::int32_t kTemplate = 2545;
    static constexpr std::int32_t kName = 2506, kTitle = 2507, kSignature = 1324, kChooseSignature = 2511,
                                  kBriefing = 2536, kDecisiveVictory = 2537, kMarginalVictory = 2538,
                                  kDecisiveLoss = 2539, kMarginalLoss = 2540, kDraw = 2542;
    static constexpr std::array<std::int32_t, 9> kEdits{kName,          kTitle,           kSignature,
                                                         kBriefing,      kDecisiveVictory, kMarginalVictory,
                                                         kDecisiveLoss,  kMarginalLoss,    kDraw};

    // The modeless window for the side, or null when it could not be made.
    static ScenSideMsgsWindow* Create(ScenSide* side, platform::Window* parent);

    ScenSide* GetSide() const { return side.Get(); }
    platform::EditControl& Edit(std::int32_t id);

    // Stores the nine texts unchanged.
    bool CommitEdits() override;
    // Asks for a bitmap and takes it when it lies within the pictures folder.
    void ChooseSignature();

    // The stored form ("Graphics\Scenario\" and the rest) of a chosen file
    // whose real path, links resolved and ".." removed, lies within the real
    // pictures folder below the program folder; letter case is not regarded,
    // as the program's own look-up does not.
    static std::optional<std::string> SignatureFor(const std::string& chosen, const std::string& programFolder);

    bool OnInitDialog() override;
    void OnOK() override;
    void PostNcDestroy() override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    explicit ScenSideMsgsWindow(ScenSide* side);

    CPodPtr<ScenSide> side;
    std::array<platform::EditControl, 9> edits;
};

void AddSideMessagesTemplate(platform::ResourceModule& module);
