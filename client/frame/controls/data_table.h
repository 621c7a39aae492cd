#pragma once

#include <QTableView>

namespace brenmoor::frame {

// The list table of every screen: no grid lines, 40 px rows with a rule under each, the head
// on the page colour, hover shading, whole-row selection, no row numbers. It is as tall as its
// rows, so the screen around it scrolls rather than the table.
class DataTable : public QTableView {
    Q_OBJECT

public:
    explicit DataTable(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int contentHeight() const;
};

}  // namespace brenmoor::frame
