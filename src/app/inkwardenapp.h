#pragma once

#include <QMainWindow>

#include <memory>

// The application: owns the one window for the whole run.
class InkwardenApp {
public:
    InkwardenApp();
    ~InkwardenApp();

    QMainWindow *window() const { return m_window.get(); }
    void show();

private:
    std::unique_ptr<QMainWindow> m_window;
};
