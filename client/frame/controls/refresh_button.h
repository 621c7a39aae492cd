#pragma once

#include "frame/controls/busy_button.h"

#include <QList>
#include <QPointer>

namespace brenmoor::frame {

class Query;

// "Refresh": fetches the screen's lists again at once, fresh or not. While any of them is being
// fetched again it is disabled and its icon turns.
class RefreshButton : public BusyButton {
    Q_OBJECT

public:
    explicit RefreshButton(const Look& look, QWidget* parent = nullptr);

    void addQuery(Query* query);

private:
    void update();

    QList<QPointer<Query>> queries_;
};

}  // namespace brenmoor::frame
