#pragma once

#include "frame/controls/picker_option.h"

#include <QFrame>
#include <QIcon>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace brenmoor::frame {

class Look;

// The floating list of a searchable picker: a search box that filters the options by
// case-insensitive substring of their labels, the options with a check mark on the chosen one,
// and "No results" when nothing matches. Any scrolling outside it closes it, as does a click
// outside (it is a popup) and Escape; closing clears the search text.
class PickerPopup : public QFrame {
    Q_OBJECT

public:
    PickerPopup(const Look& look, QWidget* owner);

    void setOptions(const PickerOptions& options, const QVariant& selected);
    void setWrapLabels(bool wrap);
    void setListHeight(int height) { listHeight_ = height; }

    // Lays the popup out for `width`, then shows it at `topLeft` (global coordinates).
    void showAt(const QPoint& topLeft, int width);
    // The height the popup takes at `width` with every option shown.
    int preferredHeight(int width);

    QLineEdit* searchBox() const { return search_; }
    QListWidget* list() const { return list_; }
    QLabel* emptyLabel() const { return empty_; }
    int visibleOptionCount() const;

signals:
    void chosen(const QVariant& value);
    void dismissed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void applyFilter(const QString& text);
    void chooseItem(QListWidgetItem* item);
    void fitList(int width);
    void moveCurrent(int step);

    QLineEdit* search_;
    QListWidget* list_;
    QLabel* empty_;
    QIcon check_;
    QIcon blank_;
    int listHeight_ = 240;
    bool wrap_ = false;
};

}  // namespace brenmoor::frame
