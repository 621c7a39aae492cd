#pragma once

#include <QTableView>
#include <QVector>

namespace brenmoor::frame {

// The list table of every screen: no grid lines, 40 px rows with a rule under each, the head
// on the page colour, hover shading, whole-row selection, no row numbers. It is as tall as its
// rows, so the screen around it scrolls rather than the table. Columns take their content's
// width; when that is wider than the card, the wide text columns give way (their text is
// elided) so that the last column, the row actions, stays in view.
class DataTable : public QTableView {
    Q_OBJECT

public:
    explicit DataTable(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int contentHeight() const;
    // Takes the widths the columns have now (content, or what the screen set) as the ones to
    // come back to, then fits them.
    void takeNaturalWidths();
    void fitColumns();

    QVector<int> natural_;
    bool takePending_ = false;
    bool fitting_ = false;
};

}  // namespace brenmoor::frame
