#pragma once

#include "frame/analysis/analysis_declaration.h"
#include "frame/analysis/analysis_query.h"

#include <QDate>
#include <QJsonObject>
#include <QWidget>

#include <optional>

class QPushButton;
class QTabBar;

namespace brenmoor {
class Notifier;
}

namespace brenmoor::frame {
class DateField;
class DownloadFolder;
class ExportButton;
class Look;
class OfficeClock;
class SearchablePicker;
}  // namespace brenmoor::frame

namespace brenmoor::frame::analysis {

class LookupLists;
class ResultView;

// "Filters -> request -> cards, tables, charts", drawn from a declaration: the filter card, the
// report buttons, the inner tabs (when there are several pages) and the last result. The
// filters and the last result are kept while the tab lives; a failed request leaves the last
// result in place, and a changed inner tab draws that result with the open tab's layout.
class AnalysisTab : public QWidget {
    Q_OBJECT

public:
    AnalysisTab(AnalysisDeclaration declaration, const Look& look, Notifier& notifier,
                const DownloadFolder& downloads, const OfficeClock& clock, LookupLists& lookups,
                QWidget* parent = nullptr);

    const AnalysisDeclaration& declaration() const { return declaration_; }
    FilterValues filterValues() const;
    QueryParams query() const { return analysisQuery(declaration_.filters, filterValues()); }
    // Sets a filter as if chosen (dates as QDate, choices by value).
    void setFilter(const QString& key, const QVariant& value);
    void openPage(int index);
    int openPage() const;
    // Sends the request of the open page for `action` (a button's press).
    void request(const QString& action);

    bool isBusy() const { return busy_; }
    bool hasResult() const { return payload_.has_value(); }
    const QJsonObject& lastPayload() const { return *payload_; }
    QString lastAction() const { return action_; }
    ResultView* result() const { return result_; }
    QPushButton* button(const QString& action) const;
    SearchablePicker* picker(const QString& key) const;
    QTabBar* pages() const { return pages_; }
    QString printHtml() const;

signals:
    void resultShown();
    void requestFailed();

private:
    void fillChoices(const QString& lookup);
    void setBusy(bool busy);
    void draw();
    QString periodText() const;

    AnalysisDeclaration declaration_;
    const Look& look_;
    Notifier& notifier_;
    const OfficeClock& clock_;
    LookupLists& lookups_;
    QHash<QString, DateField*> dates_;
    QHash<QString, SearchablePicker*> pickers_;
    QList<QPair<ReportAction, QPushButton*>> buttons_;
    QTabBar* pages_ = nullptr;
    ResultView* result_;
    QWidget* outputRow_;
    ExportButton* export_;
    bool busy_ = false;
    std::optional<QJsonObject> payload_;
    QString action_;
};

}  // namespace brenmoor::frame::analysis
