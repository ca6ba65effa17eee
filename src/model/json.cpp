#include "model/json.h"

#include <simdjson.h>

#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <cstdio>
#include <limits>

namespace Json {

Error::Error(QString problem, QString path, QString key)
    : m_problem(std::move(problem)), m_path(std::move(path)), m_key(std::move(key))
{
    m_message = m_path.isEmpty() ? m_problem : QStringLiteral("%1 at %2").arg(m_problem, m_path);
    m_what = m_message.toUtf8();
}

QString Path::toString() const
{
    QList<const Path *> chain;
    for (const Path *p = this; p; p = p->parent)
        chain.prepend(p);
    QString text;
    for (const Path *p : chain) {
        if (p->index >= 0) {
            text += QLatin1Char('[') + QString::number(p->index) + QLatin1Char(']');
        } else if (!p->key.isEmpty()) {
            if (!text.isEmpty())
                text += QLatin1Char('.');
            text += p->key.toString();
        }
    }
    return text;
}

QString Path::lastKey() const
{
    for (const Path *p = this; p; p = p->parent) {
        if (p->index < 0 && !p->key.isEmpty())
            return p->key.toString();
    }
    return QString();
}

void fail(const Path &path, const QString &problem)
{
    throw Error(problem, path.toString(), path.lastKey());
}

// ---- Parsed documents --------------------------------------------------------------------------

namespace {

using Element = simdjson::dom::element;
static_assert(sizeof(Element) <= 16 && alignof(Element) <= 8 && std::is_trivially_copyable_v<Element>);

Element element(const unsigned char *storage)
{
    Element e;
    std::memcpy(static_cast<void *>(&e), storage, sizeof(Element));
    return e;
}

} // namespace

struct Parser::Impl {
    simdjson::dom::parser parser;
};

Parser::Parser()
    : m_impl(std::make_unique<Impl>())
{
}

Parser::~Parser() = default;

static Value valueOf(const Element &e)
{
    Value value;
    std::memcpy(static_cast<void *>(&value), &e, sizeof(Element));
    return value;
}

qsizetype Document::padding()
{
    return qsizetype(simdjson::SIMDJSON_PADDING);
}

// The same document in the strict form the parser takes, for the two liberties earlier files may
// take and the earlier reader allowed: control characters left unescaped inside strings, and
// integers too long for 64 bits (read as the nearest double, as every number once was).
static QByteArray strictForm(const char *text, qsizetype size)
{
    QByteArray out;
    out.reserve(size + size / 16 + Document::padding());
    bool inString = false;
    const char *p = text;
    const char *end = p + size;
    while (p < end) {
        const auto c = static_cast<unsigned char>(*p);
        if (inString) {
            if (c == '\\' && p + 1 < end) {
                out.append(p, 2);
                p += 2;
                continue;
            }
            if (c == '"')
                inString = false;
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += char(c);
            }
            ++p;
            continue;
        }
        if (c == '"') {
            inString = true;
            out += '"';
            ++p;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            const char *start = p;
            if (c == '-')
                ++p;
            const char *digits = p;
            while (p < end && *p >= '0' && *p <= '9')
                ++p;
            out.append(start, p - start);
            // Twenty digits and more lie beyond every 64-bit integer.
            const bool plainInteger = p >= end || (*p != '.' && *p != 'e' && *p != 'E');
            if (plainInteger && p - digits >= 20)
                out += ".0";
            continue;
        }
        out += char(c);
        ++p;
    }
    return out;
}

Document::Document(const QByteArray &json)
    : m_own(std::make_unique<Parser>())
    , m_parser(m_own.get())
{
    // The archive is read with room for the padding behind its bytes, so it is parsed where it lies.
    parse(json.constData(), json.size(), json.capacity() - json.size() >= padding());
}

Document::Document(const char *json, qsizetype size, bool padded, Parser &parser)
    : m_parser(&parser)
{
    parse(json, size, padded);
}

void Document::parse(const char *json, qsizetype size, bool padded)
{
    simdjson::dom::parser &parser = m_parser->m_impl->parser;
    simdjson::dom::element root;
    simdjson::error_code error = parser.parse(json, size_t(size), !padded).get(root);
    if (error == simdjson::UNESCAPED_CHARS || error == simdjson::NUMBER_ERROR) {
        const QByteArray strict = strictForm(json, size);
        error = parser.parse(strict.constData(), size_t(strict.size()), true).get(root);
    }
    if (error != simdjson::SUCCESS)
        throw Error(QStringLiteral("the data is not valid JSON (%1)").arg(QString::fromUtf8(simdjson::error_message(error))),
                    QString());
    std::memcpy(static_cast<void *>(&m_root), &root, sizeof(Element));
}

Document::~Document() = default;

Value::Type Value::type() const
{
    switch (element(m_element).type()) {
    case simdjson::dom::element_type::ARRAY: return Type::array;
    case simdjson::dom::element_type::OBJECT: return Type::object;
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64:
    case simdjson::dom::element_type::DOUBLE: return Type::number;
    case simdjson::dom::element_type::STRING: return Type::string;
    case simdjson::dom::element_type::BOOL: return Type::boolean;
    case simdjson::dom::element_type::NULL_VALUE: return Type::null;
    }
    return Type::null;
}

std::string_view Value::utf8() const
{
    std::string_view text;
    if (element(m_element).get_string().get(text) != simdjson::SUCCESS)
        return {};
    return text;
}

QString Value::toString() const
{
    const std::string_view text = utf8();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

double Value::toDouble() const
{
    const Element e = element(m_element);
    switch (e.type()) {
    case simdjson::dom::element_type::INT64: return double(int64_t(e));
    case simdjson::dom::element_type::UINT64: return double(uint64_t(e));
    case simdjson::dom::element_type::DOUBLE: return double(e);
    default: return 0;
    }
}

std::optional<qint64> Value::exactInteger() const
{
    int64_t integer = 0;
    const Element e = element(m_element);
    if (e.type() != simdjson::dom::element_type::INT64 || e.get_int64().get(integer) != simdjson::SUCCESS)
        return std::nullopt;
    return qint64(integer);
}

bool Value::toBool() const
{
    bool value = false;
    if (element(m_element).get_bool().get(value) != simdjson::SUCCESS)
        return false;
    return value;
}

std::optional<Value> Value::member(std::string_view key) const
{
    simdjson::dom::object object;
    if (element(m_element).get_object().get(object) != simdjson::SUCCESS)
        return std::nullopt;
    // The first member of that name, as readers of a document with repeated keys mostly take.
    for (const simdjson::dom::key_value_pair field : object) {
        if (field.key == key)
            return valueOf(field.value);
    }
    return std::nullopt;
}

void Value::forEachElement(const std::function<void(qsizetype, const Value &)> &visit) const
{
    simdjson::dom::array array;
    if (element(m_element).get_array().get(array) != simdjson::SUCCESS)
        return;
    qsizetype index = 0;
    for (const Element e : array)
        visit(index++, valueOf(e));
}

qsizetype Value::size() const
{
    simdjson::dom::array array;
    if (element(m_element).get_array().get(array) != simdjson::SUCCESS)
        return 0;
    return qsizetype(array.size());
}

void Value::forEachMember(const std::function<void(std::string_view, const Value &)> &visit) const
{
    simdjson::dom::object object;
    if (element(m_element).get_object().get(object) != simdjson::SUCCESS)
        return;
    for (const simdjson::dom::key_value_pair field : object)
        visit(field.key, valueOf(field.value));
}

static const char *typeName(const Value &value)
{
    switch (value.type()) {
    case Value::Type::null: return "null";
    case Value::Type::boolean: return "a boolean";
    case Value::Type::number: return "a number";
    case Value::Type::string: return "a string";
    case Value::Type::array: return "an array";
    case Value::Type::object: return "an object";
    }
    return "an unknown value";
}

void failType(const Path &path, const char *expected, const Value &found)
{
    fail(path, QStringLiteral("\"%1\": expected %2, found %3")
                   .arg(path.lastKey(), QLatin1String(expected), QLatin1String(typeName(found))));
}

// ---- Writer ------------------------------------------------------------------------------------

void Writer::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_first.isEmpty()) {
        if (!m_first.last())
            m_data += ',';
        m_first.last() = false;
    }
}

void Writer::beginObject()
{
    beforeValue();
    m_data += '{';
    m_first.append(true);
}

void Writer::endObject()
{
    m_data += '}';
    m_first.removeLast();
}

void Writer::beginArray()
{
    beforeValue();
    m_data += '[';
    m_first.append(true);
}

void Writer::endArray()
{
    m_data += ']';
    m_first.removeLast();
}

static void appendEscaped(QByteArray &out, const QString &text)
{
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    const char *begin = utf8.constData();
    const char *run = begin;  // start of the bytes not yet copied
    const char *end = begin + utf8.size();
    for (const char *p = begin; p != end; ++p) {
        const auto u = static_cast<unsigned char>(*p);
        if (u >= 0x20 && u != '"' && u != '\\')
            continue;
        out.append(run, p - run);
        run = p + 1;
        switch (u) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default: {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
            out += buffer;
        }
        }
    }
    out.append(run, end - run);
    out += '"';
}

void Writer::key(QAnyStringView name)
{
    beforeValue();
    appendEscaped(m_data, name.toString());
    m_data += ':';
    m_afterKey = true;
}

void Writer::string(const QString &text)
{
    beforeValue();
    appendEscaped(m_data, text);
}

void Writer::plainString(const QByteArray &text)
{
    beforeValue();
    m_data += '"';
    m_data += text;
    m_data += '"';
}

void Writer::number(double value)
{
    if (!std::isfinite(value))
        throw Error(QStringLiteral("cannot write the number %1 in JSON").arg(value), QString());
    beforeValue();
    const double magnitude = std::fabs(value);
    // Shortest text that reads back as the same double; plain digits for ordinary magnitudes.
    if (value == 0)
        m_data += '0';
    else if (magnitude >= 1e-6 && magnitude < 1e16)
        m_data += QByteArray::number(value, 'f', QLocale::FloatingPointShortest);
    else
        m_data += QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

void Writer::integer(qint64 value)
{
    beforeValue();
    m_data += QByteArray::number(value);
}

void Writer::boolean(bool value)
{
    beforeValue();
    m_data += value ? "true" : "false";
}

void Writer::null()
{
    beforeValue();
    m_data += "null";
}

// ---- Values ------------------------------------------------------------------------------------

QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

static bool isHex(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

std::optional<QUuid> parseUuid(QStringView text)
{
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < 36; ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text[i] != QLatin1Char('-') : !isHex(text[i]))
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

static bool isBase64Char(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' || u == '/';
}

std::optional<QByteArray> parseBase64(QStringView text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    qsizetype padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == QLatin1Char('='))
        ++padding;
    for (qsizetype i = 0; i < text.size() - padding; ++i) {
        if (!isBase64Char(text[i]))
            return std::nullopt;
    }
    const auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (result.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    return result.decoded;
}

std::optional<QByteArray> parseBase64(std::string_view text)
{
    // One table lookup a character: its six bits, or 0x80 for anything outside the alphabet.
    static const auto table = [] {
        std::array<quint8, 256> t;
        t.fill(0x80);
        const char *alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (quint8 i = 0; i < 64; ++i)
            t[static_cast<unsigned char>(alphabet[i])] = i;
        return t;
    }();
    const auto size = qsizetype(text.size());
    if (size % 4 != 0)
        return std::nullopt;
    if (size == 0)
        return QByteArray();
    const qsizetype padding = text[size - 1] != '=' ? 0 : text[size - 2] != '=' ? 1 : 2;
    // Decoded straight from the parsed text, validated on the way: the picture or recording is
    // held once, never as text too.
    QByteArray out(size / 4 * 3 - padding, Qt::Uninitialized);
    const auto *in = reinterpret_cast<const unsigned char *>(text.data());
    auto *write = reinterpret_cast<unsigned char *>(out.data());
    quint8 bad = 0;
    const qsizetype whole = size / 4 - 1;  // quads before the last, which may hold the padding
    for (qsizetype q = 0; q < whole; ++q, in += 4, write += 3) {
        const quint8 a = table[in[0]], b = table[in[1]], c = table[in[2]], d = table[in[3]];
        bad |= a | b | c | d;
        const quint32 bits = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6 | d;
        write[0] = quint8(bits >> 16);
        write[1] = quint8(bits >> 8);
        write[2] = quint8(bits);
    }
    const quint8 a = table[in[0]], b = table[in[1]];
    const quint8 c = padding >= 2 ? 0 : table[in[2]];
    const quint8 d = padding >= 1 ? 0 : table[in[3]];
    bad |= a | b | c | d;
    if (bad & 0x80)
        return std::nullopt;
    const quint32 bits = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6 | d;
    write[0] = quint8(bits >> 16);
    if (padding < 2)
        write[1] = quint8(bits >> 8);
    if (padding < 1)
        write[2] = quint8(bits);
    return out;
}

QString Codec<QString>::read(const Value &json, const Path &path)
{
    if (!json.isString())
        failType(path, "a string", json);
    return json.toString();
}

bool Codec<bool>::read(const Value &json, const Path &path)
{
    if (json.type() != Value::Type::boolean)
        failType(path, "a boolean", json);
    return json.toBool();
}

qint64 readInteger(const Value &json, const Path &path, qint64 min, qint64 max)
{
    if (!json.isNumber())
        failType(path, "an integer", json);
    const double value = json.toDouble();
    if (!std::isfinite(value) || std::trunc(value) != value)
        fail(path, QStringLiteral("\"%1\": expected an integer, found %2").arg(path.lastKey()).arg(value));
    // Whole numbers written as integers keep their exact value; others (1e3, 2.0) are exact below 2^63.
    std::optional<qint64> integer = json.exactInteger();
    if (!integer && value >= -9223372036854775808.0 && value < 9223372036854775808.0)
        integer = qint64(value);
    if (!integer || *integer < min || *integer > max)
        fail(path, QStringLiteral("\"%1\": the number %2 is out of range").arg(path.lastKey()).arg(value));
    return *integer;
}

int Codec<int>::read(const Value &json, const Path &path)
{
    return int(readInteger(json, path, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

qint64 Codec<qint64>::read(const Value &json, const Path &path)
{
    return readInteger(json, path, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

bool isDamagedNumber(const Value &json)
{
    if (json.isNull())
        return true;
    if (!json.isString())
        return false;
    const QString text = json.toString();
    for (const char *form : {"nan", "infinity", "+infinity", "-infinity", "inf", "+inf", "-inf"})
        if (text.compare(QLatin1StringView(form), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

double Codec<double>::read(const Value &json, const Path &path)
{
    if (!json.isNumber())
        failType(path, "a number", json);
    return json.toDouble();
}

QUuid Codec<QUuid>::read(const Value &json, const Path &path)
{
    if (!json.isString())
        failType(path, "a UUID string", json);
    const std::optional<QUuid> id = parseUuid(json.toString());
    if (!id)
        fail(path, QStringLiteral("\"%1\": \"%2\" is not a UUID").arg(path.lastKey(), json.toString()));
    return *id;
}

Date Codec<Date>::read(const Value &json, const Path &path)
{
    if (!json.isNumber())
        failType(path, "a date (seconds since 2001)", json);
    const double seconds = json.toDouble();
    if (!std::isfinite(seconds))
        fail(path, QStringLiteral("\"%1\": the date is not a finite number").arg(path.lastKey()));
    if (!Date::representable(seconds))
        fail(path, QStringLiteral("\"%1\": the date lies outside the years 1 to 9999").arg(path.lastKey()));
    return Date{seconds};
}

void Codec<QByteArray>::write(Writer &w, const QByteArray &v)
{
    // Base64 needs no escaping: no detour through a QString and UTF-8, which held the picture three times.
    w.plainString(v.toBase64());
}

QByteArray Codec<QByteArray>::read(const Value &json, const Path &path)
{
    if (!json.isString())
        failType(path, "a Base64 string", json);
    const std::optional<QByteArray> bytes = parseBase64(json.utf8());
    if (!bytes)
        fail(path, QStringLiteral("\"%1\": the text is not valid Base64").arg(path.lastKey()));
    return *bytes;
}

void Codec<TextRange>::write(Writer &w, const TextRange &v)
{
    w.beginArray();
    w.integer(v.location);
    w.integer(v.length);
    w.endArray();
}

TextRange Codec<TextRange>::read(const Value &json, const Path &path)
{
    if (!json.isArray())
        failType(path, "a range [location, length]", json);
    if (json.size() != 2)
        fail(path, QStringLiteral("\"%1\": expected a range [location, length]").arg(path.lastKey()));
    // No text is longer than this; larger or negative values would overflow the range's end.
    constexpr qint64 longest = std::numeric_limits<qint32>::max();
    TextRange range;
    json.forEachElement([&](qsizetype i, const Value &element) {
        (i == 0 ? range.location : range.length) = readInteger(element, path.at(i), 0, longest);
    });
    if (range.location + range.length > longest)
        fail(path, QStringLiteral("\"%1\": the range [%2, %3] ends beyond any text")
                       .arg(path.lastKey())
                       .arg(range.location)
                       .arg(range.length));
    return range;
}

QString readEnumText(const Value &json, const Path &path)
{
    if (!json.isString())
        failType(path, "a string", json);
    return json.toString();
}

void failEnum(const Path &path, const QString &text)
{
    fail(path, QStringLiteral("\"%1\": unknown value \"%2\"").arg(path.lastKey(), text));
}

} // namespace Json
