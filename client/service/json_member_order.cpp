/*
 * Recovers the order in which an object's members were written, which a parsed QJsonObject no
 * longer has. Each lookup first parses the text with QJsonDocument to make sure that it is valid
 * and that the wanted object exists, then runs a Scanner over the same bytes to collect the names.
 * The scanner moves only forward, so each callback given to members() must leave it just after the
 * member's value.
 */
#include "service/json_member_order.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cstring>
#include <functional>

namespace brenmoor {

namespace {

// A forward-only reader over JSON text that skips values and collects member names; the text
// is trusted to be valid JSON (checked with QJsonDocument first).
class Scanner {
public:
    // Keeps a reference, not a copy, so the byte array must outlive the scanner.
    explicit Scanner(const QByteArray& text) : m_text(text) {}

    void skipSpace() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' ||
                                         m_text[m_pos] == '\n' || m_text[m_pos] == '\r'))
            ++m_pos;
    }

    // The '\0' at the end of the text matches no token, so callers fail there without a bounds
    // check of their own.
    char peek() {
        skipSpace();
        return m_pos < m_text.size() ? m_text[m_pos] : '\0';
    }

    // On a mismatch only white space has been passed, so the caller can go on to try another
    // character.
    bool expect(char c) {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }

    // Reads a string literal and returns it decoded.
    bool readString(QString* out) {
        if (peek() != '"')
            return false;
        const qsizetype start = m_pos;
        ++m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != '"') {
            // Steps over the backslash so that an escaped quote does not end the string; in "a\"b"
            // the literal runs to the third quote.
            if (m_text[m_pos] == '\\')
                ++m_pos;
            ++m_pos;
        }
        if (m_pos >= m_text.size())
            return false;
        // Moves past the closing quote so that the slice keeps both quotes. It is wrapped in
        // brackets because the document reader takes only an array or object at the top level.
        ++m_pos;
        // Let the JSON reader decode escapes.
        const QByteArray literal = "[" + m_text.mid(start, m_pos - start) + "]";
        if (out)
            *out = QJsonDocument::fromJson(literal).array().at(0).toString();
        return true;
    }

    // Calls itself for nested values, so the depth of the text is the depth of the recursion. For
    // [1,{"a":2}] it passes 1, takes the comma, recurses into the object and ends on the closing
    // bracket.
    bool skipValue() {
        const char c = peek();
        if (c == '"')
            return readString(nullptr);
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++m_pos;
            if (expect(close))
                return true;
            while (true) {
                if (c == '{') {
                    if (!readString(nullptr) || !expect(':'))
                        return false;
                }
                if (!skipValue())
                    return false;
                if (expect(','))
                    continue;
                return expect(close);
            }
        }
        // number, true, false, null
        while (m_pos < m_text.size() && !std::strchr(",}] \t\r\n", m_text[m_pos]))
            ++m_pos;
        return true;
    }

    // With the reader on an object, calls `onMember(name)` before each member value; the callback
    // must consume the value. Returns false on malformed text.
    template <typename F>
    bool members(F onMember) {
        if (!expect('{'))
            return false;
        if (expect('}'))
            return true;
        while (true) {
            QString name;
            if (!readString(&name) || !expect(':'))
                return false;
            if (!onMember(name))
                return false;
            if (expect(','))
                continue;
            return expect('}');
        }
    }

private:
    const QByteArray& m_text;
    qsizetype m_pos = 0;
};

}  // namespace

QStringList jsonMemberOrder(const QByteArray& json, const QString& member) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    // When a member is repeated and its last value is no object, this returns before the scan
    // could pick up an earlier one.
    if (!doc.isObject() || !doc.object().value(member).isObject())
        return {};

    Scanner scanner(json);
    QStringList order;
    bool found = false;
    const bool ok = scanner.members([&](const QString& name) {
        // With duplicate members the JSON reader keeps the last; so do we.
        if (name == member && scanner.peek() == '{') {
            found = true;
            order.clear();
            return scanner.members([&](const QString& field) {
                // A repeated field moves to its last place: {"a":1,"b":2,"a":3} gives b, a.
                order.removeAll(field);
                order.append(field);
                return scanner.skipValue();
            });
        }
        return scanner.skipValue();
    });
    if (!ok || !found)
        return {};
    return order;
}

QStringList jsonMemberOrder(const QByteArray& json, const QStringList& path) {
    if (path.isEmpty())
        return {};
    // Invalid text gives an empty object here, so the first step finds nothing and the result is
    // empty.
    QJsonValue at = QJsonDocument::fromJson(json).object();
    for (const QString& step : path) {
        if (!at.isObject())
            return {};
        at = at.toObject().value(step);
    }
    if (!at.isObject())
        return {};

    Scanner scanner(json);
    QStringList order;
    bool found = false;
    // A std::function, so that the lambda can call itself by name. With the path data, sections,
    // depth 0 looks for data and depth 1 for sections, whose fields are collected; other members
    // are skipped whole.
    std::function<bool(int)> walk = [&](int depth) {
        return scanner.members([&](const QString& name) {
            if (name != path.at(depth) || scanner.peek() != '{')
                return scanner.skipValue();
            if (depth + 1 < path.size())
                return walk(depth + 1);
            found = true;
            order.clear();
            return scanner.members([&](const QString& field) {
                order.removeAll(field);
                order.append(field);
                return scanner.skipValue();
            });
        });
    };
    if (!walk(0) || !found)
        return {};
    return order;
}

}  // namespace brenmoor
