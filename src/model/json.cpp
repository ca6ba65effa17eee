/*
 * Reads JSON through simdjson into typed values and writes it into a growing byte buffer. A
 * Document parses the bytes, Values are small handles into the parser's memory, and the codecs
 * check a Value's type and range before converting it. A Path links a value to its parents and is
 * turned into text only when a read fails. On the writing side beforeValue places the commas, then
 * the value's text goes into room reserved for it. Values and the string views taken from them
 * must not outlive the parser or its next parse.
 */
#include "model/json.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <cstdio>
#include <limits>

namespace Json {

Error::Error(QString problem, QString path, QString key)
    : m_problem(std::move(problem)), m_path(std::move(path)), m_key(std::move(key))
{
    // Both texts go into one arg call, so a "%2" that happens to stand in the problem text is not
    // taken for a placeholder.
    m_message = m_path.isEmpty() ? m_problem : QStringLiteral("%1 at %2").arg(m_problem, m_path);
    m_what = m_message.toUtf8();
}

// Links point from the leaf to the root, so they are collected in reverse before the text is
// built. A key "scenes", an index 2 and a key "title" give "scenes[2].title"; a link with neither
// index nor key, such as a root, adds nothing.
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

// The nearest key at or above this link, skipping indexes: for "scenes[2]" it is "scenes", which
// names the value better in a message than a bare number.
QString Path::lastKey() const
{
    for (const Path *p = this; p; p = p->parent) {
        if (p->index < 0 && !p->key.isEmpty())
            return p->key.toString();
    }
    return QString();
}

// Does not return. The readers rely on that when they dereference an optional right after the
// check that calls this.
void fail(const Path &path, const QString &problem)
{
    throw Error(problem, path.toString(), path.lastKey());
}

// ---- Parsed documents --------------------------------------------------------------------------

namespace {

using Element = simdjson::dom::element;
// Elements are moved in and out of a Value's raw storage with memcpy, which is defined only for
// trivially copyable types. A simdjson release with a larger or more strictly aligned element
// stops the build here.
static_assert(sizeof(Element) <= 16 && alignof(Element) <= 8 && std::is_trivially_copyable_v<Element>);

// Copies the handle out instead of casting the storage pointer, which would break the aliasing
// rules. Only the handle is copied; the data it refers to stays in the parser.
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

// Defined where Impl is complete, since destroying the owned Impl needs its full type.
Parser::~Parser() = default;

// The reverse of element(). The bytes go to the very start of the Value, so its storage has to
// remain its first member.
static Value valueOf(const Element &e)
{
    Value value;
    std::memcpy(static_cast<void *>(&value), &e, sizeof(Element));
    return value;
}

// The number of bytes simdjson may read past the end of its input. A caller that promises a padded
// buffer must have at least this many readable bytes behind the text.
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

// Owns its parser, so the values read from this document stay usable for as long as the document
// lives.
Document::Document(const QByteArray &json)
    : m_own(std::make_unique<Parser>())
    , m_parser(m_own.get())
{
    // The archive is read with room for the padding behind its bytes, so it is parsed where it lies.
    parse(json.constData(), json.size(), json.capacity() - json.size() >= padding());
}

// Borrows the parser, which must outlive the document. Parsing another document with it reuses the
// same memory and invalidates the values of this one, so documents that share a parser are used
// one after the other.
Document::Document(const char *json, qsizetype size, bool padded, Parser &parser)
    : m_parser(&parser)
{
    parse(json, size, padded);
}

// Tries the bytes as they are first, so a well-formed file pays nothing for the leniency. Only the
// two errors that strictForm can cure lead to a second attempt; other failures, and a failure of
// that attempt, end in an Error without a path.
void Document::parse(const char *json, qsizetype size, bool padded)
{
    simdjson::dom::parser &parser = m_parser->m_impl->parser;
    simdjson::dom::element root;
    // The last argument lets simdjson copy the input into a padded buffer of its own, which is
    // needed exactly when the caller's bytes have no padding behind them.
    simdjson::error_code error = parser.parse(json, size_t(size), !padded).get(root);
    if (error == simdjson::UNESCAPED_CHARS || error == simdjson::NUMBER_ERROR) {
        const QByteArray strict = strictForm(json, size);
        // The rewritten text may go away at the end of this block: simdjson keeps decoded strings
        // and numbers in the parser's memory, not in the input.
        error = parser.parse(strict.constData(), size_t(strict.size()), true).get(root);
    }
    if (error != simdjson::SUCCESS)
        throw Error(QStringLiteral("the data is not valid JSON (%1)").arg(QString::fromUtf8(simdjson::error_message(error))),
                    QString());
    std::memcpy(static_cast<void *>(&m_root), &root, sizeof(Element));
}

Document::~Document() = default;

// The three numeric kinds of simdjson become one, because JSON itself has a single number type.
// Code that cares about exact integers asks exactInteger instead.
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

// The view points into the parser's memory and has its escapes already decoded. A value that is
// not a string gives the same empty view as an empty string, so callers check the type first.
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

// Integers beyond 2^53 in magnitude may be rounded here: 9007199254740993 comes back as
// 9007199254740992. A value that is not a number gives 0.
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

// Set only for numbers written without fraction or exponent that fit a signed 64-bit integer. 5
// qualifies, while 5.0 is held as a double and 9223372036854775808 as unsigned, so both give
// nothing.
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

// A linear scan over the members. Nothing is returned for a missing key or for a value that is not
// an object, whereas a member that holds null is returned as a null Value, so the two cases can be
// told apart.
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

// Visits in document order with indexes from 0. Anything but an array is passed over without an
// error, so the type has to be checked beforehand if it matters.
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

// Unlike member(), this visits repeated keys each time they occur. The key passed to the visitor
// is a view into the parser's memory.
void Value::forEachMember(const std::function<void(std::string_view, const Value &)> &visit) const
{
    simdjson::dom::object object;
    if (element(m_element).get_object().get(object) != simdjson::SUCCESS)
        return;
    for (const simdjson::dom::key_value_pair field : object)
        visit(field.key, valueOf(field.value));
}

// The words carry their article so that they fit straight into the "expected …, found …" message
// of failType.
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

char *Writer::room(qsizetype bytes)
{
    // The text is held at the size of its room and grows by doubling: a project of tens of
    // megabytes is written with few reallocations and no append's bookkeeping per value.
    if (m_size + bytes > m_data.size())
        m_data.resize(std::max({m_data.size() * 2, m_size + bytes, qsizetype(256)}));
    // The pointer holds only until the next call, which may move the buffer. m_size is not
    // advanced here: the caller adds what it really wrote, so it may ask for the worst case and
    // use less.
    return m_data.data() + m_size;
}

void Writer::put(const char *bytes, qsizetype size)
{
    std::memcpy(room(size), bytes, size_t(size));
    m_size += size;
}

QByteArray Writer::take()
{
    // The array's size is its room, not the length of the text, so the unused tail has to be cut
    // off before the bytes are handed out.
    m_data.truncate(m_size);
    // Doubling can leave up to about half of the buffer unused. The reallocation is worth it only
    // when more than 4096 bytes would stay occupied behind the text.
    if (m_data.capacity() - m_size > 4096)
        m_data.squeeze();
    m_size = 0;
    return std::move(m_data);
}

// Puts the comma that separates a value or key from the one before it. m_first holds a flag for
// each open container, true until something is written in it: for [1,2] the 1 clears the flag
// without a comma and the 2 then finds it false. A value right after a key takes the early return,
// because the key has already placed the comma. At the top level the list is empty and nothing is
// written.
void Writer::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_first.isEmpty()) {
        if (!m_first.last())
            put(',');
        m_first.last() = false;
    }
}

void Writer::beginObject()
{
    // Must come before the new flag is appended, because the comma belongs to the enclosing
    // container.
    beforeValue();
    put('{');
    m_first.append(true);
}

void Writer::endObject()
{
    put('}');
    // Returns to the enclosing container's flag, so each end call needs its matching begin call.
    m_first.removeLast();
}

void Writer::beginArray()
{
    beforeValue();
    put('[');
    m_first.append(true);
}

void Writer::endArray()
{
    put(']');
    m_first.removeLast();
}

// Whether none of the four UTF-16 units in `units` needs more than copying as one byte: each is
// ASCII from the space on, and none is a quote or a backslash.
static bool plainAscii(quint64 units)
{
    // Treats the word as four 16-bit lanes and multiplies a constant by `ones` to repeat it in
    // each. The first test catches units from 0x80 up. The second adds 0x60, which lifts 0x20 to
    // 0x80 but 0x1F only to 0x7F, so bit 7 stays clear exactly in lanes that hold a control
    // character.
    constexpr quint64 ones = 0x0001000100010001;
    constexpr quint64 highs = 0x8000800080008000;
    if (units & (ones * 0xFF80))
        return false;
    // Each unit is below 0x80 now, so adding to it carries into no other.
    if (((units + ones * 0x60) & (ones * 0x80)) != ones * 0x80)
        return false;
    // XOR with a repeated character turns a matching lane into zero. Subtracting 1 from a zero
    // lane borrows and sets its top bit, which ~x confirms was clear before. A borrow can also
    // mark a higher lane, but only when a lower one is truly zero, so the yes or no answer holds.
    const auto hasZero = [](quint64 x) { return ((x - ones) & ~x & highs) != 0; };
    return !hasZero(units ^ (ones * '"')) && !hasZero(units ^ (ones * '\\'));
}

// The text as a JSON string in UTF-8, converted and escaped in one pass straight into the room:
// the same bytes as QString::toUtf8 escaped afterwards, a lone surrogate becoming '?' as there.
void Writer::escaped(QStringView text)
{
    // Six bytes a unit at most: a control character becomes \u00XX.
    char *const begin = room(text.size() * 6 + 2);
    // Writes through a raw pointer with no further bounds checks, relying on the room reserved
    // above. It places no comma, so key() and string() call beforeValue first.
    auto *out = reinterpret_cast<unsigned char *>(begin);
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    *out++ = '"';
    while (p != end) {
        if (end - p >= 4) {
            quint64 units;
            // memcpy because the text need not be aligned for a 64-bit read. If any of the four
            // units needs care, a single unit is handled below and the fast path is tried again
            // from the next one.
            std::memcpy(&units, p, sizeof units);
            if (plainAscii(units)) {
                out[0] = static_cast<unsigned char>(p[0]);
                out[1] = static_cast<unsigned char>(p[1]);
                out[2] = static_cast<unsigned char>(p[2]);
                out[3] = static_cast<unsigned char>(p[3]);
                out += 4;
                p += 4;
                continue;
            }
        }
        const char16_t u = *p++;
        if (u < 0x80) {
            if (u >= 0x20 && u != '"' && u != '\\')
                *out++ = static_cast<unsigned char>(u);
            else
                out = escapeAscii(out, u);
        } else if (u < 0x800) {
            *out++ = static_cast<unsigned char>(0xC0 | (u >> 6));
            *out++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
        } else if (!QChar::isSurrogate(u)) {
            *out++ = static_cast<unsigned char>(0xE0 | (u >> 12));
            *out++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && p != end && QChar::isLowSurrogate(*p)) {
            // Two units are consumed and four bytes written, well within the twelve reserved for
            // them. The pair D83D DE00 gives U+1F600 and the bytes F0 9F 98 80.
            const char32_t c = QChar::surrogateToUcs4(u, *p++);
            *out++ = static_cast<unsigned char>(0xF0 | (c >> 18));
            *out++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else {
            *out++ = '?';
        }
    }
    *out++ = '"';
    // Only the bytes really written count; the rest of the reserved room is used by the next
    // value.
    m_size += reinterpret_cast<char *>(out) - begin;
}

unsigned char *Writer::escapeAscii(unsigned char *out, char16_t unit)
{
    *out++ = '\\';
    switch (unit) {
    case '"': *out++ = '"'; break;
    case '\\': *out++ = '\\'; break;
    case '\n': *out++ = 'n'; break;
    case '\r': *out++ = 'r'; break;
    case '\t': *out++ = 't'; break;
    case '\b': *out++ = 'b'; break;
    case '\f': *out++ = 'f'; break;
    default: {
        static const char hex[] = "0123456789abcdef";
        *out++ = 'u';
        *out++ = '0';
        *out++ = '0';
        *out++ = static_cast<unsigned char>(hex[unit >> 4]);
        *out++ = static_cast<unsigned char>(hex[unit & 0xF]);
    }
    }
    return out;
}

// Whether none of the eight bytes needs escaping: none is a control character, a quote or a
// backslash. Bytes beyond ASCII are parts of UTF-8 sequences and are copied as they are.
static bool plainBytes(quint64 bytes)
{
    // The same lane arithmetic as in plainAscii, on eight bytes. For the control test, 0x1F minus
    // 0x20 wraps to 0xFF and is marked, while a UTF-8 byte such as 0xC3 is masked out by ~bytes
    // because its high bit was already set.
    constexpr quint64 ones = 0x0101010101010101;
    constexpr quint64 highs = 0x8080808080808080;
    const auto hasZero = [](quint64 x) { return ((x - ones) & ~x & highs) != 0; };
    // A byte below 0x20 with its high bit clear is a control character.
    const bool control = ((bytes - ones * 0x20) & ~bytes & highs) != 0;
    return !control && !hasZero(bytes ^ (ones * '"')) && !hasZero(bytes ^ (ones * '\\'));
}

// Takes text that is already UTF-8 and spares the conversion through UTF-16. The sequences are not
// validated, so malformed input would reach the output unchanged.
void Writer::utf8String(QByteArrayView utf8)
{
    beforeValue();
    // Six bytes a byte at most: a control character becomes \u00XX.
    char *const begin = room(utf8.size() * 6 + 2);
    auto *out = reinterpret_cast<unsigned char *>(begin);
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const unsigned char *const end = p + utf8.size();
    *out++ = '"';
    while (p != end) {
        if (end - p >= 8) {
            quint64 bytes;
            std::memcpy(&bytes, p, sizeof bytes);
            // Eight plain bytes are copied at once; otherwise one byte is handled and the test
            // starts again one position further on.
            if (plainBytes(bytes)) {
                std::memcpy(out, p, sizeof bytes);
                out += 8;
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p++;
        if (c >= 0x80 || (c >= 0x20 && c != '"' && c != '\\'))
            *out++ = c;
        else
            out = escapeAscii(out, c);
    }
    *out++ = '"';
    m_size += reinterpret_cast<char *>(out) - begin;
}

// Writes the name and its colon. beforeValue separates it from the previous member, and m_afterKey
// then tells the next beforeValue that the coming value needs no comma.
void Writer::key(QAnyStringView name)
{
    beforeValue();
    // Keys of records are ASCII literals: copied as they are, without a QString of their own.
    name.visit([this](auto view) {
        if constexpr (std::is_same_v<decltype(view), QStringView>) {
            escaped(view);
        } else {
            // This branch sees Latin-1 and UTF-8 names. Their bytes agree only in the ASCII range,
            // so a name with any other byte, or one that needs escaping, goes through a QString
            // and escaped().
            const auto *bytes = reinterpret_cast<const unsigned char *>(view.data());
            const bool plain = std::all_of(bytes, bytes + view.size(), [](unsigned char c) {
                return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
            });
            if (plain) {
                put('"');
                put(view.data(), view.size());
                put('"');
            } else {
                escaped(view.toString());
            }
        }
    });
    put(':');
    m_afterKey = true;
}

void Writer::string(QStringView text)
{
    beforeValue();
    escaped(text);
}

// Copies the text with neither escaping nor checks. The caller must guarantee UTF-8 without
// quotes, backslashes or control characters, or the output is no longer valid JSON.
void Writer::plainString(const QByteArray &text)
{
    beforeValue();
    put('"');
    put(text.constData(), text.size());
    put('"');
}

void Writer::base64(const QByteArray &bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    beforeValue();
    const qsizetype size = bytes.size();
    // Each started group of three bytes takes four characters, plus two quotes: 4 bytes need (4 +
    // 2) / 3 * 4 + 2 = 10.
    char *const begin = room((size + 2) / 3 * 4 + 2);
    char *out = begin;
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    const unsigned char *const whole = in + size / 3 * 3;
    *out++ = '"';
    for (; in != whole; in += 3, out += 4) {
        // Three bytes form 24 bits, which are cut into four groups of six. The top group needs no
        // mask because nothing lies above bit 23.
        const quint32 bits = quint32(in[0]) << 16 | quint32(in[1]) << 8 | in[2];
        out[0] = alphabet[bits >> 18];
        out[1] = alphabet[(bits >> 12) & 0x3F];
        out[2] = alphabet[(bits >> 6) & 0x3F];
        out[3] = alphabet[bits & 0x3F];
    }
    if (const qsizetype rest = size % 3) {
        // The one or two bytes left over are filled up with zero bits, and "=" stands for each
        // missing byte. The single byte 0x4D gives the indexes 19 and 16, written as "TQ==".
        const quint32 bits = quint32(in[0]) << 16 | (rest == 2 ? quint32(in[1]) << 8 : 0);
        *out++ = alphabet[bits >> 18];
        *out++ = alphabet[(bits >> 12) & 0x3F];
        *out++ = rest == 2 ? alphabet[(bits >> 6) & 0x3F] : '=';
        *out++ = '=';
    }
    *out++ = '"';
    m_size += out - begin;
}

void Writer::uuid(const QUuid &id)
{
    // Upper-case hexadecimal in the groups 8-4-4-4-12, as uuidText() spells it.
    static const char hex[] = "0123456789ABCDEF";
    // The fields are taken apart from the high byte down, so the text is the same whatever the
    // byte order of the machine.
    const std::array<quint8, 16> raw = {quint8(id.data1 >> 24), quint8(id.data1 >> 16), quint8(id.data1 >> 8),
                                        quint8(id.data1),       quint8(id.data2 >> 8),  quint8(id.data2),
                                        quint8(id.data3 >> 8),  quint8(id.data3),       id.data4[0],
                                        id.data4[1],            id.data4[2],            id.data4[3],
                                        id.data4[4],            id.data4[5],            id.data4[6],
                                        id.data4[7]};
    beforeValue();
    // 32 digits, 4 hyphens and 2 quotes. None of them needs escaping, so the text skips escaped().
    char *const begin = room(38);
    char *out = begin;
    *out++ = '"';
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *out++ = '-';
        const quint8 byte = raw[i];
        *out++ = hex[byte >> 4];
        *out++ = hex[byte & 0xF];
    }
    *out++ = '"';
    m_size += out - begin;
}

void Writer::number(double value)
{
    // JSON has no spelling for NaN or infinity. The check comes before beforeValue, so a refused
    // number leaves no stray comma in the text.
    if (!std::isfinite(value))
        throw Error(QStringLiteral("cannot write the number %1 in JSON").arg(value), QString());
    beforeValue();
    const double magnitude = std::fabs(value);
    // Shortest text that reads back as the same double; plain digits for ordinary magnitudes.
    QByteArray text;
    // Negative zero equals 0 as well and loses its sign here. The 'g' form keeps extreme values
    // short: 1e300 in plain digits would be a 1 with 300 zeros.
    if (value == 0)
        text = QByteArrayLiteral("0");
    else if (magnitude >= 1e-6 && magnitude < 1e16)
        text = QByteArray::number(value, 'f', QLocale::FloatingPointShortest);
    else
        text = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    put(text.constData(), text.size());
}

void Writer::integer(qint64 value)
{
    beforeValue();
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room and its error code needs no check.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    put(digits, result.ptr - digits);
}

void Writer::boolean(bool value)
{
    beforeValue();
    if (value)
        put("true", 4);
    else
        put("false", 5);
}

void Writer::null()
{
    beforeValue();
    put("null", 4);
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

// Accepts only the 8-4-4-4-12 form, in either letter case. The shape is checked here because
// QUuid::fromString also takes braces and reports a failure as a null UUID, which could not be
// told from a text of all zeros.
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
    // At most two "=" count as padding. Any further one, or one elsewhere in the text, fails the
    // alphabet check below.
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
    // The size is a multiple of four and not 0, so both positions exist. "TQ==" has padding 2 and
    // decodes to 4 / 4 * 3 - 2 = 1 byte.
    const qsizetype padding = text[size - 1] != '=' ? 0 : text[size - 2] != '=' ? 1 : 2;
    // Decoded straight from the parsed text, validated on the way: the picture or recording is
    // held once, never as text too.
    QByteArray out(size / 4 * 3 - padding, Qt::Uninitialized);
    const auto *in = reinterpret_cast<const unsigned char *>(text.data());
    auto *write = reinterpret_cast<unsigned char *>(out.data());
    // Collects the looked-up values by OR. Valid ones are below 64, so bit 7 appears only if some
    // character was outside the alphabet, and one test after the loop replaces a branch per
    // character. An "=" in an earlier quad is caught in the same way.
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
    // Padding positions count as zero bits instead of being looked up, where "=" would be marked
    // as invalid.
    const quint8 c = padding >= 2 ? 0 : table[in[2]];
    const quint8 d = padding >= 1 ? 0 : table[in[3]];
    bad |= a | b | c | d;
    if (bad & 0x80)
        return std::nullopt;
    const quint32 bits = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6 | d;
    write[0] = quint8(bits >> 16);
    // The array ends with the last real byte, so the bytes that padding stands for must not be
    // written.
    if (padding < 2)
        write[1] = quint8(bits >> 8);
    if (padding < 1)
        write[2] = quint8(bits);
    return out;
}

// There is no conversion between types: a number or null is an error here, not an empty text.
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

// Accepts any spelling of a whole number, so 1000, 1e3 and 1000.0 all give 1000, and then requires
// min <= result <= max. The double serves the wholeness test and the messages; the result comes
// from the exact integer where there is one.
qint64 readInteger(const Value &json, const Path &path, qint64 min, qint64 max)
{
    if (!json.isNumber())
        failType(path, "an integer", json);
    const double value = json.toDouble();
    if (!std::isfinite(value) || std::trunc(value) != value)
        fail(path, QStringLiteral("\"%1\": expected an integer, found %2").arg(path.lastKey()).arg(value));
    // Whole numbers written as integers keep their exact value; others (1e3, 2.0) are exact below 2^63.
    std::optional<qint64> integer = json.exactInteger();
    // The upper bound is exclusive because 2^63 does not fit in qint64, and converting it would be
    // undefined. -2^63 does fit, so the lower bound is inclusive.
    if (!integer && value >= -9223372036854775808.0 && value < 9223372036854775808.0)
        integer = qint64(value);
    if (!integer || *integer < min || *integer > max)
        fail(path, QStringLiteral("\"%1\": the number %2 is out of range").arg(path.lastKey()).arg(value));
    return *integer;
}

int Codec<int>::read(const Value &json, const Path &path)
{
    // The limits passed here make the narrowing cast lossless.
    return int(readInteger(json, path, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

qint64 Codec<qint64>::read(const Value &json, const Path &path)
{
    return readInteger(json, path, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

// Recognises what can stand in the place of a number that was not finite: null, or one of these
// words as the whole text in any letter case. Codec<double>::read rejects all of these, so a
// caller that wants to tolerate them has to ask here first.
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
    // parseUuid accepts both letter cases, while the writer produces upper case, so an identifier
    // may be spelled differently after a round trip and still be equal.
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
    // Tested before the year range, so a value that is not finite gets its own message and never
    // reaches representable().
    if (!std::isfinite(seconds))
        fail(path, QStringLiteral("\"%1\": the date is not a finite number").arg(path.lastKey()));
    if (!Date::representable(seconds))
        fail(path, QStringLiteral("\"%1\": the date lies outside the years 1 to 9999").arg(path.lastKey()));
    return Date{seconds};
}

void Codec<QByteArray>::write(Writer &w, const QByteArray &v)
{
    // Base64 needs no escaping: encoded straight into the text, the picture is never held twice more.
    w.base64(v);
}

QByteArray Codec<QByteArray>::read(const Value &json, const Path &path)
{
    if (!json.isString())
        failType(path, "a Base64 string", json);
    // Decodes from the parser's own bytes through the string_view overload, so a large picture is
    // not first expanded into a UTF-16 string.
    const std::optional<QByteArray> bytes = parseBase64(json.utf8());
    if (!bytes)
        fail(path, QStringLiteral("\"%1\": the text is not valid Base64").arg(path.lastKey()));
    return *bytes;
}

// Written as a bare pair in fixed order: location 5 and length 3 give [5,3]. The reader tells the
// two apart by position alone.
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
    // Has to precede the loop, which stores every element after the first as the length: a third
    // one would overwrite the second, and a missing one would leave a default in place.
    if (json.size() != 2)
        fail(path, QStringLiteral("\"%1\": expected a range [location, length]").arg(path.lastKey()));
    // No text is longer than this; larger or negative values would overflow the range's end.
    constexpr qint64 longest = std::numeric_limits<qint32>::max();
    TextRange range;
    // path.at(i) adds the index to the path, so an error names the number at fault, such as
    // "range[1]".
    json.forEachElement([&](qsizetype i, const Value &element) {
        (i == 0 ? range.location : range.length) = readInteger(element, path.at(i), 0, longest);
    });
    // Both numbers can pass on their own and still end too far: location 2147483647 with length 1
    // is rejected here.
    if (range.location + range.length > longest)
        fail(path, QStringLiteral("\"%1\": the range [%2, %3] ends beyond any text")
                       .arg(path.lastKey())
                       .arg(range.location)
                       .arg(range.length));
    return range;
}

// Checks only that the value is a string. Whether the text names a known value is decided by the
// caller, and failEnum reports it when it does not.
QString readEnumText(const Value &json, const Path &path)
{
    if (!json.isString())
        failType(path, "a string", json);
    return json.toString();
}

// Quotes the offending text along with the key, so an unfamiliar value can be found in the file.
void failEnum(const Path &path, const QString &text)
{
    fail(path, QStringLiteral("\"%1\": unknown value \"%2\"").arg(path.lastKey(), text));
}

} // namespace Json
