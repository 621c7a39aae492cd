#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace brenmoor {
class ResourceTable;
}

namespace brenmoor::frame {

class Access;
class Look;
class UserMenu;

// The band across the top of the frame: the company logo with "Brenmoor Logistics" and
// "Management System" on the left, the user button (name, role label, down-arrow) on the right.
class HeaderBar : public QFrame {
    Q_OBJECT

public:
    HeaderBar(const Look& look, const ResourceTable& resources, QWidget* parent = nullptr);

    // The signed-in user's name and the menu items their role is offered.
    void setUser(const QString& name, const Access& access);

    QPushButton* userButton() const { return userButton_; }
    UserMenu* menu() const { return menu_; }
    QString userName() const;
    QString roleText() const;

signals:
    void routeChosen(const QString& route);
    void logoutChosen();

private:
    QPushButton* userButton_;
    QLabel* name_;
    QLabel* role_;
    QLabel* avatar_;
    UserMenu* menu_;
};

}  // namespace brenmoor::frame
