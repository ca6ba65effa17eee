// The screenplay PDF of a script of about 150 pages and of one of about 1,500 pages (the argument is
// the number of scenes): planning the pages, and the whole document with the PDF writer's own work;
// and what the writer's compression of the pages costs.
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

// The same document painted as it was before the layout's glyphs were kept: the whole plan first,
// then every line shaped again to be drawn (the plan still takes the glyphs, and drops them).
void screenplayPdfShapedAgain(benchmark::State &state)
{
    const Draft draft = draftOf(int(state.range(0)));
    ScriptPDF::TitlePage titlePage;
    titlePage.title = draft.title;
    titlePage.author = draft.author;
    for (auto _ : state) {
        auto document = ScriptPDF::screenplayPlan(Screenplay::lines(draft.source), titlePage);
        for (PdfPage &page : document->pages) {
            for (PdfText &text : page.texts)
                text.glyphs.clear();
        }
        const auto bytes = Pdf::render(*document);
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

// The content streams of the pages as the writer made them, inflated again.
QList<QByteArray> pageStreams(const QByteArray &pdf)
{
    QList<QByteArray> streams;
    static const QByteArray open("stream\n"), close("\nendstream");
    for (qsizetype at = pdf.indexOf(open); at >= 0; at = pdf.indexOf(open, at)) {
        const qsizetype start = at + open.size();
        const qsizetype end = pdf.indexOf(close, start);
        if (end < 0)
            break;
        at = end + close.size();
        if (pdf.at(start) != 'x')
            continue;  // not deflated (the metadata)
        // qUncompress reads the expected size first; it grows its buffer when the guess is short.
        const QByteArray framed = QByteArray::fromHex("00010000") + pdf.mid(start, end - start);
        const QByteArray inflated = qUncompress(framed);
        if (inflated.contains(" Tj\n"))
            streams.append(inflated);
    }
    return streams;
}

// What compressing the pages costs at a zlib level (the argument): the writer compresses every
// page's content at level 6, the default, and offers no other; 1 is zlib's fastest, 9 its smallest.
void pageCompression(benchmark::State &state)
{
    const QList<QByteArray> streams = pageStreams(*ScriptPDF::make(draftOf(180)));
    qsizetype raw = 0, packed = 0;
    for (auto _ : state) {
        raw = packed = 0;
        for (const QByteArray &stream : streams) {
            const QByteArray compressed = qCompress(stream, int(state.range(0)));
            raw += stream.size();
            packed += compressed.size();
        }
    }
    state.counters["pages"] = double(streams.size());
    state.counters["raw KB"] = double(raw) / 1024;
    state.counters["compressed KB"] = double(packed) / 1024;
}

} // namespace

// 180 scenes: about 150 pages; 1,800 scenes: about 1,500 pages.
BENCHMARK(screenplayPdf)->Arg(180)->Arg(1800)->Unit(benchmark::kMillisecond);
BENCHMARK(screenplayPdfShapedAgain)->Arg(180)->Arg(1800)->Unit(benchmark::kMillisecond);
BENCHMARK(screenplayPlan)->Arg(180)->Arg(1800)->Unit(benchmark::kMillisecond);
// The pages of the 150-page document.
BENCHMARK(pageCompression)->Arg(1)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond);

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
