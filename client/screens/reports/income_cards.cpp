/*
 * Builds the widgets that show an income report's figures: the summary card with its optional
 * editor, a grid of names over values, and the accumulation card. The summary card never changes
 * the income itself; it emits adjustRequested and shows what setSummary gives it. For the
 * accumulation, accumulationCards first turns the report and edits into plain data in a fixed
 * order. makeAccumulationCard creates widgets in that order, and updateAccumulationCard later
 * matches new texts to them by position.
 */
#include "screens/reports/income_cards.h"

#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "frame/controls/number_field.h"
#include "frame/controls/screen_blocks.h"
#include "shell/metrics.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brenmoor::screens {

namespace {

const QString kNaira = QStringLiteral("\u20a6");

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setProperty("role", QStringLiteral("muted"));
    return label;
}

QLabel* figure(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setProperty("role", QStringLiteral("card-title"));
    // Lets the user select a figure with the mouse and copy it.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// One small card of label/value lines.
QFrame* figureCard(const QString& title, const QString& tag,
                   const QList<QPair<QString, QString>>& lines, QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("accumulationCard"));
    card->setProperty("role", QStringLiteral("card"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceMd, metrics::kSpaceLg,
                               metrics::kSpaceMd);
    layout->setSpacing(metrics::kSpaceXs);
    auto* head = new QLabel(title, card);
    head->setProperty("role", QStringLiteral("card-title"));
    head->setWordWrap(true);
    layout->addWidget(head);
    if (!tag.isEmpty()) {
        auto* badge = new QLabel(tag, card);
        badge->setProperty("role", QStringLiteral("badge"));
        badge->setProperty("tone", QStringLiteral("blue"));
        layout->addWidget(badge, 0, Qt::AlignLeft);
    }
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(metrics::kSpaceLg);
    for (int i = 0; i < lines.size(); ++i) {
        grid->addWidget(caption(lines.at(i).first, card), i, 0);
        auto* value = new QLabel(lines.at(i).second, card);
        // updateAccumulationCard finds the value labels by this name, so no other label in the
        // card may carry it. They must also be created in the order of `lines`.
        value->setObjectName(QStringLiteral("accumulationValue"));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(value, i, 1);
    }
    layout->addLayout(grid);
    return card;
}

}  // namespace

// The order is shared: a title's index is its grid column, its place in values_ and its place in
// the texts of setSummary. A new title needs a matching text there, and "Loading Income" must stay
// first because the edit button goes to index 0.
const QStringList& IncomeSummaryCard::titles() {
    static const QStringList t{QStringLiteral("Loading Income"), QStringLiteral("Diesel Qty (L)"),
                               QStringLiteral("Diesel Value"),   QStringLiteral("Tripage"),
                               QStringLiteral("Net Income"),     QStringLiteral("Diesel %"),
                               QStringLiteral("Total Capacity")};
    return t;
}

// Without `mayAdjust` no editing widget is created, and edit_, editorRow_, input_ and save_ stay
// null, so callers of their accessors must expect that.
IncomeSummaryCard::IncomeSummaryCard(const frame::Look& look, bool mayAdjust, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("incomeSummaryCard"));
    setProperty("role", QStringLiteral("card"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceLg, metrics::kSpaceXl,
                               metrics::kSpaceLg);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(metrics::kSpaceXl);
    grid->setVerticalSpacing(metrics::kSpaceXs);
    for (int i = 0; i < titles().size(); ++i) {
        auto* head = new QHBoxLayout;
        head->setSpacing(metrics::kSpaceXs);
        head->addWidget(caption(titles().at(i), this));
        if (i == 0 && mayAdjust) {
            edit_ = new frame::IconButton(look, QStringLiteral("pencil"),
                                          QStringLiteral("Edit loading income"),
                                          QStringLiteral("text-muted"), this);
            head->addWidget(edit_);
        }
        head->addStretch(1);
        grid->addLayout(head, 0, i);
        QLabel* value = figure(QString(), this);
        value->setObjectName(QStringLiteral("incomeFigure"));
        value->setAccessibleName(titles().at(i));
        grid->addWidget(value, 1, i);
        values_.append(value);
    }
    layout->addLayout(grid);
    // No edit button means no editor row either; closeEditor and isEditing check editorRow_ for
    // this case.
    if (edit_ == nullptr)
        return;
    // The field and its two buttons sit in one widget so that they show and hide together; it
    // starts hidden.
    editorRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(editorRow_);
    row->setContentsMargins(0, metrics::kSpaceSm, 0, 0);
    input_ = new frame::NumberField(3, editorRow_);
    input_->setObjectName(QStringLiteral("loadingIncomeField"));
    input_->setAccessibleName(QStringLiteral("Loading Income"));
    input_->setMaximumWidth(220);
    save_ = makeButton(look, QStringLiteral("Save"), QStringLiteral("check"),
                       QStringLiteral("primary"), editorRow_);
    save_->setToolTip(QStringLiteral("Save"));
    auto* cancel = new frame::IconButton(look, QStringLiteral("x"), QStringLiteral("Cancel"),
                                         QStringLiteral("text-muted"), editorRow_);
    row->addWidget(input_);
    row->addWidget(save_);
    row->addWidget(cancel);
    row->addStretch(1);
    layout->addWidget(editorRow_);
    editorRow_->hide();
    // Each opening refills the field from income_, so text left from a cancelled edit does not
    // come back. It uses the plain number, not the grouped text of the label.
    connect(edit_, &QAbstractButton::clicked, this, [this]() {
        input_->setText(QString::fromStdString(income_.to_string()));
        editorRow_->show();
        input_->setFocus();
    });
    connect(cancel, &QPushButton::clicked, this, &IncomeSummaryCard::closeEditor);
    connect(save_, &QPushButton::clicked, this, [this]() {
        // A text that is no amount (or a negative one) sends nothing.
        const std::optional<common::Decimal> amount = IncomeReport::readNumber(input_->text());
        // Zero is allowed. The signal carries the trimmed text as typed, not the parsed amount,
        // and the editor stays open until closeEditor is called.
        if (amount && amount->thousandths() >= 0)
            emit adjustRequested(input_->text().trimmed());
    });
}

// Keeps the exact income for the editor, since the labels hold only formatted text. The texts must
// follow the order of titles(), as the loop pairs them by index. An open editor keeps what has
// been typed.
void IncomeSummaryCard::setSummary(const IncomeSummary& s) {
    income_ = s.loadingIncome;
    const QStringList texts{groupedText(s.loadingIncome), groupedText(s.dieselQuantity),
                            groupedText(s.dieselValue),   groupedText(s.tripage),
                            groupedText(s.netIncome),     s.dieselPctText(),
                            groupedText(s.totalCapacity)};
    for (int i = 0; i < values_.size(); ++i)
        values_.at(i)->setText(texts.at(i));
}

// The title must match exactly; an unknown one gives an empty string, as does a known one before
// the first setSummary.
QString IncomeSummaryCard::valueText(const QString& title) const {
    const int at = int(titles().indexOf(title));
    return at >= 0 ? values_.at(at)->text() : QString();
}

void IncomeSummaryCard::closeEditor() {
    if (editorRow_ != nullptr)
        editorRow_->hide();
}

// isVisible also depends on the parents, so this is false while the card itself is hidden, even if
// the editor row was opened.
bool IncomeSummaryCard::isEditing() const {
    return editorRow_ != nullptr && editorRow_->isVisible();
}

// Each item takes two grid rows, the name above the value. With perRow 3, item 4 lands in column 1
// with its name in row 2 and its value in row 3. perRow must not be zero, as it divides. The
// labels have no parent until the caller installs the grid in a widget's layout.
QGridLayout* makeFigureGrid(const QList<QPair<QString, QString>>& items, int perRow) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(metrics::kSpace2Xl);
    grid->setVerticalSpacing(metrics::kSpaceXs);
    for (int i = 0; i < items.size(); ++i) {
        auto* name = new QLabel(items.at(i).first);
        name->setProperty("role", QStringLiteral("muted"));
        auto* value = new QLabel(items.at(i).second);
        grid->addWidget(name, (i / perRow) * 2, i % perRow);
        grid->addWidget(value, (i / perRow) * 2 + 1, i % perRow);
    }
    return grid;
}

namespace {

// One small card of the accumulation: a section of a model with several, or a model's total.
struct FigureCardData {
    QString title;
    // Left empty, it makes figureCard leave out the badge.
    QString tag;
    QList<QPair<QString, QString>> lines;
    // Marks the closing card of a model group, which makeAccumulationCard relies on to end that
    // group's row.
    bool total = false;
    bool ownRow = false;  // a model of several sections takes a row of its own
};

// Gives the cards group by group, section cards before the total. A group with one section gives
// just its total. For example, a group of two sections and a group of one make 3 + 1 cards, with 3
// + 3 + 6 + 6 = 18 lines in all.
QList<FigureCardData> accumulationCards(const IncomeReport& report,
                                        const QHash<QString, SectionEdits>& edits) {
    QList<FigureCardData> cards;
    for (const ModelGroup& group : report.modelGroups()) {
        const bool several = group.sections.size() > 1;
        IncomeSummary total;
        QStringList labels;
        // The group holds indexes into report.sections, which must be in range for at().
        for (int at : group.sections) {
            const IncomeSection& s = report.sections.at(at);
            // A section without an entry in `edits` gets a default SectionEdits, so edits need to
            // be stored only for the sections that have them.
            const IncomeSummary sum = IncomeReport::summaryOf(s, edits.value(s.key));
            // The amounts are summed as they are and formatted only at the end, so the total does
            // not depend on how the section cards shorten theirs. The diesel percentage is left
            // out, as percentages cannot be added.
            total.loadingIncome += sum.loadingIncome;
            total.netIncome += sum.netIncome;
            total.dieselValue += sum.dieselValue;
            total.tripage += sum.tripage;
            total.dieselQuantity += sum.dieselQuantity;
            total.totalCapacity += sum.totalCapacity;
            labels.append(s.label);
            // A lone section still counts towards the total above, but a card of its own would
            // only repeat that total.
            if (!several)
                continue;
            const QString tag = s.isOverrideRate
                                    ? QStringLiteral("Rate: ") + kNaira +
                                          groupedText(s.applicableRate) + QStringLiteral("/km")
                                    : QString();
            cards.append(
                {s.label,
                 tag,
                 {{QStringLiteral("Loading Income"), kNaira + wholeText(sum.loadingIncome)},
                  {QStringLiteral("Diesel Value"), kNaira + wholeText(sum.dieselValue)},
                  {QStringLiteral("Net Income"), kNaira + wholeText(sum.netIncome)}},
                 false,
                 true});
        }
        // Sections "A" and "B" of a group "M" give "M Total (A + B)"; a single section gives "M
        // Total".
        QString title = group.name + QStringLiteral(" Total");
        if (several)
            title +=
                QStringLiteral(" (") + labels.join(QStringLiteral(" + ")) + QStringLiteral(")");
        cards.append({title,
                      QString(),
                      {{QStringLiteral("Loading Income"), kNaira + wholeText(total.loadingIncome)},
                       {QStringLiteral("Net Income"), kNaira + wholeText(total.netIncome)},
                       {QStringLiteral("Diesel Value"), kNaira + wholeText(total.dieselValue)},
                       {QStringLiteral("Tripage"), kNaira + wholeText(total.tripage)},
                       {QStringLiteral("Diesel Qty (L)"), wholeText(total.dieselQuantity)},
                       {QStringLiteral("Capacity"), wholeText(total.totalCapacity)}},
                      true,
                      several});
    }
    return cards;
}

}  // namespace

QFrame* makeAccumulationCard(const IncomeReport& report, const QHash<QString, SectionEdits>& edits,
                             QWidget* parent) {
    QVBoxLayout* body = nullptr;
    QFrame* card = frame::makeCard(QStringLiteral("Model Accumulation"), &body, parent);
    card->setObjectName(QStringLiteral("modelAccumulation"));
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(metrics::kSpaceXl, 0, metrics::kSpaceXl, metrics::kSpaceSm);
    inner->setSpacing(metrics::kSpaceMd);
    body->addLayout(inner);
    // The totals of single-section models share one row.
    QHBoxLayout* singles = nullptr;
    QHBoxLayout* own = nullptr;
    for (const FigureCardData& data : accumulationCards(report, edits)) {
        // A reference to the pointer, so that a row created below is kept in `own` or `singles`
        // for the next card. A plain copy would start a new row for every card.
        QHBoxLayout*& row = data.ownRow ? own : singles;
        if (row == nullptr) {
            row = new QHBoxLayout;
            row->setSpacing(metrics::kSpaceMd);
            inner->addLayout(row);
        }
        QFrame* figures = figureCard(data.title, data.tag, data.lines, card);
        if (data.total) {
            figures->setObjectName(QStringLiteral("accumulationTotal"));
            figures->setAccessibleName(data.title);
        }
        row->addWidget(figures, 1, Qt::AlignTop);
        // The total comes last in its group, so the next group of several sections starts a new
        // row. `singles` is never reset: later single-section totals join the first such row, even
        // after other groups.
        if (data.total && data.ownRow)
            own = nullptr;
    }
    // Each card has stretch 1, so the spacer fills up to three shares: one card gets 2 beside it
    // and keeps a third of the width, while three or more get 0.
    if (singles != nullptr)
        singles->addStretch(std::max(0, 3 - singles->count()));
    return card;
}

// Only the value texts are written; titles, tags and captions stay, so the report must have the
// sections the card was made for. Pairing relies on findChildren giving the labels in the order
// they were created.
bool updateAccumulationCard(QFrame* card, const IncomeReport& report,
                            const QHash<QString, SectionEdits>& edits) {
    QStringList texts;
    for (const FigureCardData& data : accumulationCards(report, edits)) {
        for (const auto& line : data.lines)
            texts.append(line.second);
    }
    const QList<QLabel*> values = card->findChildren<QLabel*>(QStringLiteral("accumulationValue"));
    // Compared before anything is written, so a card that does not fit keeps its old figures.
    if (values.size() != texts.size())
        return false;
    for (qsizetype i = 0; i < values.size(); ++i)
        values.at(i)->setText(texts.at(i));
    return true;
}

}  // namespace brenmoor::screens
