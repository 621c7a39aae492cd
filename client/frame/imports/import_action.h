#pragma once

#include <QObject>
#include <QPointer>

#include "frame/imports/import_preview.h"

class QPushButton;

namespace brenmoor::frame {

// "Import" on a list screen: picks a CSV or XLSX file, reads its first sheet and opens the
// preview over the screen. A file that cannot be read is reported and nothing is sent.
class ImportAction : public QObject {
    Q_OBJECT
public:
    ImportAction(const ScreenContext& context, ImportService service, ImportPreview::Kind kind,
                 QWidget* screen);

    QPushButton* button() const { return button_; }
    // Reads `path` and opens its preview (the button does this after the file dialog).
    void open(const QString& path);
    // The preview open now, if any.
    ImportPreview* preview() const { return preview_; }

private:
    void choose();

    ScreenContext context_;
    ImportService service_;
    ImportPreview::Kind kind_;
    QWidget* screen_;
    QPushButton* button_;
    QPointer<ImportPreview> preview_;
};

}  // namespace brenmoor::frame
