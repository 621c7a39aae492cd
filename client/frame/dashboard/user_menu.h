#pragma once

#include <QFrame>
#include <QList>

class QVBoxLayout;
class QPushButton;

namespace brenmoor::frame {

class Look;

// The menu under the header's user button: the heading "My Account", then the items, with
// "Logout" in red at the end.
class UserMenu : public QFrame {
    Q_OBJECT

public:
    struct Item {
        QString label;
        QString icon;
        QString route;  // empty for Logout
        bool separatorBefore = false;
        bool danger = false;
    };

    UserMenu(const Look& look, QWidget* owner);

    void setItems(const QList<Item>& items);
    QStringList labels() const;
    QPushButton* item(const QString& label) const;

    // Opens with its right edge under `anchor`'s right edge.
    void popUpUnder(QWidget* anchor);

signals:
    void routeChosen(const QString& route);
    void logoutChosen();

private:
    const Look& look_;
    QVBoxLayout* items_;
    QList<QPushButton*> buttons_;
};

}  // namespace brenmoor::frame
