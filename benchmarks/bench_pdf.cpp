// The screenplay PDF of a script of about 150 pages and of one of about 1,500 pages (the argument is
// the number of scenes): planning the pages, and the whole document with the PDF writer's own work.
#include "exchange/scriptpdf.h"
#include "model/screenplay.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

// Scenes of action, a cue, a parenthetical, dialogue that wraps, a transition: about a page each.
QString longScript(int scenes)
{
    QString text;
    for (int scene = 1; scene <= scenes; ++scene) {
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

Draft draftOf(int scenes)
{
    Draft draft;
    draft.title = QStringLiteral("The Long Night");
    draft.author = QStringLiteral("Ann Author");
    draft.source = longScript(scenes);
    return draft;
}

void countPages(benchmark::State &state, const Draft &draft)
{
    ScriptPDF::TitlePage titlePage;
    const auto document = ScriptPDF::screenplayPlan(Screenplay::lines(draft.source), titlePage);
    state.counters["body pages"] = double(document->pages.size() - 1);
}

void screenplayPdf(benchmark::State &state)
{
    const Draft draft = draftOf(int(state.range(0)));
    for (auto _ : state) {
        const auto bytes = ScriptPDF::make(draft);
        benchmark::DoNotOptimize(bytes);
    }
    countPages(state, draft);
}

// The layout alone: lines wrapped and set on pages, nothing painted.
void screenplayPlan(benchmark::State &state)
{
    const Draft draft = draftOf(int(state.range(0)));
    const QList<ScriptLine> lines = Screenplay::lines(draft.source);
    ScriptPDF::TitlePage titlePage;
    for (auto _ : state) {
        const auto document = ScriptPDF::screenplayPlan(lines, titlePage);
        benchmark::DoNotOptimize(document);
    }
    countPages(state, draft);
}

} // namespace

// 180 scenes: about 150 pages; 1,800 scenes: about 1,500 pages.
BENCHMARK(screenplayPdf)->Arg(180)->Arg(1800)->Unit(benchmark::kMillisecond);
BENCHMARK(screenplayPlan)->Arg(180)->Arg(1800)->Unit(benchmark::kMillisecond);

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
