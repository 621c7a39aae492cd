#pragma once

#include <QColor>
#include <QMap>
#include <QString>

#include <optional>

class QWidget;

namespace brenmoor {

// The one style sheet of the program (resources/style.qss) and its design tokens.
//
// The sheet opens with token definitions, one per line: "@accent: #EA580C;". They are taken out
// of the text and every "@name" in the rest is replaced by its value before the sheet is
// applied. C++ code that paints by hand (charts, custom painting) reads the same tokens through
// color(), so no colour is written anywhere else.
//
// Widgets get their looks from the sheet through their objectName and these dynamic properties:
//   "variant" on QPushButton / QToolButton: primary, secondary, danger, ghost, link
//   "role"    on QLabel: page-title, page-subtitle, card-title, heading, subheading,
//             field-label, field-error, required, hint, muted, badge, error-box
//   "role"    on QFrame / QWidget: page, card, panel, divider, error-box
//             (a plain QWidget paints a "page" background only with Qt::WA_StyledBackground)
//   "tone"    on badges and notifications: green, yellow, red, blue, orange, purple, gray,
//             success, error
//   "invalid" (bool) on inputs: draws the red border of a field with an error
// Use setStyleProperty() to change one of them on a widget already shown.
class Theme {
public:
    static std::optional<Theme> fromSource(const QString& source, QString* error = nullptr);

    QString styleSheet() const { return m_styleSheet; }
    QString token(const QString& name) const { return m_tokens.value(name); }
    QColor color(const QString& name) const;
    int pixels(const QString& name) const;  // "13px" -> 13
    const QMap<QString, QString>& tokens() const { return m_tokens; }

private:
    QString m_styleSheet;
    QMap<QString, QString> m_tokens;
};

// Sets a dynamic style property and re-applies the style sheet to the widget.
void setStyleProperty(QWidget* widget, const char* name, const QVariant& value);

}  // namespace brenmoor
