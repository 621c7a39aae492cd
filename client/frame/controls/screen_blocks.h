#pragma once

#include "frame/cache/query_cache.h"
#include "frame/controls/field_error.h"

#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

class QAbstractItemModel;
class QBoxLayout;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::frame {

class BusyButton;
class DataTable;
class FormField;
class Look;
class PaginationBar;
class Query;

// Building blocks every area's screens share, so each screen's file holds only its own layout.

// The JSON form of a cached result.
QJsonValue jsonOf(const QVariant& data);

QPushButton* makeButton(const Look& look, const QString& text, const QString& iconName,
                        const QString& variant, QWidget* parent = nullptr);
// A select of labelled values.
QComboBox* makeSelect(const QList<QPair<QString, QVariant>>& items, QWidget* parent = nullptr);
// Selects the entry holding `value`; the first entry when none does.
void selectValue(QComboBox* box, const QVariant& value);

// A white card with a title line; `body` receives the layout to fill.
QFrame* makeCard(const QString& title, QVBoxLayout** body, QWidget* parent = nullptr);
// Columns of a list given a fixed width (those whose cells hold widgets): column, width.
using FixedColumns = QList<QPair<int, int>>;

// The paged list of a card's `body`: the table over `model`, with column `stretch` taking the
// spare room, `fixed` at their widths and the others as wide as their text; the page control
// under it; and, while `query` has no rows, the empty state of `emptyTitle`, `emptyHint` and
// `emptyIcon` in their place.
struct PagedTable {
    DataTable* table = nullptr;
    PaginationBar* pages = nullptr;
};
PagedTable makePagedTable(const Look& look, Query* query, QAbstractItemModel* model, int stretch,
                          const FixedColumns& fixed, const QString& emptyTitle,
                          const QString& emptyHint, const QString& emptyIcon, QVBoxLayout* body,
                          QWidget* card);
// Gives the fixed columns their widths again: a model reset sets them back to the default.
void keepColumnWidths(DataTable* table, const FixedColumns& fixed);

// The row of a table cell holding small widgets (badges, icon buttons), left-aligned; null
// entries are left out.
QWidget* cellRow(const QList<QWidget*>& widgets, QWidget* parent = nullptr);
// A table cell text in the muted colour.
QLabel* mutedCell(const QString& text);
// A label drawn by the style sheet's role ("muted", "badge", "subheading"...), or plain without
// one.
QLabel* roleLabel(const QString& text, const QString& role = {}, QWidget* parent = nullptr);

// The content of a side panel: a column for the fields and, pinned under it, the buttons
// "Cancel" and the submit button.
struct PanelForm {
    QWidget* widget = nullptr;
    QVBoxLayout* fields = nullptr;
    QPushButton* cancel = nullptr;
    BusyButton* submit = nullptr;
};
PanelForm makePanelForm(const Look& look, const QString& submitText);
// Shows "Saving..." on the form's submit button until `reply` ends, then its label again. Attach
// it after the reply's other handlers: the button comes back once they have run.
void showSaving(const PanelForm& form, ServiceReply* reply);

// Each field's message from `errors` under it, by the body member it edits; none clears it.
void showFieldErrors(const QMap<QString, FormField*>& fields, const FieldErrors& errors);

// Holds every field of a side-by-side row at the top, so an error under one leaves its
// partner in line.
void alignTop(QBoxLayout* row);

// A heading inside a form ("Vehicle Details").
QLabel* formSection(const QString& text);

}  // namespace brenmoor::frame
