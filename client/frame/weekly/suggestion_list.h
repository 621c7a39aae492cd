#pragma once

#include <QCompleter>
#include <QList>
#include <QString>

class QLineEdit;
class QStandardItemModel;

namespace brenmoor::frame {

// The names a weekly report's add row offers while a name is typed (repair categories, cost
// names, extra items): matched anywhere in the name, any case; each may carry a note shown on its
// right (how often a cost name was used, "3x"). The list closes 200 ms after the field loses
// focus, so a click on a name that took the focus away still picks it.
class SuggestionList : public QCompleter {
    Q_OBJECT

public:
    static constexpr int kCloseDelayMs = 200;

    struct Suggestion {
        QString name;
        QString note;
    };

    explicit SuggestionList(QLineEdit* field, QObject* parent = nullptr);

    // Replaces the offered names and, when the field still has focus, opens the list.
    void offer(const QList<Suggestion>& suggestions);
    QStringList names() const;
    // The note shown beside a name ("" when none).
    QString noteOf(const QString& name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* field_;
    QStandardItemModel* model_;
};

}  // namespace brenmoor::frame
