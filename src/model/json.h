#pragma once

// The one JSON coder of every persisted record.
//
// A record lists its fields once, as a static `jsonFields()` returning a tuple of
// `Json::field("key", &Record::member)`; encoding and decoding are both derived from that list:
//
//     struct Breakdown {
//         QString storyBeat;
//         ...
//         static auto jsonFields() { return std::make_tuple(Json::field("storyBeat", &Breakdown::storyBeat), ...); }
//     };
//     QByteArray bytes = Json::encode(breakdown);
//     Breakdown copy = Json::decode<Breakdown>(bytes);   // throws Json::Error
//
// Rules: keys are written in list order; a std::optional member is an optional key (written only
// when present, missing or null reads as absent); every other member is required (missing, null or
// of the wrong type fails the whole document); unknown keys are ignored. An enumeration takes part
// through INKWARDEN_JSON_ENUM. A record may define `void jsonNormalize()`, called after decoding
// and on a copy before encoding, to keep values the coder cannot hold out of a record.

#include "model/common.h"
#include "model/date.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>

#include <algorithm>
#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace Json {

// A failed encoding or decoding. The message names the key path where it happened.
class Error : public std::exception {
public:
    Error(QString problem, QString path, QString key = QString());

    // "<problem> at <path>", or the problem alone for the document itself.
    const QString &message() const { return m_message; }
    // Key path such as "planning.shots[2].framing"; empty for the document itself.
    const QString &path() const { return m_path; }
    // The last key of the path (the failing key), or empty.
    const QString &key() const { return m_key; }
    const QString &problem() const { return m_problem; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_problem;
    QString m_path;
    QString m_key;
    QString m_message;
    QByteArray m_what;
};

// Where a reader stands, as a chain of keys and indexes, turned into text only on failure.
// Each Path refers to its parent, so it lives only as long as the call that made it.
struct Path {
    const Path *parent = nullptr;
    QAnyStringView key;
    qsizetype index = -1;

    Path child(QAnyStringView name) const { return Path{this, name, -1}; }
    Path at(qsizetype i) const { return Path{this, {}, i}; }
    QString toString() const;
    // The nearest key at or above this place ("sceneIDs" for "sceneIDs[3]").
    QString lastKey() const;
};

// One value of a parsed document. It refers into the document, so it lives only as long as that.
class Value {
public:
    enum class Type { null, boolean, number, string, array, object };

    Type type() const;
    bool isNull() const { return type() == Type::null; }
    bool isString() const { return type() == Type::string; }
    bool isNumber() const { return type() == Type::number; }
    bool isArray() const { return type() == Type::array; }
    bool isObject() const { return type() == Type::object; }

    // The text of a string as UTF-8; empty for any other value.
    std::string_view utf8() const;
    QString toString() const;
    // A number as a double (an integer too large for one loses its last digits).
    double toDouble() const;
    // A number written as an integer that fits 64 bits; nothing for a fraction or exponent.
    std::optional<qint64> exactInteger() const;
    bool toBool() const;

    // The member of an object with that key, or nothing when it has none.
    std::optional<Value> member(std::string_view key) const;
    // Calls `visit` with each element of an array, with its index, in order.
    void forEachElement(const std::function<void(qsizetype, const Value &)> &visit) const;
    // The number of elements of an array.
    qsizetype size() const;
    // Calls `visit` with each member of an object, in the document's order.
    void forEachMember(const std::function<void(std::string_view, const Value &)> &visit) const;

private:
    friend class Document;
    // A simdjson element: a document pointer and a place in it, copied as bytes.
    alignas(8) unsigned char m_element[16] = {};
};

// A parser's buffers, kept from one document to the next: many documents read one after another
// take the memory of the largest alone, allocated once.
class Parser {
public:
    Parser();
    ~Parser();
    Parser(const Parser &) = delete;
    Parser &operator=(const Parser &) = delete;

private:
    friend class Document;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// A parsed document, owning everything its values refer to.
class Document {
public:
    // Parses the bytes; throws Error for malformed JSON or text that is not UTF-8. The bytes are
    // read in place when they have room for the parser's padding after them, else copied once.
    explicit Document(const QByteArray &json);
    // Parses `size` bytes at `json` into the parser's buffers, as the constructor above does; the
    // document lives no longer than the parser and until it parses another. With `padded`, the
    // padding's bytes after the text may be read, so that the text is parsed where it lies.
    Document(const char *json, qsizetype size, bool padded, Parser &parser);
    ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    const Value &root() const { return m_root; }

    // The spare bytes the parser reads past the end of the text.
    static qsizetype padding();

private:
    void parse(const char *json, qsizetype size, bool padded);

    std::unique_ptr<Parser> m_own;
    Parser *m_parser = nullptr;
    Value m_root;
};

[[noreturn]] void fail(const Path &path, const QString &problem);
// "expected <what>" with the JSON type actually found.
[[noreturn]] void failType(const Path &path, const char *expected, const Value &found);

// Compact JSON text with keys in the order they are written.
class Writer {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(QAnyStringView name);
    void string(QStringView text);
    // The same string as string() writes for the text these valid UTF-8 bytes hold.
    void utf8String(QByteArrayView utf8);
    // A string of bytes that need no escaping (Base64, digits), written as they are.
    void plainString(const QByteArray &text);
    // The bytes as a Base64 string, encoded straight into the text.
    void base64(const QByteArray &bytes);
    // The UUID as a string in the form of uuidText().
    void uuid(const QUuid &id);
    // Throws Error for a value that is not finite: JSON cannot hold it.
    void number(double value);
    void integer(qint64 value);
    void boolean(bool value);
    void null();

    // The text written so far, taken out of the writer.
    QByteArray take();

private:
    void beforeValue();
    // Room for `bytes` more at the end of the text, returned as where to write them.
    char *room(qsizetype bytes);
    void put(char c) { *room(1) = c; ++m_size; }
    void put(const char *bytes, qsizetype size);
    void escaped(QStringView text);
    // Writes the escape of an ASCII unit that needs one (a quote, a backslash, a control character).
    static unsigned char *escapeAscii(unsigned char *out, char16_t unit);
    QByteArray m_data;     // the text, then spare room: written up to m_size
    qsizetype m_size = 0;
    QList<bool> m_first;   // per open container: nothing written yet
    bool m_afterKey = false;
};

// UUIDs: upper case, hyphenated, 36 characters, no braces.
QString uuidText(const QUuid &id);
// Either case; anything but 8-4-4-4-12 hexadecimal digits gives nothing.
std::optional<QUuid> parseUuid(QStringView text);
// Standard Base64 with padding and no line breaks; anything else gives nothing.
std::optional<QByteArray> parseBase64(QStringView text);
std::optional<QByteArray> parseBase64(std::string_view text);

template <class T>
struct Codec;

template <class T>
void write(Writer &writer, const T &value)
{
    Codec<T>::write(writer, value);
}

template <class T>
T read(const Value &json, const Path &path)
{
    return Codec<T>::read(json, path);
}

template <class T>
QByteArray encode(const T &value)
{
    Writer writer;
    write(writer, value);
    return writer.take();
}

template <class T>
T decode(const QByteArray &json)
{
    const Document document(json);
    return read<T>(document.root(), Path{});
}

// Non-throwing form: the value, or nothing with the error's message in *error.
template <class T>
std::optional<T> tryDecode(const QByteArray &json, QString *error = nullptr)
{
    try {
        return decode<T>(json);
    } catch (const Error &e) {
        if (error)
            *error = e.message();
        return std::nullopt;
    }
}

// ---- Field lists -------------------------------------------------------------------------------

// How a field takes a value it cannot hold.
enum class Lenience {
    strict,           // the document fails
    damagedNumberIsZero,  // a number written as null or as the text of a non-finite value reads as 0
};

template <class T, class M>
struct Field {
    const char *key;
    M T::*member;
    Lenience lenience = Lenience::strict;
};

template <class T, class M>
constexpr Field<T, M> field(const char *key, M T::*member, Lenience lenience = Lenience::strict)
{
    return {key, member, lenience};
}

// Null, or text such as "NaN" or "-Infinity": the forms a non-finite number takes in a file.
bool isDamagedNumber(const Value &json);

template <class T>
concept Record = requires { T::jsonFields(); };

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <Record T>
struct Codec<T> {
    static void write(Writer &writer, const T &value)
    {
        if constexpr (requires(T &t) { t.jsonNormalize(); }) {
            T copy = value;
            copy.jsonNormalize();
            writeFields(writer, copy);
        } else {
            writeFields(writer, value);
        }
    }

    static T read(const Value &json, const Path &path)
    {
        if (!json.isObject())
            failType(path, "an object", json);
        T value;
        std::apply([&](const auto &...fields) { (readField(json, path, value, fields), ...); }, T::jsonFields());
        if constexpr (requires(T &t) { t.jsonNormalize(); })
            value.jsonNormalize();
        return value;
    }

private:
    static void writeFields(Writer &writer, const T &value)
    {
        writer.beginObject();
        std::apply([&](const auto &...fields) { (writeField(writer, value, fields), ...); }, T::jsonFields());
        writer.endObject();
    }

    template <class M>
    static void writeField(Writer &writer, const T &value, const Field<T, M> &f)
    {
        const M &member = value.*(f.member);
        if constexpr (IsOptional<M>::value) {
            if (!member.has_value())
                return;
            writer.key(f.key);
            Json::write(writer, *member);
        } else {
            writer.key(f.key);
            Json::write(writer, member);
        }
    }

    template <class M>
    static void readField(const Value &object, const Path &path, T &value, const Field<T, M> &f)
    {
        const QLatin1StringView key(f.key);
        const std::optional<Value> json = object.member(f.key);
        const Path here = path.child(key);
        if constexpr (IsOptional<M>::value) {
            if (!json || json->isNull())
                value.*(f.member) = std::nullopt;
            else
                value.*(f.member) = Json::read<typename M::value_type>(*json, here);
        } else {
            if (!json)
                fail(here, QStringLiteral("missing required key \"%1\"").arg(key));
            if constexpr (std::is_arithmetic_v<M>) {
                if (f.lenience == Lenience::damagedNumberIsZero && isDamagedNumber(*json)) {
                    value.*(f.member) = M(0);
                    return;
                }
            }
            if (json->isNull())
                fail(here, QStringLiteral("required key \"%1\" is null").arg(key));
            value.*(f.member) = Json::read<M>(*json, here);
        }
    }
};

// ---- Values ------------------------------------------------------------------------------------

template <>
struct Codec<QString> {
    static void write(Writer &w, const QString &v) { w.string(v); }
    static QString read(const Value &json, const Path &path);
};

template <>
struct Codec<bool> {
    static void write(Writer &w, bool v) { w.boolean(v); }
    static bool read(const Value &json, const Path &path);
};

// Integers arrive as JSON numbers; a fraction or a value outside the type's range fails.
qint64 readInteger(const Value &json, const Path &path, qint64 min, qint64 max);

template <>
struct Codec<int> {
    static void write(Writer &w, int v) { w.integer(v); }
    static int read(const Value &json, const Path &path);
};

template <>
struct Codec<qint64> {
    static void write(Writer &w, qint64 v) { w.integer(v); }
    static qint64 read(const Value &json, const Path &path);
};

template <>
struct Codec<double> {
    static void write(Writer &w, double v) { w.number(v); }
    static double read(const Value &json, const Path &path);
};

template <>
struct Codec<QUuid> {
    static void write(Writer &w, const QUuid &v) { w.uuid(v); }
    static QUuid read(const Value &json, const Path &path);
};

template <>
struct Codec<Date> {
    static void write(Writer &w, const Date &v) { w.number(v.secondsSinceReferenceDate); }
    static Date read(const Value &json, const Path &path);
};

template <>
struct Codec<QByteArray> {
    static void write(Writer &w, const QByteArray &v);
    static QByteArray read(const Value &json, const Path &path);
};

// A text range is the two-element array [location, length].
template <>
struct Codec<TextRange> {
    static void write(Writer &w, const TextRange &v);
    static TextRange read(const Value &json, const Path &path);
};

template <class T>
struct Codec<QList<T>> {
    static void write(Writer &w, const QList<T> &list)
    {
        w.beginArray();
        for (const T &element : list)
            Json::write(w, element);
        w.endArray();
    }
    static QList<T> read(const Value &json, const Path &path)
    {
        if (!json.isArray())
            failType(path, "an array", json);
        QList<T> list;
        list.reserve(json.size());
        json.forEachElement([&](qsizetype i, const Value &element) { list.append(Json::read<T>(element, path.at(i))); });
        return list;
    }
};

// A set is an array in no particular order; written sorted so that equal sets write equal text.
template <class T>
struct Codec<QSet<T>> {
    static void write(Writer &w, const QSet<T> &set)
    {
        w.beginArray();
        for (const T &element : sortedForWriting(set))
            Json::write(w, element);
        w.endArray();
    }
    static QSet<T> read(const Value &json, const Path &path)
    {
        const QList<T> list = Codec<QList<T>>::read(json, path);
        return QSet<T>(list.begin(), list.end());
    }

private:
    static QList<T> sortedForWriting(const QSet<T> &set)
    {
        QList<std::pair<QByteArray, T>> keyed;
        keyed.reserve(set.size());
        for (const T &element : set)
            keyed.append({encode(element), element});
        std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QList<T> list;
        list.reserve(keyed.size());
        for (const auto &entry : keyed)
            list.append(entry.second);
        return list;
    }
};

// A map keyed by text is a JSON object.
template <class V>
struct Codec<QMap<QString, V>> {
    static void write(Writer &w, const QMap<QString, V> &map)
    {
        w.beginObject();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            w.key(it.key());
            Json::write(w, it.value());
        }
        w.endObject();
    }
    static QMap<QString, V> read(const Value &json, const Path &path)
    {
        if (!json.isObject())
            failType(path, "an object", json);
        QMap<QString, V> map;
        json.forEachMember([&](std::string_view key, const Value &value) {
            const QUtf8StringView name(key.data(), qsizetype(key.size()));
            map.insert(name.toString(), Json::read<V>(value, path.child(name)));
        });
        return map;
    }
};

// A map keyed by UUID is written as an array alternating key and value, the form the original
// application's coder produced; an object keyed by UUID text is read as well.
template <class V>
struct Codec<QMap<QUuid, V>> {
    static void write(Writer &w, const QMap<QUuid, V> &map)
    {
        w.beginArray();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            Json::write(w, it.key());
            Json::write(w, it.value());
        }
        w.endArray();
    }
    static QMap<QUuid, V> read(const Value &json, const Path &path)
    {
        QMap<QUuid, V> map;
        if (json.isArray()) {
            if (json.size() % 2 != 0)
                fail(path, QStringLiteral("\"%1\": expected alternating keys and values, found an odd count")
                               .arg(path.lastKey()));
            QUuid key;
            json.forEachElement([&](qsizetype i, const Value &element) {
                if (i % 2 == 0)
                    key = Json::read<QUuid>(element, path.at(i));
                else
                    map.insert(key, Json::read<V>(element, path.at(i)));
            });
            return map;
        }
        if (json.isObject()) {
            json.forEachMember([&](std::string_view name, const Value &value) {
                const QString text = QString::fromUtf8(name.data(), qsizetype(name.size()));
                const Path here = path.child(text);
                const std::optional<QUuid> key = parseUuid(text);
                if (!key)
                    fail(path, QStringLiteral("\"%1\": the key \"%2\" is not a UUID").arg(path.lastKey(), text));
                map.insert(*key, Json::read<V>(value, here));
            });
            return map;
        }
        failType(path, "an array or an object keyed by UUID", json);
    }
};

// Shared by INKWARDEN_JSON_ENUM.
QString readEnumText(const Value &json, const Path &path);
[[noreturn]] void failEnum(const Path &path, const QString &text);

} // namespace Json

// Codes an enumeration as its raw value: rawValue(E) writes, parseFunction(QString) reads, and
// any other text fails the document.
#define INKWARDEN_JSON_ENUM(Type, parseFunction)                                                    \
    template <>                                                                                     \
    struct Json::Codec<Type> {                                                                      \
        static void write(Json::Writer &w, Type v) { w.string(rawValue(v)); }                       \
        static Type read(const Json::Value &json, const Json::Path &path)                           \
        {                                                                                           \
            const QString text = Json::readEnumText(json, path);                                    \
            const std::optional<Type> value = parseFunction(text);                                  \
            if (!value)                                                                             \
                Json::failEnum(path, text);                                                         \
            return *value;                                                                          \
        }                                                                                           \
    };
