#pragma once

#include <QList>
#include <QMargins>

class QWidget;

namespace brenmoor::frame {

// A table cell holding small widgets (badges, icon buttons) in a row from the left, for
// QTableView::setIndexWidget. Null entries (controls the user is not offered) are left out.
QWidget* tableCell(const QList<QWidget*>& widgets, const QMargins& margins, int spacing,
                   QWidget* parent = nullptr);

}  // namespace brenmoor::frame
