#pragma once

// moc cannot read the standard library's concepts behind common/'s amounts.
#ifndef Q_MOC_RUN
#include "screens/payroll/payslip_figures.h"
#endif

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace brenmoor::frame {
class BusyButton;
class Look;
class NumberField;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The content of the payslip panel: the person and period, then the figures of the class in
// their groups with the totals as the user types, the notes and the buttons. It holds the form's
// values only; the screen makes the calls.
class PayslipForm : public QWidget {
    Q_OBJECT

public:
    // `year` and `month` are today's: the period a new payslip starts on. The year field falls
    // back to `year` when emptied.
    PayslipForm(const frame::Look& look, const PayslipKind& kind, int year, int month,
                QWidget* parent = nullptr);

    // The people offered: the staff records of the class, as the staff list gives them.
    void setPeople(const QJsonArray& people);

    // Empty for a new payslip: no person, every amount 0, notes empty, figures hidden; the year
    // and month stay as they were.
    void clear();
    // A stored payslip (a list row or a preview's `existing`): its figures shown, the person
    // and period locked. A finalized one is shown read-only, with printing as its only action.
    void openStored(const QJsonObject& record);
    // Figures of a preview for a new payslip; the notes are emptied.
    void applyPreview(const QJsonObject& preview);

    qint64 storedId() const { return storedId_; }
    bool finalized() const { return !finalizedRecord_.isEmpty(); }
    qint64 personId() const;
    // The chosen person's record (name and role), for the printed preview.
    QJsonObject person() const;
    // The year as read from the field: nothing readable (or 0) gives the current year.
    int year() const;
    int month() const;
    bool figuresShown() const { return figuresShown_; }
    QString notes() const;
    const PayslipFigures& figures() const { return figures_; }
    QJsonObject body() const;

    // The record the printed payslip shows for the form: "PREVIEW" for a new payslip, the class
    // prefix, year and "-???" for a stored draft; a finalized payslip as stored.
    QJsonObject printRecord() const;

    // Reads the year field as the form does: the leading whole number, or `currentYear` when
    // there is none (or it is 0).
    static int readYear(const QString& text, int currentYear);

    frame::BusyButton* saveButton() const { return save_; }
    QPushButton* previewButton() const { return preview_; }

signals:
    void previewRequested();
    void saveRequested();
    void finalizeRequested();
    void printRequested();
    void cancelRequested();

private:
    void hideFigures();
    void showFigures();
    void showValues();
    void updateTotals();
    void updateButtons();

    void setFiguresEditable(bool editable);

    const PayslipKind& kind_;
    const int currentYear_;
    PayslipFigures figures_;
    qint64 storedId_ = 0;
    QJsonObject finalizedRecord_;
    bool figuresShown_ = false;
    QJsonArray people_;
    QComboBox* person_;
    frame::NumberField* year_;
    QComboBox* month_;
    QPushButton* preview_;
    QWidget* figuresBox_;
    QHash<QString, frame::NumberField*> amounts_;
    QHash<QString, QLabel*> totals_;
    QLabel* marker_ = nullptr;
    QPlainTextEdit* notes_;
    QPushButton* print_;
    QPushButton* finalize_;
    frame::BusyButton* save_;
};

}  // namespace brenmoor::screens
