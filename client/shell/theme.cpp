/*
 * Splits a sheet into token definitions and body text, then substitutes the tokens into the body.
 * fromSource() yields a complete theme or nothing, with the reason in `error` if the caller passed
 * one. color() and pixels() interpret the stored token text on each call.
 */
#include "shell/theme.h"

#include <QRegularExpression>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace brenmoor {

std::optional<Theme> Theme::fromSource(const QString& source, QString* error) {
    // A definition must fill its whole line and end in a semicolon; other lines stay in the body.
    static const QRegularExpression definition(
        QStringLiteral(R"(^\s*@([a-z][a-z0-9-]*)\s*:\s*([^;]+);\s*$)"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression reference(QStringLiteral(R"(@([a-z][a-z0-9-]*))"));

    Theme theme;
    QStringList kept;
    for (const QString& line : source.split(QLatin1Char('\n'))) {
        const auto m = definition.match(line);
        if (m.hasMatch()) {
            QString value = m.captured(2).trimmed();
            // Tokens may be defined from earlier ones.
            if (value.startsWith(QLatin1Char('@'))) {
                // One lookup is enough, because stored values have already been resolved: after
                // "@a: #fff;", "@b: @a;" stores "#fff" for b. A token defined further down is
                // still unknown here and fails the load.
                const QString target = value.mid(1);
                if (!theme.m_tokens.contains(target)) {
                    if (error)
                        *error = QStringLiteral("token @%1 refers to unknown @%2")
                                     .arg(m.captured(1), target);
                    return std::nullopt;
                }
                value = theme.m_tokens.value(target);
            }
            theme.m_tokens.insert(m.captured(1), value);
        } else {
            kept << line;
        }
    }
    const QString body = kept.join(QLatin1Char('\n'));

    QString out;
    out.reserve(body.size());
    qsizetype last = 0;
    auto it = reference.globalMatch(body);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString name = m.captured(1);
        // Any "@" followed by a lowercase letter in the body counts as a reference, so an unknown
        // name rejects the whole sheet.
        if (!theme.m_tokens.contains(name)) {
            if (error)
                *error = QStringLiteral("style sheet uses unknown token @%1").arg(name);
            return std::nullopt;
        }
        out += QStringView(body).mid(last, m.capturedStart() - last);
        out += theme.m_tokens.value(name);
        last = m.capturedEnd();
    }
    out += QStringView(body).mid(last);
    theme.m_styleSheet = out;
    return theme;
}

QColor Theme::color(const QString& name) const {
    // An unknown name gives an empty string, which ends up as an invalid QColor.
    const QString value = m_tokens.value(name).trimmed();
    // QColor reads hex and names; the sheet also writes translucent colours as rgba(r, g, b, a).
    static const QRegularExpression rgba(
        QStringLiteral(R"(^rgba\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*\)$)"));
    if (const auto m = rgba.match(value); m.hasMatch())
        return QColor(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                      m.captured(4).toInt());
    return QColor::fromString(value);
}

int Theme::pixels(const QString& name) const {
    QString value = m_tokens.value(name);
    if (value.endsWith(QLatin1String("px")))
        value.chop(2);
    // Text that is not a whole number, or an unknown token, gives 0.
    return value.trimmed().toInt();
}

void setStyleProperty(QWidget* widget, const char* name, const QVariant& value) {
    if (widget->property(name) == value)
        return;
    widget->setProperty(name, value);
    // Qt does not re-evaluate property selectors when a dynamic property changes; unpolishing and
    // polishing again makes the new value take effect.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

}  // namespace brenmoor
