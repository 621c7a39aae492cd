#pragma once

#ifndef Q_MOC_RUN
#include "screens/reports/income_report.h"
#endif
#include "screens/fleet/fleet_service.h"

#include <QFrame>
#include <QList>

class QGridLayout;
class QLabel;
class QLineEdit;
class QAbstractButton;
class QPushButton;
class QStackedWidget;

namespace brenmoor {
class Notifier;
}

namespace brenmoor::frame {
class Look;
}

namespace brenmoor::screens {

// "Settings" at the foot of the income week column: the pricing values the shown week was
// priced with, and for a superadmin the editor of the four settings the office changes here.
// Only the values that differ from the shown ones are sent, one after the other; a failure
// stops there and leaves the editor open (values already sent stay changed).
class IncomeSettingsBox : public QFrame {
    Q_OBJECT

public:
    // The settings the editor offers, in the order they are sent.
    static const QList<QPair<QString, QString>>& editable();  // key, field label

    IncomeSettingsBox(const frame::Look& look, FleetService settings, Notifier& notifier,
                      bool mayEdit, QWidget* parent = nullptr);

    void setReport(const IncomeReport& report);
    bool isEditing() const;
    QLineEdit* field(const QString& key) const;
    QAbstractButton* editButton() const { return edit_; }
    QPushButton* saveButton() const { return save_; }

signals:
    // Some settings were saved: the week's figures are priced anew.
    void saved();

private:
    void openEditor();
    void closeEditor();
    void sendNext(QList<QPair<QString, QString>> pending, bool sentAny);
    QString currentText(const QString& key) const;

    FleetService settings_;
    Notifier& notifier_;
    QJsonObject values_;
    QStackedWidget* pages_;
    QGridLayout* lines_;
    QWidget* linesPage_;
    QAbstractButton* edit_ = nullptr;
    QPushButton* save_ = nullptr;
    QList<QPair<QString, QLineEdit*>> fields_;
};

}  // namespace brenmoor::screens
