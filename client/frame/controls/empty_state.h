#pragma once

#include <QWidget>

class QLabel;

namespace brenmoor::frame {

class Look;

// Shown centred in a list card when there is nothing to list: a muted icon, a title and a hint.
class EmptyState : public QWidget {
    Q_OBJECT

public:
    EmptyState(const Look& look, const QString& title, const QString& hint = QString(),
               const QString& iconName = QStringLiteral("inbox"), QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setHint(const QString& hint);
    QString title() const;

private:
    QLabel* title_;
    QLabel* hint_;
};

}  // namespace brenmoor::frame
