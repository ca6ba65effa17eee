// The sheet of a running export: its name, its pages so far and Cancel.
#include "studio/exportprogresssheet.h"

#include "library/library.h"
#include "library/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ExportProgressSheet::ExportProgressSheet(Library &library, QWidget *parent)
    : QDialog(parent)
    , m_library(library)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(u"Export"_s);
    setFixedWidth(370);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(10);

    m_heading = new QLabel(this);
    m_heading->setWordWrap(true);
    QFont font = m_heading->font();
    font.setWeight(QFont::DemiBold);
    m_heading->setFont(font);
    column->addWidget(m_heading);

    // No total is known before the last page is laid out, so the bar only shows that work goes on.
    m_bar = new QProgressBar(this);
    // An equal minimum and maximum of zero puts a QProgressBar into its busy state, without a
    // percentage.
    m_bar->setRange(0, 0);
    m_bar->setTextVisible(false);
    column->addWidget(m_bar);

    m_detail = new QLabel(this);
    column->addWidget(m_detail);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(u"Cancel"_s, this);
    // A push button in a dialog is auto-default otherwise, so Return could press Cancel.
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &ExportProgressSheet::reject);
    connect(&m_library, &Library::exportProgressed, this, &ExportProgressSheet::render);
    // Fills the labels at once, as the signal brings only later progress.
    render();
}

void ExportProgressSheet::render()
{
    const auto status = m_library.exportStatus();
    // With no export to report, the last texts stay until the owner closes the sheet.
    if (!status)
        return;
    m_heading->setText(status->heading());
    m_detail->setText(status->detail());
    // The button is off once cancelling has begun, but Escape still reaches reject().
    m_cancel->setEnabled(!status->cancelling);
}

void ExportProgressSheet::reject()
{
    // QDialog::reject() is left out on purpose: it would hide the sheet while the export is still
    // stopping. QDialog's close event calls reject() too, so close() also ends here and does not
    // take the sheet away.
    m_library.cancelExport();
}

void ExportProgressSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::of(Palette::Color::top, palette()));
}
