#pragma once

#include <QPointer>
#include <QWidget>

#include "shell/notifier.h"

class QVBoxLayout;

namespace brenmoor {

class IconLibrary;
class NotificationCard;
class Theme;

// The notification area at the top right of its parent widget: newest card on top, each
// leaving after about four seconds unless the pointer rests on it.
class NotificationOverlay : public QWidget, public Notifier {
    Q_OBJECT
public:
    NotificationOverlay(const Theme& theme, const IconLibrary& icons, QWidget* parent);

    void success(const QString& text) override;
    void error(const QString& text) override;

    // Removes every card at once (a new document starts with none).
    void clear();
    QList<NotificationCard*> cards() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void add(bool success, const QString& text);
    void relayout();

    const Theme& m_theme;
    const IconLibrary& m_icons;
    QVBoxLayout* m_layout;
};

}  // namespace brenmoor
