/*
 * Builds one project with known contents and checks how the Json functions carry it to text and
 * back. Most cases start from fullProject(): it is encoded, and the text is either decoded again
 * or first parsed with Qt's own JSON classes, edited in one place and written back as bytes. The
 * decoder must then return the expected values, put a bounded value in place of a damaged one, or
 * fail naming the offending key. Slots whose names end in _data fill the rows that the slot of the
 * same name runs through. The slots share no state, since each builds its own values, so they can
 * run in any order.
 */
#include "model/draft.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;
using Mutation = std::function<void(QJsonObject &)>;
// Makes the function type known to QVariant, which is how QtTest stores a Mutation in a data
// column and hands it back through QFETCH.
Q_DECLARE_METATYPE(Mutation)

namespace {

// Gives the same UUID for the same number, so that records can refer to each other and expected
// text can be spelled out. The number fills the first eight digits in hexadecimal: id(10) is
// 0000000a-0000-4000-8000-00000000000a.
QUuid id(int n)
{
    return QUuid::fromString(QStringLiteral("%1-0000-4000-8000-00000000000a").arg(n, 8, 16, QLatin1Char('0')));
}

// A project in which every record and every optional field is present.
Draft fullProject()
{
    Draft draft;
    draft.id = id(1);
    // The texts from here on hold quotes, line breaks, a tab, accented letters and a character
    // beyond the first Unicode plane, so a round trip passes through escaping and through UTF-8
    // sequences of one to four bytes.
    draft.title = QStringLiteral("Full \"Project\"");
    draft.author = QStringLiteral("A. Writer");
    draft.source = QStringLiteral("INT. ROOM - DAY\n\nWREN waits.\n\nWREN\nHello\u2014again.");
    draft.notes = QStringLiteral("Notes with a tab\tand a line\nend, \u00E9 and \U0001F3AC.");
    draft.goal = 1200;

    Snapshot named;
    named.id = id(2);
    named.date = Date{800000000.123456789};
    named.source = QStringLiteral("old text");
    named.sceneIDs = QList<QUuid>{id(10), id(11)};
    named.name = QStringLiteral("Table read");
    // The second snapshot leaves its scene list and name unset and has a negative date, so one
    // list holds a record with its optional fields beside one without them.
    Snapshot plain;
    plain.id = id(3);
    plain.date = Date{-5.5};
    plain.source = QString();
    draft.snapshots = {named, plain};

    Planning planning;
    planning.sceneIDs = {id(10), id(11)};
    SceneAnchor anchor;
    anchor.title = QStringLiteral("INT. ROOM - DAY");
    anchor.summary = QStringLiteral("WREN waits.");
    planning.anchors.insert(id(10), anchor);
    Shot shot;
    shot.id = id(30);
    shot.sceneID = id(10);
    shot.title = QStringLiteral("Key");
    shot.action = QStringLiteral("The keys sway.");
    shot.framing = Framing::overShoulder;
    shot.movement = CameraMove::push;
    shot.lens = QStringLiteral("50 mm");
    shot.seconds = 6;
    shot.status = ShotStatus::anotherTake;
    // The length is given because the data contains a zero byte: built from the literal alone, the
    // array would end after three bytes instead of eight.
    shot.image = QByteArray("\xFF\xD8\xFF\x00jpeg", 8);
    shot.sampleImage = QStringLiteral("motel");
    shot.preferredTake = QStringLiteral("3");
    shot.coverageNotes = QStringLiteral("Hold longer");
    // The default Shot after the full one puts a record with few fields set in the same list. Path
    // "planning.shots.0" must keep meaning the full one.
    planning.shots = {shot, Shot{}};
    planning.breakdowns.insert(id(10), Breakdown{QStringLiteral("beat"), QStringLiteral("wren"), QStringLiteral("map"),
                                                 QStringLiteral("coat"), QStringLiteral("radio"), QStringLiteral("n")});
    BreakdownCatalog catalog;
    // The item's id is the one both tags point to. The second tag has no range, which must come
    // back as absent and not as an empty range.
    catalog.items = {BreakdownItem{id(20), QStringLiteral("Brass key"), BreakdownDepartment::wardrobe}};
    catalog.tags = {BreakdownTag{id(21), id(20), id(10), QStringLiteral("key"), TextRange{3, 4}},
                    BreakdownTag{id(22), id(20), id(11), QStringLiteral("keys"), std::nullopt}};
    planning.tagCatalog = catalog;
    ShootDay day;
    day.id = id(40);
    day.name = QStringLiteral("Day 1");
    day.date = Date{788918400.25};
    day.sceneIDs = {id(11), id(10)};
    day.crewCall = QStringLiteral("6:00");
    day.address = QStringLiteral("Salt road");
    day.parking = QStringLiteral("Lot B");
    day.notes = QStringLiteral("Wind");
    day.castCalls = {{QStringLiteral("WREN"), QStringLiteral("7:00")}};
    day.eighthsBudget = 12;
    day.castUsesCrewCall = true;
    day.scheduledHeadings = QMap<QUuid, QString>{{id(10), QStringLiteral("INT. OLD ROOM - DAY")}};
    planning.shootDays = QList<ShootDay>{day};
    planning.rewriteStatuses = QMap<QUuid, RewriteStatus>{{id(10), RewriteStatus::inProgress}};
    // A QSet has no order of its own, yet fullProjectRoundTrips compares bytes, so two equal sets
    // have to be written alike.
    planning.bookmarkedSceneIDs = QSet<QUuid>{id(11), id(10)};
    draft.planning = planning;

    draft.projectFormat = ProjectFormat::series;
    draft.draftLabel = QStringLiteral("Blue draft");
    draft.contact = QStringLiteral("a@example.org");
    draft.basedOn = QStringLiteral("A novel");
    draft.characterBible = QList<CharacterBibleEntry>{CharacterBibleEntry{
        id(50), QStringLiteral("WREN"), QStringLiteral("Lead"), QStringLiteral("34"), QStringLiteral("Stubborn"),
        QStringLiteral("Lets go"), QStringLiteral("More")}};
    draft.locationBible = QList<LocationBibleEntry>{LocationBibleEntry{
        id(51), QStringLiteral("Salt Flats"), QStringLiteral("Route 9"), QStringLiteral("Shoulder"),
        QStringLiteral("Generator"), QStringLiteral("Wind noise"), QStringLiteral("Dawn only")}};
    // Holds each byte value once. As 256 leaves a remainder of 1 when divided by 3, its Base64
    // form ends in two padding characters.
    QByteArray audio;
    for (int i = 0; i < 256; ++i)
        audio.append(char(i));
    draft.voiceMemos = QList<VoiceMemo>{VoiceMemo{id(60), QStringLiteral("Idea"), Date{799999999.5}, audio, 61.25,
                                                  id(10), id(40), QStringLiteral("A note")}};
    // Source, title and author are copied from the draft, so they must be set before this point;
    // fullProjectRoundTrips relies on the import matching its project.
    draft.importedFDX = FDX::Original{QByteArray("<?xml version=\"1.0\"?><FinalDraft/>"), draft.source, draft.title,
                                      draft.author};
    return draft;
}

// Text that does not parse, or whose root is not an object, gives an empty object here, so a
// caller notices through the keys it then fails to find.
QJsonObject toObject(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// QJsonObject keeps its keys sorted, so the bytes list them alphabetically and not in the order
// Json::encode writes. Decoding them therefore also shows that the reader does not depend on key
// order.
QByteArray toBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Applies `change` to the object found by following `path` (keys, or indexes in arrays) from the root.
QJsonValue changed(const QJsonValue &value, QStringList path, const Mutation &change)
{
    // The end of the path: the value reached is the record to edit. A value that is not an object
    // would turn into an empty one here, so paths have to lead to objects.
    if (path.isEmpty()) {
        QJsonObject object = value.toObject();
        change(object);
        return object;
    }
    // Qt's JSON values are copies, so an edit deep inside does not reach the root by itself. Each
    // level takes one step off its own copy of the path, lets the recursion rebuild the child, and
    // stores the result. For snapshots.0 the root replaces "snapshots" with an array whose element
    // 0 was replaced by the edited object.
    const QString step = path.takeFirst();
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        const int index = step.toInt();
        // The index must exist already, because assigning through an array's index operator does
        // not extend the array.
        array[index] = changed(array.at(index), path, change);
        return array;
    }
    QJsonObject object = value.toObject();
    object[step] = changed(object.value(step), path, change);
    return object;
}

struct RecordKeys {
    QString path;  // dot-separated steps from the project object to the record
    // Keys that must be present in this record; optional ones are left out, as their absence is
    // valid.
    QStringList required;
};

// Every record kind of the project with its required keys.
const QList<RecordKeys> &requiredKeys()
{
    // Each path must lead to an object inside fullProject(). Anchors and breakdowns end in 1
    // because a map keyed by UUID is written as an alternating array: element 0 is the first key
    // and element 1 its record.
    static const QList<RecordKeys> list{
        {QString(), {"id", "title", "author", "source", "notes", "goal", "snapshots"}},
        {"snapshots.0", {"id", "date", "source"}},
        {"planning", {"sceneIDs", "anchors", "shots", "breakdowns"}},
        {"planning.anchors.1", {"title", "summary"}},
        {"planning.shots.0", {"id", "title", "action", "framing", "movement", "lens", "seconds", "status"}},
        {"planning.breakdowns.1", {"storyBeat", "cast", "props", "wardrobe", "sound", "notes"}},
        {"planning.tagCatalog", {"items", "tags"}},
        {"planning.tagCatalog.items.0", {"id", "name", "department"}},
        {"planning.tagCatalog.tags.0", {"id", "itemID", "sceneID", "excerpt"}},
        {"planning.shootDays.0",
         {"id", "name", "date", "sceneIDs", "crewCall", "address", "parking", "notes", "castCalls"}},
        {"characterBible.0", {"id", "name", "role", "age", "traits", "arc", "notes"}},
        {"locationBible.0", {"id", "name", "address", "parking", "power", "soundNotes", "notes"}},
        {"voiceMemos.0", {"id", "title", "created", "audio", "duration", "note"}},
        {"importedFDX", {"data", "source", "title", "author"}},
    };
    return list;
}

QStringList steps(const QString &path)
{
    // Splitting an empty string gives a list with one empty step, which changed() would look up as
    // a key named "". The root therefore needs a list with no steps at all.
    return path.isEmpty() ? QStringList() : path.split(QLatin1Char('.'));
}

Mutation setKey(const QString &key, const QJsonValue &value)
{
    // Key and value are captured by copy, since the function is stored in a data row and runs long
    // after this call has returned. Inserting replaces a value already under the key.
    return [key, value](QJsonObject &object) { object.insert(key, value); };
}

} // namespace

// QtTest calls each private slot as a test of its own, and a slot with a _data partner once per
// row. A failed QCOMPARE or QVERIFY returns from the slot at once, so the checks after it do not
// run.
class TestProjectJson : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Bytes of every length, so that each padding and every byte value go through the reader's
    // own decoding and come back as they were.
    void bytesOfEveryLengthRoundTrip()
    {
        QList<QByteArray> all;
        for (int length = 0; length < 80; ++length) {
            QByteArray bytes;
            // Stepping by 37, which is odd, keeps the bytes within one array distinct, and the
            // length shifts where they start: length 4 gives 44, 81, 118 and 155.
            for (int i = 0; i < length; ++i)
                bytes.append(char((i * 37 + length * 11) & 0xFF));
            all.append(bytes);
        }
        const QByteArray json = Json::encode(all);
        QCOMPARE(Json::decode<QList<QByteArray>>(json), all);
    }

    // A snapshot's script is held as its UTF-8 bytes at their own size, whether read from a file or
    // taken from the project's script: a year's snapshots are most of a library's memory.
    void snapshotTextIsHeldAtItsUtf8Size()
    {
        QString script;
        for (int scene = 0; scene < 2000; ++scene)
            script += u"INT. ROOM %1 - DAY\n\nWren crosses to the window.\n\n"_s.arg(scene);
        // The script is plain ASCII, so its UTF-8 form has one byte per character, half of what
        // the QString uses for the same text.
        const qsizetype bytes = script.toUtf8().size();
        // Size alone would not show spare room, so the capacity is limited too, to less than an
        // eighth above the text. Here that is 100890 bytes of text and a capacity below 113501,
        // which a buffer sized for three bytes per character would exceed.
        const auto heldAtSize = [bytes](const CompactText &text) {
            return text.utf8().size() == bytes && text.utf8().capacity() < bytes + bytes / 8;
        };
        Snapshot taken;
        taken.source = script;
        QVERIFY(heldAtSize(taken.source));
        const Snapshot read = Json::decode<Snapshot>(Json::encode(taken));
        QVERIFY(heldAtSize(read.source));
        QCOMPARE(read.source.toString(), script);
    }

    void fullProjectRoundTrips()
    {
        const Draft original = fullProject();
        const QByteArray first = Json::encode(original);
        const Draft decoded = Json::decode<Draft>(first);
        // Equal bytes show that nothing read was lost or altered, but a field left out on both
        // writes would pass unseen. fullProjectWritesEveryKey covers that by counting keys.
        QCOMPARE(Json::encode(decoded), first);

        // Spot checks that the values themselves survive, not only their text.
        QCOMPARE(decoded.snapshots.at(0).date.secondsSinceReferenceDate, 800000000.123456789);
        QCOMPARE(decoded.snapshots.at(1).name, std::nullopt);
        QCOMPARE(decoded.voiceMemos->at(0), original.voiceMemos->at(0));
        QCOMPARE(decoded.characterBible, original.characterBible);
        QCOMPARE(decoded.locationBible, original.locationBible);
        QCOMPARE(decoded.planning->breakdowns, original.planning->breakdowns);
        QCOMPARE(decoded.planning->bookmarkedSceneIDs, original.planning->bookmarkedSceneIDs);
        QCOMPARE(decoded.planning->shots.at(0).image, original.planning->shots.at(0).image);
        QCOMPARE(decoded.planning->tagCatalog->tags.at(0).range, (TextRange{3, 4}));
        QCOMPARE(decoded.planning->tagCatalog->tags.at(1).range, std::nullopt);
        QCOMPARE(decoded.planning->shootDays->at(0).scheduledHeadings, original.planning->shootDays->at(0).scheduledHeadings);
        QCOMPARE(decoded.importedFDX->data, original.importedFDX->data);
        // Takes the decoded project, not the original, so the link between the import and its
        // project has to survive the reading of both.
        QVERIFY(decoded.importedFDX->matches(decoded));
    }

    // The counts are the required keys plus the optional ones: 7 + 9 for the project, 4 + 4 for
    // the planning, 8 + 5 for a shot, 9 + 3 for a shoot day. A new optional field has to be set in
    // fullProject() and its count raised here, or the other tests never see it.
    void fullProjectWritesEveryKey()
    {
        const QJsonObject project = toObject(Json::encode(fullProject()));
        QCOMPARE(project.keys().size(), 16);
        const QJsonObject planning = project.value("planning").toObject();
        QCOMPARE(planning.keys().size(), 8);
        QCOMPARE(planning.value("shots").toArray().at(0).toObject().keys().size(), 13);
        QCOMPARE(planning.value("shootDays").toArray().at(0).toObject().keys().size(), 12);
        QCOMPARE(planning.value("tagCatalog").toObject().value("tags").toArray().at(0).toObject().keys().size(), 5);
        QCOMPARE(project.value("voiceMemos").toArray().at(0).toObject().keys().size(), 8);
        QCOMPARE(project.value("snapshots").toArray().at(0).toObject().keys().size(), 5);
    }

    void writesKeysInOrderWithoutAbsentOptionals()
    {
        Draft draft;
        draft.id = QUuid::fromString(QStringLiteral("6f1c1c2a-7d0e-4d4b-9a1e-0b5c2a9d3e4f"));
        draft.title = QStringLiteral("T");
        // Compared as raw text, because parsing into a QJsonObject would sort the keys and hide
        // their order. It also fixes the default goal of 500 and shows that empty texts and lists
        // are written while unset optionals are not.
        QCOMPARE(Json::encode(draft),
                 QByteArray(R"({"id":"6F1C1C2A-7D0E-4D4B-9A1E-0B5C2A9D3E4F","title":"T","author":"","source":"",)"
                            R"("notes":"","goal":500,"snapshots":[]})"));
        // Read back with every later field absent, and written again identically.
        const Draft decoded = Json::decode<Draft>(Json::encode(draft));
        QVERIFY(!decoded.planning && !decoded.projectFormat && !decoded.voiceMemos && !decoded.importedFDX);
        QCOMPARE(Json::encode(decoded), Json::encode(draft));

        // Sets an early and a late optional field and skips those between, so coverageNotes has to
        // follow status directly, with no null or stray comma for the image, sample image and
        // preferred take.
        Shot shot;
        shot.id = id(7);
        shot.sceneID = id(8);
        shot.coverageNotes = QStringLiteral("n");
        QCOMPARE(Json::encode(shot),
                 QByteArray(R"({"id":"00000007-0000-4000-8000-00000000000A","sceneID":"00000008-0000-4000-8000-00000000000A",)"
                            R"("title":"","action":"","framing":"Wide","movement":"Locked","lens":"","seconds":0,)"
                            R"("status":"Planned","coverageNotes":"n"})"));

        ShootDay day;
        day.id = id(9);
        day.name = QStringLiteral("Day 1");
        day.date = Date{0.5};
        // Zero is a set value and not an absent one, so the key is written. The empty cast calls
        // appear as {} because maps keyed by text are objects, unlike the maps keyed by UUID.
        day.eighthsBudget = 0;
        QCOMPARE(Json::encode(day),
                 QByteArray(R"({"id":"00000009-0000-4000-8000-00000000000A","name":"Day 1","date":0.5,"sceneIDs":[],)"
                            R"("crewCall":"","address":"","parking":"","notes":"","castCalls":{},"eighthsBudget":0})"));
        // A budget is any whole number a 64-bit integer holds.
        QByteArray large = Json::encode(day);
        // The number is put into the text itself, and is far above the 2147483647 a 32-bit integer
        // could hold.
        large.replace(R"("eighthsBudget":0)", R"("eighthsBudget":999999999999)");
        QCOMPARE(Json::decode<ShootDay>(large).eighthsBudget, std::optional<qint64>(Q_INT64_C(999999999999)));
        QCOMPARE(Json::encode(Json::decode<ShootDay>(large)), large);
    }

    // A list that is set but empty differs from one that is unset: it is written as [] and must
    // come back as a set optional, while the unset planning leaves no key.
    void emptyListsStayLists()
    {
        Draft draft;
        draft.title = QStringLiteral("T");
        draft.characterBible = QList<CharacterBibleEntry>{};
        const QJsonObject object = toObject(Json::encode(draft));
        QVERIFY(object.value("characterBible").isArray());
        QVERIFY(!object.contains("planning"));
        QVERIFY(Json::decode<Draft>(Json::encode(draft)).characterBible.has_value());
    }

    void nullOptionalsReadAsAbsentAndUnknownKeysAreIgnored()
    {
        QJsonObject project = toObject(Json::encode(fullProject()));
        for (const char *key : {"planning", "projectFormat", "draftLabel", "contact", "basedOn", "characterBible",
                                "locationBible", "voiceMemos", "importedFDX"})
            project.insert(key, QJsonValue::Null);
        project.insert("laterField", QJsonObject{{"x", 1}});
        // Arrays and objects taken out of a QJsonObject are copies, so the edited snapshot has to
        // be put back into the array and the array into the project.
        QJsonArray snapshots = project.value("snapshots").toArray();
        QJsonObject snapshot = snapshots.at(0).toObject();
        snapshot.insert("sceneIDs", QJsonValue::Null);
        snapshot.insert("name", QJsonValue::Null);
        snapshot.insert("unknown", "kept out");
        snapshots[0] = snapshot;
        project.insert("snapshots", snapshots);

        const Draft decoded = Json::decode<Draft>(toBytes(project));
        QVERIFY(!decoded.planning && !decoded.projectFormat && !decoded.draftLabel && !decoded.contact);
        QVERIFY(!decoded.basedOn && !decoded.characterBible && !decoded.locationBible && !decoded.voiceMemos);
        QVERIFY(!decoded.importedFDX);
        QVERIFY(!decoded.snapshots.at(0).sceneIDs && !decoded.snapshots.at(0).name);
        // An unknown key is dropped on reading, so writing the project again does not bring it
        // back.
        QVERIFY(!Json::encode(decoded).contains("unknown"));
    }

    void valueForms()
    {
        // UUIDs read in either case and are written upper case; maps keyed by UUID read as
        // alternating arrays or as objects, and are written as alternating arrays.
        const QByteArray json = R"({"sceneIDs":["6f1c1c2a-7d0e-4d4b-9a1e-0b5c2a9d3e4f"],)"
                                R"("anchors":{"6f1c1c2a-7d0e-4d4b-9a1e-0b5c2a9d3e4f":{"title":"A","summary":"B"}},)"
                                R"("shots":[],"breakdowns":[],)"
                                R"("rewriteStatuses":["6F1C1C2A-7D0E-4D4B-9A1E-0B5C2A9D3E4F","Revised"]})";
        // One document mixes the forms: anchors as an object with a lower-case key, rewrite
        // statuses as an alternating array. The expected text below turns both into arrays with
        // upper-case keys.
        const Planning planning = Json::decode<Planning>(json);
        const QUuid scene = QUuid::fromString(QStringLiteral("6f1c1c2a-7d0e-4d4b-9a1e-0b5c2a9d3e4f"));
        QCOMPARE(planning.anchors.value(scene).title, QStringLiteral("A"));
        QCOMPARE(planning.rewriteStatuses->value(scene), RewriteStatus::revised);
        QCOMPARE(Json::encode(planning),
                 QByteArray(R"({"sceneIDs":["6F1C1C2A-7D0E-4D4B-9A1E-0B5C2A9D3E4F"],)"
                            R"("anchors":["6F1C1C2A-7D0E-4D4B-9A1E-0B5C2A9D3E4F",{"title":"A","summary":"B"}],)"
                            R"("shots":[],"breakdowns":[],)"
                            R"("rewriteStatuses":["6F1C1C2A-7D0E-4D4B-9A1E-0B5C2A9D3E4F","Revised"]})"));

        // An empty plan writes the four required keys only.
        QCOMPARE(Json::encode(Planning{}), QByteArray(R"({"sceneIDs":[],"anchors":[],"shots":[],"breakdowns":[]})"));
        // An empty map is accepted as {} as well, and the four optional fields stay unset instead
        // of becoming empty containers.
        const Planning empty = Json::decode<Planning>(R"({"sceneIDs":[],"anchors":{},"shots":[],"breakdowns":{}})");
        QVERIFY(!empty.tagCatalog && !empty.shootDays && !empty.rewriteStatuses && !empty.bookmarkedSceneIDs);

        // Integral numbers are accepted for integers whatever their spelling.
        QJsonObject project = toObject(Json::encode(fullProject()));
        project.insert("goal", 250.0);
        QCOMPARE(Json::decode<Draft>(toBytes(project)).goal, 250);
        project.insert("projectFormat", "Movie");
        QCOMPARE(Json::decode<Draft>(toBytes(project)).projectFormat, ProjectFormat::movie);
    }

    void brokenDocumentsFail_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Mutation>("mutation");
        QTest::addColumn<QString>("key");

        // Each required key of each record: missing, null and of the wrong type.
        const QJsonObject full = toObject(Json::encode(fullProject()));
        // Adds a missing, a null and a wrong-type row for each of the 72 keys, less the one null
        // that is allowed: 215 rows before the hand-written ones.
        for (const RecordKeys &record : requiredKeys()) {
            // Walks the path by the same rule as changed(), so a path that leads nowhere is
            // reported here and not as a puzzling result in some row.
            QJsonValue object = full;
            for (const QString &step : steps(record.path))
                object = object.isArray() ? object.toArray().at(step.toInt()) : object.toObject().value(step);
            QVERIFY2(object.isObject(), qPrintable(record.path));
            for (const QString &key : record.required) {
                // The key has to be there to begin with; otherwise removing it would change
                // nothing and the row would prove nothing.
                QVERIFY2(object.toObject().contains(key), qPrintable(record.path + " " + key));
                const QString row = record.path.isEmpty() ? key : record.path + "." + key;
                // A text is replaced by the number 7 and anything else by a text, so the type is
                // wrong whatever the key holds: title becomes 7, goal becomes "wrong".
                const QJsonValue wrong =
                    object.toObject().value(key).isString() ? QJsonValue(7) : QJsonValue(QStringLiteral("wrong"));
                QTest::addRow("%s missing", qPrintable(row))
                    << record.path << Mutation([key](QJsonObject &o) { o.remove(key); }) << key;
                // A memo's length is the one required number whose null (a damaged length) reads as 0.
                if (row != u"voiceMemos.0.duration"_s)
                    QTest::addRow("%s null", qPrintable(row)) << record.path << setKey(key, QJsonValue::Null) << key;
                QTest::addRow("%s wrong type", qPrintable(row)) << record.path << setKey(key, wrong) << key;
            }
        }

        // Bad enumeration texts: exact raw values only.
        QTest::newRow("format lower case") << "" << setKey("projectFormat", "series") << "projectFormat";
        QTest::newRow("format unknown") << "" << setKey("projectFormat", "Miniseries") << "projectFormat";
        QTest::newRow("framing case") << "planning.shots.0" << setKey("framing", "close-up") << "framing";
        QTest::newRow("framing hyphen") << "planning.shots.0" << setKey("framing", "Closeup") << "framing";
        QTest::newRow("movement") << "planning.shots.0" << setKey("movement", "Tracking shot") << "movement";
        QTest::newRow("status case") << "planning.shots.0" << setKey("status", "planned") << "status";
        QTest::newRow("department case") << "planning.tagCatalog.items.0" << setKey("department", "props")
                                         << "department";
        // The bad text is an element of an array and has no key of its own, so the error names the
        // nearest key around it, rewriteStatuses. The scene list and map rows below follow the
        // same rule.
        QTest::newRow("rewrite status case")
            << "planning" << setKey("rewriteStatuses", QJsonArray{"6F1C1C2A-7D0E-4D4B-9A1E-0B5C2A9D3E4F", "revised"})
            << "rewriteStatuses";

        // Bad UUIDs.
        QTest::newRow("uuid braces") << "" << setKey("id", "{6F1C1C2A-7D0E-4D4B-9A1E-0B5C2A9D3E4F}") << "id";
        QTest::newRow("uuid short") << "" << setKey("id", "6F1C1C2A-7D0E-4D4B-9A1E-0B5C2A9D3E4") << "id";
        // Four zeros bring the text to 36 characters, the length of a hyphenated UUID, so a check
        // of the length alone would let it pass.
        QTest::newRow("uuid no hyphens") << "" << setKey("id", "6F1C1C2A7D0E4D4B9A1E0B5C2A9D3E4F0000") << "id";
        QTest::newRow("uuid not hex") << "" << setKey("id", "6F1C1C2A-7D0E-4D4B-9A1E-0B5C2A9D3E4G") << "id";
        QTest::newRow("scene id in list") << "planning" << setKey("sceneIDs", QJsonArray{"nope"}) << "sceneIDs";
        // An empty text is not the same as an absent value: for an optional UUID, null or a
        // missing key reads as absent, and "" is an error.
        QTest::newRow("optional uuid") << "voiceMemos.0" << setKey("sceneID", "") << "sceneID";
        QTest::newRow("map key object form")
            << "planning" << setKey("anchors", QJsonObject{{"scene-1", QJsonObject{{"title", "A"}, {"summary", "B"}}}})
            << "anchors";
        // A single element is a key without its value, so an alternating array must have an even
        // count. The next row has an even count, but a key that is not a UUID.
        QTest::newRow("map odd array") << "planning"
                                       << setKey("breakdowns", QJsonArray{"6F1C1C2A-7D0E-4D4B-9A1E-0B5C2A9D3E4F"})
                                       << "breakdowns";
        QTest::newRow("heading map key") << "planning.shootDays.0" << setKey("scheduledHeadings", QJsonArray{"x", "y"})
                                         << "scheduledHeadings";

        // Bad Base64.
        QTest::newRow("base64 unpadded") << "voiceMemos.0" << setKey("audio", "YQ") << "audio";
        QTest::newRow("base64 bad char") << "voiceMemos.0" << setKey("audio", "Y*==") << "audio";
        QTest::newRow("base64 line break") << "importedFDX" << setKey("data", "YWJj\nZGVm") << "data";
        // Two complete encodings joined together: the length is a multiple of four and each
        // character is allowed, yet padding may stand only at the end.
        QTest::newRow("base64 inner padding") << "planning.shots.0" << setKey("image", "YQ==YQ==") << "image";

        // Optional keys present with a bad value, and integers with fractions.
        QTest::newRow("goal fraction") << "" << setKey("goal", 500.5) << "goal";
        // A whole number, but too large for the goal. The budget of a shoot day takes
        // 999999999999, so the two integers have different ranges.
        QTest::newRow("goal too large") << "" << setKey("goal", 1e12) << "goal";
        QTest::newRow("budget fraction") << "planning.shootDays.0" << setKey("eighthsBudget", 1.5) << "eighthsBudget";
        QTest::newRow("crew call flag text") << "planning.shootDays.0" << setKey("castUsesCrewCall", "yes")
                                             << "castUsesCrewCall";
        // Cast calls are read from an object, so the bad value has a key of its own and the error
        // names WREN, not castCalls.
        QTest::newRow("cast call number") << "planning.shootDays.0" << setKey("castCalls", QJsonObject{{"WREN", 7}})
                                          << "WREN";
        QTest::newRow("range short") << "planning.tagCatalog.tags.0" << setKey("range", QJsonArray{1}) << "range";
        QTest::newRow("range fraction") << "planning.tagCatalog.tags.0" << setKey("range", QJsonArray{1, 2.5})
                                        << "range";
        QTest::newRow("draft label number") << "" << setKey("draftLabel", 3) << "draftLabel";
        QTest::newRow("planning array") << "" << setKey("planning", QJsonArray{}) << "planning";
        QTest::newRow("bookmarks object") << "planning" << setKey("bookmarkedSceneIDs", QJsonObject{})
                                          << "bookmarkedSceneIDs";
        QTest::newRow("date text") << "snapshots.0" << setKey("date", "2020-01-01") << "date";
    }

    void brokenDocumentsFail()
    {
        QFETCH(QString, path);
        QFETCH(Mutation, mutation);
        QFETCH(QString, key);
        // Each row starts from a newly built project, so one row's damage cannot leak into the
        // next. An empty path applies the mutation to the project object itself.
        const QJsonValue broken = changed(toObject(Json::encode(fullProject())), steps(path), mutation);
        try {
            Json::decode<Draft>(toBytes(broken.toObject()));
            // Reached only when decoding did not throw. An exception of another type is not caught
            // below and so fails the test as well.
            QFAIL("the broken document was read");
        } catch (const Json::Error &error) {
            // Checks the key as well as the failure, so a document refused for some other reason
            // does not count as a pass.
            QCOMPARE(error.key(), key);
            QVERIFY2(error.message().contains(QLatin1Char('"') + key + QLatin1Char('"')), qPrintable(error.message()));
        }
    }

    void malformedJsonFails()
    {
        QString error;
        // Text cut off in the middle: tryDecode reports failure through its result and fills the
        // message instead of throwing. The next document is valid JSON, but its root is an array
        // and not a project.
        QVERIFY(!Json::tryDecode<Draft>("{\"id\":", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!Json::tryDecode<Draft>("[]", &error));
    }

    void memoDurationIsBounded_data()
    {
        // The column holds a QJsonValue and not a double, so that rows can carry null and text as
        // well as numbers.
        QTest::addColumn<QJsonValue>("duration");
        QTest::addColumn<double>("read");
        QTest::newRow("a minute") << QJsonValue(60.5) << 60.5;
        // The limit is 24 * 60 * 60 = 86400 seconds and belongs to the valid range. Half a second
        // more reads as 0 and is not cut down to a day.
        QTest::newRow("a day") << QJsonValue(86400.0) << 86400.0;
        QTest::newRow("longer than a day") << QJsonValue(86400.5) << 0.0;
        QTest::newRow("1e308") << QJsonValue(1e308) << 0.0;
        QTest::newRow("negative") << QJsonValue(-3.0) << 0.0;
        // What a length that is not a number becomes on disk: Qt writes null, other coders text.
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0.0;
        QTest::newRow("\"NaN\"") << QJsonValue(u"NaN"_s) << 0.0;
        QTest::newRow("\"-Infinity\"") << QJsonValue(u"-Infinity"_s) << 0.0;
    }
    // A length no memo can have, read from the archive, is read as 0 instead of shown as hours
    // upon hours or refusing the whole project; the other memos and records are kept.
    void memoDurationIsBounded()
    {
        QFETCH(QJsonValue, duration);
        QFETCH(double, read);
        Draft draft = fullProject();
        // A second memo with an ordinary length shows that repairing the first leaves its
        // neighbour alone.
        VoiceMemo second;
        second.title = u"Second"_s;
        second.duration = 12;
        draft.voiceMemos->append(second);
        // The length is changed in the JSON and not in the draft, because the writer turns a
        // length that is not finite into 0 and the reader would never meet the damaged form.
        QJsonObject json = QJsonDocument::fromJson(Json::encode(draft)).object();
        QJsonArray memos = json.value(QStringLiteral("voiceMemos")).toArray();
        QJsonObject memo = memos.at(0).toObject();
        memo.insert(QStringLiteral("duration"), duration);
        memos.replace(0, memo);
        json.insert(QStringLiteral("voiceMemos"), memos);
        // Written in Qt's indented form, so the reader also has to skip white space and line
        // breaks between the values.
        const Draft decoded = Json::decode<Draft>(QJsonDocument(json).toJson());
        QCOMPARE(decoded.voiceMemos->at(0).duration, read);
        // Differs from the draft in the one length, so comparing whole projects shows that no
        // other record was touched.
        Draft expected = draft;
        (*expected.voiceMemos)[0].duration = read;
        QCOMPARE(decoded, expected);
    }

    // Only a number's damaged forms are forgiven: other text, or null in any other number, still fails.
    void otherWrongNumbersStillFail()
    {
        Draft draft = fullProject();
        QJsonObject json = QJsonDocument::fromJson(Json::encode(draft)).object();
        QJsonArray memos = json.value(QStringLiteral("voiceMemos")).toArray();
        QJsonObject memo = memos.at(0).toObject();
        // An ordinary word, unlike the texts "NaN" and "-Infinity" that memoDurationIsBounded
        // accepts as a damaged number.
        memo.insert(QStringLiteral("duration"), u"twelve"_s);
        memos.replace(0, memo);
        json.insert(QStringLiteral("voiceMemos"), memos);
        QVERIFY(!Json::tryDecode<Draft>(QJsonDocument(json).toJson()));
        // Starts again from the undamaged project; otherwise the bad memo length would still be
        // there and could be the cause of the second failure.
        json = QJsonDocument::fromJson(Json::encode(draft)).object();
        json.insert(QStringLiteral("goal"), QJsonValue(QJsonValue::Null));
        QVERIFY(!Json::tryDecode<Draft>(QJsonDocument(json).toJson()));
    }

    void memoDurationIsKeptFinite()
    {
        // A duration JSON cannot hold is written as 0 instead of failing the whole archive.
        for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()}) {
            Draft draft = fullProject();
            (*draft.voiceMemos)[0].duration = bad;
            const Draft decoded = Json::decode<Draft>(Json::encode(draft));
            QCOMPARE(decoded.voiceMemos->at(0).duration, 0.0);
        }
        QCOMPARE(VoiceMemo::boundedDuration(12.5), 12.5);
        // NaN compares false with everything, so a plain test against the upper limit would let it
        // through; it has to come out as 0 all the same.
        QCOMPARE(VoiceMemo::boundedDuration(std::numeric_limits<double>::quiet_NaN()), 0.0);
        // Anything else that is not finite still refuses to be written.
        Json::Writer writer;
        // The writer itself does not repair numbers. Replacing a bad length by 0 is particular to
        // memos, and an infinite value in other fields stays an error.
        QVERIFY_THROWS_EXCEPTION(Json::Error, writer.number(std::numeric_limits<double>::infinity()));
    }

    void numbersKeepTheirValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << 788918400.0;
        QTest::newRow("fraction") << 800000000.123456789;
        QTest::newRow("negative") << -1234.5;
        QTest::newRow("tiny") << 1e-9;
        // Dates end with the year 9999; the largest a file can hold keeps its value too.
        QTest::newRow("huge") << 252423993599.999;
        // 0.1 has no exact binary form, so the text written must have enough digits to lead back
        // to the same double.
        QTest::newRow("shortest") << 0.1;
    }
    void numbersKeepTheirValue()
    {
        QFETCH(double, value);
        Snapshot snapshot;
        snapshot.date = Date{value};
        // Passes the number through a snapshot's date, a plain double field, so both the writer
        // and the reader of numbers take part.
        QCOMPARE(Json::decode<Snapshot>(Json::encode(snapshot)).date.secondsSinceReferenceDate, value);
    }

    // Text is converted and escaped four units at a time where it can be: every kind of character
    // at each place of such a block, and where a pair of surrogates straddles two blocks, gives the
    // bytes of UTF-8 conversion followed by escaping, a lone surrogate becoming '?'.
    void textIsWrittenAsConvertedThenEscaped_data()
    {
        QTest::addColumn<QString>("special");
        QTest::newRow("quote") << u"\""_s;
        QTest::newRow("backslash") << u"\\"_s;
        QTest::newRow("newline") << u"\n"_s;
        QTest::newRow("tab and return") << u"\t\r"_s;
        QTest::newRow("backspace and form feed") << u"\b\f"_s;
        // Joined from single characters because the last one is zero, which would end a plain C
        // string.
        QTest::newRow("other controls") << QString(QChar(0x01)) + QChar(0x1F) + QChar(0x00);
        // Stays as it is: the expected form escapes control characters below 0x20, and this one
        // lies above them.
        QTest::newRow("delete") << QString(QChar(0x7F));
        // This row and the next ones hold the ends of the UTF-8 lengths: U+07FF is the last
        // character of two bytes, U+0800 and U+FFFF the first and last of three, U+10FFFF the last
        // of four.
        QTest::newRow("two bytes") << u"\u00E9\u07FF"_s;
        QTest::newRow("three bytes") << u"\u0800\u4E2D\uFFFF"_s;
        QTest::newRow("line and paragraph separators") << u"\u2028\u2029"_s;
        QTest::newRow("beyond the first plane") << u"\U0001F3AC\U0010FFFF"_s;
        QTest::newRow("lone high surrogate") << QString(QChar(0xD83C));
        QTest::newRow("lone low surrogate") << QString(QChar(0xDFAC));
        // The first high surrogate has no partner and becomes '?', while the pair right after it
        // must stay whole; a converter that joins the first two units would lose it.
        QTest::newRow("high before high and low") << QString(QChar(0xD83C)) + u"\U0001F3AC"_s;
        QTest::newRow("low before high") << QString(QChar(0xDFAC)) + QChar(0xD83C) + u"x"_s;
    }
    void textIsWrittenAsConvertedThenEscaped()
    {
        QFETCH(QString, special);
        // What the coder always wrote: the text as UTF-8, then each byte that needs it escaped.
        const auto expected = [](const QString &text) {
            QByteArray out = "\"";
            for (const char c : text.toUtf8()) {
                // char may be signed; without the cast a byte such as 0xC3 would be negative and
                // be taken for a control character.
                const auto u = static_cast<unsigned char>(c);
                switch (u) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                default:
                    if (u < 0x20)
                        out += "\\u00" + QByteArray::number(u, 16).rightJustified(2, '0');
                    else
                        out += char(u);
                }
            }
            return out + '"';
        };
        // Up to 16 characters before and 5 after move the special text across each offset in
        // blocks of four and eight units, and let it fall in a full block or in the remainder: 102
        // texts for each row.
        for (int before = 0; before < 17; ++before) {
            for (int after = 0; after < 6; ++after) {
                const QString text = QString(before, u'a') + special + QString(after, u'b');
                QCOMPARE(Json::encode(text), expected(text));
                // Uses the same text as the key of a map, since keys need the same conversion and
                // escaping as values.
                QMap<QString, int> keyed;
                keyed.insert(text, 1);
                QCOMPARE(Json::encode(keyed), '{' + expected(text) + ":1}");
                // A snapshot's text, held as UTF-8 and written eight bytes at a time, gives the
                // same string, and reads back as the text UTF-8 holds.
                const QByteArray compact = Json::encode(CompactText(text));
                QCOMPARE(compact, expected(text));
                // Compared with the text after a trip through UTF-8 and not with the original,
                // because a lone surrogate has become '?' and cannot come back.
                QCOMPARE(Json::decode<CompactText>(compact).toString(), QString::fromUtf8(text.toUtf8()));
            }
        }
    }

    // Bytes are encoded as Base64 straight into the text, and UUIDs spelled there: both as before.
    void bytesAndUuidsAreWrittenAsBefore()
    {
        // Lengths 0 to 9 cover the empty array and each padding more than once. The bytes count
        // down from 0xFF by 29, so length 1 is written as "/w==".
        for (int length = 0; length < 10; ++length) {
            QByteArray bytes;
            for (int i = 0; i < length; ++i)
                bytes.append(char(0xFF - i * 29));
            QCOMPARE(Json::encode(bytes), '"' + bytes.toBase64() + '"');
        }
        // The null UUID, a small one, one whose sixteen bytes all differ so that a swapped pair
        // would show, and a random one that changes from run to run.
        for (const QUuid &uuid : {QUuid(), id(7), QUuid::fromString(u"ffeeddcc-bbaa-9988-7766-554433221100"_s),
                                  QUuid::createUuid()})
            QCOMPARE(Json::encode(uuid), '"' + Json::uuidText(uuid).toLatin1() + '"');
    }
};

// Supplies a main() with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestProjectJson)
#include "tst_projectjson.moc"
