#pragma once

#include "frame/screen_context.h"
#include "screens/accounting/books_report.h"

#include <QList>
#include <QObject>
#include <QPageLayout>

#include <functional>

class QPushButton;
class QWidget;

namespace brenmoor::screens {

// The "Excel", "CSV" and "PDF" buttons of a books report, each saving or printing the report
// shown (none: nothing happens). A saved file is told with its path; a failure as such.
class ReportOutputs : public QObject {
    Q_OBJECT

public:
    using Shown = std::function<const BooksReport*()>;

    ReportOutputs(const frame::ScreenContext& context, Shown shown,
                  QPageLayout::Orientation orientation, QWidget* parent);

    // The three buttons, in order, for the screen to lay out.
    const QList<QPushButton*>& buttons() const { return buttons_; }

    // The path written, or empty.
    QString exportWorkbook();
    QString exportCsv();
    QString printHtml() const;

private:
    frame::ScreenContext context_;
    Shown shown_;
    QList<QPushButton*> buttons_;
};

}  // namespace brenmoor::screens
