#pragma once

#include "planning/storyboardimage.h"

class QWidget;

// The application's picture chooser: a modal open dialog for one existing file.
class ImageFileChooser : public StoryboardImage::Chooser {
public:
    explicit ImageFileChooser(QWidget *parent = nullptr) : parent(parent) {}
    std::optional<QString> choosePicture(const QString &title, const QStringList &nameFilters) override;

private:
    QWidget *parent;
};
