/*
 * Leads from a button through a file dialog to a preview: choose gets a path, and open reads the
 * sheet and puts a new preview in place of any earlier one. When the file cannot be read, open
 * returns before touching the earlier preview, which stays as it was.
 */
#include "frame/imports/import_action.h"

#include <QFileDialog>
#include <QPushButton>
#include <QStandardPaths>

#include "frame/controls/screen_blocks.h"
#include "shell/notifier.h"

namespace brenmoor::frame {

ImportAction::ImportAction(const ScreenContext& context, ImportService service,
                           ImportPreview::Kind kind, QWidget* screen)
    : QObject(screen),
      context_(context),
      service_(service),
      kind_(std::move(kind)),
      screen_(screen),
      button_(makeButton(context.look, QStringLiteral("Import"), QStringLiteral("file-spreadsheet"),
                         QStringLiteral("secondary"), screen)) {
    button_->setObjectName(QStringLiteral("importButton"));
    button_->setToolTip(QStringLiteral("Import %1 from a CSV or XLSX file").arg(kind_.nouns));
    connect(button_, &QPushButton::clicked, this, &ImportAction::choose);
}

void ImportAction::choose() {
    const QString path = QFileDialog::getOpenFileName(
        screen_, kind_.title, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        QStringLiteral("Spreadsheets (*.csv *.xlsx);;All files (*)"));
    // The path is empty when the user cancels the dialog.
    if (!path.isEmpty())
        open(path);
}

void ImportAction::open(const QString& path) {
    QString error;
    auto sheet = SheetReader::readFile(path, &error);
    if (!sheet) {
        context_.app.notifier.error(error);
        return;
    }
    // preview_ is a QPointer, so it is already null if the earlier dialog was deleted on closing.
    // deleteLater lets that dialog finish any event it is still handling.
    if (preview_)
        preview_->deleteLater();
    // The sheet is moved because it is not needed here again; kind_ is copied because the next
    // import uses it too.
    preview_ = new ImportPreview(context_, service_, kind_, std::move(*sheet),
                                 context_.overlayHost ? context_.overlayHost : screen_);
    preview_->setAttribute(Qt::WA_DeleteOnClose);
    // Returns at once instead of waiting for the dialog to close.
    preview_->open();
}

}  // namespace brenmoor::frame
