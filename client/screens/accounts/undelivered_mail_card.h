#pragma once

#include "frame/screen_context.h"
#include "screens/accounts/accounts_service.h"

#include <QFrame>

namespace brenmoor::frame {
class DataTable;
class Query;
class RecordTableModel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The mails the fleet service could not deliver yet (invitations, reset links), so the
// superadmin knows an invitation has not reached its addressee. Shown only while there are any.
class UndeliveredMailCard : public QFrame {
    Q_OBJECT
public:
    UndeliveredMailCard(const frame::ScreenContext& context, AccountsService service,
                        QWidget* parent = nullptr);

    frame::RecordTableModel* model() const { return model_; }
    void refetch();

private:
    void update();

    frame::Query* query_;
    frame::RecordTableModel* model_;
    frame::DataTable* table_;
};

}  // namespace brenmoor::screens
