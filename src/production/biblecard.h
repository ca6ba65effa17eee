// The card that the cast and location panels show for each character or location.
#pragma once

#include "model/screenplay.h"
#include "widgets/cardframe.h"

#include <QList>
#include <QStringList>

#include <functional>

#include <optional>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class SceneChips;
namespace StudioWidgets {
class Label;
}

// The name in serif over its counts and, when there is one, a summary of at most two lines in
// amber; the card's buttons beside them; under those, the scene chips when they are added.
class BibleCard : public CardFrame {
public:
    // `texts` holds the name, the counts and the summary, in that order. The buttons stack at the
    // top right (`Qt::AlignTop`) or stand centred beside the heading (`Qt::AlignVCenter`).
    BibleCard(const QStringList &texts, Qt::Alignment buttons, QWidget *parent = nullptr);

    // Around the card's content on every side.
    static constexpr int padding = 14;

    // Shows other texts, as the constructor's; an empty summary takes no room.
    void setTexts(const QStringList &texts);
    // A button below those added before, named `objectName` so that it can be found.
    QPushButton *addButton(const QString &title, const QString &objectName, std::function<void()> action);
    // The chips of `scenes`, each opening its scene through `open`.
    void addChips(const QList<ScriptScene> &scenes, std::function<void(const ScriptScene &)> open);
    // The chips added, shown with these scenes, or hidden for none (nothing without chips added).
    void setChips(const std::optional<QList<ScriptScene>> &scenes);

private:
    QVBoxLayout *m_column;
    QVBoxLayout *m_buttons;
    StudioWidgets::Label *m_title;
    StudioWidgets::Label *m_counts;
    StudioWidgets::Label *m_summary;
    SceneChips *m_chips = nullptr;
};
