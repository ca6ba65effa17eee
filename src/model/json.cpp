#include "model/json.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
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

static const char *typeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null: return "null";
    case QJsonValue::Bool: return "a boolean";
    case QJsonValue::Double: return "a number";
    case QJsonValue::String: return "a string";
    case QJsonValue::Array: return "an array";
    case QJsonValue::Object: return "an object";
    case QJsonValue::Undefined: return "nothing";
    }
    return "an unknown value";
}

void failType(const Path &path, const char *expected, const QJsonValue &found)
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

QJsonValue parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw Error(QStringLiteral("the data is not valid JSON (%1 at offset %2)")
                        .arg(error.errorString())
                        .arg(error.offset),
                    QString());
    if (document.isArray())
        return document.array();
    return document.object();
}

QString Codec<QString>::read(const QJsonValue &json, const Path &path)
{
    if (!json.isString())
        failType(path, "a string", json);
    return json.toString();
}

bool Codec<bool>::read(const QJsonValue &json, const Path &path)
{
    if (!json.isBool())
        failType(path, "a boolean", json);
    return json.toBool();
}

qint64 readInteger(const QJsonValue &json, const Path &path, qint64 min, qint64 max)
{
    if (!json.isDouble())
        failType(path, "an integer", json);
    const double value = json.toDouble();
    if (!std::isfinite(value) || std::trunc(value) != value)
        fail(path, QStringLiteral("\"%1\": expected an integer, found %2").arg(path.lastKey()).arg(value));
    // Whole numbers beyond 2^53 keep their exact value only through toInteger.
    constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
    const qint64 integer = json.toInteger(sentinel);
    if ((integer == sentinel && value != double(sentinel)) || integer < min || integer > max)
        fail(path, QStringLiteral("\"%1\": the number %2 is out of range").arg(path.lastKey()).arg(value));
    return integer;
}

int Codec<int>::read(const QJsonValue &json, const Path &path)
{
    return int(readInteger(json, path, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

qint64 Codec<qint64>::read(const QJsonValue &json, const Path &path)
{
    return readInteger(json, path, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

bool isDamagedNumber(const QJsonValue &json)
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

double Codec<double>::read(const QJsonValue &json, const Path &path)
{
    if (!json.isDouble())
        failType(path, "a number", json);
    return json.toDouble();
}

QUuid Codec<QUuid>::read(const QJsonValue &json, const Path &path)
{
    if (!json.isString())
        failType(path, "a UUID string", json);
    const QString text = json.toString();
    const std::optional<QUuid> id = parseUuid(text);
    if (!id)
        fail(path, QStringLiteral("\"%1\": \"%2\" is not a UUID").arg(path.lastKey(), text));
    return *id;
}

Date Codec<Date>::read(const QJsonValue &json, const Path &path)
{
    if (!json.isDouble())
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
    w.string(QString::fromLatin1(v.toBase64()));
}

QByteArray Codec<QByteArray>::read(const QJsonValue &json, const Path &path)
{
    if (!json.isString())
        failType(path, "a Base64 string", json);
    const std::optional<QByteArray> bytes = parseBase64(json.toString());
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

TextRange Codec<TextRange>::read(const QJsonValue &json, const Path &path)
{
    if (!json.isArray())
        failType(path, "a range [location, length]", json);
    const QJsonArray array = json.toArray();
    if (array.size() != 2)
        fail(path, QStringLiteral("\"%1\": expected a range [location, length]").arg(path.lastKey()));
    // No text is longer than this; larger or negative values would overflow the range's end.
    constexpr qint64 longest = std::numeric_limits<qint32>::max();
    TextRange range;
    range.location = readInteger(array.at(0), path.at(0), 0, longest);
    range.length = readInteger(array.at(1), path.at(1), 0, longest);
    if (range.location + range.length > longest)
        fail(path, QStringLiteral("\"%1\": the range [%2, %3] ends beyond any text")
                       .arg(path.lastKey())
                       .arg(range.location)
                       .arg(range.length));
    return range;
}

QString readEnumText(const QJsonValue &json, const Path &path)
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
