#pragma once

#include <QFrame>

class QLabel;

namespace brenmoor::frame {

class Look;

// A white card with a coloured left edge: the title in upper case, a large value, an optional
// subtitle, and the icon in a soft coloured circle. Tones: green, yellow, red, blue, orange,
// purple, gray.
class SummaryCard : public QFrame {
    Q_OBJECT

public:
    SummaryCard(const Look& look, const QString& title, const QString& iconName,
                const QString& tone = QStringLiteral("purple"), QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // A whole number, grouped by thousands.
    void setValue(qint64 value);
    // A value already formatted by the screen (money, "12 km", ...).
    void setValueText(const QString& text);
    void setSubtitle(const QString& subtitle);
    void setTone(const QString& tone);

    QString valueText() const;

private:
    const Look& look_;
    QString iconName_;
    QLabel* title_;
    QLabel* value_;
    QLabel* subtitle_;
    QLabel* icon_;
};

}  // namespace brenmoor::frame
