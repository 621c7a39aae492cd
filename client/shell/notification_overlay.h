#pragma once

#include <QPointer>
#include <QWidget>

#include "shell/notifier.h"

class QVBoxLayout;

namespace brenmoor {

class IconLibrary;
class NotificationCard;
class Theme;

// The notification area at the top right of its parent widget, under the header bar so the
// user button stays free: newest card on top, each leaving after about four seconds unless the
// pointer rests on it. An open side panel raises the cards above itself, so they keep their
// place.
class NotificationOverlay : public QWidget, public Notifier {
    Q_OBJECT
public:
    NotificationOverlay(const Theme& theme, const IconLibrary& icons, QWidget* parent);

    void success(const QString& text) override;
    void error(const QString& text) override;

    // Removes every card at once (a new document starts with none).
    void clear();
    QList<NotificationCard*> cards() const;
    // Room kept free at the right edge (the width of an open side panel; 0 for none).
    void setRightInset(int pixels);
    int rightInset() const { return m_rightInset; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void add(bool success, const QString& text);
    void relayout();
    void place();

    const Theme& m_theme;
    const IconLibrary& m_icons;
    QVBoxLayout* m_layout;
    int m_rightInset = 0;
};

}  // namespace brenmoor
