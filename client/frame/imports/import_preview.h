#pragma once

#include <QDialog>
#include <QStringList>

#include "frame/imports/import_service.h"
#include "frame/imports/sheet_reader.h"
#include "frame/screen_context.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace brenmoor::frame {

class ImportPreviewModel;

// What an import will do before it does it: the file's rows with each row's problems as the
// service's own rules find them (a dry run), the columns it does not know, the counts, and
// "Import all", which is enabled only when every row is ready and writes all rows or none.
class ImportPreview : public QDialog {
    Q_OBJECT
public:
    struct Kind {
        QString name;       // "trucks": the service's import
        QString title;      // "Import Trucks"
        QString nouns;      // "trucks"
        QStringList stale;  // the cache resources an import changes
        QueryParams extra;  // e.g. the class of a staff list
    };

    ImportPreview(const ScreenContext& context, ImportService service, Kind kind, Sheet sheet,
                  QWidget* parent = nullptr);

    // Sends the dry run (the dialog does on showing; tests call it to wait on the answer).
    void check();
    ImportPreviewModel* model() const { return model_; }
    QPushButton* importButton() const { return import_; }

signals:
    void imported();

private:
    void importAll();
    void setBusy(bool busy, const QString& text);
    void showReport(const QJsonObject& report);

    ScreenContext context_;
    ImportService service_;
    Kind kind_;
    QJsonObject sheetJson_;
    ImportPreviewModel* model_;
    QLabel* summary_;
    QLabel* columns_;
    QLabel* status_;
    QProgressBar* progress_;
    QTableView* table_;
    QPushButton* import_;
    bool clean_ = false;
};

}  // namespace brenmoor::frame
