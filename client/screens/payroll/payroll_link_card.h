#pragma once

#include <QFrame>

class QLabel;

namespace brenmoor::frame {
class Look;
}

namespace brenmoor::screens {

// A card of the overview that opens a payroll screen: its icon, title and a count line.
class PayrollLinkCard : public QFrame {
    Q_OBJECT

public:
    PayrollLinkCard(const frame::Look& look, const QString& title, const QString& iconName,
                    QWidget* parent = nullptr);

    void setLine(const QString& line);
    QString line() const;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* line_;
};

}  // namespace brenmoor::screens
