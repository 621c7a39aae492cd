#pragma once

#include "frame/screen_context.h"

#include <QWidget>

namespace brenmoor::screens {

// The entry to the books: five cards, each opening one of the accounting screens. Nothing is
// fetched here.
class AccountingHomeScreen : public QWidget {
    Q_OBJECT

public:
    explicit AccountingHomeScreen(const frame::ScreenContext& context, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frame::ScreenContext context_;
};

}  // namespace brenmoor::screens
