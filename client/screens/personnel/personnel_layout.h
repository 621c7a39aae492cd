#pragma once

#include <QString>

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace brenmoor::frame {
class ListParams;
class Look;
class PaginationBar;
class Query;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The parts the staff list and the worker-type lists are laid out from.
namespace personnel_layout {

// A header button: "secondary" with a grey icon, or "primary" with a white one.
QPushButton* headerButton(const frame::Look& look, const QString& text, const QString& icon,
                          const QString& variant, QWidget* parent);

// The filter card: the search box and the status select ("All Status" and each employment
// status) are in place and set the "search" and "status" filters of `params`; the screen adds
// its own selects and "Clear Filters" to `row`.
struct FilterBar {
    QFrame* card = nullptr;
    QHBoxLayout* row = nullptr;
    QLineEdit* search = nullptr;
    QComboBox* status = nullptr;
};
FilterBar filterBar(const frame::Look& look, const QString& searchPlaceholder,
                    frame::ListParams* params, QWidget* parent);

// The "20 per page" / "50 per page" / "100 per page" select.
QComboBox* pageSizeSelect(QWidget* parent);

// The card holding the list: its title, the table (or the spinner, or the empty state with the
// people icon) and a foot with the page control at the right, which turns the pages of `params`.
struct ListCard {
    QFrame* card = nullptr;
    QHBoxLayout* foot = nullptr;
    frame::PaginationBar* pages = nullptr;
};
ListCard listCard(const frame::Look& look, const QString& title, frame::Query* query,
                  frame::ListParams* params, QWidget* table, const QString& emptyTitle,
                  const QString& emptyHint, QWidget* parent);

}  // namespace personnel_layout

}  // namespace brenmoor::screens
