// The controls' hot paths: drawing a list box of 10,000 items, finding the item
// under a point in it, and a full redraw of a 600 x 400 dialog of 50 controls.
#include <benchmark/benchmark.h>

#include "ksui/controls/KSButtonControl.h"
#include "ksui/controls/KSComboBoxControl.h"
#include "ksui/controls/KSListBoxControl.h"
#include "ksui/controls/KSSliderControl.h"
#include "ksui/controls/KSStaticControls.h"
#include "ksui/drawing/KSScrollBarControl.h"
#include "ksui/frame/KSContainerControl.h"

#include "platform/dc.h"
#include "platform/image.h"

#include <string>

namespace {

struct LongList {
    LongList()
    {
        root.Create({0, 0, 400, 400}, nullptr, "", 0);
        list = new KSListBoxControl;
        list->Create({0, 0, 300, 400}, &root, "", 1);
        // The labels run from "Battalion 0" to "Battalion 9999", so no two items share a text.
        for (int i = 0; i < 10000; ++i)
            list->AddItem(("Battalion " + std::to_string(i)).c_str());
        platform::DeviceContext dc(image);
        list->Draw(dc);
        // Half the scroll bar's maximum puts the view in the middle of the list, with thousands of
        // items above it. At the top, a search that walks from the first item would end at once
        // and look cheaper than it is.
        list->SetScrollPosition(list->GetScrollBar()->GetMaxScrollValue() / 2);
    }
    KSContainerControl root;
    KSListBoxControl* list = nullptr;
    platform::Image image{300, 400};
};

void BM_DrawListOf10000(benchmark::State& state)
{
    LongList l;
    platform::DeviceContext dc(l.image);
    for (auto _ : state) {
        l.list->Draw(dc);
        // Makes the compiler treat the written pixels as read, so that it cannot drop the drawing
        // as unused.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawListOf10000)->Unit(benchmark::kMillisecond);

void BM_ItemFromPointInListOf10000(benchmark::State& state)
{
    LongList l;
    int y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(l.list->GetItemFromPoint({20, y}));
        // 37 and 400 share no factor, so y takes all 400 values before it repeats: 0, 37, ... 370,
        // then 407 % 400 = 7. It stays within 0 to 399, inside the list's height.
        y = (y + 37) % 400;
    }
}
BENCHMARK(BM_ItemFromPointInListOf10000)->Unit(benchmark::kMicrosecond);

void BM_RedrawDialogOf50Controls(benchmark::State& state)
{
    KSContainerControl dialog;
    dialog.Create({0, 0, 600, 400}, nullptr, "", 0);
    for (int i = 0; i < 50; ++i) {
        // Cells of 120 x 40, five to a row, each holding a control of 110 x 30 with a margin of 5.
        // Control 7 is in column 2, row 1: {245, 45, 355, 75}. Control 49 ends at 595, 395, still
        // inside the dialog.
        const platform::Rect r{(i % 5) * 120 + 5, (i / 5) * 40 + 5, (i % 5) * 120 + 115, (i / 5) * 40 + 35};
        // Seven kinds in turn, with remainder 6 falling to the default list box. 50 is 7 * 7 + 1,
        // so there are eight buttons and seven of every other kind.
        switch (i % 7) {
        case 0: KSButtonControl::New(r, &dialog, "Fire", 1); break;
        case 1: {
            auto* c = new KSCheckBoxControl;
            c->Create(r, &dialog, "Fog of war", 1);
            break;
        }
        case 2: KSStaticTextControl::New(r, &dialog, "Ammunition low", 4, 1); break;
        case 3: {
            auto* c = new KSComboBoxControl;
            c->Create(r, &dialog, "Fast", 1);
            break;
        }
        case 4: {
            auto* c = new KSPercentageBarControl;
            c->Create(r, &dialog, "", 1);
            break;
        }
        case 5: {
            auto* c = new KSSliderControl;
            c->Create(r, &dialog, "", 1);
            break;
        }
        default: {
            auto* c = new KSListBoxControl;
            c->Create(r, &dialog, "", 1);
            c->AddItem("One");
            c->AddItem("Two");
            break;
        }
        }
    }
    platform::Image image(600, 400);
    platform::DeviceContext dc(image);
    for (auto _ : state) {
        dialog.Draw(dc);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RedrawDialogOf50Controls)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
