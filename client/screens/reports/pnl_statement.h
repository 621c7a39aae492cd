#pragma once

#include "common/money.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace brenmoor::screens {

// One fleet section's weekly profit and loss as the screen holds it: the figures, the expense
// and repair lines, the totals worked out from them, and the body a save or finalize sends.
// Amounts are whole kobo so the totals come out exact.
class PnlStatement {
public:
    enum Figure {
        LoadingIncome,
        BreweryFuel,
        YardDiesel,
        NewSinoFuel,
        Tripage,
        Breakages,
        MdEdSalary,
        LeaseRental,
        FigureCount
    };

    struct Line {
        QString category;
        QString label;
        common::Money amount;
        bool isAuto = false;
    };
    struct RepairLine {
        std::optional<qint64> categoryId;
        QString label;
        common::Money amount;
    };
    struct Totals {
        common::Money totalDiesel;
        common::Money totalRepairs;
        common::Money otherExpenses;
        common::Money totalExpenses;
        common::Money netProfitLoss;
    };

    // The JSON member of each figure.
    static const char* figureName(Figure figure);
    // A number or numeric text as kobo; anything unreadable counts as 0.
    static common::Money amountOf(const QJsonValue& value);
    // What a number field holds: empty for 0, the two-decimal amount otherwise.
    static QString fieldText(common::Money amount);
    // What the user typed; an unreadable entry counts as 0.
    static common::Money typedAmount(const QString& text);
    // "₦1,234.50"; a signed amount "-₦1,234.50" when negative.
    static QString moneyText(common::Money amount);
    static QString signedMoneyText(common::Money amount);
    // The local-draft key of a week and section.
    static QString draftKey(int week, int year, const QString& section);

    // Everything back to 0 and no lines.
    void reset();
    // Takes a saved report when there is one, else the preview with the two charges from the
    // local draft. The diesel, tripage and breakages lines stand for the fixed rows and are
    // dropped. Returns whether anything was loaded.
    bool load(const QJsonObject& report, const QJsonObject& preview,
              const std::optional<QJsonValue>& draft);

    common::Money figure(Figure f) const { return figures_[f]; }
    void setFigure(Figure f, common::Money amount) { figures_[f] = amount; }
    QList<Line>& lines() { return lines_; }
    const QList<Line>& lines() const { return lines_; }
    QList<RepairLine>& repairLines() { return repairs_; }
    const QList<RepairLine>& repairLines() const { return repairs_; }

    Totals totals() const;
    // The save and finalize body: the fixed lines rebuilt around the shown ones.
    QJsonObject body(int week, int year, const QString& section) const;
    // The two charges the service cannot propose, as the local draft keeps them.
    QJsonObject draft() const;

private:
    common::Money figures_[FigureCount];
    QList<Line> lines_;
    QList<RepairLine> repairs_;
};

}  // namespace brenmoor::screens
