/*
 * Walks the export formats once, collecting titles and extensions, so that a change of order,
 * wording or extension shows against the whole list.
 */
#include "library/exportformat.h"

#include <QtTest>

class TestExportFormats : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void menuOrderTitlesAndExtensions()
    {
        QStringList titles, extensions;
        for (ExportFormat format : allExportFormats()) {
            titles.append(rawValue(format));
            extensions.append(fileExtension(format));
            // The title has to lead back to its format. An extension could not: fdx and pdf each
            // belong to two formats.
            QCOMPARE(parseExportFormat(rawValue(format)), std::optional<ExportFormat>(format));
        }
        QCOMPARE(titles, (QStringList{QStringLiteral("PDF"), QStringLiteral("Final Draft (FDX)"),
                                      QStringLiteral("Original Imported FDX"), QStringLiteral("Fountain"),
                                      QStringLiteral("Inkwarden Project"), QStringLiteral("Storyboard (PDF)"),
                                      QStringLiteral("Scene Breakdown (CSV)")}));
        QCOMPARE(extensions, (QStringList{QStringLiteral("pdf"), QStringLiteral("fdx"), QStringLiteral("fdx"),
                                          QStringLiteral("fountain"), QStringLiteral("inkwarden"),
                                          QStringLiteral("pdf"), QStringLiteral("csv")}));
        // Titles are matched with case, so the extension "pdf" is not taken for the title "PDF".
        QCOMPARE(parseExportFormat(QStringLiteral("pdf")), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestExportFormats)
#include "tst_exportformats.moc"
