// Typing into a field of the scene breakdown form of a 150-page project, in the whole window driven
// offscreen: the key, the store update it makes, and the one window render that follows.
#include "library/library.h"
#include "library/workspace.h"
#include "planning/breakdowntagging.h"
#include "planning/projectplanning.h"
#include "production/growingtextedit.h"
#include "production/productionview.h"
#include "production/scenebreakdownview.h"
#include "studio/studio.h"

#include "dice.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QStringList props{u"lantern"_s, u"kettle"_s, u"ledger"_s, u"revolver"_s, u"umbrella"_s, u"radio"_s};

// About 150 pages: scenes of action naming props and exchanges of dialogue, with a plan, breakdown
// entries and every prop tagged, as a project in production would have.
Draft project()
{
    Dice dice(20);
    QString source;
    for (int scene = 1; scene <= 265; ++scene) {
        source += u"%1. %2 %3 - %4\n\n"_s.arg(dice.roll(2) ? u"INT"_s : u"EXT"_s)
                      .arg(u"LOCATION"_s)
                      .arg(dice.roll(30))
                      .arg(dice.roll(2) ? u"DAY"_s : u"NIGHT"_s);
        source += u"Rain on the glass. The %1 sits by the %2 while MARGARET waits.\n\n"_s
                      .arg(props.at(dice.roll(6)), props.at(dice.roll(6)));
        for (int exchange = 0; exchange < 4; ++exchange) {
            source += u"MARGARET\nYou said you would be home by six. It is nearly nine.\n\n"_s;
            source += u"THOMAS\nThe roads were flooded past the bridge, and I had to go round.\n\n"_s;
        }
    }
    Draft draft;
    draft.title = u"Long Night"_s;
    draft.source = source;
    preparePlanning(draft);
    const QList<ScriptScene> scenes = ScriptAnalysis(source).scenes;
    for (const QString &prop : props) {
        qsizetype at = source.indexOf(prop);
        for (int n = 0; at >= 0 && n < 40; ++n, at = source.indexOf(prop, at + 1))
            tag(draft, TextRange{at, prop.size()}, prop, BreakdownDepartment::props, std::nullopt, scenes);
    }
    for (const QUuid &id : draft.planning->sceneIDs)
        draft.planning->breakdowns[id].notes = u"Night exterior needs a rain tower."_s;
    return draft;
}

struct Window {
    QTemporaryDir folder;
    QSettings settings{folder.filePath(u"settings.ini"_s), QSettings::IniFormat};
    Library library{folder.filePath(u"Inkwarden"_s)};
    bool showsLibrary = false;
    std::unique_ptr<Studio> studio;
    GrowingTextEdit *field = nullptr;

    Window()
    {
        library.add(project());
        studio = std::make_unique<Studio>(library, Binding<StudioAppearance>{},
                                          Binding<bool>{[this] { return showsLibrary; },
                                                        [this](bool shows) { showsLibrary = shows; }},
                                          &settings);
        studio->resize(1440, 900);
        studio->show();
        studio->state().switchWorkspace(Workspace::production);
        studio->state().setSelectedScene(80);
        QApplication::processEvents();
        auto *form = static_cast<SceneBreakdownView *>(studio->productionView()->tabView(ProductionReport::scenes));
        field = form->field(SceneBreakdown::Field::props);
        field->setFocus();
        QApplication::processEvents();
    }

    void key(int key, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(field, &release);
        // The turn of the event loop that renders the window once.
        QApplication::processEvents();
    }
};

// A letter, then Backspace, so the field stays the same size.
void BM_TypeIntoBreakdownField(benchmark::State &state)
{
    Window window;
    bool letter = true;
    for (auto _ : state) {
        if (letter)
            window.key(Qt::Key_K, u"k"_s);
        else
            window.key(Qt::Key_Backspace, QString());
        letter = !letter;
    }
    state.counters["pages"] = window.library.analysis().pages;
    state.counters["tags"] = double(window.library.draft().planning->tagCatalog->tags.size());
}
BENCHMARK(BM_TypeIntoBreakdownField)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
