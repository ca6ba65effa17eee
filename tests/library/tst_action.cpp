/*
 * Pins down the text names of actions, workspaces and rewrite modes, and the way a command travels
 * over the shared CommandBus. An action is posted under its prefixed name together with a
 * QVariant, and the receiver unpacks that variant with commandValue, which yields nothing unless
 * the type is exactly the one asked for. The parsing cases hold the names to the letter, since a
 * name has to lead back to the same enumerator.
 */
#include "library/action.h"
#include "library/workspace.h"
#include "model/element.h"
#include "revisions/rewritemode.h"

#include <QSignalSpy>
#include <QtTest>

class TestAction : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void namesAreThePrefixAndTheCaseName()
    {
        // The order counts as well: the list is compared with allActions() as it is walked, so a
        // new action needs its entry at the same place.
        const QStringList expected{"new",       "open",          "find",    "findNext", "findPrevious",
                                   "goToScene", "focus",         "snapshot", "namedSnapshot",
                                   "element",   "workspace",     "rewrite", "voiceMemos"};
        QStringList raws;
        for (Action action : allActions()) {
            raws << rawValue(action);
            QCOMPARE(name(action), "Inkwarden." + rawValue(action));
            // Both ways back are checked: actionNamed takes the prefixed name, parseAction the
            // bare one.
            QCOMPARE(actionNamed(name(action)), action);
            QCOMPARE(parseAction(rawValue(action)), action);
        }
        QCOMPARE(raws, expected);
    }

    void parsingIsExact_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("capitalised") << "FindNext";
        QTest::newRow("empty") << "";
        QTest::newRow("trailing space") << "findNext ";
        QTest::newRow("display text") << "Find Next";
    }
    void parsingIsExact()
    {
        QFETCH(QString, text);
        QCOMPARE(parseAction(text), std::nullopt);
        // With the prefix in place, only the part after it can be the reason for the refusal; the
        // empty row becomes "Inkwarden." alone.
        QCOMPARE(actionNamed("Inkwarden." + text), std::nullopt);
    }

    void unprefixedNameIsNoCommand()
    {
        QCOMPARE(actionNamed("findNext"), std::nullopt);
        // The prefix is matched by case too.
        QCOMPARE(actionNamed("inkwarden.findNext"), std::nullopt);
    }

    void postCarriesTheValueItself()
    {
        // The bus is shared by the whole process; the spy counts only what is posted after this
        // line.
        QSignalSpy spy(&CommandBus::instance(), &CommandBus::posted);
        post(Action::element, QVariant::fromValue(Element::transition));
        post(Action::rewrite, QVariant::fromValue(RewriteMode::rename));
        post(Action::snapshot);
        QCOMPARE(spy.size(), 3);
        QCOMPARE(spy.at(0).at(0).toString(), "Inkwarden.element");
        // The variant comes out with its enumeration type intact, which is what commandValue goes
        // by.
        QCOMPARE(commandValue<Element>(spy.at(0).at(1).value<QVariant>()), Element::transition);
        QCOMPARE(spy.at(1).at(0).toString(), "Inkwarden.rewrite");
        QCOMPARE(commandValue<RewriteMode>(spy.at(1).at(1).value<QVariant>()), RewriteMode::rename);
        QCOMPARE(spy.at(2).at(0).toString(), "Inkwarden.snapshot");
        // An action posted without a value still has the second argument, as an invalid variant.
        QVERIFY(!spy.at(2).at(1).value<QVariant>().isValid());
    }

    // A receiver must never take a value of another type for the one it expects, even one that
    // would convert (the position of the case, its display text, another enumeration).
    void valueOfAnotherTypeReadsAsNothing_data()
    {
        QTest::addColumn<QVariant>("object");
        QTest::newRow("none") << QVariant();
        QTest::newRow("text") << QVariant(QStringLiteral("Storyboard"));
        // Counting from zero, 2 is the place of Storyboard in allWorkspaces(), so a conversion by
        // position would wrongly succeed here.
        QTest::newRow("integer") << QVariant(2);
        QTest::newRow("element") << QVariant::fromValue(Element::action);
        QTest::newRow("rewrite mode") << QVariant::fromValue(RewriteMode::replace);
    }
    void valueOfAnotherTypeReadsAsNothing()
    {
        QFETCH(QVariant, object);
        QCOMPARE(commandValue<Workspace>(object), std::nullopt);
    }

    void workspaceAndModeTitles()
    {
        QStringList titles;
        for (Workspace workspace : allWorkspaces())
            titles << rawValue(workspace);
        QCOMPARE(titles, QStringList({"Script", "Scene Board", "Storyboard", "Production"}));
        // Parsing takes the displayed title, not the enumerator's name, and is as strict about
        // case as it is for actions.
        QCOMPARE(parseWorkspace("Scene Board"), Workspace::board);
        QCOMPARE(parseWorkspace("scene board"), std::nullopt);
        QCOMPARE(parseWorkspace("Board"), std::nullopt);
        QCOMPARE(rawValue(RewriteMode::replace), "Find & Replace");
        QCOMPARE(rawValue(RewriteMode::rename), "Rename Character");
        QCOMPARE(allRewriteModes(), QList<RewriteMode>({RewriteMode::replace, RewriteMode::rename}));
    }
};

QTEST_GUILESS_MAIN(TestAction)
#include "tst_action.moc"
