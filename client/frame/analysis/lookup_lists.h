#pragma once

#include "frame/controls/picker_option.h"

#include <QHash>
#include <QObject>

#include <functional>

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::frame::analysis {

// The look-up lists of a screen's filters (trucks, drivers, products), fetched when the screen
// opens. Every page is read, so an office with hundreds of trucks can pick the last one; a list
// whose call fails stays empty and its filter offers only "all".
class LookupLists : public QObject {
    Q_OBJECT

public:
    // The call of one page (1-based) of a list.
    using PageCall = std::function<ServiceReply*(int page)>;

    explicit LookupLists(QObject* parent = nullptr);

    // Starts fetching the list `name`, offered by the text member `labelMember` of its rows.
    void add(const QString& name, PageCall call, const QString& labelMember);
    PickerOptions options(const QString& name) const { return options_.value(name); }

signals:
    void changed(const QString& name);

private:
    void fetch(const QString& name, int page);

    struct Source {
        PageCall call;
        QString labelMember;
        PickerOptions gathered;
    };
    QHash<QString, Source> sources_;
    QHash<QString, PickerOptions> options_;
};

}  // namespace brenmoor::frame::analysis
