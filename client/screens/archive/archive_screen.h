#pragma once

#include "frame/list/list_declaration.h"
#include "frame/screen_context.h"
#include "screens/archive/archive_service.h"

#include <QWidget>

#include <memory>

class QTabBar;

namespace brenmoor::frame {
class ListScreen;
class RecordActions;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// "Archive" (superadmins; the frame sends everyone else home before it is built): one tab per
// kind of deleted record with its count, the open kind's records, and their restore after a
// confirmation. One request answers every tab.
class ArchiveScreen : public QWidget {
    Q_OBJECT

public:
    ArchiveScreen(const frame::ScreenContext& context, ArchiveService service,
                  QWidget* parent = nullptr);

    // The list as declared; `kind` is read by its rows, so the open tab decides what it lists.
    static frame::ListDeclaration declaration(ArchiveService service,
                                              const std::shared_ptr<const QString>& kind);

    frame::ListScreen* list() const { return list_; }
    QTabBar* tabs() const { return tabs_; }
    QString kind() const { return *kind_; }
    void selectKind(const QString& kind);

private:
    void showCounts();
    void askRestore(const QJsonObject& record);

    frame::ScreenContext context_;
    ArchiveService service_;
    std::shared_ptr<QString> kind_;
    frame::ListScreen* list_ = nullptr;
    frame::RecordActions* actions_ = nullptr;
    QTabBar* tabs_ = nullptr;
};

}  // namespace brenmoor::screens
