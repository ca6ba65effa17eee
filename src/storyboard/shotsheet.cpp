// The shot editor sheet.
#include "storyboard/shotsheet.h"

#include "library/storyboard.h"
#include "model/common.h"
#include "model/fileerror.h"
#include "storyboard/frameimage.h"
#include "storyboard/framepictures.h"
#include "storyboard/storyboardfonts.h"
#include "widgets/studiowidgets.h"
#include "widgets/symbols.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

// Builds the form from a private copy of a shot and writes each edit straight back into that copy.
// The duration is the exception: its text stays in the field until save() gives it, with the copy,
// to Storyboard::finishShot(), which yields either a finished shot for the callback or an error
// text that keeps the sheet open. The picture buttons change the copy and then call showImage(),
// so the frame and both buttons agree with it. The chooser is held by reference and must outlive
// the sheet.
ShotSheet::ShotSheet(const Shot &shot, const QList<ScriptScene> &scenes, const QList<QUuid> &sceneIDs,
                     std::function<void(const Shot &)> onSave, StoryboardImage::Chooser &chooser, QWidget *parent)
    : QDialog(parent)
    , m_shot(shot)
    , m_sceneIDs(sceneIDs)
    , m_onSave(std::move(onSave))
    , m_chooser(chooser)
{
    setObjectName(u"shotSheet"_s);
    setWindowTitle(u"Shot Details"_s);
    setWindowModality(Qt::WindowModal);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(23, 23, 23, 23);
    column->setSpacing(15);
    // The dialog always takes the size its layout asks for and cannot be resized by the user.
    column->setSizeConstraint(QLayout::SetFixedSize);

    m_heading = new Label(QString(), Palette::Color::text, this);
    m_heading->setFont(StoryboardFonts::serif(26));
    m_heading->setElided(true);
    m_heading->setMinimumWidth(300);
    column->addWidget(m_heading);

    auto *columns = new QHBoxLayout;
    columns->setSpacing(19);
    auto *picture = new QVBoxLayout;
    picture->setSpacing(10);
    m_frame = new FrameImage(FramePictures::largeSide, this);
    m_frame->setFixedSize(302, 170);
    m_frame->setCornerRadius(6);
    picture->addWidget(m_frame);
    auto *pictureButtons = new QHBoxLayout;
    m_image = new QPushButton(this);
    m_image->setFont(systemFont(11));
    m_image->setIcon(Symbols::themed(u"photo.badge.plus"_s, Palette::Color::text, 12));
    // Return saves the shot wherever the focus is: a focused picture button must not take it over.
    m_image->setAutoDefault(false);
    connect(m_image, &QPushButton::clicked, this, &ShotSheet::chooseImage);
    pictureButtons->addWidget(m_image);
    m_remove = new QPushButton(u"Remove"_s, this);
    m_remove->setFlat(true);
    m_remove->setFont(systemFont(11));
    m_remove->setCursor(Qt::PointingHandCursor);
    m_remove->setAutoDefault(false);
    connect(m_remove, &QPushButton::clicked, this, &ShotSheet::removeImage);
    pictureButtons->addWidget(m_remove);
    pictureButtons->addStretch();
    picture->addLayout(pictureButtons);
    picture->addStretch();
    columns->addLayout(picture);

    auto *fields = new QVBoxLayout;
    fields->setSpacing(9);
    auto *fieldBox = new QWidget(this);
    // With the 302-point frame and the 19-point gap the two columns take 302 + 19 + 238 = 559
    // points, or 605 with the margins.
    fieldBox->setFixedWidth(238);
    fieldBox->setLayout(fields);
    fields->setContentsMargins(0, 0, 0, 0);
    m_title = new QLineEdit(m_shot.title, fieldBox);
    m_title->setPlaceholderText(u"Shot title"_s);
    m_title->setAccessibleName(u"Shot title"_s);
    // textEdited reports only the user's typing, not setText(). The heading is worked out from
    // m_shot, so the title has to be stored first.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_shot.title = text;
        m_heading->setText(heading());
    });
    fields->addWidget(m_title);

    // Adds one labelled row and stores the new combo box through the reference to the member
    // pointer, so a member such as m_scene may be used only after its picker() call. The lambda
    // captures locals by reference and is used only inside this constructor.
    const auto picker = [&](const QString &label, QComboBox *&combo) {
        auto *row = new QHBoxLayout;
        auto *name = new Label(label, Palette::Color::text, fieldBox);
        name->setFont(systemFont(12));
        name->setFixedWidth(62);
        row->addWidget(name);
        combo = new StudioWidgets::Picker(fieldBox);
        combo->setAccessibleName(label);
        row->addWidget(combo, 1);
        fields->addLayout(row);
    };
    picker(u"Scene"_s, m_scene);
    // A position in the combo box is a position in this list, so the items have to be added in its
    // order.
    const QList<Storyboard::SceneChoice> choices = Storyboard::shotSceneChoices(scenes, sceneIDs);
    for (const Storyboard::SceneChoice &choice : choices)
        m_scene->addItem(choice.title);
    m_scene->setCurrentIndex(Storyboard::sceneChoiceIndex(choices, Storyboard::pickedScene(m_shot, sceneIDs)));
    // A scene id the plan no longer has shows "Unassigned" but stays unless the user picks.
    connect(m_scene, &QComboBox::activated, this, [this, choices](int index) {
        if (const Storyboard::SceneChoice *choice = at_safe(choices, index))
            m_shot.sceneID = choice->sceneID;
    });

    picker(u"Framing"_s, m_framing);
    for (Framing framing : allFramings())
        m_framing->addItem(rawValue(framing));
    // The items stand in the order of allFramings(), so positions translate both ways: indexOf()
    // finds the item to show and at() the value picked. A value missing from the list would give
    // -1, which selects nothing. Movement and status below work the same way.
    m_framing->setCurrentIndex(int(allFramings().indexOf(m_shot.framing)));
    connect(m_framing, &QComboBox::activated, this, [this](int index) { m_shot.framing = allFramings().at(index); });

    picker(u"Movement"_s, m_movement);
    for (CameraMove move : allCameraMoves())
        m_movement->addItem(rawValue(move));
    m_movement->setCurrentIndex(int(allCameraMoves().indexOf(m_shot.movement)));
    connect(m_movement, &QComboBox::activated, this,
            [this](int index) { m_shot.movement = allCameraMoves().at(index); });

    picker(u"Status"_s, m_status);
    for (ShotStatus status : allShotStatuses())
        m_status->addItem(rawValue(status));
    m_status->setCurrentIndex(int(allShotStatuses().indexOf(m_shot.status)));
    connect(m_status, &QComboBox::activated, this, [this](int index) { m_shot.status = allShotStatuses().at(index); });

    auto *lensRow = new QHBoxLayout;
    m_lens = new QLineEdit(m_shot.lens, fieldBox);
    m_lens->setPlaceholderText(u"Lens (e.g. 35 mm)"_s);
    m_lens->setAccessibleName(u"Lens"_s);
    connect(m_lens, &QLineEdit::textEdited, this, [this](const QString &text) { m_shot.lens = text; });
    lensRow->addWidget(m_lens, 1);
    // No signal is connected here: unfinished text such as an empty field stays out of m_shot, and
    // shot() keeps reporting the old seconds until save() has read the field.
    m_duration = new QLineEdit(Storyboard::durationText(m_shot.seconds), fieldBox);
    m_duration->setPlaceholderText(u"Seconds"_s);
    m_duration->setAccessibleName(u"Duration in seconds"_s);
    m_duration->setFixedWidth(62);
    lensRow->addWidget(m_duration);
    auto *unit = new Label(u"sec"_s, Palette::Color::muted, fieldBox);
    unit->setFont(systemFont(10));
    lensRow->addWidget(unit);
    fields->addLayout(lensRow);
    fields->addStretch();
    columns->addWidget(fieldBox, 0, Qt::AlignTop);
    column->addLayout(columns);

    auto *caption = new Label(u"ACTION / CAMERA NOTES"_s, Palette::Color::muted, this);
    QFont captionFont = monospacedFont(9, QFont::DemiBold);
    captionFont.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    caption->setFont(captionFont);
    column->addWidget(caption);
    m_action = new QPlainTextEdit(m_shot.action, this);
    m_action->setFont(systemFont(13));
    m_action->setFixedHeight(86);
    m_action->setAccessibleName(u"Shot action and camera notes"_s);
    // Tab moves the focus on, as it does in the line edits, instead of entering a tab character in
    // the notes.
    m_action->setTabChangesFocus(true);
    m_action->setFrameShape(QFrame::NoFrame);
    m_action->document()->setDocumentMargin(6);
    // Unlike textEdited, textChanged also fires for changes made by code. It is connected after
    // the initial text is in place, so filling the field does not run it.
    connect(m_action, &QPlainTextEdit::textChanged, this, [this] { m_shot.action = m_action->toPlainText(); });
    column->addWidget(m_action);

    auto *bottom = new QHBoxLayout;
    m_error = new Label(QString(), Palette::Color::amber, this);
    m_error->setFont(systemFont(11));
    m_error->setObjectName(u"shotError"_s);
    bottom->addWidget(m_error, 1);
    m_cancel = new QPushButton(u"Cancel"_s, this);
    // With auto-default on, a focused Cancel would become the default button and Return would
    // discard the edits.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(m_cancel);
    m_save = new QPushButton(u"Save Shot"_s, this);
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, &ShotSheet::save);
    bottom->addWidget(m_save);
    column->addLayout(bottom);

    // These come last because they write to widgets created throughout the constructor, such as
    // the frame, the Remove button and the notes field.
    m_heading->setText(heading());
    showImage();
    applyAppearance();
}

QString ShotSheet::heading() const
{
    return Storyboard::editorHeading(m_shot);
}

QString ShotSheet::error() const
{
    return m_error->text();
}

// Replaces the picture only once the chooser has delivered data. If choose() throws, the
// assignments are skipped and the old picture stays; a refusal shows its own message, any other
// standard exception a general one.
void ShotSheet::chooseImage()
{
    try {
        const std::optional<QByteArray> data = StoryboardImage::choose(m_chooser);
        if (!data)
            return;  // cancelled: nothing changes, not even the message
        m_shot.image = *data;
        // The chosen picture takes the place of the sample picture as well, so the copy does not
        // carry both.
        m_shot.sampleImage.reset();
        m_error->setText(QString());
    } catch (const StoryboardImage::Refused &refused) {
        m_error->setText(refused.message());
    } catch (const std::exception &) {
        m_error->setText(u"The image could not be opened."_s);
    }
    showImage();
}

// Clears both picture fields, since resetting only one would leave the other in the shot that is
// saved.
void ShotSheet::removeImage()
{
    m_shot.image.reset();
    m_shot.sampleImage.reset();
    showImage();
    // Remove is hidden once there is no image data, and a hidden button cannot keep the focus.
    // Naming the next widget here keeps keyboard users beside the picture.
    m_image->setFocus(Qt::OtherFocusReason);
}

// Ends in one of two ways: a failed finish leaves m_shot as it was and the sheet open, a
// successful one passes the shot on and closes.
void ShotSheet::save()
{
    const Storyboard::FinishedShot finished = Storyboard::finishShot(m_shot, m_duration->text());
    if (!finished.shot) {
        m_error->setText(finished.error);
        m_duration->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Taking over the finished shot first makes shot() report exactly what the callback receives.
    m_shot = *finished.shot;
    // The callback may be empty. It runs before accept(), so the shot has been handed over by the
    // time the dialog announces that it is finished.
    if (m_onSave)
        m_onSave(m_shot);
    accept();
}

// Derives the frame, the button title and the visibility of Remove from m_shot alone, so it has to
// follow every change of the picture fields.
void ShotSheet::showImage()
{
    m_frame->setShot(m_shot);
    m_image->setText(Storyboard::imageButtonTitle(m_shot));
    m_remove->setVisible(m_shot.imageData().has_value());
}

// Copies colours from the dialog's palette into the palettes of two children. A colour set on a
// child no longer follows its parent, so this has to be repeated whenever the dialog's palette
// changes.
void ShotSheet::applyAppearance()
{
    QPalette muted = m_remove->palette();
    muted.setColor(QPalette::ButtonText, Palette::of(Palette::Color::muted, palette()));
    m_remove->setPalette(muted);
    QPalette canvas = m_action->palette();
    canvas.setColor(QPalette::Base, Palette::of(Palette::Color::canvas, palette()));
    m_action->setPalette(canvas);
}

void ShotSheet::changeEvent(QEvent *event)
{
    // The new child palettes send their change events to the children and not to the dialog, so
    // this does not call itself again.
    if (event->type() == QEvent::PaletteChange)
        applyAppearance();
    QDialog::changeEvent(event);
}

void ShotSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Typing starts in the title, never on a button the dialog picked.
    m_title->setFocus(Qt::OtherFocusReason);
}

void ShotSheet::paintEvent(QPaintEvent *)
{
    // The colour is looked up at each paint, so the background needs no step in applyAppearance().
    QPainter(this).fillRect(rect(), Palette::of(Palette::Color::top, palette()));
}
