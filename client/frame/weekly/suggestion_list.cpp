/*
 * Offers names with side notes under a line edit, built on QCompleter. offer() fills the model,
 * the completer filters it by the typed text, and the delegate paints each note beside its name.
 * An event filter on the field closes the list once the field has really been left.
 */
#include "frame/weekly/suggestion_list.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTimer>

namespace brenmoor::frame {

namespace {

constexpr int kNoteRole = Qt::UserRole + 1;

// A name on the left and its note, in the list's placeholder colour, on the right.
class NoteDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The base class draws the row first, so the note lies on top of the selection background.
        QStyledItemDelegate::paint(painter, option, index);
        const QString note = index.data(kNoteRole).toString();
        if (note.isEmpty())
            return;
        // The painter is shared with the rows that follow, so the changed pen must not outlive
        // this one.
        painter->save();
        painter->setPen(option.palette.color(QPalette::PlaceholderText));
        painter->drawText(option.rect.adjusted(0, 0, -8, 0), Qt::AlignRight | Qt::AlignVCenter,
                          note);
        painter->restore();
    }
};

}  // namespace

SuggestionList::SuggestionList(QLineEdit* field, QObject* parent)
    : QCompleter(parent), field_(field), model_(new QStandardItemModel(this)) {
    setModel(model_);
    setCaseSensitivity(Qt::CaseInsensitive);
    // Matches anywhere in the name and in any case: "ANN" finds "Joanna".
    setFilterMode(Qt::MatchContains);
    field_->setCompleter(this);
    // The view does not own its delegate, so the popup is made its parent to have it destroyed
    // along with it.
    popup()->setItemDelegate(new NoteDelegate(popup()));
    field_->installEventFilter(this);
}

void SuggestionList::offer(const QList<Suggestion>& suggestions) {
    model_->clear();
    for (const Suggestion& s : suggestions) {
        auto* item = new QStandardItem(s.name);
        item->setData(s.note, kNoteRole);
        model_->appendRow(item);
    }
    // Suggestions may come after the typing that called for them, so the list is opened here, but
    // not for a field that has already lost the focus.
    if (field_->hasFocus() && !suggestions.isEmpty())
        complete();
}

QStringList SuggestionList::names() const {
    QStringList out;
    for (int row = 0; row < model_->rowCount(); ++row)
        out.append(model_->item(row)->text());
    return out;
}

// Needs the exact name, case included, unlike the filter. The first of equal names wins, and an
// unknown name gives an empty text.
QString SuggestionList::noteOf(const QString& name) const {
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (model_->item(row)->text() == name)
            return model_->item(row)->data(kNoteRole).toString();
    }
    return {};
}

bool SuggestionList::eventFilter(QObject* watched, QEvent* event) {
    // The list opening takes the focus for itself: that is not the field being left.
    if (watched == field_ && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        QPointer<QAbstractItemView> list(popup());
        // The wait gives a click on the list time to land before it closes, and the list stays
        // open if the focus is back by then. The guarded pointer covers a popup destroyed during
        // the wait.
        QTimer::singleShot(kCloseDelayMs, this, [this, list]() {
            if (list && !field_->hasFocus())
                list->hide();
        });
    }
    return QCompleter::eventFilter(watched, event);
}

}  // namespace brenmoor::frame
