#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace brenmoor::frame {

// Panels and dialogs float over the window's overlay host, so Qt's parent chain would keep them
// for the life of the window. A screen (or a part of it) keeps them here instead and they go with
// it: no panel piles up per visit, and none outlives the screen its answers refer to.
class FloatingWidgets {
public:
    FloatingWidgets() = default;
    FloatingWidgets(const FloatingWidgets&) = delete;
    FloatingWidgets& operator=(const FloatingWidgets&) = delete;
    ~FloatingWidgets() {
        for (const QPointer<QWidget>& widget : widgets_)
            delete widget.data();  // null once the host has gone first
    }

    template <class Widget>
    Widget* keep(Widget* widget) {
        widgets_.append(widget);
        return widget;
    }

private:
    QList<QPointer<QWidget>> widgets_;
};

}  // namespace brenmoor::frame
