/*
 * Tests how script text is read into lines and scenes, and how it is written back. The first slots
 * fix the rules with literal results: line ranges, the element of a line, cue length, scenes, page
 * units, heading parts, words, markers and moving scenes. The later ones compare faster routes
 * (the hand-written heading matcher, reparse, sceneStarts, sceneAt, sceneOutlines, cueLines) with
 * Screenplay::lines and Screenplay::scenes or the heading pattern, so a change to a rule has to
 * reach both sides. Positions and lengths are in UTF-16 units, while widths and limits count whole
 * characters.
 */
#include "model/screenplay.h"
#include "model/strings.h"

#include <QtTest>

// Columns of test data are stored as QVariant, so both enums must be registered as metatypes
// before addColumn and QFETCH name them.
Q_DECLARE_METATYPE(StripBand)
Q_DECLARE_METATYPE(Element)

using namespace Qt::StringLiterals;

namespace {

// One letter per element ('-' for none) and the display text: "C:JOHN".
QString code(const ScriptLine &line)
{
    // The dash stays for lines that have no element, which are blank lines and notes.
    QString letter = u"-"_s;
    if (line.element) {
        // There is no default case, so a compiler can warn when an element is added and gets no
        // letter here.
        switch (*line.element) {
        case Element::scene: letter = u"S"_s; break;
        case Element::action: letter = u"A"_s; break;
        case Element::character: letter = u"C"_s; break;
        case Element::dialogue: letter = u"D"_s; break;
        case Element::parenthetical: letter = u"P"_s; break;
        case Element::transition: letter = u"T"_s; break;
        }
    }
    // Uses the display text, from which markers are gone and in which some elements are
    // upper-cased: "@mary" gives "C:MARY".
    return letter + u':' + line.text;
}

// Gives one entry per line, so a line too many or too few fails the comparison just as a wrong
// element does.
QStringList classify(const QString &text)
{
    QStringList result;
    for (const ScriptLine &line : Screenplay::lines(text))
        result.append(code(line));
    return result;
}

// A QChar is a single UTF-16 unit, so this cannot repeat an emoji or an accented pair; the tests
// call QString::repeated for those.
QString repeated(QChar c, int n) { return QString(n, c); }

} // namespace

// The class has no members, so no slot depends on what another one left behind.
class TestScreenplay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void elementTable()
    {
        // The order matters as well as the number: headings come first and transitions last.
        QCOMPARE(allElements().size(), 6);
        QCOMPARE(allElements().first(), Element::scene);
        QCOMPARE(allElements().last(), Element::transition);
        for (Element e : allElements())
            QCOMPARE(parseElement(rawValue(e)), std::optional<Element>(e));
        // Parsing wants the exact stored text "Scene Heading", neither another case nor a part of
        // it.
        QCOMPARE(parseElement(u"scene heading"_s), std::nullopt);
        QCOMPARE(parseElement(u"Scene"_s), std::nullopt);
        QCOMPARE(rawValue(Element::scene), u"Scene Heading"_s);
        QCOMPARE(prefix(Element::transition), u">"_s);
        // Dialogue has no marker of its own, since it is known by standing under a cue. That is
        // why marked() has to escape dialogue that looks like something else.
        QVERIFY(prefix(Element::dialogue).isEmpty());
        // After the last element the sequence starts again with a heading, while a parenthetical
        // leads back to the dialogue it interrupts.
        QCOMPARE(next(Element::transition), Element::scene);
        QCOMPARE(next(Element::character), Element::dialogue);
        QCOMPARE(next(Element::parenthetical), Element::dialogue);
        QCOMPARE(indents(Element::parenthetical), (Indents{108, 118}));
        QCOMPARE(icon(Element::dialogue), u"text.bubble"_s);
        QCOMPARE(Screenplay::headings().size(), 56);
    }

    // The numbers come in pairs, a location and a length for each line, and the length includes
    // the line end. "A\nB" gives 0, 2 for the first line and 2, 1 for the second. Even empty text
    // has one line, and text that closes with a line end has an empty line after it.
    void ranges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qsizetype>>("expected");  // location, length pairs
        QTest::newRow("empty") << QString() << QList<qsizetype>{0, 0};
        QTest::newRow("two lines") << u"A\nB"_s << QList<qsizetype>{0, 2, 2, 1};
        QTest::newRow("trailing line end") << u"A\n"_s << QList<qsizetype>{0, 2, 2, 0};
        QTest::newRow("carriage return counts") << u"A\r\nB"_s << QList<qsizetype>{0, 3, 3, 1};
        // An emoji is two UTF-16 units; "e" with a combining acute is two units and one character.
        QTest::newRow("emoji and combining") << QString::fromUtf8("\xF0\x9F\x8E\xAC!\ne\xCC\x81\n")
                                             << QList<qsizetype>{0, 4, 4, 3, 7, 0};
        // Two line ends make three lines; the last is empty and starts at 2, the end of the text.
        QTest::newRow("blank lines") << u"\n\n"_s << QList<qsizetype>{0, 1, 1, 1, 2, 0};
    }
    void ranges()
    {
        QFETCH(QString, text);
        QFETCH(QList<qsizetype>, expected);
        const QList<ScriptLine> lines = Screenplay::lines(text);
        // Checked before the loop, which would otherwise index past the expected pairs.
        QCOMPARE(lines.size() * 2, expected.size());
        // Each line must start where the one before ended, and the last must end with the text, so
        // the ranges cover the text without gaps or overlaps.
        qsizetype offset = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines[i].range.location, expected[2 * i]);
            QCOMPARE(lines[i].range.length, expected[2 * i + 1]);
            QCOMPARE(lines[i].range.location, offset);
            offset = lines[i].range.end();
            // raw is the line as typed, without its line end.
            QCOMPARE(lines[i].raw, text.mid(lines[i].range.location, lines[i].raw.size()));
        }
        QCOMPARE(offset, text.size());
    }

    // Each row gives a text and one code per line in the form made by code(). Many rows carry a
    // second line such as "x" because an unmarked line in capitals is a cue just when a line that
    // is not blank follows; without one it is action.
    void classification_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Keeps a case to one call, with the name, the text and the expected codes side by side.
        auto row = [](const char *name, const QString &text, const QStringList &expected) {
            QTest::newRow(name) << text << expected;
        };
        row("empty text", u""_s, {u"-:"_s});
        row("lower-case heading", u"int. kitchen - day"_s, {u"S:INT. KITCHEN - DAY"_s});
        row("prefix alone", u"INT."_s, {u"S:INT."_s});
        // A prefix needs white space or the end of the line after it. Without that the line is
        // judged like any other in capitals: action when it stands last, a cue when text follows,
        // as in the next row.
        row("prefix without space", u"INT.KITCHEN"_s, {u"A:INT.KITCHEN"_s});
        row("prefix without space as cue", u"INT.KITCHEN\nHello"_s, {u"C:INT.KITCHEN"_s, u"D:Hello"_s});
        row("establishing", u"EST. CITY - DAWN"_s, {u"S:EST. CITY - DAWN"_s});
        row("in/out", u"I/E. CAR - DAY"_s, {u"S:I/E. CAR - DAY"_s});
        row("slash without dot", u"EXT/INT. CAR"_s, {u"A:EXT/INT. CAR"_s});
        row("int/ext", u"int./ext. car"_s, {u"S:INT./EXT. CAR"_s});
        row("tab after prefix", u"EXT.\tROAD"_s, {u"S:EXT.\tROAD"_s});
        row("no-break space after prefix", u"EXT.\u00A0ROAD"_s, {u"S:EXT.\u00A0ROAD"_s});
        row("ideographic space after prefix", u"EXT.\u3000ROAD"_s, {u"S:EXT.\u3000ROAD"_s});
        row("dotless i upper-cases into a heading", u"\u0131nt. house"_s, {u"S:INT. HOUSE"_s});
        // Upper-casing may lengthen the text: one sharp s turns into SS, so the display text is no
        // unit-by-unit copy of the raw line.
        row("sharp s heading upper-cases fully", u"ext. stra\u00DFe"_s, {u"S:EXT. STRASSE"_s});
        row("forced heading", u".kitchen"_s, {u"S:KITCHEN"_s});
        row("forced heading keeps inner space", u". kitchen"_s, {u"S: KITCHEN"_s});
        row("lone full stop", u"."_s, {u"S:"_s});
        // Two leading stops are an ellipsis, not a marker, so nothing is stripped. The line is in
        // capitals and has text below it, which makes it a cue.
        row("two full stops are not forced", u"...AND THEN\nHe runs."_s, {u"C:...AND THEN"_s, u"D:He runs."_s});
        row("two full stops last line", u"...AND THEN"_s, {u"A:...AND THEN"_s});
        // The second stop carries an accent, which makes it a different character from a plain
        // stop. The first one therefore still forces a heading and is removed.
        row("accented second full stop still forces", u"..\u0301x"_s, {u"S:.\u0301X"_s});
        row("forced action", u"!INT. HOUSE"_s, {u"A:INT. HOUSE"_s});
        row("lone bang", u"!"_s, {u"A:"_s});
        row("forced cue", u"@mary"_s, {u"C:MARY"_s});
        row("lone at", u"@\nhi"_s, {u"C:"_s, u"D:hi"_s});
        // A marker works on its own line alone and leaves the heading rule of the next line
        // untouched.
        row("heading beats forced action order", u"!\nINT. A"_s, {u"A:"_s, u"S:INT. A"_s});
        row("note", u"[[note]]"_s, {u"-:"_s});
        // Both pairs of brackets are needed for a note; an unclosed one stays as action, brackets
        // included.
        row("unclosed note", u"[[note"_s, {u"A:[[note"_s});
        row("note before forced heading rule", u"[[.x]]"_s, {u"-:"_s});
        // The line begins with the marker, not with the brackets, so it is a heading whose text
        // merely looks like a note.
        row("forced heading before note-like end", u".[[x]]"_s, {u"S:[[X]]"_s});
        row("transition", u"CUT TO:"_s, {u"T:CUT TO:"_s});
        // Unlike a heading, an unmarked transition has to be typed in capitals.
        row("mixed-case transition is not", u"Cut to:"_s, {u"A:Cut to:"_s});
        row("forced transition", u"> fade out"_s, {u"T:FADE OUT"_s});
        row("forced transition trims spaces and tabs", u">\t fade out \u2003"_s, {u"T:FADE OUT"_s});
        // A closing "<" marks centred text and cancels the transition. The line then falls through
        // to the cue rule and keeps both signs in its text.
        row("centred text is not a transition", u">THE END<\nX"_s, {u"C:>THE END<"_s, u"D:X"_s});
        row("lone transition marker", u">"_s, {u"T:"_s});
        // The transition closes the dialogue block, so "ok" after it is action although no blank
        // line lies between.
        row("transition ends dialogue", u"JOHN\nHi\nCUT TO:\nok"_s,
            {u"C:JOHN"_s, u"D:Hi"_s, u"T:CUT TO:"_s, u"A:ok"_s});
        row("mixed-case transition in dialogue", u"JOHN\nCut to:"_s, {u"C:JOHN"_s, u"D:Cut to:"_s});
        row("cue then dialogue", u"JOHN\nHello."_s, {u"C:JOHN"_s, u"D:Hello."_s});
        row("cue before blank", u"JOHN\n\nHello."_s, {u"A:JOHN"_s, u"-:"_s, u"A:Hello."_s});
        // A line of spaces and tabs counts as blank, so it keeps the line above from being a cue.
        row("cue before spaces-only line", u"JOHN\n \t\nHello."_s, {u"A:JOHN"_s, u"-:"_s, u"A:Hello."_s});
        row("cue as last line", u"JOHN"_s, {u"A:JOHN"_s});
        // A closing full stop, question mark or exclamation mark makes the capitals a sentence,
        // even with text below.
        row("full stop ends a cue", u"JOHN.\nx"_s, {u"A:JOHN."_s, u"A:x"_s});
        row("question ends a cue", u"WHAT?\nx"_s, {u"A:WHAT?"_s, u"A:x"_s});
        row("bang ends a cue", u"NOW!\nx"_s, {u"A:NOW!"_s, u"A:x"_s});
        // A cue needs at least one letter; digits alone do not name a speaker.
        row("digits only", u"123\nx"_s, {u"A:123"_s, u"A:x"_s});
        row("mixed case", u"John\nx"_s, {u"A:John"_s, u"A:x"_s});
        row("extension", u"NARRATOR (V.O.)\nOnce."_s, {u"C:NARRATOR (V.O.)"_s, u"D:Once."_s});
        // Once a block is open, capitals do not start a new cue: MARY right under "Hello." is
        // still dialogue. It takes a blank line or the "@" marker to change the speaker.
        row("block", u"JOHN\n(quietly)\nHello.\nMARY\n"_s,
            {u"C:JOHN"_s, u"P:(quietly)"_s, u"D:Hello."_s, u"D:MARY"_s, u"-:"_s});
        // A note has no element but still closes the block, so the next line is action again.
        row("note ends block", u"JOHN\nHi\n[[note]]\nThen"_s, {u"C:JOHN"_s, u"D:Hi"_s, u"-:"_s, u"A:Then"_s});
        row("forced action ends block", u"JOHN\nHi\n!Then\nSo"_s, {u"C:JOHN"_s, u"D:Hi"_s, u"A:Then"_s, u"A:So"_s});
        row("forced cue inside block", u"JOHN\nHi\n@MARY\nYo"_s, {u"C:JOHN"_s, u"D:Hi"_s, u"C:MARY"_s, u"D:Yo"_s});
        row("heading inside block", u"JOHN\nINT. A"_s, {u"C:JOHN"_s, u"S:INT. A"_s});
        row("spaces only", u"   "_s, {u"-:"_s});
        row("carriage return ignored", u"JOHN\r\nHi\r\n"_s, {u"C:JOHN"_s, u"D:Hi"_s, u"-:"_s});
        row("trimmed display text", u"  JOHN  \n  Hi  "_s, {u"C:JOHN"_s, u"D:Hi"_s});
        // The sharp s upper-cases to SS, so this line differs from its own upper-case form and
        // does not count as capitals.
        row("upper sharp s is not upper", u"STRA\u00DFE\nx"_s, {u"A:STRA\u00DFE"_s, u"A:x"_s});
        row("greek capitals cue", u"\u039D\u0399\u039A\u039F\u03A3\nx"_s,
            {u"C:\u039D\u0399\u039A\u039F\u03A3"_s, u"D:x"_s});
        // A letter without case is unchanged by upper-casing, which is enough to count as
        // capitals.
        row("cjk has letters and no case", u"\u738B\nx"_s, {u"C:\u738B"_s, u"D:x"_s});
        row("emoji only has no letter", u"\U0001F3AC\nx"_s, {u"A:\U0001F3AC"_s, u"A:x"_s});
        row("combining first is no letter", u"\u0301\nx"_s, {u"A:\u0301"_s, u"A:x"_s});
        // The last character is a stop with an accent, not a plain stop, so the line does not end
        // like a sentence.
        row("accented full stop end is not a full stop", u"JOHN.\u0301\nx"_s, {u"C:JOHN.\u0301"_s, u"D:x"_s});
        // A backslash first makes the rest plain text: dialogue under a cue, action elsewhere.
        row("escaped lines in a block", u"WREN\n\\@home\n\\.Hidden.\n\\(beat) Go\n  \\INT. it is\n\\CUT TO:\n\\[[x]]\n\\\\x\nOn"_s,
            {u"C:WREN"_s, u"D:@home"_s, u"D:.Hidden."_s, u"D:(beat) Go"_s, u"D:INT. it is"_s, u"D:CUT TO:"_s,
             u"D:[[x]]"_s, u"D:\\x"_s, u"D:On"_s});
        // The escape also rules out the cue reading: "@HOME" is in capitals and has text below,
        // yet stays action.
        row("escaped line outside a block", u"\\@HOME\nx"_s, {u"A:@HOME"_s, u"A:x"_s});
        row("lone backslash", u"\\"_s, {u"A:"_s});
        // The backslash and the mark after it form one character, which is not a plain backslash,
        // so nothing is removed.
        row("backslash with a mark is no escape", u"WREN\n\\\u0301@x"_s, {u"C:WREN"_s, u"D:\\\u0301@x"_s});
    }
    void classification()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(classify(text), expected);
    }

    // 44 characters still make a cue, 45 do not; counted in characters, not UTF-16 units.
    void cueLength_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("cue");
        QTest::newRow("43") << repeated(u'A', 43) << true;
        QTest::newRow("44") << repeated(u'A', 44) << true;
        QTest::newRow("45") << repeated(u'A', 45) << false;
        const QString emoji = u"\U0001F3AC"_s;  // two units, one character
        // 43 letters and one emoji are 44 characters but 45 units; counting units would reject
        // this cue.
        QTest::newRow("44 chars, 45 units") << repeated(u'A', 43) + emoji << true;
        QTest::newRow("44 chars, 88 units") << u"A"_s + emoji.repeated(43) << true;
        QTest::newRow("45 chars with emoji") << repeated(u'A', 44) + emoji << false;
        const QString accented = u"E\u0301"_s;  // two code points, one character
        // 44 letters with an accent each take 88 units and still fit.
        QTest::newRow("44 accented") << accented.repeated(44) << true;
        QTest::newRow("45 accented") << accented.repeated(45) << false;
        // Three emoji of two units each and two joiners make the 8 units.
        const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s;  // one character, 8 units
        QTest::newRow("43 letters and a family") << repeated(u'B', 43) + family << true;
        QTest::newRow("44 letters and a family") << repeated(u'B', 44) + family << false;
        // The four regional indicators pair up into two flags, so 42 letters and two flags make 44
        // characters.
        QTest::newRow("flags count one each") << repeated(u'C', 42) + u"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA"_s << true;
    }
    void cueLength()
    {
        QFETCH(QString, line);
        QFETCH(bool, cue);
        // The cue rule needs a line that is not blank below, so one is added here; the rows then
        // differ in length alone.
        const QList<ScriptLine> lines = Screenplay::lines(line + u"\nHello"_s);
        QCOMPARE(lines[0].element, std::optional<Element>(cue ? Element::character : Element::action));
    }

    // The name ends at the first space followed by an opening parenthesis, and the rest is
    // dropped. "MARY(CONT'D)" has no such space and is kept whole.
    void characterName_data()
    {
        QTest::addColumn<QString>("cue");
        QTest::addColumn<QString>("name");
        QTest::newRow("extension") << u"NARRATOR (V.O.)"_s << u"NARRATOR"_s;
        QTest::newRow("no space before parenthesis") << u"MARY(CONT'D)"_s << u"MARY(CONT'D)"_s;
        // When the extension comes first, nothing is left for the name; the result is empty, not
        // the whole cue.
        QTest::newRow("starts with extension") << u" (V.O.)"_s << u""_s;
        QTest::newRow("first occurrence") << u"A (B) (C)"_s << u"A"_s;
        QTest::newRow("opening parenthesis last") << u"JO ("_s << u"JO"_s;
        QTest::newRow("a lone parenthesis") << u"("_s << u"("_s;
        QTest::newRow("trims spaces") << u"  JO  "_s << u"JO"_s;
        QTest::newRow("em space trimmed") << u"\u2003JO"_s << u"JO"_s;
        // Trimming takes spaces, the em space among them, but leaves the line separator U+2028 in
        // place.
        QTest::newRow("line ends kept") << u"\u2028JO"_s << u"\u2028JO"_s;
        QTest::newRow("empty") << u""_s << u""_s;
    }
    void characterName()
    {
        QFETCH(QString, cue);
        QFETCH(QString, name);
        QCOMPARE(Screenplay::characterName(cue), name);
    }

    // Walks one script through all the fields of a scene. The text before the first heading
    // belongs to no scene: its 16 characters and the line end put the first scene at 17.
    void scenesBuild()
    {
        const QString text = u"Title page words\nINT. HOUSE - DAY\nJohn waits.\nMARY (V.O.)\nHi there.\nMARY\n(softly)\nYes.\n.\nEXT. ROAD - NIGHT\n\nEXT. YARD - DAY\nJOHN\nGo."_s;
        const QList<ScriptLine> lines = Screenplay::lines(text);
        const QList<ScriptScene> scenes = Screenplay::scenes(lines, text.size());
        QCOMPARE(scenes.size(), 3);
        QCOMPARE(scenes[0].number, 1);
        QCOMPARE(scenes[0].title, u"INT. HOUSE - DAY"_s);
        QCOMPARE(scenes[0].range.location, 17);
        // A scene runs up to the next titled heading. The lone "." in between reads as a heading
        // without text and does not start a scene.
        QCOMPARE(scenes[0].range.end(), qsizetype(text.indexOf(u"EXT. ROAD"_s)));
        QCOMPARE(scenes[0].summary, u"John waits."_s);
        // "MARY (V.O.)" and "MARY" give the same name, so she is listed once.
        QCOMPARE(scenes[0].cast, QStringList{u"MARY"_s});
        // Words of the body: 2 + 3 (MARY, V, O) + 2 + 1 + 1 + 1; the lone forced marker adds none.
        QCOMPARE(scenes[0].words, 10);
        // Heading 1, action 1, cue 1, dialogue 1, cue 1, parenthetical 1, dialogue 1, lone marker 0.35.
        QCOMPARE(scenes[0].lineUnits, 7.35);
        // Eighths round up: 7.35 units divided by 6.75 is a little over 1, which makes 2.
        QCOMPARE(scenes[0].eighths, 2);
        QCOMPARE(scenes[1].summary, QString());
        QCOMPARE(scenes[1].words, 0);
        // The heading counts 1 and the blank line after it 0.35.
        QCOMPARE(scenes[1].lineUnits, 1.35);
        QCOMPARE(scenes[1].eighths, 1);
        // With no heading to follow, the last scene ends with the text, which is why scenes() is
        // given the size.
        QCOMPARE(scenes[2].range.end(), text.size());
        QCOMPARE(scenes[2].cast, QStringList{u"JOHN"_s});
        QCOMPARE(scenes[2].id(), 3);
    }

    void scenesEdges()
    {
        // Without a heading there are no scenes, whatever else the text holds.
        QVERIFY(Screenplay::scenes(Screenplay::lines(u"JOHN\nHi.\nMore text"_s), 17).isEmpty());
        // Two headings in a row: the first has an empty body.
        const QString two = u"INT. A\nINT. B\n"_s;
        const QList<ScriptScene> scenes = Screenplay::scenes(Screenplay::lines(two), two.size());
        QCOMPARE(scenes.size(), 2);
        QCOMPARE(scenes[0].words, 0);
        QVERIFY(scenes[0].summary.isEmpty() && scenes[0].cast.isEmpty());
        // The heading's own line counts towards the length, so even a scene without a body has one
        // unit and one eighth.
        QCOMPARE(scenes[0].lineUnits, 1.0);
        QCOMPARE(scenes[0].eighths, 1);
        QCOMPARE(scenes[0].range, (TextRange{0, 7}));
        // The last scene's body includes the trailing blank line.
        QCOMPARE(scenes[1].lineUnits, 1.35);
        QCOMPARE(scenes[1].range, (TextRange{7, 7}));
        // A summary is the first action line even when its text is empty.
        const QString forced = u"INT. A\n!\nShe runs."_s;
        QCOMPARE(Screenplay::scenes(Screenplay::lines(forced), forced.size())[0].summary, QString());
    }

    // Cast is distinct by name and in plain code-point order, not UTF-16 order nor locale order.
    void castOrder()
    {
        // U+FF5E must come before U+1F600 although the emoji's first surrogate is the smaller
        // UTF-16 unit. The two spellings of JOSÉ count as one name, listed as it was first
        // written. The cue with an extension alone gives an empty name, which sorts first.
        const QString text = u"INT. A\n@zoe\nx\n@\U0001F600\ny\n@\uFF5E\nz\n@ADAM (O.S.)\nw\n@ADAM\nv\n@JOS\u00C9\nu\n@JOSE\u0301\nt\n@ (V.O.)\ns"_s;
        const QList<ScriptScene> scenes = Screenplay::scenes(Screenplay::lines(text), text.size());
        QCOMPARE(scenes.size(), 1);
        QCOMPARE(scenes[0].cast, (QStringList{u""_s, u"ADAM"_s, u"JOS\u00C9"_s, u"ZOE"_s, u"\uFF5E"_s, u"\U0001F600"_s}));
    }

    // A line costs one unit for each row it wraps to, and the width depends on its element.
    // Characters are counted, not units, and a marker is not counted: "!" and 60 letters still fit
    // in one row of action.
    void pageUnits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<double>("units");
        // The typed prefix does count: 5 characters and 53 letters make 58. One letter more takes
        // a second row.
        QTest::newRow("heading 58") << u"INT. "_s + repeated(u'A', 53) << 0 << 1.0;
        QTest::newRow("heading 59") << u"INT. "_s + repeated(u'A', 54) << 0 << 2.0;
        QTest::newRow("action 60") << u"!"_s + repeated(u'a', 60) << 0 << 1.0;
        QTest::newRow("action 61") << u"!"_s + repeated(u'a', 61) << 0 << 2.0;
        QTest::newRow("action 60 accented") << u"!"_s + u"e\u0301"_s.repeated(60) << 0 << 1.0;
        QTest::newRow("action 60 emoji") << u"!"_s + u"\U0001F3AC"_s.repeated(60) << 0 << 1.0;
        QTest::newRow("cue 29") << u"@"_s + repeated(u'A', 29) << 0 << 2.0;
        // Dialogue needs a cue above it, so the line measured here is the second one, index 1.
        QTest::newRow("dialogue 36") << u"@A\n"_s + repeated(u'a', 36) << 1 << 2.0;
        // The opening parenthesis is enough to make a parenthetical, and it counts: 1 and 25 make
        // 26.
        QTest::newRow("parenthetical 26") << u"@A\n("_s + repeated(u'a', 25) << 1 << 2.0;
        QTest::newRow("transition 21") << u">"_s + repeated(u'A', 21) << 0 << 2.0;
        // A blank line takes about a third of a row, a note takes no room, and a marker without
        // text is measured as a blank line.
        QTest::newRow("blank") << u"  "_s << 0 << 0.35;
        QTest::newRow("note") << u"[[x]]"_s << 0 << 0.0;
        QTest::newRow("lone marker") << u"@"_s << 0 << 0.35;
    }
    void pageUnits()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(double, units);
        // QCOMPARE allows a small relative difference between doubles, so sums of 0.35 need not
        // match to the last bit.
        QCOMPARE(Screenplay::pageUnits(Screenplay::lines(text).at(line)), units);
    }

    // One eighth is 6.75 line units: 6.75 is 1 eighth, anything above is 2.
    void eighths_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<double>("units");
        QTest::addColumn<int>("eighths");
        // Heading 1, 100 letters of action 2, blank 0.35, cue 1 and 36 letters of dialogue 2 make
        // 6.35.
        QTest::newRow("6.35") << u"!"_s + repeated(u'a', 100) + u"\n\nJOHN\n"_s + repeated(u'a', 36) << 6.35 << 1;
        // 1 + 0.35 * 5 = 2.75, + 4 = 6.75 exactly.
        QTest::newRow("6.75") << u"\n\n\n\n\n!a\n!a\n!a\n!a"_s << 6.75 << 1;
        // The note adds nothing, but the line end after it opens one more blank line: 6.75 + 0.35
        // = 7.1.
        QTest::newRow("6.76 worth") << u"\n\n\n\n\n!a\n!a\n!a\n!a\n[[n]]\n"_s << 7.1 << 2;
    }
    void eighths()
    {
        QFETCH(QString, body);
        QFETCH(double, units);
        QFETCH(int, eighths);
        const QString text = u"INT. A\n"_s + body;
        const QList<ScriptScene> scenes = Screenplay::scenes(Screenplay::lines(text), text.size());
        QCOMPARE(scenes.size(), 1);
        QCOMPARE(scenes[0].lineUnits, units);
        // The result depends on which side of 6.75 the sum falls. The row with exactly 6.75 has to
        // give 1 although 0.35 has no exact binary form.
        QCOMPARE(scenes[0].eighths, eighths);
    }

    // The heading is the title without its prefix. The time is what follows the last dash that has
    // white space on both sides, and the location is what comes before that dash. The strip band
    // combines the prefix with the time and takes day where the time does not say night.
    void headingParts_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<StripBand>("band");
        QTest::newRow("three parts") << u"INT. HOUSE - KITCHEN - NIGHT"_s << u"HOUSE - KITCHEN - NIGHT"_s
                                     << u"HOUSE - KITCHEN"_s << u"NIGHT"_s << u"INT."_s << StripBand::intNight;
        // A dash without spaces belongs to the name of the place, so no time is found and the band
        // falls back to day.
        QTest::newRow("dash without spaces") << u"EXT. ROAD\u2013DAY"_s << u"ROAD\u2013DAY"_s << u"ROAD\u2013DAY"_s
                                             << u""_s << u"EXT."_s << StripBand::extDay;
        QTest::newRow("em dash") << u"EXT. ROAD \u2014 DAY"_s << u"ROAD \u2014 DAY"_s << u"ROAD"_s << u"DAY"_s
                                 << u"EXT."_s << StripBand::extDay;
        // Any mix of spaces, tabs and no-break spaces around the dash goes with it. Dusk belongs
        // to the night bands.
        QTest::newRow("wide spaces around dash") << u"EXT. ROAD \t\u2013\u00A0 DUSK"_s << u"ROAD \t\u2013\u00A0 DUSK"_s
                                                 << u"ROAD"_s << u"DUSK"_s << u"EXT."_s << StripBand::extNight;
        // A prefix for both inside and outside has one band, whatever the time says.
        QTest::newRow("int/ext") << u"INT./EXT. CAR - DAY"_s << u"CAR - DAY"_s << u"CAR"_s << u"DAY"_s
                                 << u"INT./EXT."_s << StripBand::intExt;
        QTest::newRow("i/e") << u"I/E. CAR - NIGHT"_s << u"CAR - NIGHT"_s << u"CAR"_s << u"NIGHT"_s << u"I/E."_s
                             << StripBand::intExt;
        // An establishing shot is banded as an exterior, and LATER counts as night.
        QTest::newRow("est later") << u"EST. CITY - LATER"_s << u"CITY - LATER"_s << u"CITY"_s << u"LATER"_s
                                   << u"EST."_s << StripBand::extNight;
        // The scene title no longer has its forcing stop, so there is no prefix and the band is
        // other.
        QTest::newRow("forced") << u"THE VOID"_s << u"THE VOID"_s << u"THE VOID"_s << u""_s << u""_s
                                << StripBand::other;
        QTest::newRow("prefix alone") << u"INT."_s << u""_s << u""_s << u""_s << u"INT."_s << StripBand::intDay;
        // The two getters differ here: heading() drops the prefix even without a space after it,
        // while setting() wants the space and stays empty, which leads to the band other.
        QTest::newRow("prefix glued") << u"INT.HOUSE - DAY"_s << u"HOUSE - DAY"_s << u"HOUSE"_s << u"DAY"_s
                                      << u""_s << StripBand::other;
        QTest::newRow("evening") << u"EXT. PARK - EVENING"_s << u"PARK - EVENING"_s << u"PARK"_s
                                 << u"EVENING"_s << u"EXT."_s << StripBand::extNight;
        // The first dash takes both spaces after it, so the second has none left in front and does
        // not split. The time keeps that dash: "- B".
        QTest::newRow("dash run") << u"INT. A -  - B"_s << u"A -  - B"_s << u"A"_s << u"- B"_s
                                          << u"INT."_s << StripBand::intDay;
    }
    void headingParts()
    {
        QFETCH(QString, title);
        QFETCH(QString, heading);
        QFETCH(QString, location);
        QFETCH(QString, time);
        QFETCH(QString, setting);
        QFETCH(StripBand, band);
        // Setting the title alone is enough, since all five values are derived from it.
        ScriptScene scene;
        scene.title = title;
        QCOMPARE(scene.heading(), heading);
        QCOMPARE(scene.location(), location);
        QCOMPARE(scene.time(), time);
        QCOMPARE(scene.setting(), setting);
        QCOMPARE(scene.stripBand(), band);
    }

    void stripBandTable()
    {
        QCOMPARE(allStripBands().size(), 6);
        for (StripBand band : allStripBands())
            QCOMPARE(parseStripBand(rawValue(band)), std::optional<StripBand>(band));
        QCOMPARE(parseStripBand(u"int / day"_s), std::nullopt);
        QCOMPARE(rawValue(StripBand::intExt), u"I/E"_s);
        QCOMPARE(shortLabel(StripBand::other), u"\u2014"_s);
        QCOMPARE(shortLabel(StripBand::extNight), u"EN"_s);
        ScriptScene scene;
        // A scene built by default has no eighths yet and shows a dash instead of a zero.
        QCOMPARE(scene.eighthsLabel(), u"\u2014"_s);
        // Longer scenes stay in eighths; 11 is not turned into a page and three eighths.
        scene.eighths = 11;
        QCOMPARE(scene.eighthsLabel(), u"11/8"_s);
    }

    // A word is an unbroken run of letters, numbers and straight apostrophes, with accents kept
    // inside. Anything else separates, the typographic apostrophe too, so "Don't" is one word when
    // typed with the straight sign and two with the curved one.
    void wordCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("words");
        QTest::newRow("em dash separates") << u"Don't stop\u2014now!"_s << 3;
        QTest::newRow("typographic apostrophe separates") << u"Don\u2019t"_s << 2;
        QTest::newRow("hyphen separates") << u"well-known"_s << 2;
        QTest::newRow("number") << u"1984"_s << 1;
        QTest::newRow("empty") << u""_s << 0;
        QTest::newRow("separators only") << u" -- ... "_s << 0;
        // The apostrophe counts as part of a word in its own right, so two of them with no letter
        // are still one word.
        QTest::newRow("apostrophes alone are a word") << u"''"_s << 1;
        QTest::newRow("accents stay inside the word") << u"cafe\u0301 ole\u0301"_s << 2;
        QTest::newRow("fractions are numbers") << u"\u00BD cup"_s << 2;
        QTest::newRow("emoji separates") << u"go\U0001F3ACgo"_s << 2;
        QTest::newRow("cjk letters run together") << u"\u738B\u5B50 x"_s << 2;
        // With an accent on it the apostrophe is another character and no longer joins the letters
        // around it.
        QTest::newRow("apostrophe with accent separates") << u"a'\u0301b"_s << 2;
    }
    void wordCount()
    {
        QFETCH(QString, text);
        QFETCH(int, words);
        QCOMPARE(Screenplay::wordCount(text), words);
    }

    // Ranges are UTF-16 units, whatever the script holds: surrogate pairs and combining marks.
    void utf16Ranges()
    {
        const QString intro = u"\U0001F3AC Intro\n"_s;
        const QString first = u"INT. CAFE\u0301 - DAY\n\U0001F468\u200D\U0001F469\u200D\U0001F467 waits.\nZO\u00CB\u0308\nSalut\u0301.\n"_s;
        const QString second = u"EXT. \U0001F30A - NIGHT\nx"_s;
        const QString text = intro + first + second;
        const QList<ScriptLine> lines = Screenplay::lines(text);
        // "INT. " takes 5 units, CAFE with its separate accent 5, " - DAY" 6 and the line end 1,
        // which makes 17. Counting characters would give 16 and shift the ranges that follow.
        QCOMPARE(lines[1].range, (TextRange{intro.size(), 17}));
        QCOMPARE(lines[1].text, u"INT. CAFE\u0301 - DAY"_s);
        QCOMPARE(lines[3].element, std::optional<Element>(Element::character));
        const QList<ScriptScene> scenes = Screenplay::scenes(lines, text.size());
        QCOMPARE(scenes.size(), 2);
        // Cutting the text by the range must return exactly the piece it was built from; an offset
        // counted in characters would land a few units early.
        QCOMPARE(text.mid(scenes[0].range.location, scenes[0].range.length), first);
        QCOMPARE(text.mid(scenes[1].range.location, scenes[1].range.length), second);
        QCOMPARE(scenes[1].range.end(), text.size());
        QCOMPARE(scenes[0].cast, QStringList{u"ZO\u00CB\u0308"_s});
        QCOMPARE(scenes[1].location(), u"\U0001F30A"_s);
    }

    // marked() returns a line that will read as the chosen element. It upper-cases headings, cues
    // and transitions, keeps the case of the others, and leaves out the marker where a heading is
    // recognised anyway.
    void marked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Element>("element");
        QTest::addColumn<QString>("result");
        QTest::newRow("heading") << u"int. house - day"_s << Element::scene << u"INT. HOUSE - DAY"_s;
        QTest::newRow("heading forced") << u"kitchen"_s << Element::scene << u".KITCHEN"_s;
        // Without a space after the prefix the line would not read as a heading, so it gets the
        // marker in spite of its "INT.".
        QTest::newRow("heading glued prefix") << u"INT.HOUSE"_s << Element::scene << u".INT.HOUSE"_s;
        QTest::newRow("heading full upper-case") << u"stra\u00DFe"_s << Element::scene << u".STRASSE"_s;
        // Empty text still gets its marker, so the choice of element is kept in the line.
        QTest::newRow("heading empty") << u""_s << Element::scene << u"."_s;
        QTest::newRow("cue") << u"John"_s << Element::character << u"@JOHN"_s;
        QTest::newRow("transition") << u"cut to:"_s << Element::transition << u">CUT TO:"_s;
        QTest::newRow("action keeps case") << u"she waits"_s << Element::action << u"!she waits"_s;
        // Dialogue is returned as it is, outer spaces included, unless its first visible character
        // would make it something else.
        QTest::newRow("dialogue unchanged") << u" Hello. "_s << Element::dialogue << u" Hello. "_s;
        // Centred text does not read as a transition, so the leading ">" needs no escape.
        QTest::newRow("dialogue centred") << u"> x <"_s << Element::dialogue << u"> x <"_s;
        QTest::newRow("dialogue escaped") << u"@home"_s << Element::dialogue << u"\\@home"_s;
        // The backslash goes after the leading spaces, directly in front of the character it
        // disarms.
        QTest::newRow("dialogue escaped after spaces") << u"  !Stop"_s << Element::dialogue << u"  \\!Stop"_s;
        QTest::newRow("dialogue parenthesis escaped") << u"(beat) Go"_s << Element::dialogue << u"\\(beat) Go"_s;
        // Text that already starts with a backslash gets a second one, because reading the line
        // takes the first away.
        QTest::newRow("dialogue backslash escaped") << u"\\o/"_s << Element::dialogue << u"\\\\o/"_s;
        QTest::newRow("dialogue blank") << u"  "_s << Element::dialogue << u"  "_s;
        // The outer parentheses are removed before one pair is put on, so marking a parenthetical
        // again does not pile them up.
        QTest::newRow("parenthetical doubled") << u"((quietly))"_s << Element::parenthetical << u"(quietly)"_s;
        QTest::newRow("parenthetical bare") << u"quietly"_s << Element::parenthetical << u"(quietly)"_s;
        // The text starts and ends with a space, not with a parenthesis, so nothing is stripped
        // and the new pair goes around it all.
        QTest::newRow("parenthetical spaces kept") << u" (quietly) "_s << Element::parenthetical << u"( (quietly) )"_s;
        QTest::newRow("parenthetical empty") << u"()"_s << Element::parenthetical << u"()"_s;
        // A leading full stop would make "..", which forces nothing: the stops give way to the marker.
        QTest::newRow("mend heading stop") << u".kitchen"_s << Element::scene << u".KITCHEN"_s;
        QTest::newRow("mend heading stops") << u"...and then"_s << Element::scene << u".AND THEN"_s;
        // One stop goes and the marker takes its place. The accented stop is a character of its
        // own and stays part of the text.
        QTest::newRow("mend keeps accented stop") << u"..\u0301x"_s << Element::scene << u"..\u0301X"_s;
        // A closing "<" would make centred text, not a transition.
        QTest::newRow("mend transition") << u"fade out<"_s << Element::transition << u">FADE OUT"_s;
        QTest::newRow("mend transition spaced") << u"> the end < <  "_s << Element::transition << u">> THE END"_s;
        QTest::newRow("transition keeps inner marks") << u"a < b"_s << Element::transition << u">A < B"_s;
    }
    void marked()
    {
        QFETCH(QString, text);
        QFETCH(Element, element);
        QFETCH(QString, result);
        QCOMPARE(Screenplay::marked(text, element), result);
    }

    // Whatever the text, the marked line reads as the element chosen (dialogue and parenthetical
    // under a cue, which the caller arranges).
    void markedReadsAsChosen_data()
    {
        // The texts are chosen to collide with the rules: leading stops, closing "<", notes, other
        // markers, a backslash, and combining marks that would fuse with a marker put before them.
        QTest::addColumn<QString>("text");
        const QStringList texts{u""_s,           u"   "_s,         u"kitchen"_s,      u".kitchen"_s,
                                u"..kitchen"_s,  u"..."_s,         u". kitchen"_s,    u" .kitchen"_s,
                                u"int. house"_s, u"INT.HOUSE"_s,   u"fade out<"_s,    u"fade out <<  "_s,
                                u"<"_s,          u">x<"_s,         u"<x>"_s,          u"cut to:"_s,
                                u"CUT TO:"_s,    u"John"_s,        u"[[note]]"_s,     u"[[note"_s,
                                u"!bang"_s,      u"@at"_s,         u"(paren)"_s,      u"x."_s,
                                u"\u00DF"_s,     u"\U0001F3AC"_s,  u"\t>"_s,          u"> <"_s,
                                u".\u0301x"_s,    u"x<\u0301"_s,    u"\u0600<"_s,      u"\u00A0.x"_s,
                                u"\\"_s,         u"\\@x"_s,       u"(x"_s,           u" [[x]] "_s,
                                // a combining mark first, which would fuse with a marker
                                u"\u0301x"_s,    u"\u20DB.x"_s,   u"\u200Dx"_s};
        // The quotation marks give the empty text a visible name and show leading and trailing
        // spaces.
        for (const QString &text : texts)
            QTest::newRow(qPrintable(u"\u00AB"_s + text + u"\u00BB"_s)) << text;
    }
    void markedReadsAsChosen()
    {
        QFETCH(QString, text);
        // These four can be forced anywhere. Dialogue and parentheticals depend on an open block
        // and are tested under a cue below.
        for (Element element : {Element::scene, Element::action, Element::character, Element::transition}) {
            const QList<ScriptLine> lines = Screenplay::lines(Screenplay::marked(text, element) + u"\nnext"_s);
            QVERIFY2(lines[0].element == element, qPrintable(rawValue(element)));
        }
        const QList<ScriptLine> lines = Screenplay::lines(u"@A\n"_s + Screenplay::marked(text, Element::parenthetical));
        QCOMPARE(lines[1].element, std::optional<Element>(Element::parenthetical));
        // Dialogue keeps its text too, which any marker would change.
        if (!QStringView(text).trimmed().isEmpty()) {
            // Blank text is left out because a blank line under a cue has no element at all.
            const QList<ScriptLine> speech = Screenplay::lines(u"@A\n"_s + Screenplay::marked(text, Element::dialogue));
            QCOMPARE(speech[1].element, std::optional<Element>(Element::dialogue));
            // An escape added by marked() has to disappear again on reading, which leaves the
            // original text without its outer white space.
            QCOMPARE(speech[1].text, QStringView(text).trimmed().toString());
        }
    }

    // Scene numbers start at 1, and the step is -1 for up or 1 for down. A row whose result is "-"
    // expects no move, and its newNumber is not looked at.
    void moveScene_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("result");  // "-" for no move
        QTest::addColumn<int>("newNumber");
        const QString three = u"Title\nINT. A\nA body.\n\nINT. B\nB body.\n\n\nINT. C\nC body."_s;
        // The words before the first heading stay in front. The two blank lines after B in the
        // input become one: a move leaves a single blank line after each of the two scenes it
        // swaps when text follows.
        const QString swapped = u"Title\nINT. B\nB body.\n\nINT. A\nA body.\n\nINT. C\nC body."_s;
        QTest::newRow("second up") << three << 2 << -1 << swapped << 1;
        QTest::newRow("first down") << three << 1 << 1 << swapped << 2;
        QTest::newRow("last up ends without line end")
            << three << 3 << -1 << u"Title\nINT. A\nA body.\n\nINT. C\nC body.\n\nINT. B\nB body."_s << 2;
        // At either end there is no neighbour to change places with, so no result is given.
        QTest::newRow("first up") << three << 1 << -1 << u"-"_s << 0;
        QTest::newRow("last down") << three << 3 << 1 << u"-"_s << 0;
        QTest::newRow("step 0") << three << 2 << 0 << u"-"_s << 0;
        // Just a single place at a time is accepted, although scene 3 exists and could be the
        // target.
        QTest::newRow("step 2") << three << 1 << 2 << u"-"_s << 0;
        QTest::newRow("trailing blank lines absorbed")
            << u"INT. A\nx\n\n\nINT. B\ny\n\n"_s << 2 << -1 << u"INT. B\ny\n\nINT. A\nx"_s << 1;
        // Line ends at the end of a scene are dropped, the line separator among them, but the two
        // spaces after "x" are text and travel with it.
        QTest::newRow("spaces stay, line ends go")
            << u"INT. A\nx  \r\n\u2028INT. B\n  y"_s << 1 << 1 << u"INT. B\n  y\n\nINT. A\nx  "_s << 2;
        QTest::newRow("surrogates and marks")
            << u"INT. \U0001F3AC\nE\u0301\nINT. B\n\U0001F468\u200D\U0001F467\nINT. C"_s << 2 << -1
            << u"INT. B\n\U0001F468\u200D\U0001F467\n\nINT. \U0001F3AC\nE\u0301\n\nINT. C"_s << 1;
    }
    void moveScene()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QFETCH(int, step);
        QFETCH(QString, result);
        QFETCH(int, newNumber);
        const QList<ScriptScene> scenes = Screenplay::scenes(Screenplay::lines(text), text.size());
        const auto moved = Screenplay::moveScene(scenes.at(number - 1), step, text, scenes);
        if (result == u"-"_s) {
            QVERIFY(!moved);
            return;
        }
        // Stops the slot on a missing result, which the lines below would otherwise dereference.
        QVERIFY(moved);
        QCOMPARE(moved->first, result);
        QCOMPARE(moved->second, newNumber);
        // The moved scene sits at its new number when the result is parsed again.
        const QList<ScriptScene> again = Screenplay::scenes(Screenplay::lines(moved->first), moved->first.size());
        // The scene count starts at 1 and the list at 0, hence the two subtractions.
        QCOMPARE(again.at(newNumber - 1).title, scenes.at(number - 1).title);
    }

    void moveSceneForeignScenes()
    {
        // The first scene covers 17 units here, while the shorter text has 8 in all. A move that
        // relied on these ranges would cut outside the text, so it has to be refused.
        const QString longer = u"INT. A\nsome text\nINT. B\nmore text"_s;
        const QList<ScriptScene> scenes = Screenplay::scenes(Screenplay::lines(longer), longer.size());
        const QString shorter = u"INT. A\nx"_s;
        QVERIFY(!Screenplay::moveScene(scenes[0], 1, shorter, scenes));
    }

    // Both "\r\n" and a lone "\r" become one "\n". In "\r\r\n" the first return stands alone and
    // the other two form a pair, so two line ends come out.
    void normalize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("mixed") << u"A\r\nB\rC\n"_s << u"A\nB\nC\n"_s;
        QTest::newRow("cr before crlf") << u"\r\r\n"_s << u"\n\n"_s;
        QTest::newRow("lf cr") << u"\n\r"_s << u"\n\n"_s;
        // Unicode separators are left alone, as changing them would alter the text rather than its
        // line ends.
        QTest::newRow("separators stay") << u"A\u2028B\u2029C\u0085"_s << u"A\u2028B\u2029C\u0085"_s;
        QTest::newRow("unchanged") << u"A\nB"_s << u"A\nB"_s;
    }
    void normalize()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(Screenplay::normalize(text), result);
    }

    // The classifier matches headings by hand; it must agree with the pattern itself.
    void headingMatcherAgreesWithPattern()
    {
        const QRegularExpression &pattern = Screenplay::headingPattern();
        QVERIFY(pattern.isValid());
        // The last four lack a stop or a second half. They are there to show that both ways refuse
        // them as well.
        const QStringList prefixes{u"INT./EXT."_s, u"EXT./INT."_s, u"I/E."_s, u"INT."_s, u"EXT."_s, u"EST."_s,
                                   u"INT"_s,       u"INT/"_s,      u"EXT./"_s, u"I/E"_s};
        for (const QString &prefix : prefixes) {
            // The counter is wider than the range it covers: a 16-bit one would wrap from 0xFFFF
            // to 0 and never end the loop.
            for (char32_t c = 0; c <= 0xFFFF; ++c) {
                // A surrogate is half a character and means nothing on its own.
                if (QChar::isSurrogate(c))
                    continue;
                const QString text = prefix + QChar(char16_t(c)) + u"X"_s;
                const bool byPattern = pattern.match(text).hasMatch();
                // marked() hands a heading back unchanged when it already reads as one and puts a
                // stop in front otherwise, so equality tells what the classifier decided.
                const bool byHand = Screenplay::marked(text, Element::scene) == text;
                // The macro is reached on a mismatch alone, as the loops compare over 600,000
                // texts. The message names the prefix and the code point.
                if (byPattern != byHand)
                    QFAIL(qPrintable(u"%1 U+%2"_s.arg(prefix).arg(uint(c), 4, 16, QChar(u'0'))));
            }
            // The end of the text after a prefix has to be judged alike as well.
            QCOMPARE(Screenplay::marked(prefix, Element::scene) == prefix, pattern.match(prefix).hasMatch());
        }
        // The classifier upper-cases only as much of a line as the prefixes need.
        const QStringList typed{u"int."_s, u"Ext./int."_s, u"i/e."_s, u"est"_s, u"I"_s, u"e"_s};
        for (const QString &start : typed) {
            // Starting at a space leaves out the control characters, among them the line feed that
            // would split the text. From U+3000 on every seventh character is tried, which keeps
            // the run short.
            for (char32_t c = 0x20; c <= 0xFFFF; c += c < 0x3000 ? 1 : 7) {
                if (QChar::isSurrogate(c))
                    continue;
                const QString text = start + QChar(char16_t(c)) + u"x"_s;
                // The pattern expects trimmed capitals, while the classifier is given the line as
                // typed and has to arrive at the same answer.
                const bool byPattern = pattern.match(Strings::upper(text.trimmed())).hasMatch();
                const bool byHand = Screenplay::lines(text).first().element == Element::scene;
                if (byPattern != byHand)
                    QFAIL(qPrintable(u"%1 U+%2"_s.arg(start).arg(uint(c), 4, 16, QChar(u'0'))));
            }
        }
    }

    // An edit re-reads only the lines around it, and the lines it gives are those of a whole reading.
    void reparseMatchesAWholeReading_data()
    {
        // Position and removed count units in the text before the edit. The last column limits how
        // many lines may be read again, so the first rows also guard the saving that reparse
        // exists for.
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<int>("linesRead");  // at most; -1: not checked

        QTest::newRow("a letter in a line of action")
            << u"INT. A\n\nHe runs.\n\nShe hides.\n\nThey wait."_s << 12 << 0 << u"x"_s << 2;
        // The edit is in the line below JOHN, yet it turns JOHN from action into a cue. Reading
        // therefore has to start at least one line before the edit.
        QTest::newRow("the first letter under a line of capitals makes a cue")
            << u"Rain.\n\nJOHN\n"_s << 12 << 0 << u"H"_s << 3;
        // The opposite case: the line under JOHN becomes blank, and JOHN goes back to action.
        QTest::newRow("emptying a cue's only line of dialogue")
            << u"JOHN\nHello.\n\nMore."_s << 5 << 6 << QString() << 3;
        QTest::newRow("a blank line between cue and dialogue")
            << u"BOB\nx\nHi.\n\nEnd."_s << 4 << 1 << QString() << 4;
        // Without MARY the lines under her are no longer dialogue. The change runs on past the
        // edit until the block would have ended anyway.
        QTest::newRow("a removed cue ends the dialogue block after it")
            << u"INT. A\n\nMARY\nHi.\n(beat)\nStill here.\n\nINT. B\n\nGone."_s << 8 << 5 << QString() << -1;
        QTest::newRow("a heading made") << u"He runs.\nTHE END"_s << 0 << 0 << u"INT. "_s << -1;
        // What remains is " HOUSE" with text below it, so the heading becomes a cue and "Rain."
        // its dialogue.
        QTest::newRow("a heading unmade") << u"INT. HOUSE\nRain."_s << 0 << 4 << QString() << -1;
        QTest::newRow("a line split") << u"JOHNHello.\n\nRain."_s << 4 << 0 << u"\n"_s << -1;
        QTest::newRow("two lines joined") << u"JOHN\nHello.\n\nRain."_s << 4 << 1 << QString() << -1;
        QTest::newRow("into an empty text") << QString() << 0 << 0 << u"INT. A\n\nBOB\nHi."_s << -1;
        QTest::newRow("everything deleted") << u"INT. A\n\nBOB\nHi."_s << 0 << 15 << QString() << -1;
        QTest::newRow("after the last line end") << u"BOB\nHi.\n"_s << 8 << 0 << u"(beat)"_s << -1;
        // The 12 units from position 8 reach as far as "EXT", so the paste replaces a whole block
        // and breaks the heading after it.
        QTest::newRow("a paste over several lines")
            << u"INT. A\n\nBOB\nHi.\n\nEXT. B\n\nRain."_s << 8 << 12 << u"SUE\n(low)\nNo.\n\nJIM\nYes."_s << -1;
        QTest::newRow("inside a note") << u"Rain.\n[[a note]]\nSUE\nHi."_s << 9 << 0 << u"x"_s << -1;
        QTest::newRow("a line end typed before a cue")
            << u"Rain.\nSUE\nHi."_s << 6 << 0 << u"\n"_s << -1;
    }

    void reparseMatchesAWholeReading()
    {
        QFETCH(QString, before);
        QFETCH(int, position);
        QFETCH(int, removed);
        QFETCH(QString, inserted);
        QFETCH(int, linesRead);

        QList<ScriptLine> lines = Screenplay::lines(before);
        // reparse changes the list in place, so the lines from before are kept to check what the
        // splice says it removed.
        const QList<ScriptLine> old = lines;
        QString after = before;
        after.replace(position, removed, inserted);
        // The text passed is the one after the edit; the old text is described just by the place,
        // the units removed and the units put in.
        const Screenplay::LineSplice splice = Screenplay::reparse(lines, after, position, removed, inserted.size());
        QCOMPARE(lines, Screenplay::lines(after));
        // The splice names the lines it replaced and how many replaced them.
        QCOMPARE(splice.removed, old.mid(splice.first, splice.removed.size()));
        // Taking the new lines from one count and the replaced ones from the other must leave the
        // same number, that of the lines not touched.
        QCOMPARE(lines.size() - splice.added, old.size() - splice.removed.size());
        // The limit is an upper bound, so reading fewer lines passes too.
        if (linesRead >= 0)
            QVERIFY2(splice.added <= linesRead, qPrintable(QString::number(splice.added)));

        // An account of the edit that does not fit the lines reads everything.
        QList<ScriptLine> again = Screenplay::lines(before);
        const Screenplay::LineSplice whole = Screenplay::reparse(again, after, after.size() + 1, 0, 0);
        QCOMPARE(again, Screenplay::lines(after));
        QCOMPARE(whole.first, 0);
        QCOMPARE(whole.added, again.size());
    }

    // Several edits made at once re-read the lines around each, in one pass, and give the lines of
    // a whole reading. Each edit: the position in the text before, the units removed, the text put in.
    void reparseOfSeveralEditsMatchesAWholeReading_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QList<int>>("places");  // position, removed; pairs in text order
        QTest::addColumn<QStringList>("inserted");

        const QString script = u"INT. A\n\nJOHN\nHi.\n\nRain.\n\nINT. B\n\nJOHN\n(low)\nBye.\n\nWind."_s;
        QTest::newRow("two cues renamed far apart") << script << QList<int>{10, 2, 35, 2} << QStringList{u"AN"_s, u"AN"_s};
        QTest::newRow("edits in neighbouring lines") << script << QList<int>{8, 0, 10, 0} << QStringList{u"x"_s, u"y"_s};
        QTest::newRow("a blank line taken out, a cue made elsewhere")
            << script << QList<int>{18, 1, 50, 0} << QStringList{QString(), u"\nMARY\nNo."_s};
        QTest::newRow("at the start and at the end") << script << QList<int>{0, 4, 53, 5} << QStringList{u"EXT."_s, u"Fog."_s};
        QTest::newRow("lines joined and split") << script << QList<int>{13, 1, 40, 0} << QStringList{QString(), u"\n\n"_s};
        // "Then INT. A" no longer begins with a prefix, and "INT. B" becomes ".. B", where two
        // stops force nothing. Both scenes lose their heading in one call.
        QTest::newRow("into a heading and out of one") << script << QList<int>{0, 0, 25, 3} << QStringList{u"Then "_s, u"."_s};
    }

    void reparseOfSeveralEditsMatchesAWholeReading()
    {
        QFETCH(QString, before);
        QFETCH(QList<int>, places);
        QFETCH(QStringList, inserted);

        // Builds the new text and the list of edits together. The rows give places in the old
        // text, but reparse wants them in the new one, which is the length built so far. After
        // "Then " is put in at 0, the edit at 25 is reported at 30.
        QString after;
        QList<Screenplay::TextSplice> edits;
        qsizetype copied = 0;
        for (qsizetype k = 0; k < inserted.size(); ++k) {
            const qsizetype position = places.at(2 * k);
            const qsizetype removed = places.at(2 * k + 1);
            after += before.mid(copied, position - copied);
            edits.append({after.size(), removed, inserted.at(k).size()});
            after += inserted.at(k);
            // Skips the removed units, so the next piece is copied from behind them. This needs
            // the places in rising order and without overlap.
            copied = position + removed;
        }
        after += before.mid(copied);

        QList<ScriptLine> lines = Screenplay::lines(before);
        const QList<ScriptLine> old = lines;
        const QList<Screenplay::LineSplice> splices = Screenplay::reparse(lines, after, edits);
        QCOMPARE(lines, Screenplay::lines(after));
        // The splices name the lines they replaced, in order, and the lines between them moved only.
        QVERIFY(!splices.isEmpty());
        // The sum of lines gained or lost in the splices so far. splice.first counts in the new
        // list, so subtracting the shift gives the index in the old one.
        qsizetype shift = 0;
        qsizetype next = 0;
        for (const Screenplay::LineSplice &splice : splices) {
            // Splices come in text order and do not overlap, which is what makes a running shift
            // enough.
            QVERIFY(splice.first >= next);
            QCOMPARE(splice.removed, old.mid(splice.first - shift, splice.removed.size()));
            shift += splice.added - splice.removed.size();
            next = splice.first + splice.added;
        }
        // What the splices add and remove must account for the whole change in the number of
        // lines.
        QCOMPARE(lines.size() - old.size(), shift);

        // Edits that do not fit the lines read everything.
        QList<ScriptLine> again = Screenplay::lines(before);
        // As with a single edit, a place outside the text gives one splice for everything, even
        // from the call that takes a list.
        const QList<Screenplay::LineSplice> whole =
            Screenplay::reparse(again, after, QList<Screenplay::TextSplice>{{after.size() + 1, 0, 0}});
        QCOMPARE(again, Screenplay::lines(after));
        QCOMPARE(whole.size(), 1);
        QCOMPARE(whole.first().added, again.size());
    }

    // The heading scan finds the scenes a whole reading finds, each scene read from its own lines
    // (and the one after) is the scene of the whole reading, and its outline has its heading and
    // first line of action; the scenes read without keeping the lines are those of the whole reading.
    void scenesReadAloneMatchAWholeReading_data()
    {
        // The rows hold no results; a whole reading of the same text supplies them. They gather
        // places where a scan that looks at less than the whole might go wrong, above all at the
        // border between two scenes.
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("no heading") << u"Rain.\n\nJOHN\nHi."_s;
        QTest::newRow("text before the first heading") << u"A title\n\nINT. A - DAY\n\nRain.\n\nEXT. B\n\nWind."_s;
        QTest::newRow("a cue right before the next heading")
            << u"INT. A\nRain.\nJOHN\nINT. B\nMARY\nHi.\n"_s;
        // The lone stops read as headings without a title. They must neither start a scene nor end
        // the one they stand in.
        QTest::newRow("a lone full stop is no scene") << u".\n\n.BRIDGE\n\nWalk.\n.\nMore."_s;
        QTest::newRow("notes and ellipses are no headings") << u"[[INT. NOTE]]\n\n..INT. A\n\nINT. B\n\n[[x]]"_s;
        QTest::newRow("indented heading, blank lines at the end") << u"  INT. A  \n\nRain.\n\n \n\n"_s;
        QTest::newRow("heading as the last line") << u"INT. A\n\nRain.\n\nEXT. B"_s;
        QTest::newRow("lower case and a dotless i") << u"int. house - day\nRain.\n\u0131nt. yard\n\nBOB\nYo."_s;
        QTest::newRow("dialogue running into a heading") << u"INT. A\n\nBOB\nHi.\n(beat)\nEXT. B\nWind."_s;
        QTest::newRow("no action, then action after a cue") << u"INT. A\n\nBOB\nHi.\n\nEXT. B\n\nSUE\nYo.\n\nShe goes."_s;
        // JOHN is a cue because the next line is not blank, and that line is already the heading
        // of the next scene. This is why a scene cannot be read from its own lines alone.
        QTest::newRow("capitals before the next heading read as a cue") << u"INT. A\nJOHN\nEXT. B\nRain."_s;
        QTest::newRow("carriage returns kept") << u"INT. A\r\n\r\nBOB\r\nHi.\r\nEXT. B\r\n"_s;
        QTest::newRow("forced lines and their case")
            << u".bridge - night\n\n!LOUD NOISES\n\n@mcclane (v.o.)\nHi.\n\n> fade out  \n\n.\n\n@\nYo.\n\n!\nx"_s;
        // The lone backslash is the first action line of its scene and has no text, so the summary
        // is empty and "Rain." is not used. In the second scene the summary is the escaped line
        // without its backslash.
        QTest::newRow("escaped lines open a scene's summary") << u"INT. A\n\n\\\nRain.\n\nEXT. B\n\n\\INT. C\n\nBOB\n\\SUE"_s;
        QTest::newRow("headings beyond ASCII and indented cues")
            << u"ext. stra\u00DFe \u2013 nacht\n\n  CAF\u00C9 OWNER (O.S.)  \nHi.\n\nINT.\u00A0ROOM\n\nZO\u0308E\nYo.\n\nZ\u00D6E\nNo."_s;
        QTest::newRow("headings after every kind of white space")
            << u"Rain falls.\n\tINT. A\n\u000BEXT. B\n\u000CINT. C\n\rEXT. D\n \u00A0INT. E\n\u2003EXT. F\nNo.\n.G\nint. h\n"
               u"Even so.\nIt rains.\nEST. I\n\n\n\u0131nt. j\nI/E. K"_s;
        QTest::newRow("cast in plain order, a name once") << u"INT. A\n\nSUE\nHi.\n\nBOB (CONT'D)\nYo.\n\nSUE\nNo.\n\n@ (V.O.)\nx"_s;
        QFile client(QStringLiteral(INKWARDEN_TEST_FIXTURES "/third-party/afterwriting-client.fountain"));
        // A failed QVERIFY leaves this slot at once, so the row below is never built from a file
        // that did not open.
        QVERIFY(client.open(QIODevice::ReadOnly));
        // Normalizing makes the row independent of the line ends the file was saved with.
        QTest::newRow("a real script") << Screenplay::normalize(QString::fromUtf8(client.readAll()));
    }

    void scenesReadAloneMatchAWholeReading()
    {
        QFETCH(QString, text);
        const QList<ScriptScene> whole = Screenplay::scenes(Screenplay::lines(text), text.size());
        // The call that takes the text itself must agree in all the fields that make two scenes
        // equal.
        QCOMPARE(Screenplay::scenes(text), whole);
        const QList<qsizetype> starts = Screenplay::sceneStarts(text);
        QList<qsizetype> locations;
        for (const ScriptScene &scene : whole)
            locations.append(scene.range.location);
        QCOMPARE(starts, locations);
        const QList<ScriptScene> outlines = Screenplay::sceneOutlines(text);
        // Checked before the loop, which uses one index for starts, outlines and whole.
        QCOMPARE(outlines.size(), whole.size());
        for (qsizetype k = 0; k < starts.size(); ++k) {
            // A scene ends where the next one starts, and the last one at the end of the text.
            const qsizetype end = k + 1 < starts.size() ? starts.at(k + 1) : text.size();
            QCOMPARE(Screenplay::sceneAt(text, starts.at(k), end, int(k + 1)), whole.at(k));
            // An outline promises its number, title, range and summary. Cast, words and length are
            // not compared.
            const ScriptScene &outline = outlines.at(k);
            QCOMPARE(outline.number, whole.at(k).number);
            QCOMPARE(outline.title, whole.at(k).title);
            QCOMPARE(outline.range, whole.at(k).range);
            QCOMPARE(outline.summary, whole.at(k).summary);
        }
    }

    // The cue scan finds exactly the cue lines a whole reading finds, each read the same.
    void cueLinesMatchAWholeReading_data()
    {
        // As with the scenes, the expected cues come from a whole reading, so the rows list texts
        // alone. They centre on what decides a cue: the marker, the line below, an open dialogue
        // block and the length.
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("plain cues") << u"INT. A - DAY\n\nJOHN\nHi.\n\nMARY\nYo."_s;
        QTest::newRow("forced cues, lower case too") << u"Rain.\n\n@McCLANE\nHi.\n\n@wren\nYo.\n\nwren\nNo cue."_s;
        QTest::newRow("extensions") << u"WREN (V.O.)\nHi.\n\nWREN (CONT'D)\n(beat)\nYo."_s;
        QTest::newRow("dual dialogue") << u"WREN\nHi.\n\nBOB ^\nYo."_s;
        QTest::newRow("boneyard") << u"/*\nWREN\nHi.\n*/\n\nBOB\nYo."_s;
        QTest::newRow("notes") << u"[[WREN]]\nHi.\n\n[[x]]\nBOB\nYo.\n\nSUE [[n]]\nHey."_s;
        QTest::newRow("title page") << u"Title: THE LEAD\nAuthor: Someone\nDRAFT: ONE\n\nINT. A\n\nBOB\nHi."_s;
        // The first SUE and HEY stand in BOB's open block and are dialogue; after the blank line
        // the same name is a cue. A scan therefore has to know whether a block is open.
        QTest::newRow("dialogue keeps capitals from reading as cues") << u"BOB\nHi.\nSUE\nHEY\n\nSUE\nOk."_s;
        // Nothing follows the name, so it is action, although it is in capitals and stands after a
        // blank line.
        QTest::newRow("a cue at the very end") << u"Rain.\n\nBOB"_s;
        QTest::newRow("a forced cue at the very end") << u"Rain.\n\n@bob"_s;
        QTest::newRow("a cue before blank lines at the end") << u"Rain.\n\nBOB\n\n"_s;
        QTest::newRow("a cue before a space-only line") << u"BOB\n   \nHi.\n\nSUE\n \tx"_s;
        // ">BOB" is a transition, and the escaped lines under the last BOB stay dialogue: neither
        // the prefix nor the capitals count after a backslash.
        QTest::newRow("transitions and escapes") << u"CUT TO:\nRain.\n\n>BOB\nHi.\n\nBOB\n\\INT. A\n\\SUE\nYo."_s;
        QTest::newRow("carriage returns kept") << u"INT. A\r\n\r\nBOB\r\nHi.\r\n\r\nSUE (O.S.)\r\nYo.\r\n"_s;
        // The 50 capitals exceed the 44 characters of an unmarked cue, while the spaces around BOB
        // are trimmed before the line is judged.
        QTest::newRow("indented and long") << u"  BOB  \nHi.\n\n"_s + QString(50, u'A') + u"\nHi."_s;
        QFile client(QStringLiteral(INKWARDEN_TEST_FIXTURES "/third-party/afterwriting-client.fountain"));
        QVERIFY(client.open(QIODevice::ReadOnly));
        QTest::newRow("a real script") << Screenplay::normalize(QString::fromUtf8(client.readAll()));
    }

    void cueLinesMatchAWholeReading()
    {
        QFETCH(QString, text);
        QList<ScriptLine> cues;
        // Keeps the cue lines in text order. Whole lines are compared, so a cue found at the right
        // place but read differently fails too.
        for (const ScriptLine &line : Screenplay::lines(text)) {
            if (line.element == Element::character)
                cues.append(line);
        }
        QCOMPARE(Screenplay::cueLines(text), cues);
    }
};

QTEST_GUILESS_MAIN(TestScreenplay)
#include "tst_screenplay.moc"
