#pragma once

#include "frame/controls/overlay.h"

#include <QJsonArray>

#include <functional>

class QFrame;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::frame {
class Look;
}

namespace brenmoor::screens {

// A centred card over the dimmed window with a title, a description, a close (×) button and
// its content. Escape, × and a click on the dimmed part close it.
class DialogCard : public frame::Overlay {
    Q_OBJECT

public:
    DialogCard(const frame::Look& look, QWidget* host, int width);

    void setTitle(const QString& title);
    void setDescription(const QString& description);
    // Takes ownership; the previous content is deleted.
    void setContent(QWidget* content);
    // Widgets kept under the scrolled content, always in view (the dialog's buttons).
    void setFooter(QWidget* footer);
    QWidget* content() const { return content_; }
    // While closing is not allowed (a save is running) the close requests are ignored.
    void setClosable(bool closable) { closable_ = closable; }
    // The content changed its size: the card follows it.
    void fitContent();
    // The card is never shorter than this (lists that arrive after opening need the room).
    void setMinimumCardHeight(int height) { minimumHeight_ = height; }

    // Shows a spinner, then hands the list the call answers (or its failure) to `show`. The
    // answer of an earlier call that arrives after a newer one is dropped.
    using ListView = std::function<void(const QJsonArray& entries, bool failed)>;
    void loadList(ServiceReply* reply, ListView show);

public slots:
    void open();
    void close();

signals:
    void closed();

protected:
    QRect contentRect() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    const frame::Look& look_;
    quint64 listRequest_ = 0;
    QFrame* card_;
    QLabel* title_;
    QLabel* description_;
    QScrollArea* scroll_;
    QWidget* content_ = nullptr;
    QWidget* footer_ = nullptr;
    QVBoxLayout* cardLayout_ = nullptr;
    bool closable_ = true;
    int minimumHeight_ = 160;
};

}  // namespace brenmoor::screens
