#pragma once

#include <QHash>
#include <QLabel>

namespace brenmoor::frame {

// A rounded pill showing a status value with every "_" turned into a space, coloured by the
// value. The default colours: COMPLIANT, completed, delivered, confirmed and finalized green;
// DUE and pending yellow; OVERDUE red; draft and any other value grey. A screen may pass its own
// table of value → tone (green, yellow, red, blue, orange, purple, gray).
class StatusBadge : public QLabel {
    Q_OBJECT

public:
    using ToneTable = QHash<QString, QString>;

    explicit StatusBadge(QWidget* parent = nullptr);
    StatusBadge(const QString& status, QWidget* parent = nullptr);

    void setStatus(const QString& status);
    void setToneTable(const ToneTable& tones);
    const QString& status() const { return status_; }

    static QString defaultTone(const QString& status);
    static QString displayText(const QString& status);

private:
    void refresh();

    QString status_;
    ToneTable tones_;
};

}  // namespace brenmoor::frame
