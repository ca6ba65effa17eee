// ImageFileChooser: the picture chooser of the storyboard and the shot sheet.
#pragma once

#include "planning/storyboardimage.h"

class QSettings;
class QWidget;

// The application's picture chooser: a modal open dialog for one existing file, starting in the
// folder the user last chose (see ChooserFolder), which it keeps in `settings`.
class ImageFileChooser : public StoryboardImage::Chooser {
public:
    ImageFileChooser(QWidget *parent, QSettings &settings) : m_parent(parent), m_settings(settings) {}
    std::optional<QString> choosePicture(const QString &title, const QStringList &nameFilters) override;

private:
    QWidget *m_parent;
    QSettings &m_settings;
};
