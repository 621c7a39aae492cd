/*
 * Packs widgets into one new cell, which becomes their parent, so deleting the cell deletes them
 * too.
 */
#include "frame/controls/table_cell.h"

#include <QHBoxLayout>
#include <QWidget>

namespace brenmoor::frame {

QWidget* tableCell(const QList<QWidget*>& widgets, const QMargins& margins, int spacing,
                   QWidget* parent) {
    auto* cell = new QWidget(parent);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    for (QWidget* w : widgets) {
        if (w)
            layout->addWidget(w);
    }
    // Takes the spare width, which keeps the widgets together at the left.
    layout->addStretch(1);
    return cell;
}

}  // namespace brenmoor::frame
