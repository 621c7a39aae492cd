#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace brenmoor::frame {

// The top of every screen: title and sub-line on the left, the screen's actions on the right.
class PageHeader : public QWidget {
    Q_OBJECT

public:
    PageHeader(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    // Appends an action at the right end.
    void addAction(QWidget* action);

private:
    QLabel* title_;
    QLabel* subtitle_;
    QHBoxLayout* actions_;
};

}  // namespace brenmoor::frame
