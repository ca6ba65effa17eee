#include "exchange/scriptpdf.h"

#include "model/element.h"
#include "model/strings.h"

namespace ScriptPDF {
namespace {

constexpr qreal pageHeight = 792;
constexpr qreal lineHeight = 12;

qreal fromBottom(qreal y)
{
    return pageHeight - y;
}

} // namespace

QRectF bodyFrame()
{
    return Pdf::fromPdf(108, 72, 432, 648, pageHeight);
}

bool append(Body &body, const ScriptLine &line, const QString &prefix, const QFont &font)
{
    TextFlow::Style style;
    style.font = font;
    style.lineHeight = lineHeight;
    if (!line.element) {
        if (!line.raw.isEmpty())
            return false;
    } else {
        const Indents indent = indents(*line.element);
        style.leftIndent = indent.left;
        style.rightIndent = indent.right;
        style.alignRight = *line.element == Element::transition;
    }
    body.paragraphs.append({prefix + line.text, TextFlow::styleIndex(body.styles, style)});
    return true;
}

std::optional<PdfDocument> screenplayPlan(const QList<ScriptLine> &lines, const TitlePage &titlePage)
{
    const QFont font = PdfFonts::script();
    Body body;
    for (const ScriptLine &line : lines)
        append(body, line, QString(), font);
    const auto frames = TextFlow::paginate(body.paragraphs, body.styles, bodyFrame());
    if (!frames)
        return std::nullopt;

    PdfDocument document;
    document.title = titlePage.title;
    document.author = titlePage.author;

    PdfPage cover;
    const auto line = [&](const QString &text, qreal baseline, qreal limit = 0) {
        cover.texts.append(Pdf::centred(text, font, 306, fromBottom(baseline), limit));
    };
    line(Strings::upper(titlePage.title), 455);
    if (!titlePage.author.isEmpty()) {
        line(QStringLiteral("Written by"), 415);
        line(titlePage.author, 397);
    }
    if (const auto label = Strings::nilIfEmpty(titlePage.draftLabel))
        line(Strings::upper(*label), 355);
    if (const auto basedOn = Strings::nilIfEmpty(titlePage.basedOn)) {
        line(QStringLiteral("Based on"), 250);
        line(*basedOn, 232, 360);
    }
    if (const auto contact = Strings::nilIfEmpty(titlePage.contact))
        line(*contact, 96, 360);
    document.pages.append(cover);

    int counter = 1;
    for (const QList<TextFlow::Line> &frame : *frames) {
        PdfPage page;
        if (counter >= 2)
            page.texts.append(Pdf::centred(QString::number(counter) + QLatin1Char('.'), font, 528, fromBottom(746)));
        Pdf::appendLines(page, frame, body.styles);
        document.pages.append(page);
        ++counter;
    }
    return document;
}

} // namespace ScriptPDF
