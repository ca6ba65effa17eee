// A row of scene-number chips that scrolls sideways; each chip opens its scene.
#pragma once

#include "model/screenplay.h"

#include <QList>
#include <QScrollArea>

#include <functional>

class QPushButton;

class SceneChips : public QScrollArea {
public:
    SceneChips(const QList<ScriptScene> &scenes, std::function<void(const ScriptScene &)> open,
               QWidget *parent = nullptr);

    QList<QPushButton *> chips() const { return m_chips; }

private:
    QList<QPushButton *> m_chips;
};
