#pragma once

#include <QFrame>

#include <functional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace brenmoor::frame {
class Look;
}

namespace brenmoor::screens {

// A foldable card of the settings lists: a head that folds the card when clicked anywhere
// outside its own buttons, with the open or closed chevron and a column for its texts; the
// caller fills the head and adds the body under it.
class FoldCard : public QFrame {
public:
    FoldCard(const frame::Look& look, bool open, std::function<void()> toggle, int textSpacing);

    QVBoxLayout* body() const { return layout_; }
    QWidget* head() const { return head_; }
    QHBoxLayout* headLayout() const { return headLayout_; }
    QVBoxLayout* text() const { return text_; }

    // Empties a list of cards, the widgets going once their events are done.
    static void clear(QVBoxLayout* layout);
    // The spinner row shown while a list is first loading.
    static QWidget* loadingRow(const frame::Look& look);
    static QLabel* label(const QString& text, const QString& role = QString());

private:
    QVBoxLayout* layout_;
    QWidget* head_;
    QHBoxLayout* headLayout_;
    QVBoxLayout* text_;
};

}  // namespace brenmoor::screens
