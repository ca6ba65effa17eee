// Reading and writing a 150-page screenplay as FDX and as Fountain text.
#include "exchange/exchange.h"
#include "exchange/fdx.h"
#include "model/screenplay.h"

#include <benchmark/benchmark.h>

namespace {

// A feature-length script of ordinary scenes: heading, action, two exchanges, a transition.
QString script(double pages)
{
    QString text;
    double units = 0;
    // Scenes are added until the running total reaches the requested pages, so the script ends on
    // a whole scene and can run over by up to one. Odd scene numbers get DAY and even ones NIGHT.
    for (int scene = 1; units / Screenplay::linesPerPage < pages; ++scene) {
        QString part = QStringLiteral("INT. ROOM %1 - %2\n\n").arg(scene).arg(scene % 2 ? u"DAY" : u"NIGHT");
        part += QStringLiteral("Mara crosses the room, checks the window and the locked door, then sits down "
                               "at the table where Jon has been waiting for an hour.\n\n");
        part += QStringLiteral("MARA\n(quietly)\nYou kept the light on. I saw it from the road, "
                               "the only one on the whole street.\n\n");
        part += QStringLiteral("JON\nSomebody had to. Sit, eat something, and tell me what happened.\n\n");
        part += QStringLiteral("MARA\nNot yet.\n\n");
        part += QStringLiteral("She pushes the plate away.\n\nCUT TO:\n\n");
        // Only the new scene is measured and added to the total. Measuring the whole text each
        // time round would make building the script quadratic in its length.
        for (const ScriptLine &line : Screenplay::lines(part))
            units += Screenplay::pageUnits(line);
        text += part;
    }
    return text;
}

// Built on the first call and shared by the benchmarks after that. Each one calls it before its
// timed loop, so generating the script is never counted.
const Draft &project()
{
    static const Draft draft = [] {
        Draft d;
        d.title = QStringLiteral("Night Ferry");
        d.author = QStringLiteral("Ann Lee");
        d.source = script(150);
        return d;
    }();
    return draft;
}

void BM_FDXRead(benchmark::State &state)
{
    const QByteArray bytes = FDX::write(project());
    for (auto _ : state)
        benchmark::DoNotOptimize(FDX::read(bytes, QStringLiteral("Night Ferry")));
    // The cast comes first so that the product of iterations and file size is computed in 64 bits.
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["fileBytes"] = double(bytes.size());
}
BENCHMARK(BM_FDXRead)->Unit(benchmark::kMillisecond);

void BM_FDXWriteFresh(benchmark::State &state)
{
    const Draft &draft = project();
    for (auto _ : state)
        benchmark::DoNotOptimize(FDX::write(draft));
}
BENCHMARK(BM_FDXWriteFresh)->Unit(benchmark::kMillisecond);

void BM_FDXWriteKept(benchmark::State &state)
{
    // Writes the script and reads it back before timing starts, so the loop writes a draft that
    // came from FDX, not one built from plain source. The dereference needs that read to yield a
    // draft.
    const Draft imported = *FDX::read(FDX::write(project()), QString()).draft;
    for (auto _ : state)
        benchmark::DoNotOptimize(FDX::write(imported));
}
BENCHMARK(BM_FDXWriteKept)->Unit(benchmark::kMillisecond);

void BM_TextRead(benchmark::State &state)
{
    const QString text = Exchange::writeText(project());
    for (auto _ : state)
        benchmark::DoNotOptimize(Exchange::readText(text, QStringLiteral("Night Ferry")));
    // QString::size() counts UTF-16 units, so the text is encoded to UTF-8 to get its size in
    // bytes.
    state.counters["fileBytes"] = double(text.toUtf8().size());
}
BENCHMARK(BM_TextRead)->Unit(benchmark::kMillisecond);

void BM_TextWrite(benchmark::State &state)
{
    const Draft &draft = project();
    for (auto _ : state)
        benchmark::DoNotOptimize(Exchange::writeText(draft));
}
BENCHMARK(BM_TextWrite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
