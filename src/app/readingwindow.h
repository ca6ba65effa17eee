// The window shown at start while the library is read.
#pragma once

#include <QWidget>

// Says that the library is being read, in the stored appearance and where the application's window
// will open, so that something is on the screen at once however large the library is.
class ReadingWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReadingWindow(QWidget *parent = nullptr);

    // Shows the window and lets it paint before the caller goes on.
    void present();
};
