// The screenplay PDF of a script of about 150 pages and of one of about 1,500 pages (the argument is
// the number of scenes of a generated script, or the pages of a real one): planning the pages, and
// the whole document with the PDF writer's own work; and what the writer's compression of the pages
// costs.
#include "exchange/scriptpdf.h"
#include "model/screenplay.h"

#include "dice.h"
#include "realscript.h"

#include <QGuiApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// The words of action and dialogue: short and long, some with capitals, accents or apostrophes,
// so that lines break, wrap and shape the way a real script's do.
const QStringList vocabulary = QStringLiteral(
    "the a and of to in that it was for on are as with his they at be this have from or one had by "
    "word but not what all were we when your can said there use an each which she do how their if "
    "will up other about out many then them these so some her would make like him into time has look "
    "two more write go see number no way could people my than first water been call who oil its now "
    "find long down day did get come made may part rain window kitchen staircase headlights motorway "
    "unbelievable nevertheless overwhelmingly Margarethe José Zoë café naïve façade Brontë fiancée "
    "don't can't she'll we're o'clock ice-cold half-light forty-two — … quietly suddenly carefully "
    "CRASH BANG telephone receiver cigarette photographs extraordinary whispering thunderstorm glass "
    "door hallway flickers trembling envelope typewriter radio static lighthouse harbour fog sirens").split(QLatin1Char(' '));

// A cast whose names run from three letters to a long title, a few with extensions.
const QStringList cast{QStringLiteral("WREN"), QStringLiteral("ODA"), QStringLiteral("DETECTIVE MARGARETHE OKAFOR"),
                       QStringLiteral("MAE"), QStringLiteral("HARLAN"), QStringLiteral("MRS. DELACROIX-BRANDT"),
                       QStringLiteral("JUNO"), QStringLiteral("THE NIGHT CLERK"), QStringLiteral("JOSÉ"),
                       QStringLiteral("YOUNG WREN"), QStringLiteral("RADIO ANNOUNCER"), QStringLiteral("BO")};
const QStringList extensions{QStringLiteral(" (V.O.)"), QStringLiteral(" (O.S.)"), QStringLiteral(" (CONT'D)")};
const QStringList places{QStringLiteral("KITCHEN"), QStringLiteral("MOTORWAY SERVICE STATION - CAR PARK"),
                         QStringLiteral("LIGHTHOUSE"), QStringLiteral("HOTEL CORRIDOR"),
                         QStringLiteral("POLICE STATION - INTERVIEW ROOM 3"), QStringLiteral("HARBOUR"),
                         QStringLiteral("WREN'S FLAT - BATHROOM")};
const QStringList times{QStringLiteral("DAY"), QStringLiteral("NIGHT"), QStringLiteral("CONTINUOUS"),
                        QStringLiteral("LATER"), QStringLiteral("DAWN")};
const QStringList transitions{QStringLiteral("CUT TO:"), QStringLiteral("DISSOLVE TO:"),
                              QStringLiteral("SMASH CUT TO:"), QStringLiteral("MATCH CUT TO:"),
                              QStringLiteral("> FADE TO BLACK.")};
const QStringList parentheticals{QStringLiteral("(quietly)"), QStringLiteral("(beat)"),
                                 QStringLiteral("(into the phone, not looking up from the papers)"),
                                 QStringLiteral("(to Oda)")};

// `count` words, capitalised and closed with a full stop, question or exclamation mark.
QString sentence(Dice &dice, int count)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        QString word = vocabulary.at(int(dice.roll(uint32_t(vocabulary.size()))));
        if (i == 0)
            word[0] = word[0].toUpper();
        text += (i ? QStringLiteral(" ") : QString()) + word;
    }
    static const QString ends = QStringLiteral("...?!");
    return text + ends.at(int(dice.roll(uint32_t(ends.size()))));
}

QString sentences(Dice &dice, int count, int shortest, int longest)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << sentence(dice, shortest + int(dice.roll(uint32_t(longest - shortest + 1))));
    return parts.join(QLatin1Char(' '));
}

// A script shaped like a real one, the same on every run: headings of varied places and times,
// action of one line to a long paragraph, exchanges between speakers of different name lengths
// (extensions, parentheticals, speeches of one word to half a page, now and then dual dialogue),
// and a scene in three ending on a transition. About half a page a scene.
QString longScript(int scenes)
{
    Dice dice(1815);
    QString text;
    for (int scene = 1; scene <= scenes; ++scene) {
        text += QStringLiteral("%1 %2 - %3\n\n")
                    .arg(dice.roll(3) ? QStringLiteral("INT.") : QStringLiteral("EXT."),
                         places.at(int(dice.roll(uint32_t(places.size())))),
                         times.at(int(dice.roll(uint32_t(times.size())))));
        const int blocks = 2 + int(dice.roll(5));
        for (int block = 0; block < blocks; ++block) {
            if (dice.roll(3) == 0) {
                text += sentences(dice, 1 + int(dice.roll(4)), 3, 22) + QStringLiteral("\n\n");
                continue;
            }
            const QString &speaker = cast.at(int(dice.roll(uint32_t(cast.size()))));
            text += speaker;
            if (dice.roll(6) == 0)
                text += extensions.at(int(dice.roll(uint32_t(extensions.size()))));
            text += QLatin1Char('\n');
            if (dice.roll(5) == 0)
                text += parentheticals.at(int(dice.roll(uint32_t(parentheticals.size())))) + QLatin1Char('\n');
            // Mostly a line or two, sometimes a long speech.
            text += sentences(dice, dice.roll(8) ? 1 + int(dice.roll(3)) : 6 + int(dice.roll(6)), 1, 16)
                + QStringLiteral("\n\n");
            if (dice.roll(12) == 0) {
                // The reply spoken at the same time, beside the speech.
                text += cast.at(int(dice.roll(uint32_t(cast.size())))) + QStringLiteral(" ^\n")
                    + sentences(dice, 1 + int(dice.roll(2)), 2, 10) + QStringLiteral("\n\n");
            }
        }
        if (dice.roll(3) == 0)
            text += transitions.at(int(dice.roll(uint32_t(transitions.size())))) + QStringLiteral("\n\n");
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

// A real script (sections, notes, dual dialogue, accented lines) repeated to about the pages of the
// argument, as a check on the generated one.
void screenplayPdfOfRealScript(benchmark::State &state)
{
    Draft draft;
    draft.title = QStringLiteral("Client");
    draft.author = QStringLiteral("Ann Author");
    draft.source = realScript(int(state.range(0)));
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
    const QList<QByteArray> streams = pageStreams(*ScriptPDF::make(draftOf(300)));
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

// 300 scenes: about 150 pages; 3,000 scenes: about 1,500 pages.
BENCHMARK(screenplayPdf)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(screenplayPdfOfRealScript)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);
BENCHMARK(screenplayPdfShapedAgain)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(screenplayPlan)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);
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
