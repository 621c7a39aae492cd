#pragma once

#include <QJsonObject>
#include <QString>

namespace brenmoor::frame {

// The paging figures of a page object (`current_page`, `last_page`, `per_page`, `total`,
// `from`, `to`).
struct PageInfo {
    int currentPage = 1;
    int lastPage = 1;
    int perPage = 0;
    int total = 0;
    int from = 0;
    int to = 0;

    static PageInfo fromJson(const QJsonObject& page);
    // "Showing 1–20 of 134" (en dash).
    QString showingText() const;
};

}  // namespace brenmoor::frame
