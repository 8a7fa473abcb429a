// The text field, tree, graph and template replacement hot paths: a line
// appended to a 64 KB chat log and drawn, a tree of 2,000 items with 500 rows
// open drawn, a graph of 10 series of 20 categories laid out and drawn, and a
// dialog template of 60 controls replaced.
#include <benchmark/benchmark.h>

#include "ksui/controls/KSTextFieldControl.h"
#include "ksui/controls/KSTreeCtrl.h"
#include "ksui/drawing/KSGraphControl.h"
#include "ksui/frame/KSContainerControl.h"
#include "ksui/frame/KSControlReplacement.h"

#include "platform/dc.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/resources.h"

#include <string>

namespace {

// Every pass starts from the same text, because the appended line would otherwise stay and the log
// would grow from pass to pass.
void BM_AppendLineToChatLogAndDraw(benchmark::State& state)
{
    KSContainerControl root;
    root.Create({0, 0, 400, 300}, nullptr, "", 0);
    // The field takes its class, style, place and text from a dialog control filled in by hand,
    // the way a control of a dialog template would reach ReplaceControl.
    platform::DialogControl d;
    d.item.className = "Edit";
    d.item.style = platform::styles::ES_MULTILINE | platform::styles::ES_READONLY;
    d.rect = {0, 0, 400, 300};
    d.text = "";
    auto* log = new KSTextFieldControl;
    log->ReplaceControl(&root, d);
    // Grows by whole lines, so the text ends up at 64 KB or less than one line above it, and
    // always ends in a line break. The appended line therefore starts on a line of its own.
    std::string text;
    // distinct lines, as a real log has
    for (int n = 0; text.size() < 64 * 1024; ++n)
        text += "Player 2: the bridge at the river is held, send the reserve " + std::to_string(n) + "\r\n";
    platform::Image image(400, 300);
    platform::DeviceContext dc(image);
    for (auto _ : state) {
        state.PauseTiming();
        log->SetControlText(text.c_str());
        // Drawn before the clock restarts, so that work left over from setting the whole text is
        // not charged to the append.
        log->Draw(dc);
        state.ResumeTiming();
        log->AppendTextAndScroll("Player 1: understood, moving now\r\n");
        log->Draw(dc);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AppendLineToChatLogAndDraw)->Unit(benchmark::kMillisecond);

// 125 top-level items of 15 children each, 25 of them open: 500 rows. With
// argument 1 the tree is tall enough to show every row, else it is 600 high.
void BM_TreeOf2000ItemsWith500RowsDrawn(benchmark::State& state)
{
    KSContainerControl root;
    // High enough for the tall tree as long as a row, with its 4 extra pixels, takes no more than
    // 39: 500 * 39 + 16 = 19,516.
    root.Create({0, 0, 300, 20000}, nullptr, "", 0);
    auto* tree = new KSTreeCtrl;
    // The height follows the measured item, so the rows still fit if the font changes. An item of
    // 16 gives 500 * 20 + 16 = 10,016.
    const int height = state.range(0) ? 500 * (tree->MeasureItem(nullptr) + 4) + 16 : 600;
    tree->Create({0, 0, 300, height}, &root, 1);
    for (int t = 0; t < 125; ++t) {
        KSTreeCtrlItem* top = tree->InsertItem("Division " + std::to_string(t), tree->RootItem(), 0);
        for (int c = 0; c < 15; ++c)
            tree->InsertItem("Battalion " + std::to_string(t) + "/" + std::to_string(c), top, 0);
        // Only every fifth division stays open, which gives 125 + 25 * 15 = 500 rows out of 125 +
        // 125 * 15 = 2,000 items. Changing either count or this step changes what the benchmark's
        // name promises.
        if (t % 5 != 0)
            tree->CollapseItem(top);
    }
    // The tall tree is over 2,000 high whatever the item measures, so this test tells the two
    // arguments apart. The short one is scrolled down, so that rows lie above its view as well as
    // below.
    tree->SetScrollPosition(height > 600 ? 0 : 4000);
    platform::Image image(300, height);
    platform::DeviceContext dc(image);
    tree->Draw(dc);
    for (auto _ : state) {
        tree->Draw(dc);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TreeOf2000ItemsWith500RowsDrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GraphOf10SeriesLaidOutAndDrawn(benchmark::State& state)
{
    platform::Image image(400, 400);
    platform::DeviceContext dc(image);
    KSGraphControlDataSeries series[10];
    for (int s = 0; s < 10; ++s) {
        series[s].SetName("Series " + std::to_string(s));
        // Every series has the same x values, 1 to 20, and y values from 0 to 49. Series 2 at x =
        // 8 gets (56 + 6) % 50 = 12.
        for (int x = 1; x <= 20; ++x)
            series[s].AddDataPoint(x, static_cast<float>((x * 7 + s * 3) % 50));
    }
    for (auto _ : state) {
        // Root and graph are made inside the timed loop so that the layout is counted in each
        // pass; a graph kept between passes could reuse it. The series data is built once,
        // outside.
        KSContainerControl root;
        root.Create({0, 0, 400, 400}, nullptr, "", 0);
        auto* graph = new KSGraphControl;
        graph->Create({0, 0, 400, 400}, &root, "GRAPH:", 1);
        for (const auto& s : series)
            graph->AddDataSeries(s);
        graph->Draw(dc);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GraphOf10SeriesLaidOutAndDrawn)->Unit(benchmark::kMillisecond);

void BM_ReplaceTemplateOf60Controls(benchmark::State& state)
{
    namespace s = platform::styles;
    // A local whose address is registered, so it has to be unregistered before the function
    // returns.
    platform::ResourceModule module;
    module.name = "bench";
    platform::DialogTemplate& t = module.dialogs[7001];
    t.id = 7001;
    t.style = s::WS_POPUP;
    t.box = {0, 0, 400, 300};
    t.fontName = "MS Sans Serif";
    // Read in step with the styles below by i % 6. BUTTON appears twice: entry 1 is a plain
    // button, entry 5 a check box through its style. Sixty items make ten of each entry.
    const char* classes[] = {"STATIC", "BUTTON", "EDIT", "COMBOBOX", "LISTBOX", "BUTTON"};
    const std::uint32_t styles[] = {0, 0, 0, 0, 0, s::BS_AUTOCHECKBOX};
    for (int i = 0; i < 60; ++i) {
        platform::DialogItemTemplate item;
        item.className = classes[i % 6];
        item.text = "Control " + std::to_string(i);
        item.id = 100 + i;
        item.style = s::WS_VISIBLE | styles[i % 6];
        // Boxes of 56 x 12 in cells of 60 x 14, six to a row. The last, item 59, is {300, 126,
        // 356, 138}, well inside the template's box.
        item.box = {(i % 6) * 60, (i / 6) * 14, (i % 6) * 60 + 56, (i / 6) * 14 + 12};
        t.items.push_back(item);
    }
    platform::RegisterResourceModule(&module);
    for (auto _ : state) {
        // A new root for each pass keeps the controls of earlier passes from piling up. Making and
        // destroying it is part of the measured time.
        KSContainerControl root;
        root.Create({0, 0, 640, 480}, nullptr, "", 0);
        KSControlReplacement::LoadControlsFromResource(7001, &root, nullptr);
        benchmark::ClobberMemory();
    }
    platform::UnregisterResourceModule(&module);
}
BENCHMARK(BM_ReplaceTemplateOf60Controls)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
