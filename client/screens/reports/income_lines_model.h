#pragma once

// The exact-number headers use C++20 concepts, which moc cannot parse; it needs none of them.
#ifndef Q_MOC_RUN
#include "screens/reports/income_report.h"
#endif

#include <QAbstractTableModel>

namespace brenmoor::screens {

// The trips table of the active income section: the 17 columns of an income line, with Freight
// and T-Mate typed in place while the section is open. A keystroke becomes the line's edit at
// once (edited()); the cells show the edit when there is one, else the line's own value.
class IncomeLinesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        Date,
        Vehicle,
        Shipment,
        Products,
        RatePerKm,
        ActKm,
        TwoWaysKm,
        Freight,
        Customer,
        Location,
        LoadingLoc,
        Driver,
        TMate,
        Capacity,
        FuelLiters,
        DriverFeed,
        TMateFeed,
        ColumnCount
    };
    // Editable cells: the text shown when empty ("0", "T-Mate").
    static constexpr int PlaceholderRole = Qt::UserRole + 40;

    explicit IncomeLinesModel(QObject* parent = nullptr);

    static QString head(int column);
    // Shows `section` with the user's edits of every section by section key (the screen's
    // store, which outlives the model).
    void show(const IncomeSection& section, const QHash<QString, SectionEdits>* edits);
    void clear();
    const IncomeSection& section() const { return section_; }
    qint64 tripIdAt(int row) const;
    int rowOf(qint64 tripId) const;
    // The cells of a line after its edits changed from outside.
    void lineChanged(qint64 tripId);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // The user typed `text` into the Freight (freight true) or T-Mate field of a line.
    void edited(qint64 tripId, bool freight, const QString& text);

private:
    QString text(const IncomeLine& line, int column) const;
    const IncomeLineEdit* editOf(qint64 tripId) const;

    IncomeSection section_;
    const QHash<QString, SectionEdits>* edits_ = nullptr;
};

}  // namespace brenmoor::screens
