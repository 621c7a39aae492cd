#pragma once

#ifndef Q_MOC_RUN
#include "screens/reports/income_report.h"
#endif

#include <QFrame>
#include <QHash>

class QGridLayout;
class QLabel;
class QLineEdit;
class QAbstractButton;
class QPushButton;

namespace brenmoor::frame {
class Look;
}

namespace brenmoor::screens {

// The active section's figures; beside "Loading Income" a superadmin's editor that replaces
// the section's income by a typed amount.
class IncomeSummaryCard : public QFrame {
    Q_OBJECT

public:
    static const QStringList& titles();

    IncomeSummaryCard(const frame::Look& look, bool mayAdjust, QWidget* parent = nullptr);

    void setSummary(const IncomeSummary& summary);
    // The figure under `title` as shown.
    QString valueText(const QString& title) const;
    void closeEditor();
    bool isEditing() const;
    QAbstractButton* editButton() const { return edit_; }
    QLineEdit* editor() const { return input_; }
    QPushButton* saveButton() const { return save_; }

signals:
    void adjustRequested(const QString& text);

private:
    QList<QLabel*> values_;
    common::Money income_;
    QAbstractButton* edit_ = nullptr;
    QWidget* editorRow_ = nullptr;
    QLineEdit* input_ = nullptr;
    QPushButton* save_ = nullptr;
};

// Names over values, `perRow` to a row (the variables of the report).
QGridLayout* makeFigureGrid(const QList<QPair<QString, QString>>& items, int perRow);

// "Model Accumulation": per model group its sections' small cards (when more than one) and the
// group's total.
QFrame* makeAccumulationCard(const IncomeReport& report, const QHash<QString, SectionEdits>& edits,
                             QWidget* parent);
// Puts the figures of `report` with `edits` into a card made for the same sections (typing
// changes figures, never the cards); false when the card does not fit them.
bool updateAccumulationCard(QFrame* card, const IncomeReport& report,
                            const QHash<QString, SectionEdits>& edits);

}  // namespace brenmoor::screens
