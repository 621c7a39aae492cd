#pragma once

#include "frame/controls/overlay.h"

class QFrame;
class QLabel;
class QPropertyAnimation;
class QScrollArea;
class QToolButton;

namespace brenmoor::frame {

class Look;

// A panel that slides in from the right edge over the dimmed window: a header band with the
// title, an optional description and a close (×) button, then the scrollable content (usually
// a form). A click on the dimmed background, ×, or Escape closes it. The page behind does not
// scroll while it is open.
class SidePanel : public Overlay {
    Q_OBJECT

public:
    SidePanel(const Look& look, QWidget* host);

    void setTitle(const QString& title);
    QString title() const;
    void setDescription(const QString& description);
    // Takes ownership; the previous content is deleted. A direct child of the content named
    // `panelFooter` (a form's buttons) is pinned under the scrolling part, so the buttons stay
    // in reach when a long form or its error messages scroll.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    bool isOpen() const { return open_; }

public slots:
    void open();
    // Slides the panel out and emits closed().
    void close();

signals:
    void closed();

protected:
    QRect contentRect() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placePanel(bool shown);

    QFrame* panel_;
    QLabel* title_;
    QLabel* description_;
    QToolButton* close_;
    QScrollArea* scroll_;
    QFrame* footerBand_;
    QWidget* content_ = nullptr;
    QWidget* footer_ = nullptr;
    QPropertyAnimation* slide_;
    bool open_ = false;
};

}  // namespace brenmoor::frame
