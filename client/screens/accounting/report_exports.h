#pragma once

#include <QPageLayout>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QWidget;

namespace brenmoor::frame {
class DownloadFolder;
}
namespace brenmoor {
class Notifier;
}

namespace brenmoor::screens {

// The three outputs of a books report: a workbook, a CSV file and the print window. Each saved
// file is told with its path; a failure is told as such.
class ReportExports {
public:
    struct Workbook {
        QString fileName;
        QString sheetName;
        QList<QVariantList> rows;
        QList<double> widths;
    };
    struct Csv {
        QString fileName;
        QStringList header;
        QList<QVariantList> rows;
    };

    static QString saveWorkbook(const frame::DownloadFolder& downloads, Notifier& notifier,
                                const Workbook& workbook);
    static QString saveCsv(const frame::DownloadFolder& downloads, Notifier& notifier,
                           const Csv& csv);
    static void print(const QString& bodyHtml, QWidget* parent,
                      QPageLayout::Orientation orientation = QPageLayout::Landscape);
};

}  // namespace brenmoor::screens
