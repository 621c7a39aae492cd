#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QJsonObject>
#include <QStringList>

#include "frame/imports/sheet_reader.h"

namespace brenmoor::frame {

// The rows of a file beside the service's verdict on each: "Row" (as the spreadsheet numbers
// it), "Problems" (every problem in words, "Ready" when none) and the file's own columns.
class ImportPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ImportPreviewModel(Sheet sheet, QObject* parent = nullptr);

    // The dry run's report (rows with problems, numbered as the spreadsheet numbers them).
    void setReport(const QJsonObject& report);
    // The problems of the sheet row `line`, each "Column: message".
    QStringList problemsOf(int line) const;
    bool hasReport() const { return reported_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    Sheet sheet_;
    QHash<int, QStringList> problems_;
    bool reported_ = false;
};

}  // namespace brenmoor::frame
