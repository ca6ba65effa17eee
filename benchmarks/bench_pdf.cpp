#include "exchange/scriptpdf.h"
#include "model/screenplay.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

// About 120 printed pages: scenes of action, a cue, a parenthetical, dialogue that wraps, a transition.
QString longScript()
{
    QString text;
    for (int scene = 1; scene <= 150; ++scene) {
        text += QStringLiteral("INT. KITCHEN %1 - NIGHT\n\n").arg(scene);
        text += QStringLiteral("Wren stands at the sink, staring at the window where the rain beats a long and "
                               "steady rhythm against the glass.\n\n");
        for (int exchange = 0; exchange < 4; ++exchange) {
            text += QStringLiteral("WREN\n(quietly)\nI never asked for any of this, and you know it better than "
                                   "anyone else here tonight.\n\n");
            text += QStringLiteral("ODA\nThen why are you still here?\n\n");
        }
        text += QStringLiteral("CUT TO:\n\n");
    }
    return text;
}

void screenplayPdf(benchmark::State &state)
{
    Draft draft;
    draft.title = QStringLiteral("The Long Night");
    draft.author = QStringLiteral("Ann Author");
    draft.source = longScript();
    for (auto _ : state) {
        const auto bytes = ScriptPDF::make(draft);
        benchmark::DoNotOptimize(bytes);
    }
    ScriptPDF::TitlePage titlePage;
    const auto document = ScriptPDF::screenplayPlan(Screenplay::lines(draft.source), titlePage);
    state.counters["body pages"] = double(document->pages.size() - 1);
}
BENCHMARK(screenplayPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                       : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
