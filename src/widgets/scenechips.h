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

    // Shows these scenes instead, reusing the chips made before; back at the row's start.
    void setScenes(const QList<ScriptScene> &scenes);
    const QList<ScriptScene> &scenes() const { return m_scenes; }
    // The chips of the scenes shown, in order.
    QList<QPushButton *> chips() const { return m_chips.mid(0, m_scenes.size()); }

    QSize sizeHint() const override;

private:
    std::function<void(const ScriptScene &)> m_open;
    QList<ScriptScene> m_scenes;
    QList<QPushButton *> m_chips;  // every chip made; those past the scenes are hidden
    QWidget *m_strip;
};
