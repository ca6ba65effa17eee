#include "app/inkwardenapp.h"

InkwardenApp::InkwardenApp()
    : m_window(std::make_unique<QMainWindow>())
{
    m_window->setObjectName(QStringLiteral("studio"));
    m_window->setWindowTitle(QStringLiteral("Inkwarden"));
    m_window->setMinimumSize(900, 650);
    m_window->resize(1420, 920);
}

InkwardenApp::~InkwardenApp() = default;

void InkwardenApp::show()
{
    m_window->show();
}
