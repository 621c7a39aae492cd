#pragma once

#include "screens/guide/download_listing.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace brenmoor {
struct AppContext;
class ServiceClient;
}  // namespace brenmoor

namespace brenmoor::frame {
class DownloadFolder;
class Look;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// How to get, install and update the desktop program: the Debian package the fleet service
// publishes in its downloads folder, saved into the Downloads folder. Shown at /download, from
// the sign-in card (with its own header and "Back to Sign In"), and inside the frame at
// /dashboard/download.
class DownloadPage : public QWidget {
    Q_OBJECT

public:
    enum class Place { SignIn, Framed };

    DownloadPage(AppContext& app, const frame::Look& look, const frame::DownloadFolder& downloads,
                 Place place, QWidget* parent = nullptr);
    ~DownloadPage() override;

    // What the package card offers once the listing is read.
    enum class Offer { Looking, Package, NonePublished, Unreachable };
    Offer offer() const { return offer_; }
    const std::optional<PublishedPackage>& package() const { return package_; }
    QPushButton* downloadButton() const { return download_; }
    QLabel* availability() const { return availability_; }

    void lookForPackage();
    void downloadPackage();

private:
    QWidget* packageCard(const frame::Look& look);
    QWidget* installCard();
    QWidget* troubleshootingCard();
    void showOffer();

    AppContext& app_;
    const frame::DownloadFolder& downloads_;
    std::unique_ptr<ServiceClient> root_;  // the service's own address, where /downloads/ is
    Offer offer_ = Offer::Looking;
    std::optional<PublishedPackage> package_;
    QPushButton* download_ = nullptr;
    QLabel* availability_ = nullptr;
    QLabel* sizeFact_ = nullptr;
    QLabel* fileName_ = nullptr;
    QLabel* command_ = nullptr;
};

}  // namespace brenmoor::screens
