#pragma once

#include <QWidget>

class QBoxLayout;
class QHBoxLayout;
class QLabel;

namespace brenmoor::frame {

// The top of every screen: title and sub-line on the left, the screen's actions on the right.
// Where the window is too narrow for both side by side, the actions go under the title rather
// than make the page wider than the window.
class PageHeader : public QWidget {
    Q_OBJECT

public:
    PageHeader(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    // Appends an action at the right end.
    void addAction(QWidget* action);
    // Before every action added with addAction, after the leading ones added before it (a
    // screen's own switches ahead of the frame's export and print).
    void addLeadingAction(QWidget* action);
    // Whether the actions stand under the title (too narrow for one row).
    bool stacked() const;

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Actions shown or hidden, or a longer subtitle, change what fits on one row as much as a
    // resize does.
    bool event(QEvent* event) override;

private:
    void fitDirection();
    int rowWidth() const;

    QBoxLayout* layout_;
    QLabel* title_;
    QLabel* subtitle_;
    QHBoxLayout* actions_;
    int leading_ = 0;
};

}  // namespace brenmoor::frame
