#pragma once

#include <QStackedWidget>

#include <functional>

namespace brenmoor::frame {

class EmptyState;
class Look;
class Query;

// Switches a list card between its three faces as its query goes: a spinner while there is no
// result yet, the content once there is, and the empty state when the result is empty or the
// fetch failed twice. Failed fetches show no notification.
class QueryView : public QStackedWidget {
    Q_OBJECT

public:
    enum class Face { Loading, Content, Empty };

    // `isEmpty` tells whether a result has nothing to list; by default an empty list or map,
    // or a page object whose `data` array is empty.
    QueryView(const Look& look, Query* query, QWidget* content, EmptyState* empty,
              QWidget* parent = nullptr);

    void setEmptyTest(std::function<bool(const QVariant&)> isEmpty);
    Face face() const;

    static bool isEmptyResult(const QVariant& data);

    // As tall as the face shown, not the tallest face: a one-row list does not keep the
    // empty state's height.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void update();

    Query* query_;
    QWidget* loading_;
    QWidget* content_;
    EmptyState* empty_;
    std::function<bool(const QVariant&)> isEmpty_;
};

}  // namespace brenmoor::frame
