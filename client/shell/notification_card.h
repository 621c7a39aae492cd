#pragma once

#include <QFrame>

class QTimer;

namespace brenmoor {

class IconLibrary;
class Theme;

// One notification: coloured left bar, icon, text and close button. It closes itself after
// kLifetimeMs; while the pointer is over it the countdown waits and starts again on leave.
class NotificationCard : public QFrame {
    Q_OBJECT
public:
    static constexpr int kLifetimeMs = 4000;

    NotificationCard(bool success, const QString& text, const Theme& theme,
                     const IconLibrary& icons, QWidget* parent = nullptr);

    bool isSuccess() const { return m_success; }
    QString text() const { return m_text; }
    bool isCountingDown() const;

signals:
    void closed(brenmoor::NotificationCard* card);

public slots:
    void close();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_success;
    QString m_text;
    QTimer* m_timer;
    bool m_closing = false;
};

}  // namespace brenmoor
