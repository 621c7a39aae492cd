#pragma once

#include "frame/list/list_declaration.h"
#include "frame/screen_context.h"
#include "screens/audit/audit_service.h"

#include <QWidget>

class QPushButton;

namespace brenmoor::frame {
class ExportButton;
class ListScreen;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// "Audit Log" (superadmins; the frame sends everyone else home before it is built): every
// change of every record, newest first, filtered by kind, record, user, action and dates, paged;
// the listed entries exported as CSV; and "Verify", which asks the service whether the chain
// of entries is intact.
class AuditScreen : public QWidget {
    Q_OBJECT

public:
    AuditScreen(const frame::ScreenContext& context, AuditService service,
                QWidget* parent = nullptr);

    static frame::ListDeclaration declaration(AuditService service);

    frame::ListScreen* list() const { return list_; }
    QPushButton* verifyButton() const { return verify_; }
    frame::ExportButton* exportButton() const { return export_; }

private:
    void verify();

    frame::ScreenContext context_;
    AuditService service_;
    frame::ListScreen* list_ = nullptr;
    QPushButton* verify_ = nullptr;
    frame::ExportButton* export_ = nullptr;
};

}  // namespace brenmoor::screens
