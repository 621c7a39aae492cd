#pragma once

#include <QAbstractTableModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <functional>

namespace brenmoor::frame {

// One column of a record list: its head and how a record shows in it.
struct TableColumn {
    QString header;
    std::function<QVariant(const QJsonObject&)> display;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Optional hover text of the cell.
    std::function<QString(const QJsonObject&)> toolTip = nullptr;
};

// The rows of a list screen, as the service sent them, under the screen's columns. Heads are
// shown in upper case. Qt::UserRole gives the whole record of a row.
class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit RecordTableModel(QList<TableColumn> columns, QObject* parent = nullptr);

    void setRecords(const QJsonArray& records);
    // Takes a cached result: a page object (its `data` array) or a plain array.
    void setResult(const QVariant& result);
    QJsonObject record(int row) const;
    const QJsonArray& records() const { return records_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<TableColumn> columns_;
    QJsonArray records_;
};

}  // namespace brenmoor::frame
