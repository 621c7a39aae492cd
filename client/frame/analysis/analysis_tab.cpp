/*
 * Builds an analysis screen from its declaration and runs its requests. A button click goes to
 * request(), which calls the open page's service function and, on success, stores the answer and
 * its action before draw() lays them out. draw() also runs when the inner tab changes, and shows
 * or hides the print and export row along with the result. The busy flag lets one request run at a
 * time. Choice filters are refilled by fillChoices(), both during construction and whenever a
 * look-up list changes.
 */
#include "frame/analysis/analysis_tab.h"

#include "frame/analysis/lookup_lists.h"
#include "frame/analysis/result_view.h"
#include "frame/controls/date_field.h"
#include "frame/controls/look.h"
#include "frame/controls/searchable_picker.h"
#include "frame/format/formatters.h"
#include "frame/office_clock.h"
#include "frame/output/export_button.h"
#include "frame/output/print_window.h"
#include "frame/output/report_html.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/icon_library.h"
#include "shell/metrics.h"
#include "shell/notifier.h"
#include "shell/theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace brenmoor::frame::analysis {

namespace {

const QString kGenerating = QStringLiteral("Generating...");

}  // namespace

AnalysisTab::AnalysisTab(AnalysisDeclaration declaration, const Look& look, Notifier& notifier,
                         const DownloadFolder& downloads, const OfficeClock& clock,
                         LookupLists& lookups, QWidget* parent)
    : QWidget(parent),
      declaration_(std::move(declaration)),
      look_(look),
      notifier_(notifier),
      clock_(clock),
      lookups_(lookups) {
    // The parameter was moved from in the initialiser list, so everything from here on must read
    // declaration_.
    setObjectName(declaration_.objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);

    // With a single page pages_ stays null, and the methods below test for that before using it.
    if (declaration_.pages.size() > 1) {
        pages_ = new QTabBar(this);
        pages_->setProperty("role", QStringLiteral("tabs"));
        pages_->setDrawBase(false);
        pages_->setExpanding(false);
        // A tab bar takes a single ampersand as a shortcut mark, so it is doubled to be shown:
        // "Profit & Loss" is passed as "Profit && Loss".
        for (const AnalysisPage& p : std::as_const(declaration_.pages))
            pages_->addTab(QString(p.tabText).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // Connected only after the tabs are added. Adding the first tab already emits
        // currentChanged, and draw() would then use result_ and outputRow_, which are created
        // further down.
        connect(pages_, &QTabBar::currentChanged, this, &AnalysisTab::draw);
        layout->addWidget(pages_);
    }

    auto* filters = new QFrame(this);
    filters->setProperty("role", QStringLiteral("card"));
    auto* filterLayout = new QVBoxLayout(filters);
    filterLayout->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceLg, metrics::kSpaceXl,
                                     metrics::kSpaceLg);
    filterLayout->setSpacing(metrics::kSpaceMd);
    auto* title = new QLabel(declaration_.filtersTitle, filters);
    title->setProperty("role", QStringLiteral("card-title"));
    filterLayout->addWidget(title);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(metrics::kSpaceLg);
    grid->setVerticalSpacing(metrics::kSpaceXs);
    // Each filter takes one column, its label in row 0 and its field in row 1, and equal stretch
    // shares out the width. The fields are also kept by key, so that values can be read and set
    // without knowing the layout.
    for (int i = 0; i < declaration_.filters.size(); ++i) {
        const FilterField& f = declaration_.filters.at(i);
        auto* label = new QLabel(f.label, filters);
        label->setProperty("role", QStringLiteral("field-label"));
        grid->addWidget(label, 0, i);
        if (f.kind == FilterField::Kind::Date) {
            auto* date = new DateField(look, QString(), filters);
            date->setToday(clock.today());
            date->setObjectName(f.key);
            dates_.insert(f.key, date);
            grid->addWidget(date, 1, i);
        } else {
            auto* picker = new SearchablePicker(look, filters);
            picker->setObjectName(f.key);
            picker->setPlaceholder(f.allText);
            pickers_.insert(f.key, picker);
            grid->addWidget(picker, 1, i);
            // The reported choice is written back to the picker because filterValues() reads the
            // picker's own value.
            connect(picker, &SearchablePicker::valueChanged, picker,
                    [picker](const QVariant& v) { picker->setValue(v); });
            // The picker must already be in pickers_, where fillChoices() looks for it. A filter
            // with fixed choices passes an empty look-up name, which also refills the fixed
            // pickers built earlier; they keep their values.
            fillChoices(f.lookup);
        }
        grid->setColumnStretch(i, 1);
    }
    filterLayout->addLayout(grid);
    connect(&lookups_, &LookupLists::changed, this, &AnalysisTab::fillChoices);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(metrics::kSpaceMd);
    for (const ReportAction& a : std::as_const(declaration_.actions)) {
        auto* button = new QPushButton(a.text, filters);
        button->setProperty("variant", QStringLiteral("primary"));
        button->setObjectName(QStringLiteral("action-") + a.action);
        // The action is captured by copy because the lambda outlives the loop variable.
        connect(button, &QPushButton::clicked, this, [this, a]() { request(a.action); });
        buttons_.append({a, button});
        actions->addWidget(button);
    }
    actions->addStretch(1);
    filterLayout->addLayout(actions);
    layout->addWidget(filters);

    outputRow_ = new QWidget(this);
    auto* output = new QHBoxLayout(outputRow_);
    output->setContentsMargins(0, 0, 0, 0);
    output->addStretch(1);
    auto* print = new QPushButton(QStringLiteral("Print"), outputRow_);
    print->setProperty("variant", QStringLiteral("secondary"));
    print->setObjectName(QStringLiteral("print"));
    print->setIcon(look.icons().icon(QStringLiteral("printer"),
                                     look.theme().color(QStringLiteral("text-secondary"))));
    connect(print, &QPushButton::clicked, this,
            [this]() { PrintWindow::printReport(printHtml(), window()); });
    output->addWidget(print);
    export_ = new ExportButton(look, notifier, downloads, outputRow_);
    // The callback reads result_ only when an export runs, so it can be set here although the
    // result view is created below. An empty CSV is reported as a failure, so no empty file is
    // handed on.
    export_->setAction(
        [this](const std::function<void(QByteArray)>& done, const std::function<void()>& failed) {
            const QByteArray bytes = result_->csv();
            if (bytes.isEmpty())
                failed();
            else
                done(bytes);
        });
    output->addWidget(export_);
    outputRow_->setVisible(false);
    layout->addWidget(outputRow_);

    result_ = new ResultView(look, this);
    layout->addWidget(result_);
    layout->addStretch(1);
    // Puts the buttons into their idle state by the same path that ends a request.
    setBusy(false);
}

void AnalysisTab::fillChoices(const QString& lookup) {
    for (const FilterField& f : std::as_const(declaration_.filters)) {
        // Several filters may share one look-up list, so the loop goes on after a match. Pickers
        // of other lists are left alone.
        if (f.kind != FilterField::Kind::Choice || f.lookup != lookup)
            continue;
        SearchablePicker* picker = pickers_.value(f.key);
        if (picker == nullptr)
            continue;  // not built yet
        // The first option carries an invalid value that stands for "all". filterValues() skips
        // invalid values, so choosing it leaves the filter out of the query.
        PickerOptions options{{QVariant(), f.allText}};
        options += f.lookup.isEmpty() ? f.options : lookups_.options(f.lookup);
        // The value is read before the options are replaced and set again afterwards, so a list
        // that arrives late does not cost the user a choice already made.
        const QVariant kept = picker->value();
        picker->setOptions(options);
        picker->setValue(kept);
    }
}

FilterValues AnalysisTab::filterValues() const {
    FilterValues values;
    for (auto it = dates_.cbegin(); it != dates_.cend(); ++it) {
        // The date is parsed from the field's text, so a half-typed or impossible date such as
        // 2024-02-30 counts as no date.
        const QDate d = QDate::fromString(it.value()->text().trimmed(), Qt::ISODate);
        if (d.isValid())
            values.insert(it.key(), d);
    }
    for (auto it = pickers_.cbegin(); it != pickers_.cend(); ++it) {
        if (it.value()->value().isValid())
            values.insert(it.key(), it.value()->value());
    }
    return values;
}

// A key belongs to either a date field or a picker, and the other look-up gives null. An unknown
// key therefore changes nothing, and a value that is not a date empties a date field.
void AnalysisTab::setFilter(const QString& key, const QVariant& value) {
    if (DateField* d = dates_.value(key))
        d->setText(value.toDate().isValid() ? value.toDate().toString(Qt::ISODate) : QString());
    if (SearchablePicker* p = pickers_.value(key))
        p->setValue(value);
}

void AnalysisTab::openPage(int index) {
    if (pages_ != nullptr)
        pages_->setCurrentIndex(index);
}

// The result is used as an index into declaration_.pages, so a screen without a tab bar answers 0,
// and the declaration must hold at least one page.
int AnalysisTab::openPage() const {
    return pages_ != nullptr ? pages_->currentIndex() : 0;
}

QPushButton* AnalysisTab::button(const QString& action) const {
    for (const auto& [a, b] : buttons_) {
        if (a.action == action)
            return b;
    }
    return nullptr;
}

SearchablePicker* AnalysisTab::picker(const QString& key) const {
    return pickers_.value(key);
}

void AnalysisTab::setBusy(bool busy) {
    busy_ = busy;
    for (const auto& [a, b] : buttons_) {
        b->setEnabled(!busy);
        // Every button marked showsBusy changes its text, whichever one was clicked. The idle text
        // comes from the stored action, so it is restored exactly.
        b->setText(busy && a.showsBusy ? kGenerating : a.text);
    }
}

void AnalysisTab::request(const QString& action) {
    // The buttons are disabled while a request runs, but this also stops a call that does not come
    // from a click.
    if (busy_)
        return;
    const AnalysisPage& page = declaration_.pages.at(openPage());
    setBusy(true);
    ServiceReply* reply = page.call(action, query());
    reply->then(
        this,
        [this, action](const QJsonValue& data) {
            // Answer and action are stored together before draw(), which reads both: the action
            // picks the layout that the answer is shown in.
            payload_ = data.toObject();
            action_ = action;
            setBusy(false);
            draw();
            notifier_.success(declaration_.successText);
        },
        [this](const ServiceError& error) {
            // The busy state has to end on this path as well, or the check at the top would refuse
            // every later request. The stored answer is untouched, so an earlier result stays on
            // screen.
            setBusy(false);
            notifier_.error(errorMessage(error, declaration_.failureText));
            emit requestFailed();
        });
}

void AnalysisTab::draw() {
    // Reached when the tab changes before the first answer has arrived; there is nothing to print
    // or export yet.
    if (!payload_) {
        result_->clear();
        outputRow_->setVisible(false);
        return;
    }
    const AnalysisPage& page = declaration_.pages.at(openPage());
    result_->show(page.layout(action_), *payload_);
    outputRow_->setVisible(true);
    const QString stem = declaration_.fileStem + QLatin1Char('-') + page.key;
    const FilterValues v = filterValues();
    // Valid dates are appended in declared order: stem "trips", page key "summary" and the two
    // ends of January 2024 give "trips-summary-2024-01-01-2024-01-31.csv". An unset date adds
    // nothing.
    QString range;
    for (const FilterField& f : std::as_const(declaration_.filters)) {
        if (f.kind == FilterField::Kind::Date && v.value(f.key).toDate().isValid())
            range += QLatin1Char('-') + v.value(f.key).toDate().toString(Qt::ISODate);
    }
    export_->setFileName(stem + range + QStringLiteral(".csv"));
    emit resultShown();
}

QString AnalysisTab::periodText() const {
    const FilterValues v = filterValues();
    QStringList bounds;
    for (const FilterField& f : std::as_const(declaration_.filters)) {
        if (f.kind == FilterField::Kind::Date) {
            const QDate d = v.value(f.key).toDate();
            // An unset date keeps its place as a dash, so with only the second of two dates given
            // the text begins "- to " and the reader can tell which end is open. Without date
            // filters the text is empty.
            bounds.append(d.isValid() ? formatDate(d.toString(Qt::ISODate)) : QStringLiteral("-"));
        }
    }
    return bounds.join(QStringLiteral(" to "));
}

QString AnalysisTab::printHtml() const {
    QString title = declaration_.printTitle;
    if (pages_ != nullptr)
        title += QStringLiteral(" \u2014 ") + pages_->tabText(pages_->currentIndex());
    // The footer takes the clock at this call, so it carries the time of printing and not that of
    // the request.
    return reportHeader(title, periodText()) + result_->printHtml() + reportFooter(clock_.now());
}

}  // namespace brenmoor::frame::analysis
