#pragma once

#include <QWidget>

class QHBoxLayout;
class QToolButton;

namespace brenmoor::frame {

class Look;

// Previous, the page buttons and next; the current page is highlighted. Hidden while there is
// only one page. The buttons shown follow the shared page-button rule. In the counter style the
// buttons give way to "current / last", and previous and next are always there (disabled at
// the ends). In the words style previous and next read "Previous" and "Next" around "Page
// current of last", hidden while there is only one page.
class PaginationBar : public QWidget {
    Q_OBJECT

public:
    enum class Style { Buttons, Counter, Words };

    explicit PaginationBar(const Look& look, QWidget* parent = nullptr);

    void setStyle(Style style);

    void setPages(int current, int last);
    int currentPage() const { return current_; }
    int lastPage() const { return last_; }

    // The texts of the page buttons in order ("1", "...", "4", ...), for tests and tools.
    QStringList buttonTexts() const;

signals:
    void pageRequested(int page);

private:
    void rebuild();

    QHBoxLayout* pages_;
    QToolButton* previous_;
    QToolButton* next_;
    int current_ = 1;
    int last_ = 1;
    Style style_ = Style::Buttons;
};

}  // namespace brenmoor::frame
