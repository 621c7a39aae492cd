#pragma once

#include "frame/screen_context.h"
// The exact-number headers use C++20 concepts, which moc cannot parse; it needs none of them.
#ifndef Q_MOC_RUN
#include "screens/breakages/breakage_grid.h"
#endif
#include "screens/breakages/breakages_service.h"
#include "screens/trips/trip_week.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

namespace brenmoor::frame {
class DataTable;
class Query;
class SummaryCard;
class TextCellDelegate;
class WeekPicker;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class BreakageGridModel;

// Breakage Management: one week's trip products in a grid whose entry cells are typed in place
// and saved by themselves a moment after the last keystroke (or at once when the cell is left),
// bottle and can products apart, with the week's totals and a CSV file per mode.
class BreakageEntryScreen : public QWidget {
    Q_OBJECT

public:
    // Deferred saving: a row is saved this long after its last edit.
    static constexpr int kSaveDelayMs = 1500;
    static constexpr int kSavedMarkMs = 2000;

    BreakageEntryScreen(const frame::ScreenContext& context, BreakagesService breakages,
                        QWidget* parent = nullptr);
    ~BreakageEntryScreen() override;

    const TripWeek& week() const { return week_; }
    BreakageMode mode() const;
    const BreakageGrid& grid() const { return grid_; }
    BreakageGridModel* model() const { return model_; }
    frame::DataTable* table() const { return table_; }
    const QList<frame::SummaryCard*>& cards() const { return cards_; }
    QPushButton* exportButton() const { return export_; }
    // Opens the entry cell of a table row for typing and returns its input, or null.
    QLineEdit* entryCell(int row, EntryField field);
    // Rows waiting for their deferred save.
    int pendingSaves() const;

    void selectWeek(int week, int year);
    void selectMode(BreakageMode mode);
    // Writes the mode's CSV file; returns its path, or empty text.
    QString exportCsv();

private:
    void fetch();
    void arrive();
    void showRows();
    // The trip products of the mode, in the order shown.
    QList<qint64> shownIds() const;
    void updateCards();
    void edited(qint64 tripProductId, EntryField field, const QString& text);
    void left(qint64 tripProductId);
    void save(qint64 tripProductId);
    void savePending();

    frame::ScreenContext context_;
    BreakagesService breakages_;
    BreakageGrid grid_;
    TripWeek week_;
    frame::WeekPicker* weeks_;
    frame::Query* weekly_;
    frame::Query* products_;
    QList<frame::SummaryCard*> cards_;
    QList<QPushButton*> tabs_;
    QPushButton* export_;
    QStackedWidget* body_;
    QLabel* empty_;
    frame::DataTable* table_;
    BreakageGridModel* model_;
    frame::TextCellDelegate* entryCells_;
    QVBoxLayout* page_;
    QWidget* listCard_;
    QHash<qint64, QTimer*> timers_;
    QHash<qint64, int> saving_;  // rows with a save in flight
    QSet<qint64> again_;         // rows edited again while their save was in flight
    QList<qint64> shown_;        // the trip products the model shows
};

}  // namespace brenmoor::screens
