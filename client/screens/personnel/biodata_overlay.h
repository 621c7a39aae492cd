#pragma once

#include "frame/cache/query_cache.h"
#include "frame/controls/floating_widgets.h"

#include <QJsonObject>
#include <QStringList>
#include <QWidget>

class QLabel;

namespace brenmoor::frame {
class Query;
class RecordTableModel;
class DataTable;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class BiodataDialog;
struct PersonnelContext;

// Which people a bio-data overview lists and what it calls itself.
struct BiodataOverviewSpec {
    QString title;
    QString subtitle;
    QString role;  // empty: every staff member
    int perPage = 200;
    frame::QueryKey key;
    QString exportFile;
    QStringList refreshes;  // cache resources marked stale after a bio-data save
};

// The bio-data overview: a layer over the whole window with every person's bio data in one wide
// table, an export, and the bio-data form per row. Its list is fetched only while it is open.
class BiodataOverlay : public QWidget {
    Q_OBJECT

public:
    BiodataOverlay(PersonnelContext& context, BiodataOverviewSpec spec, QWidget* host);

    void open();
    // Opens the overview with this person's form already open over it.
    void openWithForm(const QJsonObject& record);
    void close();
    bool isOpen() const { return isVisible(); }

    BiodataDialog* form() const { return form_; }
    frame::DataTable* table() const { return table_; }
    // The table's columns, in order (the last one holds the edit button).
    static QStringList columnHeads();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    PersonnelContext& context_;
    BiodataOverviewSpec spec_;
    frame::Query* query_;
    frame::RecordTableModel* model_;
    frame::DataTable* table_;
    QLabel* count_;
    BiodataDialog* form_;
    frame::FloatingWidgets floating_;
};

}  // namespace brenmoor::screens
