#include "exchange/scriptpdf.h"
#include "model/screenplay.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

// About 120 printed pages: scenes of action, a cue, a parenthetical, dialogue that wraps, a transition.
QString longScript()
{
    QString text;
    for (int scene = 1; scene <= 130; ++scene) {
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
    const QString script = longScript();
    ScriptPDF::TitlePage titlePage;
    titlePage.title = QStringLiteral("The Long Night");
    titlePage.author = QStringLiteral("Ann Author");
    qsizetype pages = 0;
    for (auto _ : state) {
        const auto document = ScriptPDF::screenplayPlan(Screenplay::lines(script), titlePage);
        const auto bytes = Pdf::render(*document);
        pages = document->pages.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["pages"] = double(pages);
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
